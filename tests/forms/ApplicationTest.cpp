// The application object's own life: what it gives the backend, and the
// form references it sets and clears.
#include "LayerTest.h"

#include <stdexcept>

namespace {

// A window application of its own, with its own backend and time.
struct OwnApplication {
    ManualScheduler scheduler;
    RecordingBackend backend;
    TApplication app{backend, scheduler, scheduler};
};

}  // namespace

TEST(Application, IsTheBackendsInputFromItsBuildingToItsEnd)
{
    ManualScheduler scheduler;
    RecordingBackend backend;
    {
        TApplication app(backend, scheduler, scheduler);
        EXPECT_EQ(backend.input, static_cast<IInput*>(&app));
    }
    EXPECT_EQ(backend.input, nullptr) << "no input may reach an application that has ended";
}

TEST(Application, ClearsTheFormReferencesItSetWhenItEnds)
{
    ProbeForm<4>* shared = nullptr;
    ProbeForm<5>* own = nullptr;
    auto second = std::make_unique<OwnApplication>();
    {
        OwnApplication first;
        first.app.CreateForm(shared);
        first.app.CreateForm(own);
        ProbeForm<4>* firstShared = shared;
        second->app.CreateForm(shared);
        ASSERT_NE(shared, firstShared);
    }
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(shared, second->app.Forms().front().get()) << "set since by another application: left alone";
    second.reset();
    EXPECT_EQ(shared, nullptr);
}

TEST(Application, AFormNoApplicationAdoptedCannotBeShown)
{
    ProbeForm<6> loose;
    EXPECT_THROW(loose.Show(), std::logic_error);
    EXPECT_FALSE(loose.Visible());
}

// The application object's own life: what it gives the backend, and the
// form references it sets and clears.
#include "LayerTest.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A window application of its own, with its own backend and time.
struct OwnApplication {
    ManualScheduler scheduler;
    RecordingBackend backend;
    TApplication app{backend, scheduler.Timers(), scheduler};
};

}  // namespace

TEST(Application, IsTheBackendsInputFromItsBuildingToItsEnd)
{
    ManualScheduler scheduler;
    RecordingBackend backend;
    {
        TApplication app(backend, scheduler.Timers(), scheduler);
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

namespace {

// A form that writes its activations and its end into the backend's log.
template <int N>
class EndingForm : public ProbeForm<N> {
public:
    static RecordingBackend*& Log()
    {
        static RecordingBackend* backend = nullptr;
        return backend;
    }
    EndingForm()
    {
        this->OnActivate = [this](TObject*) { Log()->Log(this->Name() + " activated"); };
    }
    ~EndingForm() override { Log()->Log(this->Name() + " destroyed"); }
};

}  // namespace

// At the end the windows go first, the last created first, then the forms:
// nothing the window system asks while a window goes can reach a form half
// destroyed. The windows go without the window rules, so no activation
// handler runs, although the active window goes before the one under it.
TEST(Application, LetsGoOfTheWindowsBeforeItDestroysTheForms)
{
    ManualScheduler scheduler;
    RecordingBackend backend;
    EndingForm<7>::Log() = EndingForm<8>::Log() = &backend;
    {
        TApplication app(backend, scheduler.Timers(), scheduler);
        EndingForm<7>* under = nullptr;
        EndingForm<8>* front = nullptr;
        app.CreateForm(under);
        app.CreateForm(front);
        app.Dispatch([&] {
            under->Show();
            front->Show();
        });
        ASSERT_EQ(app.ActiveForm(), front);
        backend.logEvents = true;
    }
    EXPECT_EQ(backend.events, (std::vector<std::string>{"Probe8 window gone", "Probe7 window gone", "Probe8 destroyed",
                                                        "Probe7 destroyed"}));
}

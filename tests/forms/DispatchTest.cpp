// The dispatch boundary: an error escaping a handler becomes an error box
// and the program goes on.
#include "LayerTest.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class DispatchTest : public LayerTest {
protected:
    void SetUp() override
    {
        button = a->Add<TButton>({.Name = "Go", .Box = {0, 0, 10, 10}, .Caption = "&Go", .OnClick = [this](TObject*) {
                                      ++clicks;
                                      if (throwing)
                                          throwing();
                                  }});
        app.Run();
    }
    TButton* button = nullptr;
    int clicks = 0;
    std::function<void()> throwing;
};

TEST_F(DispatchTest, ErrorTextGetsAFullStopUnderTheTitle)
{
    const struct {
        std::function<void()> raise;
        std::string shown;
    } cases[] = {
        {[] { throw Exception("Boum"); }, "Boum."},
        {[] { throw Exception("Déjà fini."); }, "Déjà fini."},
        {[] { throw EConvertError("'x' n'est pas une valeur entière correcte"); },
         "'x' n'est pas une valeur entière correcte."},
        {[] { throw std::out_of_range("vector"); }, "vector."},
        {[] { throw 42; }, "Erreur inattendue."},
    };
    for (const auto& c : cases) {
        throwing = c.raise;
        backend.errors.clear();
        app.Click(*button);
        ASSERT_EQ(backend.errors.size(), 1u);
        EXPECT_EQ(backend.errors[0].Text, c.shown);
        EXPECT_EQ(backend.errors[0].Title, "quarvel");
    }
}

TEST_F(DispatchTest, TheProgramGoesOnAfterAnError)
{
    throwing = [] { throw Exception("Boum"); };
    app.Click(*button);
    throwing = nullptr;
    app.Click(*button);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(backend.errors.size(), 1u);
    EXPECT_FALSE(app.Terminated());
}

TEST_F(DispatchTest, AnErrorInATimerTickIsShownAndTheTimerGoesOn)
{
    int ticks = 0;
    a->AddTimer({.Name = "T", .Interval = 10, .OnTimer = [&](TObject*) {
                     ++ticks;
                     throw Exception("Tic");
                 }});
    scheduler.Advance(30);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(backend.errors.size(), 3u);
}

TEST_F(DispatchTest, TheApplicationTitleIsTheBoxTitle)
{
    app.SetTitle("jeu");
    throwing = [] { throw Exception("Boum"); };
    app.Click(*button);
    EXPECT_EQ(backend.errors.at(0).Title, "jeu");
}

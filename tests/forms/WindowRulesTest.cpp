// Show, Hide, Close, the user's activations and placement, on the layer.
#include "LayerTest.h"

#include <string>
#include <vector>

using Names = std::vector<std::string>;

TEST_F(LayerTest, CreationSetsTheReferenceFirstAndLeavesTheFormsHidden)
{
    EXPECT_TRUE(a->createdWithReference);
    EXPECT_TRUE(c->createdWithReference);
    EXPECT_EQ(a->creations, 1);
    // Probe1 is the main form merely by being created first; no call names it.
    EXPECT_EQ(app.MainForm(), a);
    EXPECT_FALSE(a->Visible());
    EXPECT_TRUE(Stack().empty());
    // A form has its peer from creation on, before it is first shown.
    EXPECT_NE(a->Peer(), nullptr);
}

TEST_F(LayerTest, RunShowsTheMainForm)
{
    app.Run();
    EXPECT_EQ(Stack(), Names{"Probe1"});
    EXPECT_EQ(Active(), "Probe1");
    EXPECT_EQ(a->shows, 1);
    EXPECT_EQ(a->activations, 1);
    // Run has to return for these checks to be reached, so the recording backend's loop cannot
    // wait for events as a real one would.
    EXPECT_EQ(backend.loopRuns, 1);
}

// One row per rule: what is done, then the stack, the active form and the
// counts of the show and activation handlers of Probe1 to Probe3.
struct RuleRow {
    // Also serves as the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* rule;
    // A plain function pointer, so the lambdas in the table can capture nothing and get the
    // fixture and the three forms as arguments. The fixture comes as a LayerTest because
    // WindowRule is declared further down; the rows cast it back.
    void (*act)(LayerTest&, TForm&, TForm&, TForm&);
    Names stack;
    std::string active;
    int shows[3];
    // Counted apart from the shows, because a form that is already visible can be activated again
    // without its show handler running.
    int activations[3];
};

// The rows' lambdas are not members of the fixture, so the protected Show, Hide and application
// are made public here.
class WindowRule : public LayerTest, public ::testing::WithParamInterface<RuleRow> {
public:
    using LayerTest::Hide;
    using LayerTest::Show;
    TApplication& App() { return app; }
};

TEST_P(WindowRule, Holds)
{
    const RuleRow& row = GetParam();
    // Passing *this is what makes the rows' casts to WindowRule valid. Run is not called, so a row
    // starts with three hidden forms and all counts at zero.
    row.act(*this, *a, *b, *c);
    EXPECT_EQ(Stack(), row.stack);
    EXPECT_EQ(Active(), row.active);
    // The row's arrays are copied into vectors because built-in arrays do not compare by content;
    // a mismatch then prints all three counts.
    EXPECT_EQ((std::vector<int>{a->shows, b->shows, c->shows}), std::vector<int>(row.shows, row.shows + 3));
    EXPECT_EQ((std::vector<int>{a->activations, b->activations, c->activations}),
              std::vector<int>(row.activations, row.activations + 3));
}

INSTANTIATE_TEST_SUITE_P(Rules, WindowRule,
                         ::testing::Values(RuleRow{"ShowHidden",
                                                   [](LayerTest& t, TForm& a, TForm&, TForm&) {
                                                       static_cast<WindowRule&>(t).Show(a);
                                                   },
                                                   {"Probe1"},
                                                   "Probe1",
                                                   {1, 0, 0},
                                                   {1, 0, 0}},
                                           RuleRow{"ShowTwoInTurn",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm&) {
                                                       static_cast<WindowRule&>(t).Show(a);
                                                       // The new form goes in front and takes the
                                                       // activation; Probe1 stays visible behind it, its
                                                       // counts unchanged.
                                                       static_cast<WindowRule&>(t).Show(b);
                                                   },
                                                   {"Probe2", "Probe1"},
                                                   "Probe2",
                                                   {1, 1, 0},
                                                   {1, 1, 0}},
                                           RuleRow{"ShowAgainBringsToFrontOnly",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // Probe1 is still visible at its second Show, so its
                                                       // show count stays at 1; it comes back to the front
                                                       // and is activated a second time.
                                                       w.Show(a), w.Show(b), w.Show(a);
                                                   },
                                                   {"Probe1", "Probe2"},
                                                   "Probe1",
                                                   {1, 1, 0},
                                                   {2, 1, 0}},
                                           RuleRow{"ShowTheActiveOneAgainRunsNothing",
                                                   [](LayerTest& t, TForm& a, TForm&, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // Already visible and active, so the second call
                                                       // changes neither count.
                                                       w.Show(a), w.Show(a);
                                                   },
                                                   {"Probe1"},
                                                   "Probe1",
                                                   {1, 0, 0},
                                                   {1, 0, 0}},
                                           RuleRow{"HideTheActiveOneActivatesTheFrontMostOther",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm& c) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // The stack is Probe3, Probe2, Probe1 before the
                                                       // Hide. Probe2 is then the front-most one left and
                                                       // gets its second activation; Probe1 stays at 1.
                                                       w.Show(a), w.Show(b), w.Show(c), w.Hide(c);
                                                   },
                                                   {"Probe2", "Probe1"},
                                                   "Probe2",
                                                   {1, 1, 1},
                                                   {1, 2, 1}},
                                           RuleRow{"HideAnInactiveOneActivatesNothing",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm& c) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // Probe2 leaves from the middle of the stack while
                                                       // Probe3 keeps the activation, so no handler runs.
                                                       w.Show(a), w.Show(b), w.Show(c), w.Hide(b);
                                                   },
                                                   {"Probe3", "Probe1"},
                                                   "Probe3",
                                                   {1, 1, 1},
                                                   {1, 1, 1}},
                                           RuleRow{"HideTheLastLeavesNoActiveForm",
                                                   [](LayerTest& t, TForm& a, TForm&, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // The second Hide meets a form that is already
                                                       // hidden and has no effect.
                                                       w.Show(a), w.Hide(a), w.Hide(a);
                                                   },
                                                   {},
                                                   "",
                                                   {1, 0, 0},
                                                   {1, 0, 0}},
                                           RuleRow{"ShowAfterHideRunsTheShowHandlerAgain",
                                                   [](LayerTest& t, TForm& a, TForm&, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // Hiding in between is what makes the difference
                                                       // from the row that shows the active form twice:
                                                       // both counts reach 2.
                                                       w.Show(a), w.Hide(a), w.Show(a);
                                                   },
                                                   {"Probe1"},
                                                   "Probe1",
                                                   {2, 0, 0},
                                                   {2, 0, 0}},
                                           RuleRow{"CloseASecondaryFormHidesIt",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       w.Show(a), w.Show(b);
                                                       // Probe2 is not the main form, so Close only hides
                                                       // it, and Probe1 behind it is activated again. The
                                                       // call is dispatched, as it would be from a handler.
                                                       w.App().Dispatch([&] { b.Close(); });
                                                   },
                                                   {"Probe1"},
                                                   "Probe1",
                                                   {1, 1, 0},
                                                   {2, 1, 0}},
                                           RuleRow{"UserActivatesAnotherForm",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       w.Show(a), w.Show(b);
                                                       // The outcome is the same as for Show on a visible
                                                       // form: Probe1 comes to the front with a second
                                                       // activation and no second show.
                                                       w.App().UserActivate(a);
                                                   },
                                                   {"Probe1", "Probe2"},
                                                   "Probe1",
                                                   {1, 1, 0},
                                                   {2, 1, 0}},
                                           RuleRow{"UserActivatesTheActiveFormComingBackFromElsewhere",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       w.Show(a), w.Show(b);
                                                       // Probe2 is already the active form for the layer,
                                                       // so neither the activation nor the click on the
                                                       // form runs its handler again.
                                                       w.App().UserActivate(b);
                                                       w.App().ClickForm(b);
                                                   },
                                                   {"Probe2", "Probe1"},
                                                   "Probe2",
                                                   {1, 1, 0},
                                                   {1, 1, 0}},
                                           RuleRow{"UserActivatesAHiddenForm",
                                                   [](LayerTest& t, TForm& a, TForm&, TForm& c) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       w.Show(a);
                                                       // Probe3 has not been shown, and activating it does
                                                       // not show it: the request is dropped and Probe1
                                                       // stays active.
                                                       w.App().UserActivate(c);
                                                   },
                                                   {"Probe1"},
                                                   "Probe1",
                                                   {1, 0, 0},
                                                   {1, 0, 0}},
                                           RuleRow{"ClickOnAButtonOfABackFormActivatesItFirst",
                                                   [](LayerTest& t, TForm& a, TForm& b, TForm&) {
                                                       auto& w = static_cast<WindowRule&>(t);
                                                       // Add is made public by ProbeForm, hence the cast;
                                                       // it holds because the test passes Probe1 as the
                                                       // first form.
                                                       auto* button = static_cast<ProbeForm<1>&>(a).Add<TButton>(
                                                           {.Name = "Go", .Box = {0, 0, 10, 10}});
                                                       w.Show(a), w.Show(b);
                                                       // Probe1 is behind Probe2 at this point. The button
                                                       // has no handler, so the counts show the effect of
                                                       // the activation alone.
                                                       w.App().Click(*button);
                                                   },
                                                   {"Probe1", "Probe2"},
                                                   "Probe1",
                                                   {1, 1, 0},
                                                   {2, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.rule); });

TEST_F(LayerTest, TheShowHandlerRunsBeforeTheFormIsVisible)
{
    Show(*b);
    EXPECT_FALSE(b->visibleDuringShow);
    // The form became visible after the handler had looked and before Show returned.
    EXPECT_TRUE(b->Visible());
}

TEST_F(LayerTest, CloseOnTheMainFormAndTheDefaultCloseRequestTerminate)
{
    Show(*a);
    Show(*b);
    // Probe2 has no close handler of its own and is not the main form, so the request hides it and
    // the program stays up.
    app.CloseRequest(*b);
    EXPECT_EQ(Stack(), Names{"Probe1"});
    EXPECT_FALSE(app.Terminated());
    // The same request on the main form ends the program.
    app.CloseRequest(*a);
    EXPECT_TRUE(app.Terminated());
    // Exactly one: hiding Probe2 did not ask the backend to quit.
    EXPECT_EQ(backend.quitRequests, 1);
}

TEST_F(LayerTest, NothingRunsOnceTerminationWasRequested)
{
    int ticks = 0;
    int clicks = 0;
    a->AddTimer({.Name = "T", .Interval = 10, .OnTimer = [&](TObject*) { ++ticks; }});
    auto* button = b->Add<TButton>(
        {.Name = "Go", .Box = {0, 0, 10, 10}, .Caption = "&Go", .OnClick = [&](TObject*) { ++clicks; }});
    // Both forms are shown before the termination, which fixes the stack and the activation count
    // that must not move afterwards.
    Show(*a);
    Show(*b);
    app.Terminate();
    // Time enough for ten ticks of the timer.
    scheduler.Advance(100);
    app.Click(*button);
    // Probe2 is the active form and G the button's mnemonic, so before the termination this key
    // would have clicked.
    app.KeyDown(*b, {.Code = TKey::Letter, .Ch = 'G', .Alt = true});
    app.UserActivate(*a);
    app.CloseRequest(*b);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(clicks, 0);
    // The activation would have put Probe1 in front, and the close request would have taken Probe2
    // out.
    EXPECT_EQ(Stack(), (Names{"Probe2", "Probe1"}));
    // The one activation dates from its Show at the start.
    EXPECT_EQ(a->activations, 1);
}

TEST_F(LayerTest, FirstShowingCentresLaterShowingsKeepThePlace)
{
    // The desktop's origin is away from 0, 0, so a place computed from its size alone would fail.
    backend.desktop = {100, 50, 800, 600};
    Show(*b);  // client 200 x 100, outer 206 x 122
    // The outer size is what gets centred, frame included: 100 + 297 = 397 across and 50 + 239 =
    // 289 down.
    EXPECT_EQ(b->Left(), 100 + (800 - 206) / 2);
    EXPECT_EQ(b->Top(), 50 + (600 - 122) / 2);
    // Stands for the user dragging the window; the new place must survive the Hide and the Show,
    // where centring again would give 397, 289.
    app.UserMoved(*b, 7, 9);
    Hide(*b);
    Show(*b);
    EXPECT_EQ(b->Left(), 7);
    EXPECT_EQ(b->Top(), 9);
}

TEST_F(LayerTest, AFormWiderOrTallerThanTheDesktopIsPlacedAtItsEdge)
{
    // Smaller than the form both ways. Plain centring would give (250 - 306) / 2 = -28 and (100 -
    // 172) / 2 = -36, so the place is held at the desktop's left and top edges, which keeps the
    // title bar within reach.
    backend.desktop = {0, 0, 250, 100};
    Show(*c);  // outer 306 x 172
    EXPECT_EQ(c->Left(), 0);
    EXPECT_EQ(c->Top(), 0);
}

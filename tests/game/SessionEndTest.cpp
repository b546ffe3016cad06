// The end of the desktop session: the player logs out, and the game ends at
// once in whatever state it is, without the quit confirmation and without a
// handler of the game, then goes as after "&Oui".
#include "GameTest.h"

#include "Program.h"

#include <functional>
#include <string>

namespace {

// A state of the game: a name for the test, the steps that lead there from a new harness, and the
// windows then visible, from front to back.
struct GameState {
    const char* name;
    std::function<void(ProgramHarness&)> reach;
    FormNames visible;
};

// GoogleTest finds this overload by the type of its argument and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const GameState& state, std::ostream* out)
{
    *out << state.name;
}

// Returns nothing because ASSERT_TRUE leaves the function with a plain return. The failure ends
// this function only, so callers have to look for it themselves.
void OnTheBoard(ProgramHarness& h)
{
    ASSERT_TRUE(h.startGame());
}

const GameState States[] = {
    {"splash", Nothing, {"Form1"}},
    {"loading_with_the_confirmation_open",
     [](ProgramHarness& h) {
         // The keys are the accelerators of "&Jouer" and "&Quitter": the loading starts first, and
         // the confirmation opens while it is under way.
         h.press(*Form1, "J");
         h.press(*Form1, "Q");
         h.advance(40);
     },
     {"Form3", "Form1"}},
    {"board", OnTheBoard, {"Form2"}},
    {"board_asking_to_quit",
     [](ProgramHarness& h) {
         OnTheBoard(h);
         h.click(*Form2->Button1);
     },
     {"Form3", "Form2"}},
    {"confirmation_left_behind_the_board",
     [](ProgramHarness& h) {
         // Here the confirmation is opened first and left unanswered. The board that appears after
         // the loading then comes up in front of it.
         h.click(*Form1->Button2);
         h.click(*Form1->Button1);
         h.advance(1000);
     },
     {"Form2", "Form3"}},
    {"winner",
     [](ProgramHarness& h) {
         OnTheBoard(h);
         h.play(RedWinsGame);
         h.advance(100);
     },
     {"Form5", "Form2"}},
    {"contact_over_the_alert",
     [](ProgramHarness& h) {
         OnTheBoard(h);
         // The seventh move in the same column is refused and raises the alert. Form7 is opened
         // from the board, so the alert ends up behind both.
         h.play("1111111");
         h.click(*Form2->Button2);
     },
     {"Form7", "Form2", "Form4"}},
};

class SessionEnd : public ::testing::TestWithParam<GameState> {};

TEST_P(SessionEnd, EndsTheGameAtOnceWithNothingRun)
{
    ProgramHarness h;
    // A fatal failure inside the steps would not end this test by itself; the macro does, before
    // the session is ended in the wrong state.
    ASSERT_NO_FATAL_FAILURE(GetParam().reach(h));
    ASSERT_EQ(h.visibleForms(), GetParam().visible);
    const FormName active = h.activeForm();
    // Logging starts only now, so the steps that led to the state leave nothing in the list that
    // must be empty at the end.
    h.backend.logEvents = true;

    h.app().SessionEnd();

    EXPECT_TRUE(h.app().Terminated());
    EXPECT_EQ(h.backend.quitRequests, 1) << "the loop is told to end";
    EXPECT_EQ(h.visibleForms(), GetParam().visible) << "no window shown or hidden: no confirmation";
    EXPECT_EQ(h.activeForm(), active);
    // Timers get two seconds to fire and a button is clicked, and neither may reach a handler any
    // more.
    h.advance(2000);
    h.click(*Form2->Button1);
    EXPECT_EQ(h.backend.events, Names{}) << "no handler ran, not even a timer's";
}

INSTANTIATE_TEST_SUITE_P(EveryState, SessionEnd, ::testing::ValuesIn(States),
                         [](const auto& info) { return std::string(info.param.name); });

// A backend whose loop is the player's: the game is played until the
// session ends inside it.
class PlayedBackend : public RecordingBackend {
public:
    // Runs the recorded loop first and then the script. The test on play matters, since calling an
    // empty std::function throws.
    void RunLoop() override
    {
        RecordingBackend::RunLoop();
        if (play)
            play();
    }
    std::function<void()> play;
};

}  // namespace

TEST(SessionEnd, TheProgramThenEndsAsAfterOuiWithExitCode0)
{
    PlayedBackend backend;
    ManualScheduler scheduler;
    // The script runs from inside RunLoop, where the windows exist. It therefore reads Form1 to
    // Form3 only when it is called.
    backend.play = [&] {
        IInput& input = *backend.input;
        input.Click(*Form1->Button1);
        scheduler.Advance(1000);
        input.Click(*Form2->Button1);
        ASSERT_TRUE(Form3->Visible());
        // Switched on just before the session ends, so the list holds only what the ending itself
        // causes.
        backend.logEvents = true;
        input.SessionEnd();
    };
    // Starts at a value other than the expected 0, so the exit code must really come from
    // RunProgram.
    int code = -1;
    {
        // The application has a block of its own, so it is destroyed before the events are
        // compared, while the backend and scheduler it uses are still there.
        TApplication app(backend, scheduler.Timers(), scheduler);
        code = RunProgram(app, stderr);
        EXPECT_EQ(backend.quitRequests, 1);
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(backend.events, (Names{"Form7 window gone", "Form6 window gone", "Form5 window gone", "Form4 window gone",
                                     "Form3 window gone", "Form2 window gone", "Form1 window gone"}))
        << "the windows go, the last created first, and nothing else happens";
}

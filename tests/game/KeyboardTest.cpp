// The keyboard on the game's windows: mnemonics, Enter, Tab, and where the
// focus lands when a window is shown.
#include "GameTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {
std::string Focused(const TForm& form)
{
    return form.ActiveControl() ? form.ActiveControl()->Name() : std::string();
}
}  // namespace

TEST_F(GameTest, SplashKeys)
{
    EXPECT_EQ(Focused(*Form1), "Button1");
    press(*Form1, "Escape");
    EXPECT_FALSE(Form1->Timer2->Enabled());
    press(*Form1, "Enter");
    EXPECT_TRUE(Form1->Timer2->Enabled()) << "Enter clicks the focused \"&Jouer\"";

    press(*Form1, "Tab");
    EXPECT_EQ(Focused(*Form1), "Button2");
    press(*Form1, "Enter");
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form1"})) << "Enter now clicks \"&Quitter\"";
    EXPECT_EQ(beeps(), 1);
}

TEST_F(GameTest, TheLetterAloneWorksWhileAButtonHasTheFocus)
{
    press(*Form1, "j");
    EXPECT_TRUE(Form1->Timer2->Enabled());
    press(*Form1, "Q");
    EXPECT_EQ(activeForm(), "Form3");
}

TEST_F(BoardTest, BoardTabOrder)
{
    EXPECT_EQ(Focused(*Form2), "B1") << "no default button: the first tab stop";
    const Names order = {"B2", "B3", "B4", "B5", "B6", "B7", "Button1", "Button2", "Button3", "B1"};
    for (const std::string& next : order) {
        press(*Form2, "Tab");
        EXPECT_EQ(Focused(*Form2), next);
    }
    press(*Form2, "Shift+Tab");
    EXPECT_EQ(Focused(*Form2), "Button3");
}

TEST_F(BoardTest, EnterAndSpaceClickTheFocusedColumnButton)
{
    press(*Form2, "Enter");
    press(*Form2, "Tab");
    press(*Form2, "Tab");
    press(*Form2, "Space");
    EXPECT_EQ(board()[5], "R.Y....");
}

TEST_F(BoardTest, BoardMnemonics)
{
    play("12");
    press(*Form2, "Alt+R");
    EXPECT_EQ(board(), EmptyBoard);
    press(*Form2, "C");
    EXPECT_EQ(activeForm(), "Form7");
    press(*Form7, "Enter");
    press(*Form2, "Alt+Q");
    EXPECT_EQ(activeForm(), "Form3");
    EXPECT_EQ(beeps(), 2);
}

TEST_F(BoardTest, KeysReachOnlyTheActiveWindow)
{
    play("1");
    click(*Form2->Button1);
    press(*Form2, "Alt+R");
    press(*Form2, "Enter");
    EXPECT_EQ(board()[5], "R......");
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form2"}));
    EXPECT_EQ(activeForm(), "Form3");
}

// When a dialog comes up the focus is on its default button, else on its
// first tab stop, so Enter answers as its design wants.
struct EnterRow {
    const char* window;
    std::function<TForm*(ProgramHarness&)> open;
    std::string focused;
    std::string caption;  // of the button Enter presses
};

class EnterOnAFreshDialog : public ::testing::TestWithParam<EnterRow> {};

TEST_P(EnterOnAFreshDialog, PressesTheRightButton)
{
    const EnterRow& row = GetParam();
    ProgramHarness h;
    ASSERT_TRUE(h.startGame());
    TForm* form = row.open(h);
    ASSERT_EQ(h.activeForm(), form->Name());
    ASSERT_NE(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->ActiveControl()->Name(), row.focused);
    EXPECT_EQ(static_cast<TButton*>(form->ActiveControl())->Caption(), row.caption);

    h.press(*form, "Escape");
    EXPECT_TRUE(form->Visible()) << "Escape does nothing";
    h.press(*form, "Enter");
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(h.app().Terminated());
    EXPECT_TRUE(Form2->Timer2->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EnterOnAFreshDialog,
                         ::testing::Values(EnterRow{"confirmation",
                                                    [](ProgramHarness& h) {
                                                        h.click(*Form2->Button1);
                                                        return static_cast<TForm*>(Form3);
                                                    },
                                                    "Button2", "&Non"},
                                           EnterRow{"alert",
                                                    [](ProgramHarness& h) {
                                                        h.play("1111111");
                                                        return static_cast<TForm*>(Form4);
                                                    },
                                                    "Button1", "&Ok"},
                                           EnterRow{"winner",
                                                    [](ProgramHarness& h) {
                                                        h.play(RedWinsGame);
                                                        h.advance(100);
                                                        return static_cast<TForm*>(Form5);
                                                    },
                                                    "Button1", "&Rejouer"},
                                           EnterRow{"draw",
                                                    [](ProgramHarness& h) {
                                                        h.setBoard(DrawBoard);
                                                        h.advance(100);
                                                        return static_cast<TForm*>(Form6);
                                                    },
                                                    "Button1", "&Rejouer"},
                                           EnterRow{"contact",
                                                    [](ProgramHarness& h) {
                                                        h.click(*Form2->Button2);
                                                        return static_cast<TForm*>(Form7);
                                                    },
                                                    "Button1", "&Fermer"}),
                         [](const auto& info) { return std::string(info.param.window); });

TEST_F(BoardTest, ConfirmationMnemonics)
{
    click(*Form2->Button1);
    press(*Form3, "N");
    EXPECT_FALSE(Form3->Visible());
    click(*Form2->Button1);
    press(*Form3, "Alt+O");
    EXPECT_TRUE(app().Terminated());
}

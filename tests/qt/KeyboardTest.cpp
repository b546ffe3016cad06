// Real key events on the program's windows, delivered to the window as the
// window system delivers them, so the focus widget gets them first.
#include "QtProgram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QApplication>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program.startGame()); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static QWidget* WidgetOf(const TControl& control) { return QtProgram::window(control.Form()).WidgetOf(control); }

    QtProgram program;
};

TEST_F(KeyboardTest, AltQOnTheBoardOpensTheConfirmation)
{
    QtProgram::key(*Form2, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(Form3->Visible());
    EXPECT_EQ(program.app().ActiveForm(), Form3);
    EXPECT_EQ(QtProgram::window(*Form3).focusWidget(), WidgetOf(*Form3->Button2)) << "\"&Non\" has the focus";
}

TEST_F(KeyboardTest, LetterAloneWhileAButtonHasTheFocus)
{
    ASSERT_NE(Form2->ActiveControl(), nullptr);
    QtProgram::key(*Form2, Qt::Key_Q);
    EXPECT_TRUE(Form3->Visible());
}

TEST_F(KeyboardTest, EnterOnAFreshConfirmationPressesNon)
{
    QtProgram::key(*Form2, Qt::Key_Q, Qt::AltModifier);
    Form2->Timer2->SetEnabled(false);
    QtProgram::key(*Form3, Qt::Key_Return);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_FALSE(program.app().Terminated());
    EXPECT_EQ(program.app().ActiveForm(), Form2);
}

TEST_F(KeyboardTest, TabFollowsTheBoardsTabOrder)
{
    std::vector<TWinControl*> order;
    for (std::size_t c = 1; c <= 7; ++c)
        order.push_back(Form2->B[c]);
    order.insert(order.end(), {Form2->Button1, Form2->Button2, Form2->Button3, Form2->B[1]});
    ASSERT_EQ(Form2->ActiveControl(), order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        QtProgram::key(*Form2, Qt::Key_Tab);
        ASSERT_EQ(Form2->ActiveControl(), order[i]) << "step " << i;
        EXPECT_EQ(Focused(), WidgetOf(*order[i])) << "step " << i;
    }
    QtProgram::key(*Form2, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Form2->ActiveControl(), Form2->Button3);
}

TEST_F(KeyboardTest, EnterOnAColumnButtonDropsOneDisc)
{
    QtProgram::key(*Form2, Qt::Key_Tab);
    ASSERT_EQ(Form2->ActiveControl(), Form2->B[2]);
    QtProgram::key(*Form2, Qt::Key_Return);
    EXPECT_EQ(Form2->S[2]->BrushColor(), clRed);
    EXPECT_EQ(Form2->S[9]->BrushColor(), clWhite);
}

TEST_F(KeyboardTest, CloseRequestOnTheBoardAsksForConfirmation)
{
    QtProgram::window(*Form2).windowHandle()->close();
    QtProgram::settle();
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(Form3->Visible());
}

}  // namespace

// The program as a desktop citizen: which windows are normal windows (the
// taskbar entry), which are dialogs standing above the window they belong
// to, a minimised board that comes back with nothing lost, and the end of
// the desktop session.
#include "QtProgram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

QWindow* Handle(const TForm& form)
{
    return QtProgram::window(form).windowHandle();
}

// Fixed size and no button asked of the frame: nothing to maximise, close
// or minimise from it.
void ExpectFixedTitleOnly(const TForm& form)
{
    const qtforms::FormWindow& window = QtProgram::window(form);
    EXPECT_EQ(window.minimumSize(), QSize(form.ClientWidth(), form.ClientHeight()));
    EXPECT_EQ(window.maximumSize(), window.minimumSize());
    const Qt::WindowFlags buttons =
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    EXPECT_TRUE(window.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(window.windowFlags() & buttons);
}

TEST(DesktopWindows, SplashAndBoardAreNormalWindowsAndStandAboveNothing)
{
    QtProgram program;
    ASSERT_EQ(Handle(*Form1)->type(), Qt::Window);
    EXPECT_EQ(Handle(*Form1)->transientParent(), nullptr);
    ExpectFixedTitleOnly(*Form1);
    ASSERT_TRUE(program.startGame());
    ASSERT_EQ(Handle(*Form2)->type(), Qt::Window);
    EXPECT_EQ(Handle(*Form2)->transientParent(), nullptr);
    ExpectFixedTitleOnly(*Form2);
}

TEST(DesktopWindows, DialogsStandAboveTheWindowTheyWereOpenedOver)
{
    QtProgram program;
    QtProgram::key(*Form1, Qt::Key_Q);
    ASSERT_TRUE(Form3->Visible());
    EXPECT_EQ(Handle(*Form3)->type(), Qt::Dialog);
    EXPECT_EQ(Handle(*Form3)->transientParent(), Handle(*Form1));
    QtProgram::key(*Form3, Qt::Key_N);
    ASSERT_TRUE(program.startGame());

    QtProgram::key(*Form2, Qt::Key_Q, Qt::AltModifier);
    QtProgram::click(*Form2->Button2);  // contact
    program.play("1111111");            // the alert
    for (const TForm* dialog :
         {static_cast<const TForm*>(Form3), static_cast<const TForm*>(Form7), static_cast<const TForm*>(Form4)}) {
        SCOPED_TRACE(dialog->Name());
        ASSERT_TRUE(dialog->Visible());
        EXPECT_EQ(Handle(*dialog)->type(), Qt::Dialog);
        EXPECT_EQ(Handle(*dialog)->transientParent(), Handle(*Form2));
        ExpectFixedTitleOnly(*dialog);
    }
}

// Qt's offscreen platform only records a minimised state: the window stays
// mapped. So this proves the program's side of it, that the board's window
// reported minimised, then restored and activated again by the window system,
// loses nothing and runs nothing; the real minimise, by window managers, is
// in the desktop end-to-end test.
TEST(DesktopWindows, TheBoardsWindowReportedMinimisedThenRestoredLosesNothing)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    program.play("4");
    qtforms::FormWindow& board = QtProgram::window(*Form2);
    const std::string clock = Form2->tps->Caption();

    board.setWindowState(Qt::WindowMinimized);
    QtProgram::settle();
    ASSERT_TRUE(board.isMinimized());
    program.advance(2000);
    EXPECT_TRUE(Form2->Visible());
    EXPECT_EQ(program.app().ActiveForm(), Form2);
    EXPECT_NE(Form2->tps->Caption(), clock) << "the clock runs on";

    // Restored from the taskbar: the window system activates it again.
    board.setWindowState(Qt::WindowNoState);
    board.activateWindow();
    QtProgram::settle();
    EXPECT_EQ(program.app().ActiveForm(), Form2);
    EXPECT_EQ(Form2->S[4]->BrushColor(), clRed);
    program.play("5");
    EXPECT_EQ(Form2->S[5]->BrushColor(), clYellow) << "the next click plays";
    EXPECT_EQ(Form2->S43->BrushColor(), clRed);
}

// The session manager's word that the session ends reaches Qt, which hands
// it to the application object as a Quit event; Qt would then close every
// window as a close request does. None is closed: the board would ask
// whether to quit, the contact window would hide.
TEST(DesktopSession, ItsEndEndsTheGameWithNoWindowClosed)
{
    QtProgram program;
    ASSERT_TRUE(program.startGame());
    QtProgram::click(*Form2->Button2);
    ASSERT_TRUE(Form7->Visible());

    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QtProgram::settle();

    EXPECT_TRUE(program.app().Terminated());
    EXPECT_FALSE(Form3->Visible()) << "no question asked";
    EXPECT_TRUE(Form7->Visible());
    EXPECT_TRUE(QtProgram::window(*Form7).isVisible());
    EXPECT_TRUE(QtProgram::window(*Form2).isVisible());
}

}  // namespace

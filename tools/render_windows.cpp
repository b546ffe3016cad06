// Draws every window of the program to PNG files, as the offscreen
// platform draws them: the splash window at start and while loading, the
// board after a few moves, and the five dialogs.
//
//   render_windows FOLDER
#include "QtProgram.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <QDir>

#include <cstdio>

namespace {

// The name is a Latin-1 stem without extension: "2-board" becomes 2-board.png in the folder. A
// failed write is reported and returned, not fatal.
bool Save(const TForm& form, const QDir& folder, const char* name)
{
    QtProgram::settle();
    const QString path = folder.filePath(QString::fromLatin1(name) + QLatin1String(".png"));
    if (!QtProgram::grab(form).save(path)) {
        std::fprintf(stderr, "render_windows: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The order matters, since each step starts from the windows and board the previous one left; a
// dialog gets Return before the next is brought up. The non-short-circuit &= lets later windows be
// drawn after a failed save, while one false still fails the run.
bool RenderAll(QtProgram& program, const QDir& folder)
{
    bool ok = Save(*Form1, folder, "1-splash");
    QtProgram::key(*Form1, Qt::Key_J);
    program.advance(500);
    ok &= Save(*Form1, folder, "1-splash-loading");
    ok &= program.startGame();
    program.play("4435");
    program.advance(200);
    ok &= Save(*Form2, folder, "2-board");
    QtProgram::key(*Form2, Qt::Key_Q, Qt::AltModifier);
    ok &= Save(*Form3, folder, "3-confirmation");
    QtProgram::key(*Form3, Qt::Key_Return);
    program.play("1111111");
    ok &= Save(*Form4, folder, "4-alert");
    QtProgram::key(*Form4, Qt::Key_Return);
    QtProgram::key(*Form2, Qt::Key_C, Qt::AltModifier);
    ok &= Save(*Form7, folder, "7-contact");
    QtProgram::key(*Form7, Qt::Key_Return);
    // No move or key leads here; the form is shown directly, through the application's Dispatch.
    program.app().Dispatch([] { Form6->Show(); });
    ok &= Save(*Form6, folder, "6-draw");
    QtProgram::key(*Form6, Qt::Key_Return);
    // Moves 1, 3, 5 and 7 are 2 and moves 2, 4 and 6 are 3, so the digit 2 comes four times.
    program.play("2323232");
    program.advance(200);
    ok &= Save(*Form5, folder, "5-winner");
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_windows FOLDER\n");
        return 2;
    }
    // Must precede the application object, because Qt picks its platform plugin while constructing
    // it.
    PrepareOffscreen();
    qtforms::GuardedApplication qt(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "render_windows: cannot create %s\n", argv[1]);
        return 1;
    }
    QtProgram program;
    return RenderAll(program, folder) ? 0 : 1;
}

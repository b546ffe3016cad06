// The board as the AppStream metainfo shows it, drawn by the program itself
// under Qt's offscreen platform: a game nine moves in, a minute and a half
// on the clock.
//
//   board_screenshot FILE.png
#include "QtProgram.h"
#include "Unit2.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: board_screenshot FILE.png\n");
        return 2;
    }
    PrepareOffscreen();
    qtforms::GuardedApplication qt(argc, argv);
    QtProgram program;
    if (!program.startGame()) {
        std::fprintf(stderr, "board_screenshot: the board did not come up\n");
        return 1;
    }
    program.play("434435536");
    program.advance(94'000);
    QtProgram::settle();
    if (!QtProgram::grab(*Form2).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "board_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

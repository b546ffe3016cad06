// Quarvel: start-up. Creates the seven windows, all hidden, then runs the
// message loop, which shows the splash window first.
#include "Start.h"

int main(int argc, char** argv)
{
    return StartOnDesktop(argc, argv);
}

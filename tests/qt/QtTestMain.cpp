// GoogleTest under Qt's offscreen platform, with one QApplication for the
// whole run.
#include "QtBackend.h"
#include "Offscreen.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareOffscreen();
    qtforms::GuardedApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}

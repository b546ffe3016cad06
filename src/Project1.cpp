// Quarvel: start-up. Creates the seven windows, all hidden, then runs the
// message loop, which shows the splash window first.
#include "Application.h"
#include "Assets.h"
#include "Display.h"
#include "Program.h"
#include "QtBackend.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const auto problem = qtforms::PrepareDisplay()) {
        std::fprintf(stderr, "quarvel: no display: %s\n", problem->c_str());
        return 1;
    }
    qtforms::PrepareHighDpi();
    qtforms::GuardedApplication qt(argc, argv);
    qtforms::QtBackend backend;
    backend.SetApplicationIcon(assets::ApplicationIco());

    TApplication app(backend, backend, backend);
    app.Initialize();
    CreateForms(app);
    app.Run();
    return 0;
}

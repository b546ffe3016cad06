// Quarvel: start-up. Creates the seven windows, all hidden, then runs the
// message loop, which shows the splash window first.
#include "Application.h"
#include "Assets.h"
#include "CommandLine.h"
#include "Display.h"
#include "Program.h"
#include "QtBackend.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

#ifdef QUARVEL_EVERY_TICK
#include "EveryTick.h"
#endif

int main(int argc, char** argv)
{
    if (const auto answer = ReadCommandLine(argc, argv)) {
        std::fputs(answer->Out.c_str(), stdout);
        std::fputs(answer->Err.c_str(), stderr);
        return answer->ExitCode;
    }
    if (const auto problem = qtforms::PrepareDisplay()) {
        std::fprintf(stderr, "quarvel: no display: %s\n", problem->c_str());
        return 1;
    }
    qtforms::PrepareHighDpi();
    // Qt sees the program's name and nothing else: its own options (-platform,
    // -stylesheet, -qwindowgeometry...) are not the program's.
    char name[] = "quarvel";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
    qtforms::GuardedApplication qt(qtArgc, qtArgv);
    // The window class ("quarvel", "Quarvel") and the desktop file name let
    // docks and taskbars match the windows with the launcher.
    QCoreApplication::setApplicationName(QStringLiteral("Quarvel"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(ProgramVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quarvel"));

    try {
        qtforms::QtBackend backend;
        backend.SetApplicationIcon(assets::ApplicationIco());
#ifdef QUARVEL_EVERY_TICK
        EveryTick timers(backend);
        TApplication app(backend, timers, backend);
#else
        TApplication app(backend, backend, backend);
#endif
        return RunProgram(app, stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel: cannot start: %s\n", e.what());
        return 1;
    }
}

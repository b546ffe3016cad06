#include "Start.h"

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
#include <optional>
#include <string>

int StartOnDesktop(int argc, char** argv, const TTimersFor& timersFor)
{
    if (const auto answer = ReadCommandLine(argc, argv))
        return WriteAnswer(*answer, stdout, stderr);
    if (const auto problem = qtforms::PrepareDisplay()) {
        std::fprintf(stderr, "quarvel: aucun affichage : %s\n", problem->c_str());
        return 1;
    }
    qtforms::PrepareAccessibility();
    qtforms::PrepareHighDpi();
    // Qt sees the program's name and nothing else: its own options (-platform,
    // -stylesheet, -qwindowgeometry...) are not the program's. The name is the
    // program's own whatever argv[0] says (empty, a path, another name): Qt
    // makes the windows' class from it.
    char name[] = "quarvel";
    int qtArgc = 1;
    char* qtArgv[] = {name, nullptr};
    qtforms::GuardedApplication qt(qtArgc, qtArgv);
    // The window class ("quarvel", "Quarvel") and the desktop file name let
    // docks and taskbars match the windows with the launcher.
    QCoreApplication::setApplicationName(QStringLiteral("Quarvel"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(ProgramVersion()));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Quarvel"));

    try {
        qtforms::QtBackend backend;
        backend.SetApplicationIcon(assets::ApplicationIco());
        IScheduler& timers = timersFor ? timersFor(backend.Timers()) : backend.Timers();
        TApplication app(backend, timers, backend);
        return RunProgram(app, stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarvel: démarrage impossible : %s\n", e.what());
        return 1;
    }
}

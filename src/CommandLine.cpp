#include "CommandLine.h"

#include <string_view>

namespace {

// What the manual page's SYNOPSIS and OPTIONS say.
constexpr std::string_view HelpText =
    "Utilisation : quarvel [--help | --version]\n"
    "Jeu de quatre en ligne pour deux joueurs.\n"
    "\n"
    "  --help     affiche cette aide, puis se termine\n"
    "  --version  affiche le nom et la version du programme, puis se termine\n"
    "\n"
    "Sans argument, le jeu s'ouvre sur sa fenêtre d'accueil. Tout autre argument\n"
    "est refusé, avec le code de retour 2. Voir quarvel(6).\n";

}  // namespace

const char* ProgramVersion()
{
    return QUARVEL_VERSION;
}

std::optional<CommandLineAnswer> ReadCommandLine(int argc, const char* const* argv)
{
    if (argc < 2)
        return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument != "--help" && argument != "--version")
            return CommandLineAnswer{.ExitCode = 2,
                                     .Err = "quarvel: unknown argument '" + std::string(argument) + "' (try --help)\n"};
    }
    if (std::string_view(argv[1]) == "--help")
        return CommandLineAnswer{.Out = std::string(HelpText)};
    return CommandLineAnswer{.Out = std::string("quarvel ") + ProgramVersion() + "\n"};
}

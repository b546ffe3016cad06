// The program's command line. The game takes no arguments; it answers
// --help and --version, and refuses everything else before any window
// opens, so that no option ever reaches Qt.
#pragma once

#include <optional>
#include <string>

struct CommandLineAnswer {
    int ExitCode = 0;
    std::string Out;  // for standard output
    std::string Err;  // for standard error, one line
};

// The program's version, from the build.
const char* ProgramVersion();

// Nothing when the game is to start; otherwise what to print and the exit
// code. Every argument must be --help or --version, else the first other
// one is named and the exit code is 2; the first argument then decides.
std::optional<CommandLineAnswer> ReadCommandLine(int argc, const char* const* argv);

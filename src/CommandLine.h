// The program's command line. The game takes no arguments; it answers
// --help and --version, and refuses everything else before any window
// opens, so that no option ever reaches Qt. Its lines are in French, the
// language of its windows.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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

// An argument as one line may show it on a terminal: control characters,
// backslashes and bytes that are not UTF-8 escaped (\n, \t, \\, \xNN), and
// anything beyond ShownLength characters cut off with an ellipsis.
constexpr std::size_t ShownLength = 60;
std::string Shown(std::string_view argument);

// Writes the answer and returns the exit code. When standard output takes
// nothing (a full disk, a closed descriptor), one line on `err` says so and
// the exit code is 1: nothing was shown.
int WriteAnswer(const CommandLineAnswer& answer, std::FILE* out, std::FILE* err);

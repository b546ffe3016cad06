// The command line: --help and --version, every other argument refused
// before Qt or a display is needed and shown safely, a failed write
// reported, and the manual page saying the same.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::optional<CommandLineAnswer> Read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "quarvel");
    return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

std::string Refusal(const std::string& shown)
{
    return "quarvel: argument refusé « " + shown + " » (voir quarvel --help)\n";
}

TEST(CommandLine, AnswersHelpAndVersionAndRefusesEverythingElse)
{
    const std::string version = std::string("quarvel ") + ProgramVersion() + "\n";
    const struct {
        std::vector<const char*> arguments;
        int code;
        std::string out;  // its first line
        std::string err;
    } rows[] = {
        {{"--help"}, 0, "Utilisation : quarvel [--help | --version]\n", ""},
        {{"--version"}, 0, version, ""},
        {{"--version", "--help"}, 0, version, ""},
        {{"-platform", "offscreen"}, 2, "", Refusal("-platform")},
        {{"--help", "-stylesheet", "x.qss"}, 2, "", Refusal("-stylesheet")},
        {{"-qwindowgeometry"}, 2, "", Refusal("-qwindowgeometry")},
        {{"-h"}, 2, "", Refusal("-h")},
        {{""}, 2, "", Refusal("")},
        {{"--help\n"}, 2, "", Refusal("--help\\n")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err.empty() ? row.out : row.err);
        const auto answer = Read(row.arguments);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->ExitCode, row.code);
        EXPECT_EQ(answer->Out.substr(0, answer->Out.find('\n') + 1), row.out);
        EXPECT_EQ(answer->Err, row.err);
    }
    EXPECT_FALSE(Read({}).has_value()) << "no argument: the game starts";
}

// What a terminal would act on, or what is not text, is escaped; the rest
// is shown as typed, at most ShownLength characters of it.
TEST(CommandLine, ShowsARefusedArgumentOnOneSafeShortLine)
{
    const std::string sixty(ShownLength, 'a');
    std::string accents;
    for (std::size_t i = 0; i < ShownLength; ++i)
        accents += "é";
    const struct {
        std::string argument;
        std::string shown;
    } rows[] = {
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b[31mrouge\x1b[0m", "\\x1B[31mrouge\\x1B[0m"},
        {"\x07\x7f", "\\x07\\x7F"},
        {"\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},  // the C1 control CSI, in UTF-8
        {"fenêtre «→» 🎲", "fenêtre «→» 🎲"},
        {"a\\x41", "a\\\\x41"},
        {"\xff\xfe", "\\xFF\\xFE"},
        {"\xc0\xaf", "\\xC0\\xAF"},                    // an overlong "/"
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xe2\x82", "\\xE2\\x82"},                    // cut short
        {"\xe2\x82x", "\\xE2\\x82x"},
        {sixty, sixty},
        {sixty + "b", sixty + "…"},
        {std::string(130000, 'a'), sixty + "…"},
        {accents + "é", accents + "…"},
        {std::string(ShownLength + 1, '\n'),
         [] {
             std::string escaped;
             for (std::size_t i = 0; i < ShownLength; ++i)
                 escaped += "\\n";
             return escaped + "…";
         }()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(Shown(row.argument), row.shown);
    }
}

std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Where the program's standard output goes.
enum class Output { File, FullDevice, Closed };

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The real program, with exactly this argv (argv[0] included) and no
// display at all, bounded in time in case an argument reached Qt after all.
Outcome RunQuarvel(const std::vector<std::string>& argv, Output output = Output::File,
                   const std::map<std::string, std::string>& environment = {})
{
    // Of this process's own: ctest runs the cases side by side.
    const std::string base = testing::TempDir() + "quarvel_cli." + std::to_string(getpid());
    const std::string out = base + ".out";
    const std::string err = base + ".err";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(errFile, 2);
        if (output == Output::Closed) {
            close(1);
        } else {
            const int outFile =
                open(output == Output::File ? out.c_str() : "/dev/full", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(outFile, 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(QUARVEL_EXE, args.data());
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output == Output::File ? Slurp(out) : "", Slurp(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return outcome;
}

TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    const Outcome help = RunQuarvel({"quarvel", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, Read({"--help"})->Out);
    EXPECT_EQ(help.err, "");

    const Outcome version = RunQuarvel({"quarvel", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("quarvel ") + ProgramVersion() + "\n");

    // Qt would run this one on an invisible screen, for ever.
    const Outcome platform =
        RunQuarvel({"quarvel", "-platform", "offscreen"}, Output::File, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(platform.code, 2);
    EXPECT_EQ(platform.out, "");
    EXPECT_EQ(platform.err, Refusal("-platform"));

    // One line, whatever the argument holds.
    const Outcome escaped = RunQuarvel({"quarvel", "-\n\x1b]0;titre\x07\xff" + std::string(100000, 'x')});
    EXPECT_EQ(escaped.code, 2);
    EXPECT_EQ(escaped.err, Refusal("-\\n\\x1B]0;titre\\x07\\xFF" + std::string(ShownLength - 13, 'x') + "…"));

    const Outcome none = RunQuarvel({"quarvel"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "quarvel: aucun affichage : ni DISPLAY ni WAYLAND_DISPLAY n'est défini\n");

    // Started by a launcher that gives no name: still the program itself.
    const Outcome nameless = RunQuarvel({"", "--version"});
    EXPECT_EQ(nameless.code, 0);
    EXPECT_EQ(nameless.out, version.out);
}

// --help and --version that reach nobody are a failure: one line, exit
// code 1.
TEST(CommandLine, AnswerThatCannotBeWrittenIsAFailure)
{
    const std::string full =
        "quarvel: écriture impossible sur la sortie standard (plus de place sur le périphérique)\n";
    const std::string closed = "quarvel: écriture impossible sur la sortie standard (sortie fermée)\n";
    const struct {
        const char* argument;
        Output output;
        std::string err;
    } rows[] = {
        {"--help", Output::FullDevice, full},
        {"--version", Output::FullDevice, full},
        {"--help", Output::Closed, closed},
        {"--version", Output::Closed, closed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.err);
        SCOPED_TRACE(row.argument);
        const Outcome outcome = RunQuarvel({"quarvel", row.argument}, row.output);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, row.err);
    }
    // A refusal to a full device is still a refusal: only stderr counts.
    EXPECT_EQ(RunQuarvel({"quarvel", "-x"}, Output::FullDevice).code, 2);
}

std::string Section(const std::string& page, const std::string& heading)
{
    const auto start = page.find(heading);
    const auto next = page.find(".SH", start + 1);
    return start == std::string::npos ? "" : page.substr(start, next - start);
}

// The options the manual page lists, and the version in its header.
TEST(CommandLine, TheManualPageSaysWhatTheProgramDoes)
{
    const std::string page = Slurp(QUARVEL_MANUAL);
    const std::string section = Section(page, ".SH OPTIONS");
    ASSERT_FALSE(section.empty());
    std::set<std::string> listed;
    const std::regex item(R"(\.TP\n\.B (\\-\\-[a-z]+))");
    for (auto m = std::sregex_iterator(section.begin(), section.end(), item); m != std::sregex_iterator(); ++m)
        listed.insert(std::regex_replace(m->str(1), std::regex(R"(\\-)"), "-"));
    EXPECT_EQ(listed, (std::set<std::string>{"--help", "--version"}));

    const std::string help = Read({"--help"})->Out;
    for (const std::string& option : listed)
        EXPECT_NE(help.find("  " + option + " "), std::string::npos) << option;

    std::smatch header;
    ASSERT_TRUE(std::regex_search(page, header, std::regex(R"re(\.TH QUARVEL 6 \S+ "Quarvel ([^"]+)")re")));
    EXPECT_EQ(header.str(1), ProgramVersion());
}

// The manual page as a reader sees it, every run of white space one space.
std::string RenderedManual()
{
    const std::string text = testing::TempDir() + "quarvel_manual." + std::to_string(getpid()) + ".txt";
    const std::string command = "LC_ALL=C.UTF-8 MANWIDTH=200 man -l " QUARVEL_MANUAL " >" + text + " 2>/dev/null";
    const bool rendered = std::system(command.c_str()) == 0;
    const std::string page = Slurp(text);
    std::remove(text.c_str());
    return rendered ? std::regex_replace(page, std::regex(R"(\s+)"), " ") : "";
}

// The lines the real program writes are the lines the manual page quotes.
TEST(CommandLine, TheManualPageQuotesTheProgramsLines)
{
    const std::string manual = RenderedManual();
    ASSERT_NE(manual, "") << "man could not render the page";
    const auto diagnostics = manual.find(" DIAGNOSTICS ");
    ASSERT_NE(diagnostics, std::string::npos);
    const struct {
        Outcome outcome;
        int code;
    } runs[] = {
        {RunQuarvel({"quarvel", "-platform"}), 2},
        {RunQuarvel({"quarvel", "--help"}, Output::FullDevice), 1},
        {RunQuarvel({"quarvel"}), 1},
        {RunQuarvel({"quarvel"}, Output::File, {{"WAYLAND_DISPLAY", "wayland-0"}}), 1},
    };
    for (const auto& run : runs) {
        const std::string line = run.outcome.err.substr(0, run.outcome.err.find('\n'));
        SCOPED_TRACE(line);
        EXPECT_EQ(run.outcome.code, run.code);
        EXPECT_NE(manual.find(" " + line + " ", diagnostics), std::string::npos) << "not quoted in DIAGNOSTICS";
    }
}

}  // namespace

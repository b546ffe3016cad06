// The command line: --help and --version, every other argument refused
// before Qt or a display is needed, and the manual page saying the same.
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

std::optional<CommandLineAnswer> Read(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "quarvel");
    return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data());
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
        {{"-platform", "offscreen"}, 2, "", "quarvel: unknown argument '-platform' (try --help)\n"},
        {{"--help", "-stylesheet", "x.qss"}, 2, "", "quarvel: unknown argument '-stylesheet' (try --help)\n"},
        {{"-qwindowgeometry"}, 2, "", "quarvel: unknown argument '-qwindowgeometry' (try --help)\n"},
        {{"-h"}, 2, "", "quarvel: unknown argument '-h' (try --help)\n"},
        {{""}, 2, "", "quarvel: unknown argument '' (try --help)\n"},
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

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The real program with no display at all, bounded in time in case an
// argument reached Qt after all.
Outcome RunQuarvel(const std::string& arguments, const std::string& environment = "")
{
    const std::string out = testing::TempDir() + "quarvel_cli.out";
    const std::string err = testing::TempDir() + "quarvel_cli.err";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + environment +
                                " timeout 30 " QUARVEL_EXE " " + arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

TEST(CommandLine, TheProgramAnswersWithoutADisplay)
{
    const Outcome help = RunQuarvel("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, Read({"--help"})->Out);
    EXPECT_EQ(help.err, "");

    const Outcome version = RunQuarvel("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("quarvel ") + ProgramVersion() + "\n");

    // Qt would run this one on an invisible screen, for ever.
    const Outcome platform = RunQuarvel("-platform offscreen", "QT_QPA_PLATFORM=offscreen");
    EXPECT_EQ(platform.code, 2);
    EXPECT_EQ(platform.out, "");
    EXPECT_EQ(platform.err, "quarvel: unknown argument '-platform' (try --help)\n");

    const Outcome none = RunQuarvel("");
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err.rfind("quarvel: no display: ", 0), 0u) << none.err;
}

// The options the manual page lists, and the version in its header.
TEST(CommandLine, TheManualPageSaysWhatTheProgramDoes)
{
    const std::string page = Slurp(QUARVEL_MANUAL);
    const auto options = page.find(".SH OPTIONS");
    const auto next = page.find(".SH", options + 1);
    ASSERT_NE(options, std::string::npos);
    const std::string section = page.substr(options, next - options);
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

}  // namespace

// The alert sound on this machine's real sound stack: ALSA without a card,
// ALSA's null device, a PulseAudio server of the test's own. Each case runs
// the alert in a child process of its own, as the program runs it: one
// sound context per process, made at the first alert with the environment
// of that moment.
#include "Sound.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct AlertRun {
    std::string played;  // one letter per alert: 'y' played, 'n' not
    std::string stderrText;
    bool finished = false;
};

// Plays `alerts` alerts in a child process with `env` added to its
// environment and returns what each returned and everything written on
// file descriptor 2, by this code or by any library underneath. A child
// that has not finished after a generous bound is killed and reported
// unfinished: the alert must never block the program.
AlertRun PlayInChild(const std::map<std::string, std::string>& env, int alerts)
{
    int errPipe[2], resultPipe[2];
    if (pipe(errPipe) != 0 || pipe(resultPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        for (const auto& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        close(resultPipe[0]);
        for (int i = 0; i < alerts; ++i) {
            const char answer = PlayAlertSound() ? 'y' : 'n';
            if (write(resultPipe[1], &answer, 1) != 1)
                _exit(2);
        }
        _exit(0);
    }
    close(errPipe[1]);
    close(resultPipe[1]);
    AlertRun run;
    pollfd fds[2] = {{errPipe[0], POLLIN, 0}, {resultPipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.stderrText, &run.played};
    int open = 2;
    while (open > 0) {
        const int ready = poll(fds, 2, 20000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    run.finished = open == 0;
    if (!run.finished)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    run.finished = run.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (const pollfd& f : fds)
        if (f.fd >= 0)
            close(f.fd);
    return run;
}

bool SoundThemeInstalled()
{
    return fs::exists("/usr/share/sounds/freedesktop/index.theme");
}

// A private folder with an ALSA configuration and a PulseAudio client
// configuration of the case's own.
class AlertSound : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("quarvel-sound-" + std::to_string(getpid()) + "-" + test->name());
        fs::create_directories(dir_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
        // No server unless a case starts one, and none started behind the
        // test's back.
        std::ofstream(dir_ / "client.conf") << "autospawn = no\n";
    }
    void TearDown() override
    {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    std::map<std::string, std::string> Environment(const std::string& alsaConfig) const
    {
        std::ofstream(dir_ / "alsa.conf") << alsaConfig;
        return {{"ALSA_CONFIG_PATH", (dir_ / "alsa.conf").string()},
                {"PULSE_CLIENTCONFIG", (dir_ / "client.conf").string()},
                {"PULSE_SERVER", "unix:" + (dir_ / "pulse" / "native").string()},
                {"XDG_RUNTIME_DIR", dir_.string()},
                {"HOME", dir_.string()}};
    }

    // A PulseAudio server whose only output is a null sink, listening in
    // the case's folder. False where PulseAudio is not installed.
    bool StartSoundServer()
    {
        const fs::path program = "/usr/bin/pulseaudio";
        if (!fs::exists(program))
            return false;
        const auto env = Environment("");
        server_ = fork();
        if (server_ == 0) {
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(program.c_str(), "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                  "--load=module-native-protocol-unix", "--load=module-null-sink sink_name=nullsink",
                  "--load=module-always-sink", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The server is ready when its socket is there: poll with a bound.
        for (int i = 0; i < 1000 && !fs::exists(dir_ / "pulse" / "native"); ++i) {
            if (waitpid(server_, nullptr, WNOHANG) == server_) {
                server_ = 0;
                break;
            }
            usleep(10000);
        }
        return server_ > 0 && fs::exists(dir_ / "pulse" / "native");
    }

    fs::path dir_;
    pid_t server_ = 0;
};

// With no sound server and no sound card at all, libasound's and
// libpulse's complaints must not reach the terminal, and the caller must
// learn that nothing played, so that it rings the X bell instead. A second
// alert takes the same road.
TEST_F(AlertSound, WithoutServerOrCardFailsSilently)
{
    const AlertRun run = PlayInChild(Environment("pcm.!default { type hw card \"nosuchcard\" }\n"), 2);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.played, "nn");
    EXPECT_EQ(run.stderrText, "");
}

// A card that accepts sound (ALSA's null device), with libcanberra told to
// use ALSA as a desktop without a sound server does: the theme's bell
// plays.
TEST_F(AlertSound, WithSoundCardPlaysTheBell)
{
    if (!SoundThemeInstalled())
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    auto env = Environment("pcm.!default { type null }\n");
    env["CANBERRA_DRIVER"] = "alsa";
    const AlertRun run = PlayInChild(env, 2);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.played, "yy");
    EXPECT_EQ(run.stderrText, "");
}

// A desktop's sound server: the bell plays through it. (The end-to-end
// test records the server's output to hear it.)
TEST_F(AlertSound, WithSoundServerPlaysTheBell)
{
    if (!SoundThemeInstalled())
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    if (!StartSoundServer())
        GTEST_SKIP() << "PulseAudio is not installed";
    const AlertRun run = PlayInChild(Environment("pcm.!default { type hw card \"nosuchcard\" }\n"), 2);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.played, "yy");
    EXPECT_EQ(run.stderrText, "");
}

// The machine as it is, with its own configuration: whatever it has, the
// alert writes nothing on stderr and returns.
TEST(AlertSoundOnThisMachine, WritesNothing)
{
    const AlertRun run = PlayInChild({}, 1);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.stderrText, "");
}

}  // namespace

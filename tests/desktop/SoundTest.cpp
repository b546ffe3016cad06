// The alert sound on this machine's real sound stack, through the program's
// own sound thread and the desktop's player: ALSA without a card, ALSA's
// null device, a PulseAudio server of the test's own (recorded), and that
// server stopped as by SIGSTOP. Each case runs the alerts in a child
// process of its own, as the program runs them: one sound context per
// process, made at the first alert with the environment of that moment.
#include "Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Environment = std::map<std::string, std::string>;

// How long a child may take for anything: far beyond what a sound needs.
constexpr int BoundMs = 20000;

char Letter(AlertOutcome outcome)
{
    switch (outcome) {
    case AlertOutcome::Played:
        return 'p';
    case AlertOutcome::Silent:
        return 's';
    case AlertOutcome::Late:
        return 'l';
    }
    return '?';
}

// In the child: the program's sound thread, reported on `report` by the
// child's main thread, so in order: one letter once each call has returned
// ('r' taken, 'd' dropped), and at each wait one letter for each outcome
// that came meanwhile ('p' played, 's' silent, 'l' let go late).
class ReportedSound {
public:
    explicit ReportedSound(int report) : report_(report) {}

    void Play()
    {
        const bool taken = sound_.Play();
        Write(taken ? 'r' : 'd');
        const std::lock_guard lock(mutex_);
        taken_ += taken ? 1 : 0;
    }
    // Waits until every alert taken has its outcome, and reports them.
    void AwaitOutcomes()
    {
        std::unique_lock lock(mutex_);
        came_.wait(lock, [&] { return outcomes_.size() == taken_; });
        for (; written_ < outcomes_.size(); ++written_)
            Write(outcomes_[written_]);
    }

private:
    void Write(char letter)
    {
        if (write(report_, &letter, 1) != 1)
            _exit(3);
    }

    int report_;
    std::mutex mutex_;
    std::condition_variable came_;
    std::size_t taken_ = 0;
    std::string outcomes_;
    std::size_t written_ = 0;
    // Last: it goes first, and calls back no more.
    AlertSound sound_{[this](AlertOutcome outcome) {
        const std::lock_guard lock(mutex_);
        outcomes_ += Letter(outcome);
        came_.notify_all();
    }};
};

// A child process that runs `body` with `env` added to its environment,
// then exits as a program does, through exit(). It writes letters on
// `report` and reads the test's orders on `orders`. Everything written on
// file descriptor 2, by any library underneath, is kept. A child still
// running at the end is killed.
class Child {
public:
    using Body = std::function<void(int report, int orders)>;

    Child(const Environment& env, const Body& body)
    {
        int err[2], report[2], orders[2];
        if (pipe(err) != 0 || pipe(report) != 0 || pipe(orders) != 0)
            throw std::runtime_error("pipe failed");
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            dup2(err[1], 2);
            close(err[0]);
            close(report[0]);
            close(orders[1]);
            body(report[1], orders[0]);
            std::exit(0);
        }
        close(err[1]);
        close(report[1]);
        close(orders[0]);
        fds_[0] = {err[0], POLLIN, 0};
        fds_[1] = {report[0], POLLIN, 0};
        orders_ = orders[1];
    }
    ~Child()
    {
        for (const pollfd& f : fds_)
            if (f.fd >= 0)
                close(f.fd);
        close(orders_);
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The letters reported so far, once there are `count` of them, the child
    // has closed its end, or the bound has passed.
    const std::string& Read(std::size_t count)
    {
        while (report_.size() < count && fds_[1].fd >= 0 && Pump()) {}
        return report_;
    }
    void Tell(char order)
    {
        if (write(orders_, &order, 1) != 1)
            ADD_FAILURE() << "the child cannot be told";
    }
    // Whether the child ended with exit code 0 within the bound.
    bool Finished()
    {
        while ((fds_[0].fd >= 0 || fds_[1].fd >= 0) && Pump()) {}
        if (fds_[0].fd >= 0 || fds_[1].fd >= 0)
            return false;
        int status = 0;
        ended_ = waitpid(pid_, &status, 0) == pid_;
        return ended_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const std::string& Stderr() const { return stderr_; }

private:
    // Takes what the child wrote; false when nothing came within the bound.
    bool Pump()
    {
        const int ready = poll(fds_, 2, BoundMs);
        if (ready < 0 && errno == EINTR)
            return true;
        if (ready <= 0)
            return false;
        std::string* into[2] = {&stderr_, &report_};
        for (int i = 0; i < 2; ++i) {
            if (fds_[i].fd < 0 || fds_[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t n = read(fds_[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds_[i].fd);
                fds_[i].fd = -1;
            }
        }
        return true;
    }

    pid_t pid_ = -1;
    bool ended_ = false;
    pollfd fds_[2] = {};
    int orders_ = -1;
    std::string stderr_;
    std::string report_;
};

// `count` alerts, each asked for once the one before has an outcome.
Child::Body OneAfterAnother(int count)
{
    return [count](int report, int) {
        ReportedSound sound(report);
        for (int i = 0; i < count; ++i) {
            sound.Play();
            sound.AwaitOutcomes();
        }
    };
}

bool SoundThemeInstalled()
{
    return fs::exists("/usr/share/sounds/freedesktop/index.theme");
}

// Polls with a bound of BoundMs.
bool PollFor(const std::function<bool()>& probe)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(BoundMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (probe())
            return true;
        usleep(10000);
    }
    return probe();
}

// A private folder with an ALSA configuration and a PulseAudio client
// configuration of the case's own.
class RealSound : public testing::Test {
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
        for (const pid_t pid : {recorder_, server_}) {
            if (pid > 0) {
                kill(pid, SIGCONT);
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        fs::remove_all(dir_);
    }

    Environment Configured(const std::string& alsaConfig) const
    {
        std::ofstream(dir_ / "alsa.conf") << alsaConfig;
        return {{"ALSA_CONFIG_PATH", (dir_ / "alsa.conf").string()},
                {"PULSE_CLIENTCONFIG", (dir_ / "client.conf").string()},
                {"PULSE_SERVER", "unix:" + (dir_ / "pulse" / "native").string()},
                {"XDG_RUNTIME_DIR", dir_.string()},
                {"HOME", dir_.string()}};
    }
    // ALSA with no card at all: only a sound server can play.
    Environment WithoutCard() const { return Configured("pcm.!default { type hw card \"nosuchcard\" }\n"); }

    pid_t Spawn(const char* program, std::initializer_list<const char*> arguments, const fs::path& out = "/dev/null")
    {
        const auto env = WithoutCard();
        const pid_t pid = fork();
        if (pid == 0) {
            // Ends with the test, even killed, even while stopped.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (const auto& [name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            const int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(output, 1);
            dup2(null, 2);
            std::vector<const char*> argv{program};
            argv.insert(argv.end(), arguments);
            argv.push_back(nullptr);
            execv(program, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        return pid;
    }

    // A PulseAudio server whose only output is a null sink, listening in
    // the case's folder. False where PulseAudio is not installed. Without
    // norewinds the null sink writes a stream that starts in an underrun
    // (libcanberra's do) back into its past, which its monitor has already
    // recorded as silence.
    bool StartSoundServer()
    {
        if (!fs::exists("/usr/bin/pulseaudio"))
            return false;
        server_ = Spawn("/usr/bin/pulseaudio",
                        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--load=module-native-protocol-unix",
                         "--load=module-null-sink sink_name=nullsink norewinds=true", "--load=module-always-sink"});
        // The server is ready when its socket is there.
        PollFor([&] {
            if (waitpid(server_, nullptr, WNOHANG) == server_)
                server_ = 0;
            return server_ == 0 || fs::exists(dir_ / "pulse" / "native");
        });
        return server_ > 0 && fs::exists(dir_ / "pulse" / "native");
    }

    // Records what the server plays (the null sink's monitor, 16-bit
    // samples) into the case's folder, from the moment this returns.
    bool StartRecording()
    {
        const fs::path recorder = "/usr/bin/parec";
        if (!fs::exists(recorder))
            return false;
        recording_ = dir_ / "monitor.raw";
        recorder_ = Spawn(recorder.c_str(),
                          {"-d", "nullsink.monitor", "--format=s16le", "--rate=44100", "--channels=2"}, recording_);
        return PollFor([&] { return fs::exists(recording_) && fs::file_size(recording_) > 0; });
    }

    // The loudest sample recorded so far, 0 to 1.
    double Loudest()
    {
        std::ifstream in(recording_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(readUpTo_));
        std::vector<std::int16_t> samples(65536);
        while (in.read(reinterpret_cast<char*>(samples.data()), samples.size() * sizeof samples[0]) ||
               in.gcount() > 0) {
            const auto count = static_cast<std::size_t>(in.gcount()) / sizeof samples[0];
            for (std::size_t i = 0; i < count; ++i)
                loudest_ = std::max(loudest_, std::abs(static_cast<int>(samples[i])));
            readUpTo_ += count * sizeof samples[0];
        }
        return loudest_ / 32768.0;
    }

    fs::path dir_;
    fs::path recording_;
    std::size_t readUpTo_ = 0;
    int loudest_ = 0;
    pid_t server_ = 0;
    pid_t recorder_ = 0;
};

// With no sound server and no sound card at all, libasound's and
// libpulse's complaints must not reach the terminal, and the caller must
// learn that nothing played, so that it rings the X bell instead. A second
// alert takes the same road.
TEST_F(RealSound, WithoutServerOrCardIsSilentAndWritesNothing)
{
    Child child(WithoutCard(), OneAfterAnother(2));
    EXPECT_EQ(child.Read(4), "rsrs");
    EXPECT_TRUE(child.Finished());
    EXPECT_EQ(child.Stderr(), "");
}

// A card that accepts sound (ALSA's null device), with libcanberra told to
// use ALSA as a desktop without a sound server does: the theme's bell
// plays.
TEST_F(RealSound, WithSoundCardPlaysTheBell)
{
    if (!SoundThemeInstalled())
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    auto env = Configured("pcm.!default { type null }\n");
    env["CANBERRA_DRIVER"] = "alsa";
    Child child(env, OneAfterAnother(2));
    EXPECT_EQ(child.Read(4), "rprp");
    EXPECT_TRUE(child.Finished());
    EXPECT_EQ(child.Stderr(), "");
}

// A desktop's sound server: the bell plays through it and is heard on its
// output. The child goes on running meanwhile, as the program does: the
// sound is streamed from it.
TEST_F(RealSound, WithSoundServerPlaysTheBellAndItIsHeard)
{
    if (!SoundThemeInstalled())
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    if (!StartSoundServer() || !StartRecording())
        GTEST_SKIP() << "PulseAudio or its tools are not installed";
    ASSERT_EQ(Loudest(), 0.0) << "the server is silent before the alert";
    Child child(WithoutCard(), [](int report, int orders) {
        OneAfterAnother(2)(report, orders);
        char order = 0;
        if (read(orders, &order, 1) != 1)
            _exit(4);
    });
    EXPECT_EQ(child.Read(4), "rprp");
    EXPECT_TRUE(PollFor([&] { return Loudest() >= 0.05; })) << "loudest sample heard: " << Loudest();
    child.Tell('q');
    EXPECT_TRUE(child.Finished());
    EXPECT_EQ(child.Stderr(), "");
}

// A sound server that stops answering (SIGSTOP) before the first alert:
// every alert returns at once, those beyond the queue's bound are dropped,
// and the program quits at once, the server still stopped.
TEST_F(RealSound, StoppedServerHoldsNeitherTheCallerNorTheQuit)
{
    if (!StartSoundServer())
        GTEST_SKIP() << "PulseAudio is not installed";
    kill(server_, SIGSTOP);
    constexpr int alerts = 2 + static_cast<int>(AlertSound::WaitingLimit);
    Child child(WithoutCard(), [](int report, int) {
        ReportedSound sound(report);
        for (int i = 0; i < alerts; ++i)
            sound.Play();
    });
    const std::string report = child.Read(alerts);
    EXPECT_EQ(report.size(), static_cast<std::size_t>(alerts)) << "every alert returns: " << report;
    const auto taken = report.find_first_not_of('r');
    EXPECT_TRUE(taken > 0 && taken != std::string::npos && report.find_first_not_of('d', taken) == std::string::npos)
        << "taken, then dropped: " << report;
    EXPECT_TRUE(child.Finished()) << "the program could not quit";
    EXPECT_EQ(child.Stderr(), "");
}

// The same server resumed (SIGCONT): the alerts that waited come to an
// end, and a later alert plays again.
TEST_F(RealSound, StoppedServerOnceResumedPlaysLaterAlerts)
{
    if (!SoundThemeInstalled())
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    if (!StartSoundServer())
        GTEST_SKIP() << "PulseAudio is not installed";
    kill(server_, SIGSTOP);
    Child child(WithoutCard(), [](int report, int orders) {
        ReportedSound sound(report);
        for (int i = 0; i < 3; ++i)
            sound.Play();
        char order = 0;
        if (read(orders, &order, 1) != 1)
            _exit(4);
        sound.AwaitOutcomes();
        sound.Play();
        sound.AwaitOutcomes();
    });
    const std::string asked = child.Read(3);
    ASSERT_EQ(asked.size(), 3u) << "every alert returns: " << asked;
    const auto taken = std::min(asked.find_first_not_of('r'), asked.size());
    ASSERT_TRUE(taken > 0 && asked.find_first_not_of('d', taken) == std::string::npos) << asked;
    kill(server_, SIGCONT);
    child.Tell('c');
    EXPECT_TRUE(child.Finished());
    // Each alert that waited came to an outcome (played late or let go);
    // the later one played.
    const std::string report = child.Read(0);
    EXPECT_EQ(report.substr(3, taken).find_first_not_of("psl"), std::string::npos) << report;
    EXPECT_EQ(report.substr(3 + taken), "rp") << report;
    EXPECT_EQ(child.Stderr(), "");
}

// The machine as it is, with its own configuration: whatever it has, the
// alert writes nothing on stderr and returns.
TEST(RealSoundOnThisMachine, WritesNothing)
{
    Child child({}, OneAfterAnother(1));
    const std::string report = child.Read(2);
    EXPECT_TRUE(report.size() == 2 && report[0] == 'r' && std::string("psl").find(report[1]) != std::string::npos)
        << report;
    EXPECT_TRUE(child.Finished());
    EXPECT_EQ(child.Stderr(), "");
}

}  // namespace

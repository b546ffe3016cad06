// The alert sound on this machine's real sound stack. ALSA is pointed at a
// configuration of the test's own, so the same cases run whether or not the
// machine has a sound card.
#include "Sound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Runs `action` with file descriptor 2 sent into a pipe and returns
// everything written to it, by this code or by any library underneath.
template <typename Action>
std::string CaptureStderr(Action action) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(pipeFds[1], 2);
    action();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    return text;
}

bool SoundThemeInstalled() {
    return std::filesystem::exists("/usr/share/sounds/freedesktop/index.theme");
}

class AlertSound : public testing::Test {
protected:
    // Makes ALSA read only the given configuration from now on. ALSA reloads
    // its configuration when the list of files changes, so each case names
    // its own file.
    void UseAlsaConfig(const std::string& text) {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        const auto path = std::filesystem::temp_directory_path() /
                          ("quarvel-alsa-" + std::to_string(getpid()) + "-" + test->name() + ".conf");
        std::ofstream(path) << text;
        configPath_ = path;
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ALSA_CONFIG_PATH");
        if (!configPath_.empty()) {
            std::filesystem::remove(configPath_);
        }
    }

private:
    std::filesystem::path configPath_;
};

// With no sound card at all, libasound's usual complaints (a dozen lines
// about card 0) must not reach the terminal, and the caller must learn that
// nothing played, so that it rings the X bell instead.
TEST_F(AlertSound, WithoutSoundCardFailsSilently) {
    UseAlsaConfig("pcm.!default { type hw card \"nosuchcard\" }\n");
    bool played = true;
    const std::string output = CaptureStderr([&] { played = PlayAlertSound(); });
    EXPECT_FALSE(played);
    EXPECT_EQ(output, "");
    // A second alert takes the same road: still silent, still reported.
    const std::string again = CaptureStderr([&] { played = PlayAlertSound(); });
    EXPECT_FALSE(played);
    EXPECT_EQ(again, "");
}

// A device that accepts sound (ALSA's null device) plays the theme's bell.
TEST_F(AlertSound, WithSoundDevicePlaysTheBell) {
    if (!SoundThemeInstalled()) {
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    }
    UseAlsaConfig("pcm.!default { type null }\n");
    bool played = false;
    const std::string output = CaptureStderr([&] { played = PlayAlertSound(); });
    EXPECT_TRUE(played);
    EXPECT_EQ(output, "");
}

// The machine as it is, with its own ALSA configuration: whatever it has,
// the alert writes nothing on stderr.
TEST_F(AlertSound, OnThisMachineWritesNothing) {
    const std::string output = CaptureStderr([] { PlayAlertSound(); });
    EXPECT_EQ(output, "");
}

}  // namespace

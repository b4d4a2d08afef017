// The end-to-end runner: the real stitchbook binary on SDL's offscreen video driver and the dummy
// audio driver, started in a fresh output folder per test (under the build folder, where its
// screenshots stay as artefacts), with its log and screenshots read back; and pixel probes.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Resources.h"

// posix_spawn hands this environment to the game, which is how the SDL driver names set in SetUp
// reach it.
extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

// exitCode stays -1 when the game could not be started or was ended by a signal, so a test
// expecting 0 fails in both cases.
struct Outcome {
    int exitCode = -1;
    std::string log;  // stdout and stderr
    // Counts occurrences, not lines. The search resumes one character after each hit, so
    // overlapping hits count too: "aa" in "aaa" gives 2.
    int Count(const std::string& line) const {
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++n;
        }
        return n;
    }
};

// SetUp empties the test's folder, Start runs the game there and blocks until it ends, then Shot
// reads what it saved. Several Starts in one test share the data folder, so saved progress carries
// over, but each one truncates log.txt; keep the returned Outcome to compare runs.
class Stitchbook : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // For a parameterised test the name holds a slash, as in "SomeTest/Phone", so each
        // parameter gets its own nested folder. The suite's name is not part of the path.
        out = fs::path(E2E_OUTPUT_DIR) / info->name();
        fs::remove_all(out);
        fs::create_directories(out);
    }

    // Starts the binary with `args` in the output folder; `signalAfter` > 0 sends SIGTERM once
    // the log shows `readyLine`, then waits that long.
    Outcome Start(std::vector<std::string> args, const std::string& readyLine = {},
                  double signalAfter = 0) {
        std::string logPath = (out / "log.txt").string();
        std::vector<std::string> full{STITCHBOOK_BINARY, "--data-dir", (out / "data").string()};
        full.insert(full.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of `full`, so `full` must not change from here until the
        // spawn. The closing null ends the list.
        for (std::string& a : full) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Must follow the open above: stderr becomes a duplicate of the redirected stdout, so both
        // share one file offset and append in turn.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string cwd = out.string();
        fs::path previous = fs::current_path();
        // The working directory belongs to the whole test process, so it is changed just long
        // enough for the child to inherit it.
        fs::current_path(cwd);  // screenshots with relative names land here
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        fs::current_path(previous);
        posix_spawn_file_actions_destroy(&actions);
        Outcome run;
        if (spawned != 0) {
            ADD_FAILURE() << "could not start " << argv[0];
            return run;
        }
        auto started = std::chrono::steady_clock::now();
        bool signalled = false;
        int status = 0;
        for (;;) {
            // WNOHANG returns at once while the game still runs, leaving the loop free to watch
            // the log and the clock.
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                break;
            }
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // The pause comes between seeing the line and sending SIGTERM. An empty readyLine
            // matches at once, even in an empty log.
            if (signalAfter > 0 && !signalled && ReadLog().find(readyLine) != std::string::npos) {
                std::this_thread::sleep_for(std::chrono::duration<double>(signalAfter));
                kill(pid, SIGTERM);
                signalled = true;
            }
            if (seconds > 180) {
                kill(pid, SIGKILL);
                // Blocks until the killed child is reaped, so no zombie is left and `status` is
                // filled for the exit code below.
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "stitchbook did not end within three minutes";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.log = ReadLog();
        return run;
    }

    std::string ReadLog() const {
        std::ifstream in(out / "log.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A picture that fails to load marks the test failed but still returns null, so callers assert
    // on the result before using it.
    std::shared_ptr<const Texture> Shot(const std::string& name) const {
        auto picture = Resources::LoadPicture((out / name).string());
        EXPECT_TRUE(picture) << name;
        return picture;
    }

    fs::path out;
};

// A colour as the screenshot stores it (8 bits a channel).
struct Rgb {
    int r, g, b;
};

inline ::testing::AssertionResult Pixel(const std::shared_ptr<const Texture>& shot, int x, int y,
                                        Rgb want) {
    if (!shot) {
        return ::testing::AssertionFailure() << "no screenshot";
    }
    const Color& c = shot->GetPixel(x, y);
    // Adding a half rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128. Each channel may
    // then differ by 3, so a wanted 200 accepts 197 to 203.
    int r = static_cast<int>(c.r * 255 + 0.5f), g = static_cast<int>(c.g * 255 + 0.5f),
        b = static_cast<int>(c.b * 255 + 0.5f);
    if (std::abs(r - want.r) <= 3 && std::abs(g - want.g) <= 3 && std::abs(b - want.b) <= 3) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is " << r << " " << g << " " << b << ", expected "
           << want.r << " " << want.g << " " << want.b;
}

}  // namespace e2e

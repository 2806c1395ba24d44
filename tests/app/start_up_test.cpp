// How the k9patrol binary starts and stops on bad flags, bad assets and a
// shared data folder: real processes, since exit codes and locks are the point.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_driver.h"
#include "app/options.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// shellPrefix runs in the same shell first (a ulimit, a trap).
GameRun RunGame(const std::string& args, const std::string& shellPrefix = "") {
    const std::string cmd =
        shellPrefix + " \"" + (fs::path(K9_BINARY_DIR) / "k9patrol").string() + "\" " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.output.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("k9_start_up_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(StartUp, FlagsThatCannotWorkSayWhyAndExitTwo) {
    const fs::path dir = FreshDir("flags");
    GameRun shot =
        RunGame("--headless --frames 5 --screenshot " + (dir / "x.png").string() + " --data-dir " + dir.string());
    EXPECT_EQ(shot.exitCode, 2);
    EXPECT_NE(shot.output.find("--screenshot"), std::string::npos) << shot.output;
    EXPECT_NE(shot.output.find("--headless"), std::string::npos) << shot.output;

    GameRun scene = RunGame("--headless --frames 5 --scene NoSuchScene --data-dir " + dir.string());
    EXPECT_EQ(scene.exitCode, 2);
    for (const char* name : {"NoSuchScene", "Splash", "GamePlay", "Playground"})
        EXPECT_NE(scene.output.find(name), std::string::npos) << scene.output;
    fs::remove_all(dir);
}

// A seeded run rewrites the sandbox settings; a file of the wrong shape must
// not stop that (it used to end in an uncaught type error).
TEST(StartUp, SeedingTheAdSandboxSurvivesAnyFileShape) {
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    for (const std::string& text :
         {std::string("[1, 2]"), std::string(R"({"admob": 5, "unityads": "x"})"), std::string("7"), deep}) {
        SCOPED_TRACE(text.substr(0, 40));
        k9::Assets::SetOverride("ads/sandbox.json", text);
        k9::LogCapture log;
        ASSERT_NO_THROW(app::autoplay::SeedAdSandbox(11));
        auto seeded = k9::Assets::LoadJson("Ads Sandbox");
        if (seeded) {
            ASSERT_TRUE(seeded->is_object());
            EXPECT_EQ(seeded->value("seed", 0), 11);
        } else {
            EXPECT_TRUE(log.Contains("nests deeper")) << "only a file too deep to read is left alone";
        }
        k9::Assets::ClearOverrides();
    }
}

// Two games on one data folder: the second says so and leaves at once, so
// neither plays a run whose progress the other then overwrites.
TEST(StartUp, ASecondGameOnTheSameDataFolderExitsTwo) {
    const fs::path dir = FreshDir("lock");
    const std::string binary = (fs::path(K9_BINARY_DIR) / "k9patrol").string();
    std::vector<std::string> args = {binary, "--headless", "--data-dir", dir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // The log is opened once the lock is held.
    for (int i = 0; i < 600 && !fs::exists(dir / "k9patrol.log"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(fs::exists(dir / "k9patrol.log"));

    GameRun second = RunGame("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    GameRun after = RunGame("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(after.exitCode, 0) << "a killed game leaves no stale lock\n" << after.output;
    fs::remove_all(dir);
}

// Nobody reads a headless run's menus: its exit code tells that what it
// changed was lost (here a file size limit stands in for a full disk).
TEST(StartUp, AHeadlessRunWhoseChangesWereNotSavedExitsThree) {
    const fs::path dir = FreshDir("full");
    GameRun full =
        RunGame("--headless --scene Menu --frames 30 --data-dir " + dir.string(), "trap '' XFSZ; ulimit -f 1;");
    EXPECT_EQ(full.exitCode, 3) << full.output;
    EXPECT_NE(full.output.find("could not be saved"), std::string::npos) << full.output;
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameRun roomy = RunGame("--headless --scene Menu --frames 30 --data-dir " + dir.string());
    EXPECT_EQ(roomy.exitCode, 0) << roomy.output;
    fs::remove_all(dir);
}

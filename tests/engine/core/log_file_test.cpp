// The log file stays bounded however long the game runs and whatever it says
// every frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so the exact comparison below holds.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives a test an empty directory of its own; the process id in the name keeps test programs
// running side by side apart. The log file is closed before its directory is removed.
struct LogDir {
    fs::path dir = fs::temp_directory_path() / ("k9_log_" + std::to_string(getpid()));
    LogDir() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        k9::Log::SetStderr(false);
    }
    ~LogDir() {
        k9::Log::CloseFile();
        k9::Log::SetStderr(true);
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / "game.log"; }
};

}  // namespace

// The first of the 1000 equal lines is written and 999 are counted; the warning ends the run and
// brings out the count. The last line starts a new run, so it is written in full. The capture
// still sees 1000 + 1 = 1001.
TEST(LogFile, ARepeatedLineIsWrittenOnceWithACountAndSinksSeeEveryOne) {
    LogDir d;
    k9::Log::SetFile(d.File().string());
    k9::LogCapture capture;
    for (int i = 0; i < 1000; ++i) k9::Log::Info("same every frame");
    k9::Log::Warning("something else");
    k9::Log::Info("same every frame");
    k9::Log::CloseFile();
    EXPECT_EQ(capture.Count(k9::LogLevel::Info), 1001);
    EXPECT_EQ(ReadAll(d.File()),
              "[info] same every frame\n[info] (the line above came 999 more times)\n[warning] something else\n[info] "
              "same every frame\n");
}

TEST(LogFile, TheFileRotatesAtItsLimitKeepingOneOlderFile) {
    LogDir d;
    constexpr size_t kLimit = 4096;
    // Left over, too big, from an earlier run: the game starts a fresh file.
    std::ofstream(d.File()) << std::string(kLimit + 10, 'x') << "\n";
    k9::Log::SetFile(d.File().string(), kLimit);
    // The number makes every line different, so none are folded into a count. At 14 to 17 bytes
    // each they come to about 32 KB, which forces several rotations.
    for (int i = 0; i < 2000; ++i) k9::Log::Info("line {}", i);
    k9::Log::CloseFile();
    EXPECT_LE(fs::file_size(d.File()), kLimit);
    ASSERT_TRUE(fs::exists(d.dir / "game.log.1"));
    EXPECT_LE(fs::file_size(d.dir / "game.log.1"), kLimit);
    EXPECT_FALSE(fs::exists(d.dir / "game.log.2"));
    EXPECT_NE(ReadAll(d.File()).find("[info] line 1999\n"), std::string::npos);
    int files = 0;
    for (auto& e : fs::directory_iterator(d.dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

// Files read through SDL, and the data folder SDL names for the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/platform/sdl_files.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const char* tag) {
    // The process id keeps test programs running at the same time apart, and clearing the folder
    // first removes what an aborted run with the same id left behind.
    fs::path d = fs::temp_directory_path() / (std::string("k9_") + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(SdlFiles, ReadsWholeFilesAndRefusesWhatIsNoFile) {
    const fs::path dir = TempDir("rw");
    std::string bytes(70000, '\0');  // longer than one read chunk, with zero bytes in it
    // Since 7 is odd, the pattern passes through all 256 byte values before repeating.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before it is read.
    std::ofstream(dir / "blob.bin", std::ios::binary) << bytes;
    std::ofstream(dir / "empty.txt");

    EXPECT_EQ(k9::platform::ReadFileRw((dir / "blob.bin").string()), bytes);
    // An empty file is a successful read of nothing, distinct from the missing result below.
    EXPECT_EQ(k9::platform::ReadFileRw((dir / "empty.txt").string()), "");
    EXPECT_FALSE(k9::platform::ReadFileRw((dir / "missing.txt").string()));
    EXPECT_FALSE(k9::platform::ReadFileRw(dir.string())) << "a folder is not a file";
    fs::remove_all(dir);
}

TEST(SdlFiles, DataFolderStaysWhereEarlierBuildsKeptTheSettings) {
    const fs::path dir = TempDir("pref");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings because the pointers from getenv may not survive the setenv calls.
    const std::string xdg = oldXdg ? oldXdg : "", home = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(k9::platform::DefaultDataDir(), dir / "xdg" / "k9patrol");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(k9::platform::DefaultDataDir(), dir / "home" / ".local" / "share" / "k9patrol");

    // No else branch is needed: the variable was unset above, which already matches the old state.
    if (oldXdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (oldHome) setenv("HOME", home.c_str(), 1);
    else unsetenv("HOME");
    fs::remove_all(dir);
}

TEST(SdlFiles, ExecutableDirIsTheFolderOfTheRunningProgram) {
    // Compares the folders themselves, so a symlink or a different spelling of the path does not
    // matter.
    EXPECT_TRUE(fs::equivalent(k9::platform::ExecutableDir(), fs::path(K9_BINARY_DIR)));
}

}  // namespace

// Where the game finds its assets, and reads going through the replaceable reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;
using k9::Assets;

namespace {

// The scratch folder carries the process id, so test runs side by side do not disturb each other.
// The previous root is remembered here, before a test changes it.
struct AssetsTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("k9_assets_" + std::to_string(::getpid()));
    fs::path oldRoot = Assets::Root();
    // Removes leftovers from an earlier process that had the same id.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override {
        fs::remove_all(dir);
        // Root and reader are global, so both go back, or later tests would read from the deleted
        // folder.
        Assets::SetRoot(oldRoot);
        Assets::SetFileReader(nullptr);
    }
    // Creates missing parent folders first, as opening the stream would otherwise fail. The
    // temporary stream closes at the end of the statement, so the text can be read on return.
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

TEST_F(AssetsTest, FoundBesideTheBinaryThenInTheInstalledShareFolderNeverElsewhere) {
    struct Case {
        const char* name;
        std::vector<const char*> folders;  // made under dir
        const char* want;                  // under dir; null: none found
    };
    const Case cases[] = {
        {"build folder", {"build/assets", "share/k9patrol"}, "build/assets"},
        {"installed", {"share/k9patrol"}, "share/k9patrol"},
        {"installed beside a build", {"bin/assets", "share/k9patrol"}, "bin/assets"},
        {"nothing", {"assets"}, nullptr},  // a checkout's assets/ above bin/ is not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders from the previous case must go, or they could be found in place of the expected
        // one.
        fs::remove_all(dir);
        for (const char* f : c.folders) fs::create_directories(dir / f);
        // The first case runs from a build folder and the others from bin, whose sibling share
        // folder counts as the installed location.
        const fs::path exeDir = dir / (std::string(c.name) == "build folder" ? "build" : "bin");
        fs::create_directories(exeDir);
        auto found = Assets::FindDefaultRoot(exeDir);
        if (!c.want) {
            EXPECT_FALSE(found) << *found;
        } else {
            ASSERT_TRUE(found);
            // Compares the folders themselves and not their spelling, so a path that goes up
            // through a parent still matches.
            EXPECT_TRUE(fs::equivalent(*found, dir / c.want)) << *found;
        }
    }
}

TEST_F(AssetsTest, EveryReadGoesThroughTheReaderAndMissingFilesAreReported) {
    Write(dir / "levels/levels.json", R"({"levels": []})");
    Write(dir / "broken.json", "{ not json");
    Assets::SetRoot(dir);
    std::vector<std::string> asked;
    // Records the path before opening it, so failed reads are counted as well. An empty result
    // means the file could not be read.
    Assets::SetFileReader([&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    k9::LogCapture log;

    EXPECT_TRUE(Assets::LoadJsonFile("levels/levels.json"));
    EXPECT_EQ(Assets::LoadBytes("levels/levels.json"), R"({"levels": []})");
    // A missing file read as bytes gives an empty result but logs nothing: the two errors below
    // come from the two failed JSON loads.
    EXPECT_FALSE(Assets::LoadBytes("missing.png"));
    EXPECT_FALSE(Assets::LoadJsonFile("broken.json"));
    EXPECT_FALSE(Assets::LoadJsonFile("missing.json"));
    const auto errors = log.Texts(k9::LogLevel::Error);

    // Five loads lead to five reads, so the levels file asked for twice is not cached.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0], (dir / "levels/levels.json").generic_string());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken.json is not valid JSON"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("missing.json could not be read"), std::string::npos) << errors[1];
}

}  // namespace

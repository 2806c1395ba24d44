#pragma once
// Command-line flags of the k9patrol executable, parsed from one table.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;                // -1: run until quit
    std::filesystem::path dataDir;  // empty: the platform's default data folder
    std::string scene;
    std::filesystem::path assetsDir;
    int level = -1;
    int character = -1;
    int gun = -1;
    std::filesystem::path screenshot;
    std::string pose;  // "", "riding" or "foot": the level set up for a picture, then quit
    std::filesystem::path recordAudio;
    double seconds = -1;  // stop after this long; -1: no limit
    bool help = false;
    bool version = false;
    bool gles = false;       // ask for an OpenGL ES 3.0 context instead of 3.3 core
    float renderScale = -1;  // --render-scale: 0 follows the frame time, 0.6 to 1 fixes it; -1: the saved setting
    bool overdraw = false;   // --overdraw: show how many layers each pixel of the world was shaded
    // --autoplay: the levels the bot plays, in order; empty when a person plays.
    std::vector<int> autoplayLevels;
    std::string autoplayLose;  // "", "innocent", "late" or "death"
    bool json = false;         // one JSON object per level in place of the text line
    std::optional<uint32_t> seed;
    bool chaos = false;
    bool human = false;  // with --autoplay: a person's reaction, hand speed and view
    // --show: a front-end screen to stage (with its own store in memory), for screenshots.
    std::string show;
    // --window: the window's size in pixels; 0 keeps the remembered size.
    int windowWidth = 0;
    int windowHeight = 0;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// "all", "0-14", "3,5,7" or a mix ("0-2,9"): ascending, no repeats; nullopt when malformed.
std::optional<std::vector<int>> ParseLevelList(const std::string& text);
std::string Usage();
// "1280x720": both between 64 and 8192; false when malformed.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace app

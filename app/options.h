#pragma once
// Command-line flags of the k9patrol executable, parsed from one table.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int frames = -1;  // -1: run until quit
    std::filesystem::path dataDir;
    std::string scene;
    std::filesystem::path assetsDir;
    int level = -1;
    int character = -1;
    int gun = -1;
    std::filesystem::path screenshot;
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
// $XDG_DATA_HOME/k9patrol, else ~/.local/share/k9patrol.
std::filesystem::path DefaultDataDir();

}  // namespace app

#pragma once
// Named data assets shipped in assets/. A name maps to a file path relative to
// the asset root ("Ad Sequence" -> "ads/ad_sequence.json"); tests can put text
// in place of a file. Files are read through a replaceable reader so the
// platform can read them from inside an application package.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace k9 {

class Assets {
public:
    // Reads a whole file; nullopt when it cannot be opened or read.
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Root();
    // Where a game installed or built beside `exeDir` keeps its assets, in the
    // order they are tried: `exeDir/assets` (a build folder), then
    // `exeDir/../share/k9patrol` (an installed game).
    static std::vector<std::filesystem::path> DefaultRootCandidates(const std::filesystem::path& exeDir);
    // The first candidate that is a folder; nullopt when there is none.
    static std::optional<std::filesystem::path> FindDefaultRoot(const std::filesystem::path& exeDir);

    // Replaces how files are read (a null reader brings back plain file reads).
    static void SetFileReader(FileReader reader);

    static void Register(const std::string& name, const std::string& relativePath);
    static void SetOverride(const std::string& name, std::string text);
    static void ClearOverrides();

    // The registered file of a named asset, relative to the root, for messages.
    static std::string PathOf(const std::string& name);

    // Text of a named asset; logs an error and returns nothing when it is missing.
    static std::optional<std::string> LoadText(const std::string& name);
    // Parsed JSON of a named asset; logs an error naming the asset when it is missing or malformed.
    static std::optional<nlohmann::json> LoadJson(const std::string& name);
    // JSON by path under the root, for level data and tuning.
    static std::optional<nlohmann::json> LoadJsonFile(const std::string& relativePath);
    // Raw bytes of a file under the root (pictures, sounds, fonts); nothing when it cannot be read.
    static std::optional<std::string> LoadBytes(const std::string& relativePath);
};

}  // namespace k9

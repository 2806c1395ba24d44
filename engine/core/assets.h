#pragma once
// Named data assets shipped in assets/. A name maps to a file path relative to
// the asset root ("Ad Sequence" -> "ads/ad_sequence.json"); tests can put text
// in place of a file.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace k9 {

class Assets {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // Finds the shipped assets folder: beside the executable, or in the source tree.
    static std::filesystem::path FindDefaultRoot(const std::filesystem::path& exeDir);

    static void Register(const std::string& name, const std::string& relativePath);
    static void SetOverride(const std::string& name, std::string text);
    static void ClearOverrides();

    // Text of a named asset; logs an error and returns nothing when it is missing.
    static std::optional<std::string> LoadText(const std::string& name);
    // Parsed JSON of a named asset; logs an error naming the asset when it is missing or malformed.
    static std::optional<nlohmann::json> LoadJson(const std::string& name);
    // Raw bytes of a file under the root (fonts, sounds); nothing when it cannot be read.
    static std::optional<std::string> LoadBytes(const std::string& relativePath);
    // JSON by path under the root, for level data and tuning.
    static std::optional<nlohmann::json> LoadJsonFile(const std::string& relativePath);
};

}  // namespace k9

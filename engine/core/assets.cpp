#include "engine/core/assets.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/log.h"

namespace k9 {

namespace {
struct AssetState {
    std::mutex mutex;
    std::filesystem::path root = "assets";
    std::map<std::string, std::string> paths;
    std::map<std::string, std::string> overrides;
};
AssetState& S() {
    static AssetState s;
    return s;
}

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(S().mutex);
    S().root = root;
}

const std::filesystem::path& Assets::Root() { return S().root; }

std::filesystem::path Assets::FindDefaultRoot(const std::filesystem::path& exeDir) {
    std::error_code ec;
    for (auto candidate : {exeDir / "assets", exeDir.parent_path() / "assets"})
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
#ifdef K9_SOURCE_DIR
    return std::filesystem::path(K9_SOURCE_DIR) / "assets";
#else
    return "assets";
#endif
}

void Assets::Register(const std::string& name, const std::string& relativePath) {
    std::lock_guard lock(S().mutex);
    S().paths[name] = relativePath;
}

void Assets::SetOverride(const std::string& name, std::string text) {
    std::lock_guard lock(S().mutex);
    S().overrides[name] = std::move(text);
}

void Assets::ClearOverrides() {
    std::lock_guard lock(S().mutex);
    S().overrides.clear();
}

std::optional<std::string> Assets::LoadText(const std::string& name) {
    std::filesystem::path path;
    {
        std::lock_guard lock(S().mutex);
        if (auto it = S().overrides.find(name); it != S().overrides.end()) return it->second;
        auto it = S().paths.find(name);
        if (it == S().paths.end()) {
            Log::Error("Asset '{}' is not known", name);
            return std::nullopt;
        }
        path = S().root / it->second;
    }
    auto text = ReadFile(path);
    if (!text) Log::Error("Asset '{}' could not be read from {}", name, path.string());
    return text;
}

std::optional<nlohmann::json> Assets::LoadJson(const std::string& name) {
    auto text = LoadText(name);
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Asset '{}' is not valid JSON", name);
        return std::nullopt;
    }
    return j;
}

std::optional<std::string> Assets::LoadBytes(const std::string& relativePath) {
    std::filesystem::path path;
    {
        std::lock_guard lock(S().mutex);
        path = S().root / relativePath;
    }
    return ReadFile(path);
}

std::optional<nlohmann::json> Assets::LoadJsonFile(const std::string& relativePath) {
    std::filesystem::path path;
    {
        std::lock_guard lock(S().mutex);
        if (auto it = S().overrides.find(relativePath); it != S().overrides.end()) {
            auto j = nlohmann::json::parse(it->second, nullptr, false);
            if (j.is_discarded()) {
                Log::Error("Data file '{}' is not valid JSON", relativePath);
                return std::nullopt;
            }
            return j;
        }
        path = S().root / relativePath;
    }
    auto text = ReadFile(path);
    if (!text) {
        Log::Error("Data file {} could not be read", path.string());
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Data file {} is not valid JSON", path.string());
        return std::nullopt;
    }
    return j;
}

}  // namespace k9

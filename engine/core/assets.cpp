/*
 * Turns an asset name or a path under the root into text, bytes or JSON. LoadText tries the
 * overrides, then the registered path, and reads through ReadUnderRoot; LoadJson adds ParseJson on
 * top. LoadJsonFile and LoadBytes take a path directly and skip the name table. One mutex guards
 * the shared tables, root and reader, and is released before a file is read.
 */
#include "engine/core/assets.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/json_fields.h"
#include "engine/core/log.h"

namespace k9 {

namespace {

std::optional<std::string> ReadPlainFile(const std::string& p) {
    // Binary mode keeps line endings and sound or picture bytes unchanged.
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail flag on ss, not on in, so it comes back as an empty string and
    // not as nullopt.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

struct AssetState {
    std::mutex mutex;
    std::filesystem::path root = "assets";
    Assets::FileReader reader = ReadPlainFile;
    std::map<std::string, std::string> paths;
    std::map<std::string, std::string> overrides;
};
AssetState& S() {
    static AssetState s;
    return s;
}

// The path under the root and the reader to use, taken together under the lock.
std::optional<std::string> ReadUnderRoot(const std::string& relativePath, std::string* fullPath) {
    // A copy, so the read runs without the lock: a slow file does not hold up other threads, and
    // SetFileReader can swap the reader meanwhile. fullPath is filled in even when the read fails,
    // for the caller's message.
    Assets::FileReader reader;
    {
        std::lock_guard lock(S().mutex);
        *fullPath = (S().root / relativePath).generic_string();
        reader = S().reader;
    }
    return reader(*fullPath);
}

// Parses without exceptions; a document nested past kMaxJsonDepth is refused
// before parsing, as copies and dumps of it would recurse that deep.
std::optional<nlohmann::json> ParseJson(const std::string& text, const std::string& what) {
    if (JsonTooDeep(text)) {
        Log::Error("{} nests deeper than {} levels; not read", what, kMaxJsonDepth);
        return std::nullopt;
    }
    // With exceptions off, bad text yields a discarded value. A document that is just null is
    // valid and passes.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("{} is not valid JSON", what);
        return std::nullopt;
    }
    return j;
}

}  // namespace

void Assets::SetRoot(const std::filesystem::path& root) {
    std::lock_guard lock(S().mutex);
    S().root = root;
}

std::filesystem::path Assets::Root() {
    std::lock_guard lock(S().mutex);
    return S().root;
}

std::vector<std::filesystem::path> Assets::DefaultRootCandidates(const std::filesystem::path& exeDir) {
    // For /opt/game/bin this gives /opt/game/bin/assets, then /opt/game/share/k9patrol.
    // parent_path works on the text alone, so exeDir must not end in a separator.
    return {exeDir / "assets", exeDir.parent_path() / "share" / "k9patrol"};
}

std::optional<std::filesystem::path> Assets::FindDefaultRoot(const std::filesystem::path& exeDir) {
    // With an error code, a candidate that cannot be examined counts as no folder instead of
    // throwing.
    std::error_code ec;
    for (const auto& candidate : DefaultRootCandidates(exeDir))
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    return std::nullopt;
}

void Assets::SetFileReader(FileReader reader) {
    std::lock_guard lock(S().mutex);
    // The stored reader is never empty, so ReadUnderRoot can call it unchecked.
    S().reader = reader ? std::move(reader) : FileReader(ReadPlainFile);
}

void Assets::Register(const std::string& name, const std::string& relativePath) {
    std::lock_guard lock(S().mutex);
    S().paths[name] = relativePath;
}

void Assets::SetOverride(const std::string& name, std::string text) {
    std::lock_guard lock(S().mutex);
    // The key is an asset name for LoadText and a relative path for LoadJsonFile; LoadBytes does
    // not look at overrides.
    S().overrides[name] = std::move(text);
}

void Assets::ClearOverrides() {
    std::lock_guard lock(S().mutex);
    S().overrides.clear();
}

std::optional<std::string> Assets::LoadText(const std::string& name) {
    std::string relative;
    {
        std::lock_guard lock(S().mutex);
        // Checked before the paths, so an override also works for a name that was not registered.
        if (auto it = S().overrides.find(name); it != S().overrides.end()) return it->second;
        auto it = S().paths.find(name);
        if (it == S().paths.end()) {
            Log::Error("Asset '{}' is not known", name);
            return std::nullopt;
        }
        relative = it->second;
    }
    std::string path;
    auto text = ReadUnderRoot(relative, &path);
    if (!text) Log::Error("Asset '{}' could not be read from {}", name, path);
    return text;
}

std::optional<nlohmann::json> Assets::LoadJson(const std::string& name) {
    auto text = LoadText(name);
    if (!text) return std::nullopt;
    // PathOf takes the lock itself, which works because LoadText has already released it. For an
    // asset that exists only as an override it returns the name.
    return ParseJson(*text, fmt::format("Asset '{}' ({})", name, PathOf(name)));
}

std::string Assets::PathOf(const std::string& name) {
    std::lock_guard lock(S().mutex);
    auto it = S().paths.find(name);
    return it == S().paths.end() ? name : it->second;
}

std::optional<nlohmann::json> Assets::LoadJsonFile(const std::string& relativePath) {
    {
        std::lock_guard lock(S().mutex);
        // The override is parsed in place with the mutex held, so ParseJson must not call back
        // into Assets.
        if (auto it = S().overrides.find(relativePath); it != S().overrides.end())
            return ParseJson(it->second, fmt::format("Data file '{}'", relativePath));
    }
    std::string path;
    auto text = ReadUnderRoot(relativePath, &path);
    if (!text) {
        Log::Error("Data file {} could not be read", path);
        return std::nullopt;
    }
    return ParseJson(*text, fmt::format("Data file {}", path));
}

// Logs nothing on failure; the caller reports it, as SoundBank::Get does.
std::optional<std::string> Assets::LoadBytes(const std::string& relativePath) {
    std::string path;
    return ReadUnderRoot(relativePath, &path);
}

}  // namespace k9

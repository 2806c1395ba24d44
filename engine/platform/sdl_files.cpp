#include "engine/platform/sdl_files.h"

#include <SDL.h>

#include <memory>

#include "engine/core/assets.h"

namespace k9::platform {

std::filesystem::path ExecutableDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    // SDL ends the folder with a separator; the parent of "bin/" should be the prefix, not "bin".
    return dir.has_filename() ? dir : dir.parent_path();
}

std::filesystem::path DefaultDataDir() {
    // An empty organisation keeps the folder where earlier builds kept their settings.
    char* pref = SDL_GetPrefPath("", "k9patrol");
    if (!pref) return ".k9patrol";
    std::filesystem::path dir(pref);
    SDL_free(pref);
    return dir.has_filename() ? dir : dir.parent_path();
}

std::optional<std::string> ReadFileRw(const std::string& path) {
    std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> rw(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!rw) return std::nullopt;
    // A folder opens too, and claims a size no file has.
    const Sint64 size = SDL_RWsize(rw.get());
    if (size > (Sint64(1) << 31)) return std::nullopt;
    std::string out;
    if (size > 0) out.reserve(size_t(size));
    char chunk[16384];
    while (size_t n = SDL_RWread(rw.get(), chunk, 1, sizeof chunk)) out.append(chunk, n);
    // A short read before the known end is a failed read, not a shorter file.
    if (size >= 0 && Sint64(out.size()) != size) return std::nullopt;
    return out;
}

void UseSdlFileReads() { Assets::SetFileReader(ReadFileRw); }

}  // namespace k9::platform

#pragma once
// Where the game's files are, asked of SDL so the same answers hold on a
// desktop, in an Android package and in a browser: the folder of the running
// program, the player's data folder, and asset reads through SDL_RWops.
#include <filesystem>
#include <optional>
#include <string>

namespace k9::platform {

// The folder the running executable is in; empty when the system cannot say
// (Android, where assets are read from the package instead).
std::filesystem::path ExecutableDir();

// The player's data folder: SDL's per-user folder for the game, which on Linux
// is $XDG_DATA_HOME/k9patrol, else ~/.local/share/k9patrol. Falls back to
// ./.k9patrol when the system names none.
std::filesystem::path DefaultDataDir();

// A whole file read through SDL_RWops; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileRw(const std::string& path);

// Makes the asset store read its files through ReadFileRw.
void UseSdlFileReads();

}  // namespace k9::platform

#pragma once
#include "app/options.h"

namespace app {

// Runs the game with parsed options; returns the process exit code.
int RunGame(const Options& options, const std::filesystem::path& exeDir);
// Parses argv and runs; prints usage on a bad command line (exit code 2).
int Main(int argc, char** argv);

}  // namespace app

#pragma once
// The game's version and the commit it was built from, written at build time.
#include <string>

namespace app {

// The project's version, "1.0.0".
const char* Version();
// The short commit hash, with "-dirty" when the sources had uncommitted changes;
// "unknown" when built outside a git checkout.
const char* Commit();
// "K9 Patrol 1.0.0 (commit 0123abcd4567)": what --version prints and the log opens with.
std::string VersionLine();

}  // namespace app

#pragma once
// Shared set-up of the loader fuzz targets: the log stays quiet (a finding is
// a crash or a sanitizer report, not a line), and a broken promise aborts.
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

namespace fuzz {

inline void QuietLog() {
    static const bool once = [] {
        k9::Log::SetStderr(false);
        return true;
    }();
    (void)once;
}

inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace fuzz

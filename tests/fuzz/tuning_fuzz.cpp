// tuning/gameplay.json: durations stay finite and short.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/assets.h"
#include "game/level/level_table.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // Fixes the level table to an empty object, so only the tuning text varies between runs.
    k9::Assets::SetOverride("levels/levels.json", "{}");
    k9::Assets::SetOverride("tuning/gameplay.json", std::string(reinterpret_cast<const char*>(data), size));
    const game::GameplayTuning t = game::LevelTable::Load().tuning;
    fuzz::Require(std::isfinite(t.letterPause) && t.letterPause >= 0 && t.letterPause <= 1, "letterPause");
    fuzz::Require(std::isfinite(t.loadingTime) && t.loadingTime >= 0 && t.loadingTime <= 10, "loadingTime");
    // No upper limit here, unlike the two durations above, so finiteness is what rules out
    // infinity.
    fuzz::Require(std::isfinite(t.startTime) && t.startTime >= 0, "startTime");
    return 0;
}

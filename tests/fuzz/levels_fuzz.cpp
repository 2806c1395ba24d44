// levels/levels.json: whatever the file holds, 15 playable levels come out.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/assets.h"
#include "game/level/level_table.h"
#include "game/level/saved_keys.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // The load below reads this text in place of the asset.
    k9::Assets::SetOverride("levels/levels.json", std::string(reinterpret_cast<const char*>(data), size));
    const game::LevelTable t = game::LevelTable::Load();
    fuzz::Require(t.levels.size() == size_t(game::keys::kLevelCount), "15 levels");
    for (const game::LevelEntry& e : t.levels) {
        fuzz::Require(e.reward >= 0 && e.reward <= game::keys::kMaxReward, "reward in range");
        // Pointers let one loop check all three placements of a level without copying them.
        for (const game::Placement* p : {&e.bikeStart, &e.dogStart, &e.checkpoint}) {
            fuzz::Require(std::isfinite(p->position.x) && std::isfinite(p->position.y) && std::isfinite(p->position.z),
                          "finite position");
            // Applies to x and z only; the height just has to be finite. The limit itself is
            // excluded, so exactly 1000 fails.
            fuzz::Require(std::fabs(p->position.x) < 1000 && std::fabs(p->position.z) < 1000, "position on the map");
            // Any finite angle will do, with no range asked for.
            fuzz::Require(std::isfinite(p->yaw), "finite yaw");
        }
    }
    return 0;
}

/*
 * Ties the two ad asset names to their JSON paths, so that loading code needs only the names.
 */
#include "game/ads/config/ad_assets.h"

#include "engine/core/assets.h"
#include "game/ads/config/ad_sequence.h"

namespace Orvex {

void RegisterAdAssets() {
    k9::Assets::Register(AdSequence::databaseName, "ads/ad_sequence.json");
    k9::Assets::Register(kSandboxAssetName, "ads/sandbox.json");
}

}  // namespace Orvex

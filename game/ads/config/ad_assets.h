#pragma once
// Names of the ad layer's data assets.
namespace Orvex {

inline constexpr const char* kSandboxAssetName = "Ads Sandbox";

// Registers "Ad Sequence" and "Ads Sandbox" with the asset registry; safe to call again.
void RegisterAdAssets();

}  // namespace Orvex

#pragma once
// Setting up and tearing down the ad layer for the app.
namespace k9 {
class GameObject;
class Scene;
}  // namespace k9

namespace Orvex {

// Registers the ad assets and adapter classes, then creates the controller on
// its own object in `scene` (the splash scene). The controller moves itself
// to the objects kept across scene loads. Returns null, after one error, when
// "Ad Sequence" is missing or malformed: the game then runs without ads.
k9::GameObject* CreateMediationObject(k9::Scene& scene);

// Joins the SDK threads and drops the adapters; call once the engine is gone.
void ShutdownAds();

}  // namespace Orvex

#include "game/scenes/build_list.h"

#include "engine/core/core.h"

namespace game {

void RegisterScenes() {
    // The splash comes first: the game starts there.
    k9::SceneManager::Register("Splash", [](k9::Scene& scene, k9::LoadContext&) { scene.CreateObject("Splash"); });
}

void ApplyStartOptions(const StartOptions&) {}

}  // namespace game

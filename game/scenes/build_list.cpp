#include "game/scenes/build_list.h"

#include "game/sound/sound_board.h"

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/ads/views/ad_test_scene.h"
#include "game/level/general.h"
#include "game/level/saved_keys.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/kit_playground.h"
#include "game/scenes/menu_scene.h"

namespace game {

void RegisterScenes() {
    sound::Install();
    // The splash comes first: the game starts there.
    k9::SceneManager::Register("Splash", [](k9::Scene& scene, k9::LoadContext&) { scene.CreateObject("Splash"); });
    k9::SceneManager::Register(kGameplaySceneName,
                               [](k9::Scene& scene, k9::LoadContext& ctx) { BuildGameplayScene(scene, ctx); });
    // Development scenes, reached only with --scene.
    k9::SceneManager::Register("AdTest", [](k9::Scene& scene, k9::LoadContext&) { Orvex::BuildAdTestScene(scene); });
    k9::SceneManager::Register("Playground", [](k9::Scene& scene, k9::LoadContext&) { BuildKitPlayground(scene); });
    // The real splash (in place of the placeholder, still first) and the menu.
    RegisterFrontEndScenes();
}

void ApplyStartOptions(const StartOptions& options) {
    if (options.level < 0) return;
    // What mission selection, the garage and the gun shop would have written.
    General::CurrentLevel = options.level;
    k9::Prefs::SetInt(keys::kSelectedCharacter, options.character < 0 ? 0 : options.character);
    k9::Prefs::SetInt(keys::kSelectedGun, options.gun < 0 ? 0 : options.gun);
}

}  // namespace game

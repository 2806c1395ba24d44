#pragma once
// Small steps every menu panel shares: the click, the menu canvas's render
// mode, showing an object through a reference that may have gone.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/canvas.h"
#include "game/sound/sound_board.h"

namespace k9 {
class Text;
}

namespace game::frontend {

// Scene objects the menu scripts find by name.
inline constexpr const char* kClickSoundName = "ClickSound";
inline constexpr const char* kMenuCanvasName = "Canvas";
inline constexpr const char* kMusicName = "Music";
inline constexpr const char* kMenuSceneName = "Menu";
inline constexpr const char* kSplashSceneName = "Splash";

// Plays the player on "ClickSound"; a scene without one stays silent.
void PlayClick();
// An interface one-shot through the click player (the purchase).
void PlayUi(sound::Sfx sfx);
// The 3D shops draw their models over a camera-space canvas; the other panels
// cover the world with an overlay.
void SetMenuCanvasMode(k9::RenderMode mode);

inline void SetShown(const k9::Ref<k9::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
inline bool Shown(const k9::Ref<k9::GameObject>& go) { return go && go->activeSelf(); }

// Coin counters read the balance every frame.
void ShowCoins(const k9::Ref<k9::Text>& label);

}  // namespace game::frontend

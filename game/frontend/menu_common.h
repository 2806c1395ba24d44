#pragma once
// Small steps every menu panel shares: the click, the panel backdrops,
// showing an object through a reference that may have gone.
#include <string>
#include <vector>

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
inline constexpr const char* kMenuBackdropName = "MenuBackdrop";
inline constexpr const char* kMusicName = "Music";
inline constexpr const char* kMenuSceneName = "Menu";
inline constexpr const char* kSplashSceneName = "Splash";
// Beside each coin counter: shown while progress cannot be saved.
inline constexpr const char* kSaveNoticeName = "SaveNotice";

// Plays the player on "ClickSound"; a scene without one stays silent.
void PlayClick();
// An interface one-shot through the click player (the purchase).
void PlayUi(sound::Sfx sfx);
// A panel's background lies on a canvas behind the 3D models, the rest of the
// panel on the overlay in front: the shops' stands and the menu's street draw
// between the two, so no button, text or dialog is ever hidden by a model.
// The backdrop shows while the panel is active.
class PanelBackdrop : public k9::Component {
public:
    k9::Ref<k9::GameObject> backdrop;
    std::vector<k9::Ref<k9::GameObject>> alsoShown;  // 3D set pieces that belong to the panel
    void OnEnable() override { Show(true); }
    void OnDisable() override { Show(false); }

private:
    void Show(bool on) {
        if (backdrop) backdrop->SetActive(on);
        for (auto& go : alsoShown)
            if (go) go->SetActive(on);
    }
};

// Keeps a camera's view as wide as it is at 16:9 on narrower screens (4:3, a
// portrait window) by opening the vertical field of view, so what stands at the
// sides of the menu's 3D stays on screen.
class KeepViewWidth : public k9::Component {
public:
    float wideFieldOfView = 50;  // vertical, degrees, at 16:9 and wider
    void LateUpdate() override;
};

inline void SetShown(const k9::Ref<k9::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
inline bool Shown(const k9::Ref<k9::GameObject>& go) { return go && go->activeSelf(); }

// The preview swap of the shops' models: the outgoing model plays its leaving
// motion ("fwd"), and half a second later it hides and the incoming one shows
// with its entering motion ("rev").
void SetPreviewBools(k9::GameObject* go, bool fwd, bool rev);
// Shows a model entering; nothing for a model that is gone.
void ShowEntering(k9::GameObject* go);
// The second half of the swap.
void FinishPreviewSwap(k9::GameObject* outgoing, k9::GameObject* incoming);

// The menus' banner ad: a standard banner at the bottom centre (the menu
// sequence in ads/ad_sequence.json), in canvas units. The menu panels keep
// this strip, and a little air above it, free of anything a player reads or taps.
inline constexpr k9::Vec2 kMenuBannerSize{480, 75};
inline constexpr float kMenuBannerGap = 12;
// The strip in screen pixels at the current screen size.
k9::Rect MenuBannerStrip();

// Coin counters read the balance every frame, and show the save notice
// beside them while saving fails.
void ShowCoins(const k9::Ref<k9::Text>& label);

}  // namespace game::frontend

#include "game/frontend/menu_common.h"

#include "engine/audio/audio_source.h"
#include "engine/input/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

void PlayClick() {
    k9::GameObject* go = k9::GameObject::Find(kClickSoundName);
    if (!go) return;
    if (auto* source = go->GetComponent<k9::AudioSource>()) source->Play();
}

k9::Rect MenuBannerStrip() {
    const k9::Vec2 screen{float(k9::Screen::width()), float(k9::Screen::height())};
    const float scale = k9::Canvas::ScaleFor({1280, 720}, screen);
    const k9::Vec2 size = kMenuBannerSize * scale;
    return {(screen.x - size.x) * 0.5f, 0, size.x, size.y};
}

void ShowCoins(const k9::Ref<k9::Text>& label) {
    if (label) label->text = std::to_string(k9::Prefs::GetInt(keys::kTotalScore));
}

}  // namespace game::frontend

#include "game/frontend/menu_common.h"

#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

void PlayClick() {
    k9::GameObject* go = k9::GameObject::Find(kClickSoundName);
    if (!go) return;
    if (auto* source = go->GetComponent<k9::AudioSource>()) source->Play();
}

void PlayUi(sound::Sfx sfx) {
    k9::GameObject* go = k9::GameObject::Find(kClickSoundName);
    if (go) sound::PlayOn(go->GetComponent<k9::AudioSource>(), sfx);
}

void SetMenuCanvasMode(k9::RenderMode mode) {
    k9::GameObject* go = k9::GameObject::Find(kMenuCanvasName);
    if (!go) return;
    if (auto* canvas = go->GetComponent<k9::Canvas>()) canvas->renderMode = mode;
}

void ShowCoins(const k9::Ref<k9::Text>& label) {
    if (label) label->text = std::to_string(k9::Prefs::GetInt(keys::kTotalScore));
}

}  // namespace game::frontend

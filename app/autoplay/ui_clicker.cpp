#include "app/autoplay/ui_clicker.h"

#include "engine/input/input_feed.h"
#include "engine/input/key.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/views/test_ad_overlay.h"

namespace app::autoplay {

namespace {

bool Within(const k9::GameObject* g, const k9::GameObject* ancestor) {
    return g && (g == ancestor || g->IsChildOf(ancestor));
}

}  // namespace

k9::GameObject* FindActive(k9::GameObject* root, const std::string& name) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    if (root->name == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (k9::GameObject* g = FindActive(root->GetChild(i), name)) return g;
    return nullptr;
}

k9::GameObject* FindActiveInScene(const std::string& name) {
    k9::Engine* engine = k9::Engine::Current();
    if (!engine) return nullptr;
    k9::GameObject* found = nullptr;
    auto search = [&](k9::Scene& scene) {
        for (auto& root : scene.roots())
            if ((found = FindActive(root.get(), name))) return;
    };
    if (k9::Scene* s = engine->activeScene()) search(*s);
    if (!found) search(engine->persistentScene());
    return found;
}

k9::Button* FindButton(k9::GameObject* root, const std::string& name) {
    k9::GameObject* g = FindActive(root, name);
    if (!g) return nullptr;
    auto* b = g->GetComponent<k9::Button>();
    return b && b->enabled() && b->interactable ? b : nullptr;
}

void UiClicker::PointerClick(k9::Vec2 at) {
    // Press and release fed together are latched on two frames, so the UI sees a whole click.
    k9::InputFeed::SetMousePosition(at);
    k9::InputFeed::SetMouseButton(k9::kMouseLeft, true);
    k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
    cooldown_ = cooldownFrames;
}

bool UiClicker::CloseFullScreenAd() {
    auto* overlay = k9::GameObject::FindObjectOfType<Orvex::TestAdOverlay>();
    if (!overlay) return false;
    k9::Button* close = FindButton(overlay->gameObject(), "Close");
    if (!close) return false;
    auto* rect = close->gameObject()->GetComponent<k9::RectTransform>();
    if (!rect) return false;
    PointerClick(rect->GetScreenRect().center());
    return true;
}

bool UiClicker::Click(k9::Button* button) {
    if (!ready() || !button) return false;
    auto* rect = button->gameObject()->GetComponent<k9::RectTransform>();
    const k9::Vec2 at = rect ? rect->GetScreenRect().center() : k9::Vec2(0, 0);
    k9::GameObject* hit = rect ? k9::UISystem::HitTest(at) : nullptr;
    if (Within(hit, button->gameObject())) {
        PointerClick(at);
        return true;
    }
    if (CloseFullScreenAd()) return false;
    // Covered by something that is not a full-screen ad (a banner strip over a corner button).
    ++directClicks_;
    cooldown_ = cooldownFrames;
    return button->Click();
}

}  // namespace app::autoplay

#include "game/ads/views/test_ad_overlay.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/views/ad_ui.h"
#include "sdk/admob/sandbox.h"
#include "sdk/unityads/advertisement.h"

namespace Orvex {

namespace {

constexpr k9::Color kBannerColor{0.98f, 0.8f, 0.2f, 1};
constexpr k9::Color kScrim{0.05f, 0.08f, 0.2f, 0.96f};
constexpr k9::Color kInk{0.1f, 0.1f, 0.1f, 1};

// Rect uses the result as anchor and pivot alike, so a strip lies flush with its edge: {0.5, 1} is
// centred with its top on the parent's top, {0, 0} sits in the bottom-left corner.
k9::Vec2 AnchorOf(sdk::admob::AdPosition p) {
    using P = sdk::admob::AdPosition;
    switch (p) {
        case P::Top: return {0.5f, 1};
        case P::Bottom: return {0.5f, 0};
        case P::TopLeft: return {0, 1};
        case P::TopRight: return {1, 1};
        case P::BottomLeft: return {0, 0};
        case P::BottomRight: return {1, 0};
        case P::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumerators, which is then treated as bottom centre.
    return {0.5f, 0};
}

k9::Vec2 AnchorOf(sdk::unityads::BannerPosition p) {
    using P = sdk::unityads::BannerPosition;
    switch (p) {
        case P::TOP_LEFT: return {0, 1};
        case P::TOP_CENTER: return {0.5f, 1};
        case P::TOP_RIGHT: return {1, 1};
        case P::BOTTOM_LEFT: return {0, 0};
        case P::BOTTOM_CENTER: return {0.5f, 0};
        case P::BOTTOM_RIGHT: return {1, 0};
        case P::CENTER: return {0.5f, 0.5f};
    }
    return {0.5f, 0};
}

k9::GameObject* Strip(k9::GameObject* parent, const std::string& key, k9::Vec2 anchor, k9::Vec2 size,
                      const std::string& text, std::function<void()> onClick) {
    k9::GameObject* go = ui::Rect(parent, key, anchor, size);
    ui::Panel(go, kBannerColor);
    auto* button = go->AddComponent<k9::Button>();
    button->onClick.AddListener(std::move(onClick));
    button->navigable = false;  // a key press meant for a menu must never land on an ad
    ui::Label(go, "Label", text, 18, k9::TextAnchor::MiddleCenter, kInk);
    return go;
}

k9::GameObject* FullScreen(k9::GameObject* parent, const std::string& key, const std::string& title,
                           const std::string& closeLabel, std::function<void()> onClose) {
    // With no insets the object covers the whole parent, which the scrim needs to catch presses
    // everywhere.
    k9::GameObject* go = ui::Fill(parent, key);
    ui::Panel(go, kScrim);  // takes every press: nothing under a full-screen ad is reachable
    k9::GameObject* badge = ui::Rect(go, "Badge", {0.5f, 0.5f}, {520, 160}, {0, 80});
    ui::Panel(badge, kBannerColor);
    ui::Label(badge, "Title", "TEST AD", 56, k9::TextAnchor::UpperCenter, kInk)->bold = true;
    ui::Label(badge, "Subtitle", title, 20, k9::TextAnchor::LowerCenter, kInk);
    ui::MakeButton(go, "Close", closeLabel, {1, 1}, {140, 56}, {-24, -24}, std::move(onClose));
    return go;
}

// Banners lie under every full-screen ad, as on a phone: one that arrives while a
// video plays must not cover the video's close button.
void UnderFullScreens(k9::GameObject* banner) { banner->SetSiblingIndex(0); }

}  // namespace

// Keys have the form "admob:7" or "unityads:7". The answer is as of the last Refresh, and null for
// a key that has no entry.
k9::GameObject* TestAdOverlay::Drawn(const std::string& key) const {
    auto it = drawn_.find(key);
    return it == drawn_.end() ? nullptr : it->second.root.get();
}

void TestAdOverlay::Refresh() {
    // Collects the keys from both SDKs. The sweep at the end removes whatever is not in it, so
    // both loops must have run before that.
    std::set<std::string> live;
    k9::GameObject* root = gameObject();

    for (const auto& ad : sdk::admob::Sandbox::Get().Screen()) {
        // The prefix keeps the SDKs apart, since both may hand out the same id: 3 becomes
        // "admob:3" here and "unityads:3" below.
        std::string key = fmt::format("admob:{}", ad.id);
        live.insert(key);
        // A new key gets an empty entry, and its null root is the sign that the object still has
        // to be built. Later passes find the root set and only update it.
        auto& d = drawn_[key];
        // The button callbacks run long after this loop, so they capture a copy of the id and not
        // the loop's `ad`.
        uint64_t id = ad.id;
        if (!d.root) {
            switch (ad.kind) {
                case sdk::admob::ScreenKind::Banner: {
                    // The smart width of 1280 is only a starting value, replaced by the stretch
                    // below; the height of 64 stays.
                    k9::Vec2 size = ad.size.smart ? k9::Vec2{1280, 64} : k9::Vec2{480, 75};
                    d.root = Strip(root, key, AnchorOf(ad.position), size, "TEST AD  |  AdMob banner",
                                   [id] { sdk::admob::Sandbox::Get().Click(id); });
                    // A smart banner is as wide as the screen, whatever its shape.
                    if (ad.size.smart)
                        if (auto* rt = d.root->GetComponent<k9::RectTransform>()) {
                            // With the anchors at 0 and 1, sizeDelta.x is the difference from the
                            // parent's width, so 0 means exactly as wide. The vertical anchor and
                            // height from Rect are left alone.
                            rt->anchorMin.x = 0;
                            rt->anchorMax.x = 1;
                            rt->sizeDelta.x = 0;
                        }
                    UnderFullScreens(d.root.get());
                    break;
                }
                case sdk::admob::ScreenKind::Interstitial:
                    d.root = FullScreen(root, key, "AdMob interstitial", "Close",
                                        [id] { sdk::admob::Sandbox::Get().Close(id); });
                    break;
                case sdk::admob::ScreenKind::Rewarded: {
                    k9::GameObject* go = FullScreen(root, key, "AdMob rewarded video", "Close",
                                                    [id] { sdk::admob::Sandbox::Get().Close(id); });
                    d.root = go;
                    d.countdown =
                        ui::Label(ui::Rect(go, "Countdown", {0.5f, 0.5f}, {520, 48}, {0, -60}), "Text", "", 26);
                    break;
                }
            }
        }
        // Applied on each pass, so a banner the SDK hides keeps its object and can come back
        // without being rebuilt.
        if (d.root) d.root->SetActive(ad.visible);
        // Only rewarded ads have a countdown label. Seconds are rounded up: 4.2 left reads "5 s",
        // and 0.3 still reads "1 s".
        if (d.countdown)
            d.countdown->text = ad.rewardEarned ? "Reward earned - close to collect"
                                                : fmt::format("Reward in {} s (closing now gives none)",
                                                              int(std::ceil(ad.secondsLeft)));
    }

    for (const auto& ad : sdk::unityads::Advertisement::Screen()) {
        std::string key = fmt::format("unityads:{}", ad.id);
        live.insert(key);
        auto& d = drawn_[key];
        uint64_t id = ad.id;
        if (!d.root) {
            // Every kind other than a banner is drawn as a full-screen video with a countdown.
            if (ad.kind == sdk::unityads::ScreenKind::Banner) {
                d.root = Strip(root, key, AnchorOf(ad.position), {480, 75}, "TEST AD  |  Unity Ads banner",
                               [id] { sdk::unityads::Advertisement::Click(id); });
                UnderFullScreens(d.root.get());
            } else {
                k9::GameObject* go = FullScreen(root, key, fmt::format("Unity Ads video '{}'", ad.placementId), "Close",
                                                [id] { sdk::unityads::Advertisement::Close(id); });
                d.root = go;
                d.countdown = ui::Label(ui::Rect(go, "Countdown", {0.5f, 0.5f}, {520, 48}, {0, -60}), "Text", "", 26);
            }
        }
        // The same rounding up means the countdown never reads "0 s": 0.4 left shows 1, and at 0
        // the text changes to the completed message.
        if (d.countdown)
            d.countdown->text = ad.secondsLeft > 0 ? fmt::format("Video ends in {} s (closing now skips it)",
                                                                 int(std::ceil(ad.secondsLeft)))
                                                   : std::string("Video complete - close to continue");
    }

    // Erasing invalidates the iterator, so the loop header does not advance it: a kept entry steps
    // on with ++, a removed one continues from what erase returns.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        // Destroy the object while the entry still refers to it; after the erase the overlay has
        // no handle on it.
        if (it->second.root) k9::Destroy(it->second.root.get());
        it = drawn_.erase(it);
    }
}

}  // namespace Orvex

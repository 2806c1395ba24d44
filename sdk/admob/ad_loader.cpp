/*
 * Serves made-up native ads: a load is decided at once on the caller's thread, then answered on
 * the SDK thread with either an error or a freshly built ad. The loader and its pending answers
 * share ownership of the core, which holds the events, so a load still gets its answer after the
 * loader is gone. The ad reports back through two callbacks that hold the core weakly: one fires
 * when its four views are registered, the other on a click.
 */
#include "sdk/admob/ad_loader.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sdk/admob/sandbox.h"

namespace sdk::admob {

struct AdLoader::Core {
    std::string adUnitId;
    bool unified = false;
    std::mutex mutex;
    // Numbers the loads in call order, failed ones included; guarded by mutex.
    uint64_t served = 0;
    Event<UnifiedNativeAdEventArgs> loadedEvent;
    Event<AdFailedToLoadEventArgs> failedEvent;
    Event<> clickedEvent;
    Event<> impressionEvent;
};

namespace {

constexpr std::array<const char*, 4> kHeadlines = {"Test Ad: Squeaky Bone Deluxe", "Test Ad: Trail Bikes Half Price",
                                                   "Test Ad: Patrol Boots That Last", "Test Ad: City Map Offline"};
// Headlines, actions and tints are picked with one shared index, so the three arrays must keep the
// same length.
constexpr std::array<const char*, 4> kActions = {"Install", "Shop Now", "Learn More", "Open"};
constexpr std::array<k9::Color, 4> kTints = {k9::Color{0.95f, 0.55f, 0.15f, 1}, k9::Color{0.2f, 0.6f, 0.95f, 1},
                                             k9::Color{0.3f, 0.8f, 0.4f, 1}, k9::Color{0.85f, 0.3f, 0.6f, 1}};

// A rounded tile with a light border, so the picture reads as an app icon.
k9::TexturePtr MakeIcon(const k9::Color& tint) {
    auto t = std::make_shared<k9::Texture2D>(64, 64, "test-native-icon");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Distance past a central square reaching 22 pixels each way from the middle, 31.5. At
            // (0, 0) both parts are 9.5, so d is about 13.4 and the corner is clear; at (0, 31) d
            // is 9.5, which gives border; at (2, 31) it is 7.5, which gives tint.
            float dx = std::max(0.0f, std::abs(x - 31.5f) - 22.0f), dy = std::max(0.0f, std::abs(y - 31.5f) - 22.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 10) t->SetPixel(x, y, k9::Color::Clear());
            else if (d > 8) t->SetPixel(x, y, k9::Color::White());
            else t->SetPixel(x, y, tint);
        }
    t->Apply();
    return t;
}

// The small "ad" marker in the corner of the frame.
k9::TexturePtr MakeAdChoices() {
    auto t = std::make_shared<k9::Texture2D>(16, 16, "test-native-adchoices");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            t->SetPixel(x, y, (x + y) % 5 == 0 ? k9::Color::White() : k9::Color{0.1f, 0.6f, 0.9f, 1});
    t->Apply();
    return t;
}

}  // namespace

std::unique_ptr<AdLoader> AdLoader::Builder::Build() const {
    auto core = std::make_shared<Core>();
    core->adUnitId = adUnitId_;
    core->unified = unified_;
    return std::unique_ptr<AdLoader>(new AdLoader(std::move(core)));
}

// The event references are bound before core is moved from, because core_ is declared last in the
// class.
AdLoader::AdLoader(std::shared_ptr<Core> core)
    : OnUnifiedNativeAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnNativeAdClicked(core->clickedEvent),
      OnNativeAdImpression(core->impressionEvent),
      core_(std::move(core)) {}

void AdLoader::LoadAd(const AdRequest& request) {
    // Asked before the format check below, so a loader without a format still leaves a request on
    // record.
    auto outcome = Sandbox::Get().DecideLoad("native", core_->adUnitId, request);
    if (!core_->unified && outcome.filled) {
        outcome.filled = false;
        outcome.error = "Invalid request: the loader asks for no native format";
    }
    uint64_t n;
    {
        std::lock_guard lock(core_->mutex);
        // Taken here and not in the posted task, so the choice of ad follows the order of calls
        // even when latencies differ.
        n = core_->served++;
    }
    std::weak_ptr<Core> weak = core_;
    Sandbox::Get().Thread().Post(outcome.latency, [core = core_, outcome, n, weak] {
        if (!outcome.filled) {
            core->failedEvent.Raise(AdFailedToLoadEventArgs{outcome.error});
            return;
        }
        // The fifth load has n = 4 and so starts again at index 0.
        size_t i = size_t(n % kHeadlines.size());
        auto ad = std::make_shared<UnifiedNativeAd>(kHeadlines[i], kActions[i], MakeIcon(kTints[i]), MakeAdChoices());
        // Both callbacks are set before the ad is handed out. They hold the core weakly, so an ad
        // the game keeps does not keep the loader's events alive; once the core is gone they do
        // nothing.
        ad->onImpression = [weak] {
            if (auto c = weak.lock()) Sandbox::Get().Thread().Post(0, [c] { c->impressionEvent.Raise(); });
        };
        ad->onClick = [weak] {
            if (auto c = weak.lock()) Sandbox::Get().Thread().Post(0, [c] { c->clickedEvent.Raise(); });
        };
        core->loadedEvent.Raise(UnifiedNativeAdEventArgs{ad});
    });
}

UnifiedNativeAd::UnifiedNativeAd(std::string headline, std::string callToAction, k9::TexturePtr icon,
                                 k9::TexturePtr adChoices)
    : headline_(std::move(headline)),
      callToAction_(std::move(callToAction)),
      icon_(std::move(icon)),
      adChoices_(std::move(adChoices)) {}

// Stores the view in one of the four slots, in whatever order the game registers them. A null
// object is refused and leaves the slot as it was. The flag is set under the lock, so replacing a
// view later sends no second impression.
bool UnifiedNativeAd::Register(k9::Ref<k9::GameObject>& slot, k9::GameObject* go) {
    if (!go) return false;
    std::function<void()> impression;
    {
        std::lock_guard lock(mutex_);
        slot = go;
        // The impression counts once every asset has a view.
        if (!impressionSent_ && iconView_.RawHandle() && adChoicesView_.RawHandle() && headlineView_.RawHandle() &&
            callToActionView_.RawHandle()) {
            impressionSent_ = true;
            impression = onImpression;
        }
    }
    // Called on a copy outside the lock, so the callback is free to use this ad again.
    if (impression) impression();
    return true;
}

bool UnifiedNativeAd::RegisterIconImageGameObject(k9::GameObject* go) { return Register(iconView_, go); }
bool UnifiedNativeAd::RegisterAdChoicesLogoGameObject(k9::GameObject* go) { return Register(adChoicesView_, go); }
bool UnifiedNativeAd::RegisterHeadlineTextGameObject(k9::GameObject* go) { return Register(headlineView_, go); }
bool UnifiedNativeAd::RegisterCallToActionGameObject(k9::GameObject* go) { return Register(callToActionView_, go); }

// Reports each call as a click, whether or not views have been registered.
void UnifiedNativeAd::PerformClick() {
    std::function<void()> click;
    {
        std::lock_guard lock(mutex_);
        click = onClick;
    }
    if (click) click();
}

}  // namespace sdk::admob

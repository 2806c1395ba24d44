/*
 * Keeps one banner's screen entry in step with the game's calls: the first Show of a loaded banner
 * adds the entry, Hide and later Shows only switch its visibility, and Destroy removes it. The
 * entry's id lives in the shared core, where 0 means nothing has been added. Unlike the
 * full-screen formats, showing does not spend the load.
 */
#include "sdk/admob/banner_view.h"

#include "sdk/admob/ad_core.h"

namespace sdk::admob {

struct BannerView::Core : AdCore<AdFailedToLoadEventArgs> {
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    Event<> leavingEvent;
};

// Delegates first so that the core exists and the event references are bound before the fields are
// filled in.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : BannerView(std::make_shared<Core>()) {
    core_->adUnitId = std::move(adUnitId);
    core_->size = size;
    core_->position = position;
}

BannerView::BannerView(std::shared_ptr<Core> core)
    : OnAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnAdOpening(core->openingEvent),
      OnAdClosed(core->closedEvent),
      OnAdLeavingApplication(core->leavingEvent),
      core_(std::move(core)) {}

void BannerView::LoadAd(const AdRequest& request) { core_->Load("banner", request); }

void BannerView::Show() {
    auto& sandbox = Sandbox::Get();
    uint64_t existing;
    {
        std::lock_guard lock(core_->mutex);
        // A banner that is not loaded yet is ignored here and is not shown later by itself; the
        // game has to call Show again after the load.
        if (core_->destroyed || !core_->loaded) return;
        existing = core_->screenId;
    }
    if (existing) {
        sandbox.SetVisible(existing, true);
        return;
    }
    ScreenAd ad;
    ad.kind = ScreenKind::Banner;
    ad.adUnitId = core_->adUnitId;
    ad.size = core_->size;
    ad.position = core_->position;
    std::weak_ptr<Core> weak = core_;
    Sandbox::ScreenActions actions;
    // A tap opens the advertiser's page outside the game and comes back.
    actions.onClick = [weak] {
        auto core = weak.lock();
        if (!core) return;
        core->openingEvent.Raise();
        core->leavingEvent.Raise();
        core->closedEvent.Raise();
    };
    uint64_t id = sandbox.AddScreen(ad, std::move(actions));
    std::lock_guard lock(core_->mutex);
    core_->screenId = id;
}

void BannerView::Hide() {
    uint64_t id;
    {
        std::lock_guard lock(core_->mutex);
        // The id stays in the core, which lets the next Show find the hidden entry.
        id = core_->screenId;
    }
    if (id) Sandbox::Get().SetVisible(id, false);
}

void BannerView::Destroy() { core_->Destroy(); }

bool BannerView::IsDestroyed() const { return core_->IsDestroyed(); }

}  // namespace sdk::admob

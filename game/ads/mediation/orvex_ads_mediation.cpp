/*
 * Runs the ad controller from creation to teardown and turns show requests into calls on network
 * adapters. Awake claims Instance and, in Auto mode, goes straight on to Initialize, which fills
 * the adapter table, sets up the networks of the AdSequence entries and subscribes to scene loads.
 * Show requests pass PassesShowChecks, use their id as an index into the sequence table and pick
 * an adapter from that entry. Adapter pointers are looked up in NetworkInitialization and not
 * owned here. Until isInitialized is set, loads and shows only log an error, or stay silent when
 * ads are hidden.
 */
#include "game/ads/mediation/orvex_ads_mediation.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/network_initialization.h"
#include "game/ads/config/ad_sequence.h"
#include "game/ads/config/url_opener.h"

namespace Orvex {

k9::Ref<OrvexAdsMediation> OrvexAdsMediation::Instance;

namespace {

constexpr const char* kNotInitialized = "Orvex is not Initialize. Call Initialize Method first";

// A missing asset behaves as hidden ads: every request is silent.
bool AdsHidden() {
    const AdSequence* seq = AdSequence::Instance();
    return !seq || seq->hideAds;
}

}  // namespace

// ---- creation ---------------------------------------------------------------

void OrvexAdsMediation::Awake() {
    // A second controller marks itself before it is destroyed, so that its Start and OnDestroy do
    // nothing. When the earlier controller is already gone, the weak reference tests false and
    // this one takes over.
    if (Instance && Instance.get() != this) {
        duplicate_ = true;
        k9::Destroy(gameObject());
        return;
    }
    Instance = this;
    // The engine is given the address of a member, so OnDestroy must take the pump out again
    // before this component's memory goes.
    if (auto* engine = k9::Engine::Current()) engine->AddSystem(&pump_);
    KeepAcrossLoads();
    const AdSequence* seq = AdSequence::Instance();
    if (seq && seq->Init == InitializiationType::Auto) {
        // The consent has to be in place first, because InitializeAds passes it to each network it
        // sets up. Automatic start therefore overwrites whatever consent the asset held with
        // Default.
        DefaultConsent();
        Initialize();
    }
}

void OrvexAdsMediation::KeepAcrossLoads() {
    // The walk goes up to the topmost parent because the whole tree is moved, not just this
    // object.
    k9::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    k9::Scene* scene = root->scene();
    // Moving a root out of a scene while the engine walks its roots would make it skip the
    // next one; when other roots follow this one, the move waits for Start.
    if (scene && scene->live() && scene->roots().back().get() == root) {
        k9::DontDestroyOnLoad(root);
        keptAcrossLoads_ = true;
    }
}

void OrvexAdsMediation::Start() {
    // Finishes the move that KeepAcrossLoads put off in Awake; when the move was made there,
    // nothing is left to do.
    if (duplicate_ || keptAcrossLoads_) return;
    k9::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    k9::DontDestroyOnLoad(root);
    keptAcrossLoads_ = true;
}

void OrvexAdsMediation::OnDestroy() {
    // A duplicate left Awake before adding its pump or any listener, so it has nothing to undo.
    if (duplicate_) return;
    // The id stays -1 when initialisation never got as far as subscribing, for instance with
    // hidden ads.
    if (sceneLoadedId_ >= 0) k9::SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = -1;
    if (auto* engine = k9::Engine::Current()) engine->RemoveSystem(&pump_);
}

// ---- initialisation ---------------------------------------------------------

void OrvexAdsMediation::Initialize() {
    const AdSequence* seq = AdSequence::Instance();
    if (!seq) return;
    if (seq->hideAds) {
        Logs::ShowLog("Hide Ads are true. So, not initialization Orvex.", LogType::Log);
        return;
    }
    // InitializeAdNetworks refuses to fill the table twice, so a repeated Initialize stops here
    // and adds no second scene listener.
    if (!InitOrvex()) return;
    // The listener holds a weak reference, not a plain pointer, so a scene load after the
    // controller is destroyed does nothing.
    k9::Ref<OrvexAdsMediation> self(this);
    sceneLoadedId_ = k9::SceneManager::AddSceneLoaded([self](k9::Scene& scene) {
        if (self) self->OnSceneLoaded(scene);
    });
}

// Two steps are chained by callbacks: the adapter table is filled first, then InitializeAds sets
// up the networks found in the sequence, and its completion connects the rewarded notices. The
// result tells only whether the table was filled by this call.
bool OrvexAdsMediation::InitOrvex() {
    bool registered = OrvexAdsData::InitializeAdNetworks([this] {
        InitializeAds([this] {
            k9::Ref<OrvexAdsMediation> self(this);
            RewardedBase::OnAdLoaded.push_back([self] {
                if (self) self->OnAdLoaded();
            });
            // This assignment replaces whatever was registered before, whereas the loaded notice
            // above is appended to its list.
            RewardedBase::OnAdCompleted = {[self] {
                if (self) self->OnAdCompleted();
            }};
            // Set last, so that loads and shows are turned away until the networks have been set
            // up.
            isInitialized = true;
        });
    });
    if (!registered) return false;
    Logs::ShowLog("Orvex Initialized", LogType::Log);
    return true;
}

// Relies on Initialize having found the asset, since the pointer is used here without a test.
void OrvexAdsMediation::InitializeAds(const std::function<void()>& onComplete) {
    AdSequence* seq = AdSequence::Instance();
    // Entries of all scenes are walked, so a later show can use the networks of whichever id it is
    // given. Fail-overs are set up like the listed networks, as they may be the only ones with an
    // ad ready.
    for (const SceneSequence& e : seq->sequence) {
        for (auto v : e.interstitial.sequence)
            NetworkInitialization::InitializeAd(v, initializedInterstitialAds, NetworkInitialization::interstitialID,
                                                seq->consent);
        NetworkInitialization::InitializeAd(e.interstitial.failOver, initializedInterstitialAds,
                                            NetworkInitialization::interstitialID, seq->consent);
        for (auto v : e.rewarded.sequence)
            NetworkInitialization::InitializeAd(v, initializedRewardedAds, NetworkInitialization::rewardedVideoID,
                                                seq->consent);
        NetworkInitialization::InitializeAd(e.rewarded.failOver, initializedRewardedAds,
                                            NetworkInitialization::rewardedVideoID, seq->consent);
        for (auto v : e.banner.sequence)
            NetworkInitialization::InitializeAd(v, initializedBannerAds, NetworkInitialization::bannerID, seq->consent);
        NetworkInitialization::InitializeAd(e.banner.failOver, initializedBannerAds, NetworkInitialization::bannerID,
                                            seq->consent);
        // Native ads have a single network and no fail-over, and count only where the entry
        // enables them.
        if (e.nativeAd._enable)
            NetworkInitialization::InitializeAd(e.nativeAd.sequence, initializedNativeAds,
                                                NetworkInitialization::nativeID, seq->consent);
    }
    Logs::ShowLog("InitializeAds Initialized", LogType::Log);
    if (onComplete) onComplete();
}

void OrvexAdsMediation::OnSceneLoaded(k9::Scene&) { LoadAds(); }

// ---- consent ----------------------------------------------------------------

void OrvexAdsMediation::GrantConsent() {
    // Only the stored value changes here. Networks receive it when InitializeAds runs, so with
    // manual start the consent call belongs before Initialize.
    if (AdSequence* seq = AdSequence::Instance()) seq->consent = Consent::Granted;
    Logs::ShowLog("Consent Granted", LogType::Log);
}

void OrvexAdsMediation::RevokeConsent() {
    if (AdSequence* seq = AdSequence::Instance()) seq->consent = Consent::Revoked;
    Logs::ShowLog("Consent Revoked", LogType::Log);
}

void OrvexAdsMediation::DefaultConsent() {
    if (AdSequence* seq = AdSequence::Instance()) seq->consent = Consent::Default;
    Logs::ShowLog("Consent Default", LogType::Log);
}

// ---- loads and shows --------------------------------------------------------

void OrvexAdsMediation::LoadAds() {
    if (AdsHidden()) return;
    if (!isInitialized) {
        k9::Log::ErrorText(kNotInitialized);
        return;
    }
    // The lists hold plain integers, which are cast back to their enum to find the adapter; a
    // value without one is skipped. Banners and native ads are absent because their show requests
    // load them.
    for (int32_t v : initializedInterstitialAds)
        if (auto* a = NetworkInitialization::GetAdNetwork<InterstitialAdType, InterstitialBase>(InterstitialAdType(v)))
            a->LoadAd();
    for (int32_t v : initializedRewardedAds)
        if (auto* a = NetworkInitialization::GetAdNetwork<RewardedAdType, RewardedBase>(RewardedAdType(v))) a->LoadAd();
}

bool OrvexAdsMediation::PassesShowChecks(int id) const {
    if (AdsHidden()) return false;
    if (!isInitialized) {
        k9::Log::ErrorText(kNotInitialized);
        return false;
    }
    const AdSequence* seq = AdSequence::Instance();
    // The size is cast to int before 1 is subtracted: three entries allow ids 0 to 2, and an empty
    // table gives -1, which rejects every id. Unsigned arithmetic would wrap around to a huge
    // limit instead.
    if (id < 0 || id > int(seq->sequence.size()) - 1) {
        Logs::ShowLog("Scene Id is out of range", LogType::Error);
        return false;
    }
    return true;
}

// The first network in table order with an ad ready wins. With Unity then Admob listed and only
// Admob loaded, Unity is passed over and Admob shows; the fail-over is asked only when no listed
// network is ready.
void OrvexAdsMediation::ShowInterstitialAd(int id) {
    if (!PassesShowChecks(id)) return;
    sceneId = id;
    const SceneSequence& e = AdSequence::Instance()->sequence[size_t(id)];
    // A value without an adapter in the build is passed over.
    for (auto v : e.interstitial.sequence) {
        auto* a = NetworkInitialization::GetAdNetwork<InterstitialAdType, InterstitialBase>(v);
        if (a && a->isAdLoaded()) {
            a->ShowAd();
            return;
        }
    }
    auto* f = NetworkInitialization::GetAdNetwork<InterstitialAdType, InterstitialBase>(e.interstitial.failOver);
    // The fail-over must be ready too; otherwise the request ends with no ad and no message.
    if (f && f->isAdLoaded()) f->ShowAd();
}

// Chooses a network the same way as ShowInterstitialAd. The outcome reaches the game later through
// OnRewardedAdCompleted, not through this call.
void OrvexAdsMediation::ShowRewardedAd(int id) {
    if (!PassesShowChecks(id)) return;
    sceneId = id;
    const SceneSequence& e = AdSequence::Instance()->sequence[size_t(id)];
    for (auto v : e.rewarded.sequence) {
        auto* a = NetworkInitialization::GetAdNetwork<RewardedAdType, RewardedBase>(v);
        if (a && a->isAdLoaded()) {
            a->ShowAd();
            return;
        }
    }
    auto* f = NetworkInitialization::GetAdNetwork<RewardedAdType, RewardedBase>(e.rewarded.failOver);
    if (f && f->isAdLoaded()) f->ShowAd();
}

// Unlike the full-screen kinds, a banner is loaded by the show request itself. The chosen adapter
// is remembered, because HideBanner acts on that pointer and does nothing while it is null.
void OrvexAdsMediation::ShowBanner(int id) {
    if (!PassesShowChecks(id)) return;
    sceneId = id;
    const SceneSequence& e = AdSequence::Instance()->sequence[size_t(id)];
    if (!e.banner.sequence.empty()) {
        // Only the first value is ever used, with no readiness test.
        bannerAdNetwork = NetworkInitialization::GetAdNetwork<BannerAdType, BannerBase>(e.banner.sequence.front());
        if (bannerAdNetwork) bannerAdNetwork->LoadAd(e.banner.BannerSize, e.banner.bannerPosition);
    } else {
        bannerAdNetwork = NetworkInitialization::GetAdNetwork<BannerAdType, BannerBase>(e.banner.failOver);
        if (bannerAdNetwork) bannerAdNetwork->LoadAd(e.banner.BannerSize, e.banner.bannerPosition);
        isShowingBanner = true;
    }
}

void OrvexAdsMediation::HideBanner() {
    if (AdsHidden()) return;
    if (bannerAdNetwork) bannerAdNetwork->HideAd();
}

void OrvexAdsMediation::ShowNativeAd(int id, k9::GameObject* registerObject, k9::Image* adIcon, k9::Image* adChoices,
                                     k9::Text* adHeadline, k9::Text* adCallToAction) {
    if (!PassesShowChecks(id)) return;
    const SceneSequence& e = AdSequence::Instance()->sequence[size_t(id)];
    // A disabled entry returns before sceneId is changed, so SceneId() keeps the id of the
    // previous request.
    if (!e.nativeAd._enable) return;
    sceneId = id;
    nativeAdNetwork = NetworkInitialization::GetAdNetwork<NativeAdType, NativeBase>(e.nativeAd.sequence);
    if (nativeAdNetwork) nativeAdNetwork->LoadAd(registerObject, adIcon, adChoices, adHeadline, adCallToAction);
}

void OrvexAdsMediation::HideNativeAd() {
    if (AdsHidden()) return;
    if (nativeAdNetwork) nativeAdNetwork->HideAd();
}

// Turns the caller's object into a clickable icon, adding the image, rectangle and button
// components only where they are missing, so repeated calls reuse them.
void OrvexAdsMediation::ShowIconAd(k9::GameObject* _icon, int id) {
    if (!PassesShowChecks(id)) return;
    sceneId = id;
    if (!_icon) return;
    const AdSequence* seq = AdSequence::Instance();
    const SceneSequence& e = seq->sequence[size_t(id)];
    // With the entry disabled or no picture in the asset, the caller's object is switched off
    // rather than left showing old content.
    if (!e.iconAd._enable || !seq->_icon) {
        _icon->SetActive(false);
        return;
    }
    _icon->SetActive(true);
    auto* image = _icon->GetComponent<k9::Image>();
    if (!image) image = _icon->AddComponent<k9::Image>();
    image->texture = seq->_icon;
    auto* rect = _icon->GetComponent<k9::RectTransform>();
    if (!rect) rect = _icon->AddComponent<k9::RectTransform>();
    rect->sizeDelta = {e.iconAd._size[0], e.iconAd._size[1]};
    auto* button = _icon->GetComponent<k9::Button>();
    if (!button) button = _icon->AddComponent<k9::Button>();
    // Showing again must not stack a second opener on the button.
    button->onClick.RemoveAllListeners();
    // The listener keeps its own copy of the address, so a later click does not depend on the
    // asset still being loaded.
    std::string url = seq->_url;
    button->onClick.AddListener([url] { AdSequence::OpenUrl(url); });
}

void OrvexAdsMediation::HideIconAd(k9::GameObject* _icon) {
    if (AdsHidden()) return;
    if (_icon) _icon->SetActive(false);
}

// ---- rewarded notices -------------------------------------------------------

void OrvexAdsMediation::OnAdLoaded() {
    // The list is copied first, because a callback that adds or removes entries would otherwise
    // invalidate the iterators of this loop. Such changes take effect from the next notice.
    auto list = OnRewardedAdLoaded;
    for (auto& fn : list)
        if (fn) fn();
}

void OrvexAdsMediation::OnAdCompleted() {
    auto list = OnRewardedAdCompleted;
    for (auto& fn : list)
        if (fn) fn();
}

}  // namespace Orvex

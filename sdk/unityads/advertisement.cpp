/*
 * Simulates an ad network in one shared State: a load draws its outcome at once and reports it on
 * the event thread after the drawn latency. Initialize must precede Load, and a video needs a
 * successful load before Show. Showing uses up that readiness and puts an entry on the screen
 * list, which stays until Close reports skipped or finished. Banners follow a similar path but
 * answer through their own options objects instead of the listeners. State's mutex is released
 * before callbacks run, so they may call back into Advertisement.
 */
#include "sdk/unityads/advertisement.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "sdk/common/event_thread.h"
#include "sdk/common/network_sandbox.h"

namespace sdk::unityads {

// ---- options ----------------------------------------------------------------

void BannerLoadOptions::SetLoadCallback(LoadCallback cb) {
    // Setters may run on the game's thread while the event thread fetches a callback, so each
    // access takes the lock.
    std::lock_guard lock(mutex_);
    load_ = std::move(cb);
}
void BannerLoadOptions::SetErrorCallback(ErrorCallback cb) {
    std::lock_guard lock(mutex_);
    error_ = std::move(cb);
}
void BannerLoadOptions::Clear() {
    std::lock_guard lock(mutex_);
    load_ = nullptr;
    error_ = nullptr;
}
// Returns a copy, so the caller runs the callback without holding mutex_ and the callback itself
// may call Clear or a setter.
BannerLoadOptions::LoadCallback BannerLoadOptions::loadCallback() const {
    std::lock_guard lock(mutex_);
    return load_;
}
BannerLoadOptions::ErrorCallback BannerLoadOptions::errorCallback() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void BannerOptions::SetShowCallback(Callback cb) {
    std::lock_guard lock(mutex_);
    show_ = std::move(cb);
}
void BannerOptions::SetHideCallback(Callback cb) {
    std::lock_guard lock(mutex_);
    hide_ = std::move(cb);
}
void BannerOptions::SetClickCallback(Callback cb) {
    std::lock_guard lock(mutex_);
    click_ = std::move(cb);
}
void BannerOptions::Clear() {
    std::lock_guard lock(mutex_);
    show_ = hide_ = click_ = nullptr;
}
BannerOptions::Callback BannerOptions::showCallback() const {
    std::lock_guard lock(mutex_);
    return show_;
}
BannerOptions::Callback BannerOptions::hideCallback() const {
    std::lock_guard lock(mutex_);
    return hide_;
}
BannerOptions::Callback BannerOptions::clickCallback() const {
    std::lock_guard lock(mutex_);
    return click_;
}

// For callers without a field reader of their own; problems are reported against the sandbox file.
SandboxSettings SandboxSettings::FromJson(const nlohmann::json& j, uint32_t seed) {
    k9::JsonFields fields(SandboxFile());
    return FromJson(j, seed, fields);
}

SandboxSettings SandboxSettings::FromJson(const nlohmann::json& j, uint32_t seed, k9::JsonFields& fields) {
    auto s = ReadNetworkSettings<SandboxSettings>(j, seed, "unityads", fields);
    fields.Number(j, "videoSeconds", 0.0, kMaxSandboxSeconds, s.videoSeconds, "unityads");
    return s;
}

// ---- the simulated network ---------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// One ad on the simulated screen. end is when a video has played through; for banners it is filled
// in but not read.
struct Entry {
    ScreenAd ad;
    Clock::time_point end;
};

// The mutex guards the fields below it except thread, which does its own locking.
struct State {
    std::mutex mutex;
    bool configured = false;
    SandboxSettings settings;
    std::mt19937 rng;
    bool initialized = false;
    std::vector<std::string> initializeLog;
    std::vector<std::string> loadLog;
    std::vector<MetaData> metaData;
    std::vector<IUnityAdsListener*> listeners;
    std::map<std::string, bool> ready;
    BannerPosition bannerPosition = BannerPosition::BOTTOM_CENTER;
    std::string bannerLoaded;  // placement of the loaded banner, empty when none
    std::shared_ptr<BannerOptions> bannerOptions;
    std::vector<Entry> screen;
    uint64_t nextScreenId = 1;
    EventThread thread;
};

State& S() {
    // Never destroyed: adapters owned by statics may still call in at exit.
    static State* s = new State;
    return *s;
}

// The caller holds s.mutex. Reads the asset on first use only; after SetSandbox the flag is
// already set, so a test's settings are not overwritten. Seeding here makes the draws repeat from
// run to run.
void EnsureConfiguredLocked(State& s) {
    if (s.configured) return;
    s.configured = true;
    s.settings = NetworkSettingsFromAsset<SandboxSettings>("unityads");
    s.rng.seed(s.settings.seed);
}

// Returns a copy so that events are delivered without the mutex, and a listener may add or remove
// listeners during the loop.
std::vector<IUnityAdsListener*> Listeners() {
    std::lock_guard lock(S().mutex);
    return S().listeners;
}

// Runs on the SDK thread.
void TellListeners(const std::function<void(IUnityAdsListener*)>& fn) {
    for (auto* l : Listeners()) fn(l);
}

// The result of one load, fixed when the load is requested. error is set only when filled is
// false.
struct Outcome {
    bool filled = false;
    double latency = 0;
    std::string error;
};

// The caller holds s.mutex. Used by video and banner loads alike, so both share one log and one
// random sequence, and failed loads are logged too.
Outcome DecideLocked(State& s, const std::string& placementId) {
    EnsureConfiguredLocked(s);
    s.loadLog.push_back(placementId);
    Outcome o;
    // Drawn before the checks, so a load that fails for another reason uses up the same random
    // numbers and later loads keep their outcomes. With latency 1 to 3 and a second draw of 0.25,
    // the load takes 1 + 2 * 0.25 = 1.5 seconds, whether it fills or fails.
    LoadDraw draw = DrawLoad(s.settings, s.rng);
    o.latency = draw.latency;
    // The first matching reason wins, so an uninitialized SDK hides a missing fill. A fill rate of
    // 1 always passes the last check and 0 never does, since draws lie in [0, 1).
    if (!s.initialized) o.error = "Unity Ads is not initialized";
    else if (placementId.empty()) o.error = "Placement id is empty";
    else if (std::find(s.settings.fail.begin(), s.settings.fail.end(), placementId) != s.settings.fail.end())
        o.error = "Internal error (sandbox: placement '" + placementId + "' is set to fail)";
    else if (!draw.fills) o.error = "No fill for placement '" + placementId + "'";
    else o.filled = true;
    return o;
}

}  // namespace

bool Advertisement::isInitialized() {
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

void Advertisement::Initialize(const std::string& gameId, bool) {
    std::lock_guard lock(S().mutex);
    EnsureConfiguredLocked(S());
    S().initializeLog.push_back(gameId);
    // An empty game id is logged but leaves the SDK uninitialized, even after an earlier
    // successful call.
    S().initialized = !gameId.empty();
}

void Advertisement::SetMetaData(const MetaData& metaData) {
    std::lock_guard lock(S().mutex);
    // Kept only for MetaDataLog; it has no effect on loads or shows.
    S().metaData.push_back(metaData);
}

void Advertisement::Load(const std::string& placementId) {
    Outcome o;
    {
        std::lock_guard lock(S().mutex);
        // Decided now, not when the latency ends: a load requested before Initialize fails even if
        // Initialize follows at once.
        o = DecideLocked(S(), placementId);
    }
    S().thread.Post(o.latency, [placementId, o] {
        if (!o.filled) {
            TellListeners([&](IUnityAdsListener* l) { l->OnUnityAdsDidError(o.error); });
            return;
        }
        {
            std::lock_guard lock(S().mutex);
            // Set before the listeners are told, so one that calls Show from OnUnityAdsReady finds
            // the placement ready.
            S().ready[placementId] = true;
        }
        TellListeners([&](IUnityAdsListener* l) { l->OnUnityAdsReady(placementId); });
    });
}

bool Advertisement::IsReady(const std::string& placementId) {
    std::lock_guard lock(S().mutex);
    // Uses find so that asking about an unknown placement does not add an entry.
    auto it = S().ready.find(placementId);
    return it != S().ready.end() && it->second;
}

void Advertisement::Show(const std::string& placementId) {
    State& s = S();
    bool ready;
    double seconds;
    {
        std::lock_guard lock(s.mutex);
        EnsureConfiguredLocked(s);
        ready = s.initialized && s.ready[placementId];
        seconds = s.settings.videoSeconds;
        if (ready) {
            // One load pays for one show; a second Show without a new load is reported as not
            // ready.
            s.ready[placementId] = false;
            ScreenAd ad;
            ad.id = s.nextScreenId++;
            ad.kind = ScreenKind::Video;
            ad.placementId = placementId;
            // The end is fixed here. With videoSeconds at 5, closing after 3 seconds gives Skipped
            // and after 5 gives Finished.
            s.screen.push_back({ad, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds))});
        }
    }
    if (!ready) {
        // Both events go out in one job, so every listener hears the error before any hears the
        // failed finish.
        s.thread.Post(0, [placementId] {
            TellListeners(
                [&](IUnityAdsListener* l) { l->OnUnityAdsDidError("Placement '" + placementId + "' is not ready"); });
            TellListeners([&](IUnityAdsListener* l) { l->OnUnityAdsDidFinish(placementId, ShowResult::Failed); });
        });
        return;
    }
    s.thread.Post(0,
                  [placementId] { TellListeners([&](IUnityAdsListener* l) { l->OnUnityAdsDidStart(placementId); }); });
}

void Advertisement::AddListener(IUnityAdsListener* listener) {
    std::lock_guard lock(S().mutex);
    // Adding a listener twice has no effect, so it gets each event once. The pointer is not owned:
    // the listener must stay alive until it is removed.
    if (std::find(S().listeners.begin(), S().listeners.end(), listener) == S().listeners.end())
        S().listeners.push_back(listener);
}

void Advertisement::RemoveListener(IUnityAdsListener* listener) {
    std::lock_guard lock(S().mutex);
    std::erase(S().listeners, listener);
}

// ---- banners ----------------------------------------------------------------

void Advertisement::Banner::SetPosition(BannerPosition position) {
    std::lock_guard lock(S().mutex);
    // Read by the next banner Show; a banner already on screen does not move.
    S().bannerPosition = position;
}

void Advertisement::Banner::Load(const std::string& placementId, std::shared_ptr<BannerLoadOptions> options) {
    Outcome o;
    {
        std::lock_guard lock(S().mutex);
        o = DecideLocked(S(), placementId);
    }
    // Capturing options keeps it alive until the load reports. The callbacks are looked up only
    // then, so clearing them in the meantime silences the report.
    S().thread.Post(o.latency, [placementId, o, options] {
        if (!o.filled) {
            if (auto cb = options ? options->errorCallback() : nullptr) cb(o.error);
            return;
        }
        {
            std::lock_guard lock(S().mutex);
            // There is one slot, so a later load of another placement replaces this one.
            S().bannerLoaded = placementId;
        }
        if (auto cb = options ? options->loadCallback() : nullptr) cb();
    });
}

void Advertisement::Banner::Show(const std::string& placementId, std::shared_ptr<BannerOptions> options) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        // A placement other than the loaded one is ignored, without any callback.
        if (s.bannerLoaded != placementId) return;
        // Keeps at most one banner on screen. Showing again replaces the old entry under a new id
        // and does not call its hide callback.
        std::erase_if(s.screen, [](const Entry& e) { return e.ad.kind == ScreenKind::Banner; });
        ScreenAd ad;
        ad.id = s.nextScreenId++;
        ad.kind = ScreenKind::Banner;
        ad.placementId = placementId;
        ad.position = s.bannerPosition;
        s.screen.push_back({ad, Clock::now()});
        // Kept for Hide and Click, which are not given any options.
        s.bannerOptions = options;
    }
    s.thread.Post(0, [options] {
        if (auto cb = options ? options->showCallback() : nullptr) cb();
    });
}

void Advertisement::Banner::Hide(bool destroy) {
    State& s = S();
    std::shared_ptr<BannerOptions> options;
    bool removed;
    {
        std::lock_guard lock(s.mutex);
        removed = std::erase_if(s.screen, [](const Entry& e) { return e.ad.kind == ScreenKind::Banner; }) > 0;
        // Taken before the reset below, so the hide callback still runs when the banner is
        // destroyed.
        options = s.bannerOptions;
        // Without destroy the banner stays loaded and can be shown again without a new load.
        if (destroy) {
            s.bannerLoaded.clear();
            s.bannerOptions.reset();
        }
    }
    // Hiding when no banner is on screen raises no event.
    if (removed)
        s.thread.Post(0, [options] {
            if (auto cb = options ? options->hideCallback() : nullptr) cb();
        });
}

bool Advertisement::Banner::isLoaded() {
    std::lock_guard lock(S().mutex);
    return !S().bannerLoaded.empty();
}

// ---- screen -----------------------------------------------------------------

std::vector<ScreenAd> Advertisement::Screen() {
    std::lock_guard lock(S().mutex);
    std::vector<ScreenAd> out;
    auto now = Clock::now();
    for (auto& e : S().screen) {
        ScreenAd a = e.ad;
        // Worked out at each call: a 5 second video reads 3 after 2 seconds and stays at 0 after
        // 7. Reaching 0 does not remove it; Close does.
        if (a.kind == ScreenKind::Video)
            a.secondsLeft = std::max(0.0, std::chrono::duration<double>(e.end - now).count());
        out.push_back(a);
    }
    return out;
}

void Advertisement::Close(uint64_t screenId) {
    State& s = S();
    std::string placement;
    ShowResult result = ShowResult::Skipped;
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.screen.begin(), s.screen.end(), [&](const Entry& e) { return e.ad.id == screenId; });
        // Unknown ids, including a video already closed, and banners are ignored, so a double tap
        // on close reports one finish.
        if (it == s.screen.end() || it->ad.kind != ScreenKind::Video) return;
        // Copied out because the erase below destroys the entry.
        placement = it->ad.placementId;
        if (Clock::now() >= it->end) result = ShowResult::Finished;
        s.screen.erase(it);
    }
    s.thread.Post(0, [placement, result] {
        TellListeners([&](IUnityAdsListener* l) { l->OnUnityAdsDidFinish(placement, result); });
    });
}

void Advertisement::Click(uint64_t screenId) {
    State& s = S();
    std::shared_ptr<BannerOptions> options;
    {
        std::lock_guard lock(s.mutex);
        auto it = std::find_if(s.screen.begin(), s.screen.end(), [&](const Entry& e) { return e.ad.id == screenId; });
        // Only banners react to clicks, and the banner stays on screen.
        if (it == s.screen.end() || it->ad.kind != ScreenKind::Banner) return;
        options = s.bannerOptions;
    }
    s.thread.Post(0, [options] {
        if (auto cb = options ? options->clickCallback() : nullptr) cb();
    });
}

// ---- tests ------------------------------------------------------------------

void Advertisement::SetSandbox(const SandboxSettings& settings) {
    std::lock_guard lock(S().mutex);
    S().settings = settings;
    // Restarts the random sequence, so the same settings followed by the same loads give the same
    // outcomes.
    S().rng.seed(settings.seed);
    S().configured = true;
}

// Must not be called from a callback on the SDK thread: it would wait for the very job it is in. A
// load whose latency has not yet passed is not waited for.
void Advertisement::WaitForEvents() { S().thread.WaitIdle(); }

std::vector<MetaData> Advertisement::MetaDataLog() {
    std::lock_guard lock(S().mutex);
    return S().metaData;
}

std::vector<std::string> Advertisement::InitializeLog() {
    std::lock_guard lock(S().mutex);
    return S().initializeLog;
}

std::vector<std::string> Advertisement::LoadLog() {
    std::lock_guard lock(S().mutex);
    return S().loadLog;
}

void Advertisement::Shutdown() {
    State& s = S();
    // Comes before taking s.mutex, because a job still running may need that mutex and Stop waits
    // for the job. Pending loads are dropped without a callback.
    s.thread.Stop();
    std::shared_ptr<BannerOptions> options;
    std::lock_guard lock(s.mutex);
    // options is declared before the lock, so a last reference is released after the mutex and
    // destroying the callbacks cannot deadlock on it.
    options.swap(s.bannerOptions);
    // The next load, show or Initialize reads the asset again and reseeds, unless SetSandbox comes
    // first.
    s.configured = false;
    s.settings = SandboxSettings{};
    s.initialized = false;
    s.initializeLog.clear();
    s.loadLog.clear();
    s.metaData.clear();
    s.listeners.clear();
    s.ready.clear();
    s.bannerLoaded.clear();
    s.screen.clear();
    s.bannerPosition = BannerPosition::BOTTOM_CENTER;
}

}  // namespace sdk::unityads

/*
 * Plays the ad network and the device's screen for the ad formats. Loads are decided from seeded
 * random draws, while the screen list holds the shown ads together with the callbacks for their
 * taps. One mutex guards settings, generator, requests and screens; callbacks are copied out under
 * it and posted to the SDK thread, because they may call back in here.
 */
#include "sdk/admob/sandbox.h"

#include <algorithm>

#include "sdk/common/network_sandbox.h"

namespace sdk::admob {

const char* AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "center";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

SandboxSettings SandboxSettings::FromJson(const nlohmann::json& j, uint32_t seed) {
    k9::JsonFields fields(SandboxFile());
    return FromJson(j, seed, fields);
}

SandboxSettings SandboxSettings::FromJson(const nlohmann::json& j, uint32_t seed, k9::JsonFields& fields) {
    auto s = ReadNetworkSettings<SandboxSettings>(j, seed, "admob", fields);
    fields.Number(j, "rewardedSeconds", 0.0, kMaxSandboxSeconds, s.rewardedSeconds, "admob");
    return s;
}

Sandbox& Sandbox::Get() {
    // Never destroyed: SDK objects owned by statics may still reach it at exit.
    static Sandbox* s = new Sandbox;
    return *s;
}

void Sandbox::Configure(const SandboxSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    // Reseeding restarts the random sequence, so configuring again with the same seed repeats the
    // same draws.
    rng_.seed(settings.seed);
    configured_ = true;
}

SandboxSettings Sandbox::Settings() {
    std::lock_guard lock(mutex_);
    EnsureConfiguredLocked();
    return settings_;
}

// The caller must hold mutex_. Settings are read from the asset on first need, which leaves room
// for Configure to come first.
void Sandbox::EnsureConfiguredLocked() {
    if (configured_) return;
    configured_ = true;
    settings_ = NetworkSettingsFromAsset<SandboxSettings>("admob");
    rng_.seed(settings_.seed);
}

Sandbox::LoadOutcome Sandbox::DecideLoad(const std::string& format, const std::string& adUnitId,
                                         const AdRequest& request) {
    std::lock_guard lock(mutex_);
    EnsureConfiguredLocked();
    requests_.push_back({format, adUnitId, request.Extras()});
    LoadOutcome out;
    // Drawn before the checks, so a request that fails for another reason still takes its turn in
    // the random sequence. The latency applies to failures too.
    LoadDraw draw = DrawLoad(settings_, rng_);
    out.latency = draw.latency;
    // The first match names the error: an empty unit id comes before a forced failure, and that
    // before a missing fill.
    if (adUnitId.empty()) {
        out.error = "Invalid request: the ad unit id is empty";
    } else if (std::find(settings_.fail.begin(), settings_.fail.end(), format) != settings_.fail.end()) {
        out.error = "Internal error (sandbox: " + format + " loads are set to fail)";
    } else if (!draw.fills) {
        out.error = "No fill";
    } else {
        out.filled = true;
    }
    return out;
}

std::vector<RequestRecord> Sandbox::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

uint64_t Sandbox::AddScreen(ScreenAd ad, ScreenActions actions, double countdownSeconds) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, which leaves 0 free to mean no screen in the ad cores.
    ad.id = nextScreenId_++;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(countdownSeconds));
    screen_.push_back({ad, std::move(actions), end});
    return ad.id;
}

void Sandbox::SetVisible(uint64_t id, bool visible) {
    std::lock_guard lock(mutex_);
    for (auto& e : screen_)
        if (e.ad.id == id) e.ad.visible = visible;
}

void Sandbox::MarkRewardEarned(uint64_t id) {
    std::lock_guard lock(mutex_);
    for (auto& e : screen_)
        if (e.ad.id == id) e.ad.rewardEarned = true;
}

void Sandbox::RemoveScreen(uint64_t id) {
    // Declared before the lock, so it is destroyed after the unlock: the callbacks, and whatever
    // they own, are released without holding mutex_.
    std::vector<Entry> removed;
    std::lock_guard lock(mutex_);
    for (auto it = screen_.begin(); it != screen_.end();) {
        if (it->ad.id == id) {
            removed.push_back(std::move(*it));
            it = screen_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<ScreenAd> Sandbox::Screen() {
    std::lock_guard lock(mutex_);
    std::vector<ScreenAd> out;
    auto now = std::chrono::steady_clock::now();
    for (auto& e : screen_) {
        ScreenAd a = e.ad;
        // With a 5 second countdown, a look after 2 seconds gives 3 and one after 7 gives 0. An
        // earned reward forces 0 even if the clock has a little left.
        if (a.kind == ScreenKind::Rewarded)
            a.secondsLeft =
                a.rewardEarned ? 0 : std::max(0.0, std::chrono::duration<double>(e.countdownEnd - now).count());
        out.push_back(a);
    }
    return out;
}

// Does not remove the entry itself; the posted onClose does that. An unknown id, or an ad without
// the callback such as a banner, is ignored.
void Sandbox::Close(uint64_t id) {
    std::function<void()> fn;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : screen_)
            if (e.ad.id == id) fn = e.actions.onClose;
    }
    if (fn) thread_.Post(0, std::move(fn));
}

// Rewarded ads are added without onClick, so a click on one does nothing.
void Sandbox::Click(uint64_t id) {
    std::function<void()> fn;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : screen_)
            if (e.ad.id == id) fn = e.actions.onClick;
    }
    if (fn) thread_.Post(0, std::move(fn));
}

void Sandbox::Reset() {
    // Stopped before mutex_ is taken, since a task still running may need that mutex to finish.
    thread_.Stop();
    std::vector<Entry> screen;
    std::lock_guard lock(mutex_);
    screen.swap(screen_);
    requests_.clear();
    // The next use reads the asset again unless Configure comes first. nextScreenId_ is not reset,
    // so an id from before cannot match a later screen.
    configured_ = false;
    settings_ = SandboxSettings{};
}

}  // namespace sdk::admob

#pragma once
// The simulated ad network behind the SDK surface: fill rate, load latency and
// forced failures, seeded so a run repeats; what is on screen; and a record of
// every request for tests. Settings come from the asset "Ads Sandbox" (its
// "admob" part) unless a test configures them first.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace k9 {
class JsonFields;
}

#include "sdk/admob/ad_types.h"
#include "sdk/common/event_thread.h"

namespace sdk::admob {

struct SandboxSettings {
    uint32_t seed = 1;
    double fillRate = 1.0;
    double minLatency = 0;  // seconds
    double maxLatency = 0;
    // Formats whose loads always fail: "banner", "interstitial", "rewarded", "native".
    std::vector<std::string> fail;
    // How long a rewarded video runs before the reward is earned.
    double rewardedSeconds = 5;

    // From {"fillRate", "latency": [min, max], "fail": [...], "rewardedSeconds"}.
    static SandboxSettings FromJson(const nlohmann::json& j, uint32_t seed);
    // The same, reporting bad fields through fields.
    static SandboxSettings FromJson(const nlohmann::json& j, uint32_t seed, k9::JsonFields& fields);
};

enum class ScreenKind { Banner, Interstitial, Rewarded };

// One ad the game should draw as a marked test ad.
struct ScreenAd {
    uint64_t id = 0;
    ScreenKind kind = ScreenKind::Banner;
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool visible = true;
    double secondsLeft = 0;  // rewarded countdown
    bool rewardEarned = false;
};

struct RequestRecord {
    std::string format;
    std::string adUnitId;
    std::map<std::string, std::string> extras;
};

class Sandbox {
public:
    static Sandbox& Get();

    void Configure(const SandboxSettings& settings);
    SandboxSettings Settings();
    EventThread& Thread() { return thread_; }

    struct LoadOutcome {
        bool filled = false;
        double latency = 0;
        std::string error;
    };
    // Decided on the caller's thread, in call order, so a seeded run repeats.
    LoadOutcome DecideLoad(const std::string& format, const std::string& adUnitId, const AdRequest& request);
    std::vector<RequestRecord> Requests();

    struct ScreenActions {
        std::function<void()> onClose;
        std::function<void()> onClick;
    };
    uint64_t AddScreen(ScreenAd ad, ScreenActions actions, double countdownSeconds = 0);
    void SetVisible(uint64_t id, bool visible);
    void MarkRewardEarned(uint64_t id);
    void RemoveScreen(uint64_t id);
    std::vector<ScreenAd> Screen();
    // The player's taps on a shown ad; the SDK answers on its own thread.
    void Close(uint64_t id);
    void Click(uint64_t id);

    // Stops the SDK thread and forgets everything, settings included.
    void Reset();

private:
    struct Entry {
        ScreenAd ad;
        ScreenActions actions;
        std::chrono::steady_clock::time_point countdownEnd;
    };
    void EnsureConfiguredLocked();

    std::mutex mutex_;
    bool configured_ = false;
    SandboxSettings settings_;
    std::mt19937 rng_;
    std::vector<RequestRecord> requests_;
    std::vector<Entry> screen_;
    uint64_t nextScreenId_ = 1;
    EventThread thread_;
};

}  // namespace sdk::admob

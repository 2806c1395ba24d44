#pragma once
// The state behind a banner, an interstitial or a rewarded ad, and the load
// and screen steps they take alike. Each ad keeps it in a shared core so that
// what the SDK thread still has to do finds it after the game has let the ad
// go. LoadErrorArgs is the argument of the format's failed-to-load event.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/admob/ad_types.h"
#include "sdk/admob/event.h"
#include "sdk/admob/sandbox.h"

namespace sdk::admob {

template <class LoadErrorArgs>
struct AdCore : std::enable_shared_from_this<AdCore<LoadErrorArgs>> {
    std::string adUnitId;
    mutable std::mutex mutex;
    bool loaded = false;
    bool destroyed = false;
    uint64_t screenId = 0;
    uint64_t loadGeneration = 0;
    Event<> loadedEvent;
    Event<LoadErrorArgs> failedEvent;
    Event<> openingEvent;
    Event<> closedEvent;

    // Asks the sandbox for a fill of format; the answer is raised on the SDK
    // thread unless a later load or a Destroy has come first. False, and no
    // request, when the ad is destroyed.
    bool Load(const char* format, const AdRequest& request);
    bool IsLoaded() const;
    bool IsDestroyed() const;
    // Spends the load on one showing; false when there is none or the ad is
    // already on screen.
    bool TakeLoadForShowing();
    // Puts a full-screen ad of this unit on screen and raises opening on the
    // SDK thread. The player's close takes it off and raises closed.
    uint64_t ShowFullScreen(ScreenKind kind, Sandbox::ScreenActions actions, double countdownSeconds = 0);
    // Takes what is on screen away; the ad loads and shows nothing more.
    void Destroy();
};

extern template struct AdCore<AdFailedToLoadEventArgs>;
extern template struct AdCore<AdErrorEventArgs>;

}  // namespace sdk::admob

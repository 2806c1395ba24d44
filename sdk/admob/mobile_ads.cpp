/*
 * Tracks whether the SDK has started. Initialize counts the call at once, but the flag turns true
 * later, on the SDK thread.
 */
#include "sdk/admob/mobile_ads.h"

#include <atomic>

namespace sdk::admob {

namespace {
std::atomic<bool> initialized{false};
std::atomic<int> initializeCalls{0};
}  // namespace

void MobileAds::Initialize(std::function<void(InitializationStatus)> onComplete) {
    ++initializeCalls;
    Sandbox::Get().Thread().Post(0, [onComplete = std::move(onComplete)] {
        // Set first, so the callback already sees IsInitialized as true.
        initialized = true;
        if (onComplete) onComplete(InitializationStatus{});
    });
}

bool MobileAds::IsInitialized() { return initialized; }
int MobileAds::InitializeCalls() { return initializeCalls; }

void MobileAds::Shutdown() {
    // Stops the SDK thread before the flag is cleared.
    Sandbox::Get().Reset();
    initialized = false;
    initializeCalls = 0;
}

}  // namespace sdk::admob

#pragma once
// Entry point of the mobile ads SDK stand-in.
#include <functional>

#include "sdk/admob/ad_types.h"
#include "sdk/admob/sandbox.h"

namespace sdk::admob {

class MobileAds {
public:
    // Starts the SDK; the callback comes on the SDK thread.
    static void Initialize(std::function<void(InitializationStatus)> onComplete);
    static bool IsInitialized();
    static int InitializeCalls();

    // Tests: settings in place of the asset's, waiting for the SDK thread, teardown.
    static void SetSandbox(const SandboxSettings& settings) { Sandbox::Get().Configure(settings); }
    static void WaitForEvents() { Sandbox::Get().Thread().WaitIdle(); }
    // Joins the SDK thread and forgets every ad on screen.
    static void Shutdown();
};

}  // namespace sdk::admob

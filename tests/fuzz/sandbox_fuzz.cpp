// ads/sandbox.json: both networks read it without throwing, and what they keep
// is a probability and short, ordered durations.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/assets.h"
#include "sdk/admob/sandbox.h"
#include "sdk/common/network_sandbox.h"
#include "sdk/unityads/advertisement.h"
#include "tests/fuzz/fuzz_common.h"

namespace {

// A template because each network has its own settings type; both carry these three fields.
template <class S>
void Check(const S& s) {
    fuzz::Require(s.fillRate >= 0 && s.fillRate <= 1, "fill rate");
    // Read as a chain: 0 <= minLatency <= maxLatency <= the limit. NaN fails every comparison, so
    // it needs no check of its own.
    fuzz::Require(s.minLatency >= 0 && s.minLatency <= s.maxLatency && s.maxLatency <= sdk::kMaxSandboxSeconds,
                  "latency");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // One asset serves both networks; each reads its settings by the name passed below.
    k9::Assets::SetOverride(sdk::kSandboxAsset, std::string(reinterpret_cast<const char*>(data), size));
    const auto a = sdk::NetworkSettingsFromAsset<sdk::admob::SandboxSettings>("admob");
    const auto u = sdk::NetworkSettingsFromAsset<sdk::unityads::SandboxSettings>("unityads");
    Check(a);
    Check(u);
    // The length of an ad is stored under a different name in each type, so it cannot go into
    // Check.
    fuzz::Require(a.rewardedSeconds >= 0 && a.rewardedSeconds <= sdk::kMaxSandboxSeconds, "rewarded seconds");
    fuzz::Require(u.videoSeconds >= 0 && u.videoSeconds <= sdk::kMaxSandboxSeconds, "video seconds");
    return 0;
}

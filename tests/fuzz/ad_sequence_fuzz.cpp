// ads/ad_sequence.json: the reader never throws, and what it accepts names
// only known values.
#include <cstdint>
#include <string>

#include "engine/core/json_fields.h"
#include "game/ads/config/ad_sequence.h"
#include "tests/fuzz/fuzz_common.h"

// Refused input ends the run early, since only an accepted sequence has promises to check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (k9::JsonTooDeep(text)) return 0;  // refused before parsing, as the asset loader does
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next line
    // catches.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return 0;
    std::string error;
    auto seq = Orvex::AdSequence::FromJson(j, &error);
    if (!seq) return 0;
    for (const Orvex::SceneSequence& e : seq->sequence) {
        // Each kind of ad has its own block of integers, so a rewarded value such as 11 in an
        // interstitial list fails here.
        for (auto v : e.interstitial.sequence) fuzz::Require(int(v) >= 0 && int(v) <= 3, "interstitial network");
        for (auto v : e.rewarded.sequence) fuzz::Require(int(v) >= 10 && int(v) <= 12, "rewarded network");
        for (auto v : e.banner.sequence) fuzz::Require(int(v) >= 20 && int(v) <= 22, "banner network");
        fuzz::Require(int(e.banner.bannerPosition) >= 0 && int(e.banner.bannerPosition) <= 5, "banner position");
    }
    // Checked once, as consent belongs to the whole sequence and not to an entry.
    fuzz::Require(int(seq->consent) >= 0 && int(seq->consent) <= 2, "consent");
    return 0;
}

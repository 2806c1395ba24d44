/*
 * Keeps the two subscriber lists that rewarded adapters share and calls them in list order,
 * working on a copy so that a callback can change the list.
 */
#include "game/ads/adapters/ad_bases.h"

namespace Orvex {

std::vector<RewardedBase::AdLoaded> RewardedBase::OnAdLoaded;
std::vector<RewardedBase::AdCompleted> RewardedBase::OnAdCompleted;

void RewardedBase::RaiseAdLoaded() {
    if (OnAdLoaded.empty()) return;
    auto list = OnAdLoaded;  // a subscriber may subscribe another
    // Empty functions are skipped, since calling one would throw.
    for (auto& fn : list)
        if (fn) fn();
}

void RewardedBase::RaiseAdCompleted() {
    if (OnAdCompleted.empty()) return;
    auto list = OnAdCompleted;
    for (auto& fn : list)
        if (fn) fn();
}

}  // namespace Orvex

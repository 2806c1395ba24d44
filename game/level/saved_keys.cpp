/*
 * Builds the names of saved settings and applies the rules for progress, stars, coins and
 * purchases on top of k9::Prefs. Nothing is cached: each call reads the store again, and readers
 * of progress and selections bring a stored number into range before it is used as an index. Of
 * the writers here, just TryBuy flushes; the others leave that to the caller.
 */
#include "game/level/saved_keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/level/shop_guns.h"

namespace game::keys {

using k9::Prefs;

// The padding is part of the stored name: gun 3 is "gunPrice_03" but its ownership is "Unlocked3".
// Changing a format would cut existing saves off from their values.
std::string BmxPriceKey(int bike) { return fmt::format("bmxPrice_{:02}", bike); }
std::string GunPriceKey(int gun) { return fmt::format("gunPrice_{:02}", gun); }
std::string UnlockedKey(int item) { return fmt::format("Unlocked{}", item); }
std::string GunSkinKey(int gun) { return fmt::format("Gun{:02}Tex", gun); }
std::string LevelStarsKey(int level) { return fmt::format("LevelStars_{:02}", level); }

std::vector<IntDefault> FirstRunPrices() {
    std::vector<IntDefault> prices;
    for (int bike = 1; bike < kCharacterCount; ++bike) prices.push_back({BmxPriceKey(bike), kBikePrices[size_t(bike)]});
    const std::vector<ShopGun> guns = LoadShopGuns();
    for (int gun = 1; gun < int(guns.size()); ++gun) prices.push_back({GunPriceKey(gun), guns[size_t(gun)].price});
    return prices;
}

// Coins, stars, selections and ownership are left as they are.
void WriteFirstRunDefaults() {
    Prefs::SetInt(kFirstTime, 1);
    Prefs::SetInt(kUnlockedLevels, 0);
    Prefs::SetFloat(kVolume, kFirstRunVolume);
    Prefs::SetFloat(kMusic, kFirstRunMusic);
    for (const IntDefault& d : FirstRunPrices()) Prefs::SetInt(d.key, d.value);
}

// With level 3 the highest open, winning 3 stores 4, while replaying 1 stores nothing. Winning 14
// writes 15 for a moment and the second line brings it back to 14.
void UnlockAfterWin(int level) {
    if (level == UnlockedLevels()) Prefs::SetInt(kUnlockedLevels, level + 1);
    if (Prefs::GetInt(kUnlockedLevels) >= kLastLevel) Prefs::SetInt(kUnlockedLevels, kLastLevel);
}

void RecordStars(int level, int stars) {
    if (level < 0 || level >= kLevelCount) return;
    stars = std::clamp(stars, 0, kMaxStars);
    if (stars > BestStars(level)) Prefs::SetInt(LevelStarsKey(level), stars);
}

int BestStars(int level) {
    if (level < 0 || level >= kLevelCount) return 0;
    return std::clamp(Prefs::GetInt(LevelStarsKey(level)), 0, kMaxStars);
}

void AddCoins(int amount) {
    // Summed wide and cut, so a huge stored balance stops at the top instead
    // of wrapping negative, and a negative one (hand-edited) restarts at 0.
    const int64_t sum = int64_t(std::max(0, Prefs::GetInt(kTotalScore))) + amount;
    Prefs::SetInt(kTotalScore, int(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())));
}

int BikePrice(int bike) { return bike <= 0 ? 0 : Prefs::GetInt(BmxPriceKey(bike)); }
int GunPrice(int gun) { return gun <= 0 ? 0 : Prefs::GetInt(GunPriceKey(gun)); }

bool IsOwned(int item, int price) { return price == 0 || Prefs::GetInt(UnlockedKey(item)) == item; }

// Ownership is not looked at, so a caller must ask IsOwned first. A negative price is refused
// because subtracting it would add coins.
bool TryBuy(int item, int price) {
    int balance = Prefs::GetInt(kTotalScore);
    if (price < 0 || balance < price) return false;
    Prefs::SetInt(kTotalScore, balance - price);
    Prefs::SetInt(UnlockedKey(item), item);
    // One flush after both writes, so the payment and the item are saved together.
    Prefs::FlushDurable();
    return true;
}

namespace {

int IndexOrZero(const char* key, int count) {
    int v = Prefs::GetInt(key);
    if (v >= 0 && v < count) return v;
    k9::Log::Warning("Stored \"{}\" = {} is outside 0..{}; using 0", key, v, count - 1);
    return 0;
}

}  // namespace

int SelectedCharacter() { return IndexOrZero(kSelectedCharacter, kCharacterCount); }
int SelectedGun() { return IndexOrZero(kSelectedGun, kGunCount); }

// The store itself is not corrected: a stored 20 reads as 14, with a warning on each read.
int UnlockedLevels() {
    int v = Prefs::GetInt(kUnlockedLevels);
    if (v >= 0 && v <= kLastLevel) return v;
    int cut = v < 0 ? 0 : kLastLevel;
    k9::Log::Warning("Stored \"{}\" = {} is outside 0..{}; using {}", kUnlockedLevels, v, kLastLevel, cut);
    return cut;
}

}  // namespace game::keys

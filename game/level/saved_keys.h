#pragma once
// Every key the game keeps in the saved-settings store, with the first-run
// values and the rules that change progress and coins. Scripts read and write
// single keys through k9::Prefs at the moment they need them; the names live
// here so a typo cannot split one setting into two.
#include <array>
#include <string>
#include <vector>

namespace game::keys {

inline constexpr const char* kFirstTime = "FirstTime";
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicy";
inline constexpr const char* kUnlockedLevels = "UnlockedLevels";
inline constexpr const char* kVolume = "Volume";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kTotalScore = "TotalScore";
inline constexpr const char* kSelectedCharacter = "SelectedCharacter";
inline constexpr const char* kSelectedGun = "SelectedGun";

inline constexpr int kLevelCount = 15;
inline constexpr int kLastLevel = kLevelCount - 1;
inline constexpr int kCharacterCount = 3;
inline constexpr int kGunCount = 5;
inline constexpr int kShopItemCount = 5;

// "bmxPrice_01", "gunPrice_03": bike and gun 0 are free and have no key.
std::string BmxPriceKey(int bike);
std::string GunPriceKey(int gun);
// "Unlocked2": one ownership family shared by both shops.
std::string UnlockedKey(int item);
// "Gun03Tex": the chosen skin of a gun.
std::string GunSkinKey(int gun);
// "LevelStars_03": the most stars a level was ever won with.
std::string LevelStarsKey(int level);

struct IntDefault {
    std::string key;
    int value;
};
inline constexpr float kFirstRunVolume = 0.4f;
inline constexpr float kFirstRunMusic = 0.4f;
inline constexpr std::array<int, kCharacterCount> kBikePrices{0, 9500, 15000};
// The shops' first-run prices in the order they are written: bikes 1 and 2,
// then guns 1 to 4 (their prices come with the guns, game/level/shop_guns.h).
std::vector<IntDefault> FirstRunPrices();

// Coin amounts read from data files or the store beyond these are typing
// slips or tampering: a level's reward and a shop price.
inline constexpr int kMaxReward = 1'000'000;
inline constexpr int kMaxPrice = 100'000'000;

// Writes the first-run values in their fixed order, whatever is stored.
// The main menu calls it when "FirstTime" is not 1.
void WriteFirstRunDefaults();

// A win of `level`: opens the next level when it was the highest open one,
// never past the last level.
void UnlockAfterWin(int level);
// Adds to the balance, which stays within 0 and the int limit.
void AddCoins(int amount);

inline constexpr int kMaxStars = 3;
// Keeps the best of all tries: a win with fewer stars than before changes nothing.
void RecordStars(int level, int stars);
// The best stars of a level, 0 when never won; a hand-edited value is cut into 0..3.
int BestStars(int level);

// Price of a shop item; item 0 is always free.
int BikePrice(int bike);
int GunPrice(int gun);
bool IsOwned(int item, int price);
// Takes the price and marks the item owned; false (nothing written) when the
// balance is short.
bool TryBuy(int item, int price);

// The stored selections and progress as list indexes. The store can be edited
// by hand, so a value outside its range reads as 0 with a warning (the level
// counter is cut into 0..14) instead of indexing past a list.
int SelectedCharacter();
int SelectedGun();
int UnlockedLevels();

}  // namespace game::keys

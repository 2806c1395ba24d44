#pragma once
// Enumerations and records of the ad configuration table. Every enumeration
// is stored as a 32-bit signed integer; the integers are part of the asset
// format and must not change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace k9 {
class GameObject;
}

namespace Orvex {

class NetworkType {
public:
    NetworkType() = default;

    enum class SceneName : int32_t {
        MainMenu = 0,
        LevelSelection = 1,
        PlayerSelection = 2,
        Gameplay = 3,
        Store = 4,
        Paused = 5,
        LevelComplete = 6,
        LevelFail = 7,
        MidScene1 = 8,
        MidScene2 = 9,
        MidScene3 = 10,
    };
    enum class Consent : int32_t { Granted = 0, Revoked = 1, Default = 2 };
    enum class BannerPosition : int32_t {
        Top_Center = 0,
        Top_Right = 1,
        Top_Left = 2,
        Bottom_Center = 3,
        Bottom_Right = 4,
        Bottom_Left = 5,
    };
    enum class BannerSize : int32_t { Banner = 0, SmartBanner = 1 };
    enum class Platforms : int32_t { Google = 0, Apple = 1 };
    enum class LogLevel : int32_t { None = 0, Full = 1 };
    enum class InitializiationType : int32_t { Auto = 0, OnDemad = 1 };

    // House-ad interstitial record; kept for the asset format, unused at run time.
    struct Orvex {
        k9::Ref<k9::GameObject> Interstitial;
        bool isLoaded = false;
    };
};

using Consent = NetworkType::Consent;
using BannerPosition = NetworkType::BannerPosition;
using BannerSize = NetworkType::BannerSize;
using LogLevel = NetworkType::LogLevel;
using InitializiationType = NetworkType::InitializiationType;

const char* ConsentName(Consent c);

}  // namespace Orvex

#pragma once
// What the simulated ad networks behind the SDK stand-ins do alike: their
// settings' shared part read from the asset "Ads Sandbox", and the seeded
// draw that decides whether a load fills and how long it takes. What counts
// as a forced failure and the error texts stay with each network.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"

namespace sdk {

// A network's settings type: the shared fields below plus its own, and a
// static FromJson(part, seed) that reads them.
template <class S>
concept NetworkSettings = requires(S s) {
    { s.seed } -> std::convertible_to<uint32_t>;
    { s.fillRate } -> std::convertible_to<double>;
    { s.minLatency } -> std::convertible_to<double>;
    { s.maxLatency } -> std::convertible_to<double>;
    { s.fail } -> std::convertible_to<std::vector<std::string>>;
};

// The shared fields from a network's part of the asset:
// {"fillRate", "latency": [min, max], "fail": [...]}. The rest of part is the
// network's to read; a part that is no object leaves the defaults.
template <NetworkSettings S>
S ReadNetworkSettings(const nlohmann::json& part, uint32_t seed) {
    S s;
    s.seed = seed;
    if (!part.is_object()) return s;
    s.fillRate = std::clamp(part.value("fillRate", 1.0), 0.0, 1.0);
    if (auto it = part.find("latency"); it != part.end() && it->is_array() && it->size() == 2) {
        s.minLatency = std::max(0.0, (*it)[0].get<double>());
        s.maxLatency = std::max(s.minLatency, (*it)[1].get<double>());
    }
    if (auto it = part.find("fail"); it != part.end() && it->is_array())
        for (auto& f : *it)
            if (f.is_string()) s.fail.push_back(f.get<std::string>());
    return s;
}

// The network's settings from its part of the asset, with the asset's seed;
// the defaults when there is no asset.
template <NetworkSettings S>
S NetworkSettingsFromAsset(const char* part) {
    if (auto j = k9::Assets::LoadJson("Ads Sandbox"); j && j->is_object())
        return S::FromJson(j->value(part, nlohmann::json::object()), j->value("seed", 1u));
    return S{};
}

struct LoadDraw {
    bool fills = false;
    double latency = 0;  // seconds
};

// One load's draw: first the fill, then the latency, so a seeded run repeats.
template <NetworkSettings S>
LoadDraw DrawLoad(const S& settings, std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    LoadDraw d;
    d.fills = unit(rng) < settings.fillRate;
    d.latency = settings.minLatency + (settings.maxLatency - settings.minLatency) * unit(rng);
    return d;
}

}  // namespace sdk

#pragma once
// What the simulated ad networks behind the SDK stand-ins do alike: their
// settings' shared part read from the asset "Ads Sandbox", and the seeded
// draw that decides whether a load fills and how long it takes. What counts
// as a forced failure and the error texts stay with each network.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_fields.h"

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

// Where the sandbox settings live, for messages naming the file.
inline constexpr const char* kSandboxAsset = "Ads Sandbox";
inline std::string SandboxFile() { return k9::Assets::PathOf(kSandboxAsset); }

// Durations longer than this are a typing slip, not a setting.
inline constexpr double kMaxSandboxSeconds = 600.0;

// The shared fields from a network's part of the asset:
// {"fillRate", "latency": [min, max], "fail": [...]}. The rest of part is the
// network's to read. A part that is no object, or a bad field, is named in the
// log and leaves the defaults.
template <NetworkSettings S>
S ReadNetworkSettings(const nlohmann::json& part, uint32_t seed, const char* network, k9::JsonFields& fields) {
    S s;
    s.seed = seed;
    if (part.is_null()) return s;
    if (!part.is_object()) {
        fields.Bad("", network, "an object");
        return s;
    }
    fields.Number(part, "fillRate", 0.0, 1.0, s.fillRate, network);
    if (auto it = part.find("latency"); it != part.end()) {
        const bool pair = it->is_array() && it->size() == 2;
        // -1 marks a bound that is missing or out of range.
        const double lo = pair ? k9::NumberIn((*it)[0], 0.0, kMaxSandboxSeconds).value_or(-1.0) : -1.0;
        const double hi = pair ? k9::NumberIn((*it)[1], 0.0, kMaxSandboxSeconds).value_or(-1.0) : -1.0;
        if (lo >= 0 && hi >= lo) {
            s.minLatency = lo;
            s.maxLatency = hi;
        } else {
            fields.Bad(network, "latency",
                       fmt::format("[min, max] seconds with 0 <= min <= max <= {}", kMaxSandboxSeconds));
        }
    }
    if (auto it = part.find("fail"); it != part.end()) {
        if (!it->is_array()) fields.Bad(network, "fail", "a list of names");
        else
            for (auto& f : *it)
                if (f.is_string()) s.fail.push_back(f.get<std::string>());
    }
    return s;
}

// The asset's seed, 1 when it has none or a bad one.
inline uint32_t SandboxSeed(const nlohmann::json& root, k9::JsonFields& fields) {
    int64_t seed = 1;
    fields.Integer(root, "seed", 0, int64_t(UINT32_MAX), seed);
    return uint32_t(seed);
}

// The network's settings from its part of the asset, with the asset's seed;
// the defaults when there is no asset or it is no object.
template <NetworkSettings S>
S NetworkSettingsFromAsset(const char* part) {
    auto j = k9::Assets::LoadJson(kSandboxAsset);
    if (!j) return S{};
    k9::JsonFields fields(SandboxFile());
    if (!j->is_object()) {
        fields.BadRoot("an object");
        return S{};
    }
    auto it = j->find(part);
    return S::FromJson(it == j->end() ? nlohmann::json() : *it, SandboxSeed(*j, fields), fields);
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

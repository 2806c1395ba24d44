/*
 * Builds the front end's settings by laying the JSON values over the built-in ones, field by
 * field. Get loads the asset on first use and caches the result under a mutex, even when the load
 * failed and the built-in values stand in, so nothing is loaded again until Reload. Parse reads a
 * text through the same FromJson but leaves the cache alone.
 */
#include "game/frontend/front_end_links.h"

#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "game/ads/config/url_opener.h"

namespace game::frontend {

namespace {

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::optional<FrontEndLinks>& Cache() {
    static std::optional<FrontEndLinks> cache;
    return cache;
}

// The value already in `out` is the fallback, so callers fill it first. A missing key keeps it
// silently; a key of another type keeps it and logs a warning.
void ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) out = it->get<std::string>();
    else k9::Log::Warning("Front end links: \"{}\" is not a text; keeping \"{}\"", key, out);
}

FrontEndLinks FromJson(const nlohmann::json& j) {
    FrontEndLinks links = FrontEndLinks::BuiltIn();
    if (!j.is_object()) {
        k9::Log::Error("Front end links: the settings are not an object; using the built-in links");
        return links;
    }
    ReadString(j, "appTitle", links.appTitle);
    ReadString(j, "developerPage", links.developerPage);
    ReadString(j, "privacyPolicy", links.privacyPolicy);
    ReadString(j, "storePage", links.storePage);
    // A rotation slower than an hour, or faster than a frame or two, is a slip.
    k9::JsonFields("frontend/links.json").Number(j, "promotionInterval", 0.05f, 3600.0f, links.promotionInterval);
    // A usable list replaces the built-in promotions as a whole. Entries that are not objects are
    // dropped, and a field an entry lacks stays empty: [3, {"title": "A"}] gives one promotion,
    // with no url and no art.
    if (auto it = j.find("promotions"); it != j.end() && it->is_array()) {
        std::vector<Promotion> list;
        for (const auto& p : *it) {
            if (!p.is_object()) continue;
            Promotion promo;
            ReadString(p, "title", promo.title);
            ReadString(p, "url", promo.url);
            ReadString(p, "art", promo.art);
            list.push_back(std::move(promo));
        }
        // A promotion icon needs at least one picture.
        if (!list.empty()) links.promotions = std::move(list);
    }
    if (auto it = j.find("missionNames"); it != j.end()) {
        if (it->is_array()) {
            // Unlike the promotions, an empty list is accepted here and leaves no names. An entry
            // that is not a text becomes an empty string instead of being dropped, so later names
            // keep their level: ["A", 7, "C"] still has "C" third.
            links.missionNames.clear();
            for (const auto& n : *it)
                links.missionNames.push_back(n.is_string() ? n.get<std::string>() : std::string());
        } else {
            k9::Log::Warning("Front end links: missionNames is not a list; keeping the built-in names");
        }
    }
    return links;
}

}  // namespace

FrontEndLinks FrontEndLinks::BuiltIn() {
    FrontEndLinks l;
    l.developerPage = "https://play.google.com/store/apps/dev?id=kennelstreet.games";
    l.privacyPolicy = "https://kennelstreet.example/k9patrol/privacy";
    l.storePage = "https://play.google.com/store/apps/details?id=com.kennelstreet.k9patrol";
    l.promotions = {
        {"Siren Rush", "https://play.google.com/store/apps/details?id=com.kennelstreet.sirenrush", "siren"},
        {"Paw Rescue", "https://play.google.com/store/apps/details?id=com.kennelstreet.pawrescue", "paw"},
        {"Wheelie King", "https://play.google.com/store/apps/details?id=com.kennelstreet.wheelieking", "wheel"},
    };
    l.missionNames = {"KIDNAPPED", "HOSTAGE",        "MARKET ROBBERS", "GUNMAN",     "BOMBER",
                      "DEALERS",   "WAREHOUSE GANG", "WOLVES",         "HARBOUR",    "BUS STATION",
                      "BANK JOB",  "CAFE GUNMAN",    "STADIUM",        "PLAYGROUND", "OLD FACTORY"};
    return l;
}

FrontEndLinks FrontEndLinks::Parse(const std::string& json) {
    if (k9::JsonTooDeep(json)) {
        k9::Log::Error("Front end links: the settings nest deeper than {} levels; using the built-in links",
                       k9::kMaxJsonDepth);
        return BuiltIn();
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded()) {
        k9::Log::Error("Front end links: the settings are not valid JSON; using the built-in links");
        return BuiltIn();
    }
    return FromJson(j);
}

const FrontEndLinks& FrontEndLinks::Get() {
    // The lock is held through the load, so a second caller waits for the result instead of
    // loading again.
    std::lock_guard lock(CacheMutex());
    if (!Cache()) {
        k9::Assets::Register(kLinksAssetName, "frontend/links.json");
        auto j = k9::Assets::LoadJson(kLinksAssetName);
        Cache() = j ? FromJson(*j) : BuiltIn();
    }
    return *Cache();
}

void FrontEndLinks::Reload() {
    std::lock_guard lock(CacheMutex());
    // This destroys the object Get returned, so references taken earlier must not be used
    // afterwards.
    Cache().reset();
}

bool OpenLink(const std::string& url) { return Orvex::OpenWebUrl(url); }

}  // namespace game::frontend

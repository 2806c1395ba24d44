#pragma once
// The addresses and texts the front end hands to the outside world: the
// maker's page, the privacy policy, the store page, the share text and the
// promotion links, and the missions' short names. They are settings in frontend/links.json; a missing or
// broken file logs an error and the built-in values are used.
#include <string>
#include <vector>

namespace game::frontend {

struct Promotion {
    std::string title;
    std::string url;
    std::string art;  // which generated picture: "siren", "paw", "wheel", "badge"
};

struct FrontEndLinks {
    std::string appTitle = "K9 Patrol";
    std::string developerPage;
    std::string privacyPolicy;
    std::string storePage;
    std::vector<Promotion> promotions;
    float promotionInterval = 4.0f;  // seconds of real time between pictures
    // The short names the mission tiles show, in level order; a level past the
    // list shows only its number.
    std::vector<std::string> missionNames;

    static FrontEndLinks BuiltIn();
    // Reads the asset "Front End Links" once per process; safe on the loader thread.
    static const FrontEndLinks& Get();
    // Parses a settings text; fields it lacks keep the built-in value.
    static FrontEndLinks Parse(const std::string& json);
    // Forgets the cached settings (tests that swap the file).
    static void Reload();
};

inline constexpr const char* kLinksAssetName = "Front End Links";

// Hands a link to the system when it is an http or https address; logs and
// refuses anything else.
bool OpenLink(const std::string& url);

}  // namespace game::frontend

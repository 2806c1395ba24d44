/*
 * Turns level roots into playable missions. BuildMissions pairs each root with the start point and
 * place of the same index and hands them to BuildLevelContent, which makes a street site from the
 * root's checkpoint and passes it, with an arrival estimate, to that level's mission. The
 * UIScript's references must be set beforehand, because the roots, starts, dogs and weapons are
 * reached through them.
 */
#include "game/scenes/levels.h"

#include <cmath>

#include "game/combat/shot_rules.h"
#include "game/level/ui_script.h"
#include "game/missions/mission.h"
#include "game/missions/street_site.h"
#include "game/scenes/places.h"
#include "game/world/destination_point.h"
#include "game/world/direction_arrow.h"
#include "kits/fps/player_health.h"
#include "kits/fps/weapon_manager.h"

namespace game::levels {

using k9::GameObject;
using k9::Vec3;

namespace {

constexpr const char* kRulesName = "MissionRules";
// How fast the dog leads a rider who keeps up (its base speed times its run factor).
constexpr float kDogLeadSpeed = 1.25f * 4.25f;
constexpr float kDogWakeDelay = 1.5f;

}  // namespace

// Adds the x and z distances, as for a ride along streets at right angles, and ignores height. The
// lead speed is 5.3125, so 60 along x and 46.25 along z take 20 seconds, and the wake delay makes
// it 21.5.
float ExpectedArrival(const Vec3& bikeStart, const Vec3& checkpoint) {
    const float ride = std::abs(bikeStart.x - checkpoint.x) + std::abs(bikeStart.z - checkpoint.z);
    return kDogWakeDelay + ride / kDogLeadSpeed;
}

void BuildLevelContent(GameObject* levelRoot, int level, const Vec3& bikeStart, const std::string& place) {
    GameObject* checkpoint = levelRoot->FindChild(DestinationPoint::kObjectName);
    if (!checkpoint) {
        k9::Log::Error("Level {} has no checkpoint; its mission is left empty", level);
        return;
    }
    // Added only when missing, so a checkpoint that already has the component does not get a
    // second one.
    if (!checkpoint->GetComponent<DestinationPoint>()) checkpoint->AddComponent<DestinationPoint>();
    const missions::Site site = missions::MakeSite(checkpoint);
    if (!places::KnownName(place))
        k9::Log::Error("Level {}: no place called \"{}\"; the plain street it is", level, place);
    missions::ForLevel(level).BuildLevel(
        {levelRoot, site, ExpectedArrival(bikeStart, site.cp), places::FromName(place)});
}

void BuildMissions(k9::Scene& scene, UIScript& ui, const std::vector<std::string>& places) {
    // The rules object doubles as the mark of a finished set-up, which is why it is looked for
    // first.
    if (scene.FindAny(kRulesName)) return;

    auto* rules = scene.CreateObject(kRulesName)->AddComponent<ShotRules>();
    if (GameObject* stickman = ui.stickman.get()) {
        rules->weapons = stickman->GetComponent<k9::kits::WeaponManager>();
        if (auto* health = stickman->GetComponent<k9::kits::PlayerHealth>()) rules->fade = health->fade;
    }

    GameObject* levels = ui.LevelsParent.get();
    GameObject* starts = ui.posParent.get();
    for (int i = 0; levels && i < levels->childCount(); ++i) {
        // A root with no start point of its own index falls back to the origin. That affects only
        // its arrival estimate.
        Vec3 bikeStart = starts && i < starts->childCount() ? starts->GetChild(i)->transform.position() : Vec3(0);
        BuildLevelContent(levels->GetChild(i), i, bikeStart,
                          i < int(places.size()) ? places[size_t(i)] : std::string());
    }

    std::vector<GameObject*> dogs;
    for (auto& d : ui.Players) dogs.push_back(d.get());
    BuildDirectionArrow(scene, dogs, {ui.bicycle.get(), ui.stickman.get()});
}

}  // namespace game::levels

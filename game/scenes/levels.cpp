#include "game/scenes/levels.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/blast_bomb.h"
#include "game/combat/drug_dealers.h"
#include "game/combat/level1.h"
#include "game/combat/level3.h"
#include "game/combat/level4.h"
#include "game/combat/mass_shooting.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "game/combat/shot_rules.h"
#include "game/combat/walk_on_play.h"
#include "game/level/ui_script.h"
#include "game/scenes/city.h"
#include "game/scenes/levels_cast.h"
#include "game/scenes/prefabs.h"
#include "game/world/destination_point.h"
#include "game/world/direction_arrow.h"
#include "kits/fps/fps_builder.h"
#include "kits/fps/weapon.h"

namespace game::levels {

using k9::GameObject;
using k9::Ref;
using k9::Vec3;
using k9::kits::PathLoop;
using k9::kits::SplineFollower;
using k9::kits::SplinePath;

namespace {

constexpr const char* kRulesName = "MissionRules";
// How fast the dog leads a rider who keeps up (its base speed times its run factor).
constexpr float kDogLeadSpeed = 1.25f * 4.25f;
constexpr float kDogWakeDelay = 1.5f;
// The intersections on the city's outer streets; walkers turn there.
constexpr float kEdgeLine = city::kCityHalfExtent;
constexpr float kPavement = city::kStreetWidth * 0.5f + city::kPavementWidth * 0.5f;

// The street a mission plays out on: from the checkpoint `along` the street
// toward the open end, `side` across it.
struct Site {
    Vec3 cp{0};
    Vec3 along{0, 0, 1};
    Vec3 side{1, 0, 0};
    Vec3 At(float a, float s) const { return cp + along * a + side * s; }
};

bool NearLine(float v) {
    float nearest = std::round(v / city::kStreetPitch) * city::kStreetPitch;
    return std::abs(v - nearest) <= city::kStreetWidth * 0.5f;
}

Site MakeSite(GameObject* checkpoint) {
    Site site;
    site.cp = checkpoint->transform.position();
    site.cp.y = 0;
    const Vec3 forward = checkpoint->transform.rotation() * Vec3(0, 0, 1);
    const bool onAvenue = NearLine(site.cp.x);  // runs along z
    const bool onStreet = NearLine(site.cp.z);  // runs along x
    Vec3 axis = onAvenue && onStreet ? (std::abs(forward.x) > std::abs(forward.z) ? Vec3(1, 0, 0) : Vec3(0, 0, 1))
                : onAvenue           ? Vec3(0, 0, 1)
                                     : Vec3(1, 0, 0);
    const float c = glm::dot(site.cp, axis);
    const float proj = glm::dot(forward, axis);
    const float roomAhead = kEdgeLine - c, roomBehind = kEdgeLine + c;
    float sign = roomAhead >= roomBehind ? 1.0f : -1.0f;
    if (std::abs(proj) > 0.5f && (proj > 0 ? roomAhead : roomBehind) >= 45.0f) sign = proj > 0 ? 1.0f : -1.0f;
    site.along = axis * sign;
    site.side = Vec3(site.along.z, 0, -site.along.x);
    // The officer steps off facing down the street, and the zone spans it kerb to kerb.
    checkpoint->transform.SetRotation(k9::LookRotation(site.along));
    return site;
}

// A walk along the streets from `start` heading `dir`, turning toward the
// middle of the city at the outer intersections.
std::vector<Vec3> StreetRoute(Vec3 start, Vec3 dir, float length) {
    std::vector<Vec3> points{start};
    Vec3 p = start;
    float left = length;
    for (int turns = 0; left > 0.01f && turns < 8;) {
        float toEdge = kEdgeLine - glm::dot(p, dir);
        if (toEdge <= 0.5f) {
            Vec3 across{dir.z, 0, -dir.x};
            float q = glm::dot(p, across);
            dir = across * (q > 0 ? -1.0f : 1.0f);
            ++turns;
            continue;
        }
        float step = std::min(left, toEdge);
        p += dir * step;
        points.push_back(p);
        left -= step;
    }
    return points;
}

// The same walk, ending at `end` instead of starting there.
std::vector<Vec3> RouteTo(Vec3 end, Vec3 awayDir, float length) {
    std::vector<Vec3> points = StreetRoute(end, awayDir, length);
    std::reverse(points.begin(), points.end());
    return points;
}

// Adds a waypoint `before` metres ahead of the end of the last leg; returns its index.
int InsertBeforeEnd(std::vector<Vec3>& points, float before) {
    Vec3 end = points.back();
    Vec3 prev = points[points.size() - 2];
    float leg = glm::length(end - prev);
    float t = leg > before ? (leg - before) / leg : 0.5f;
    points.insert(points.end() - 1, prev + (end - prev) * t);
    return int(points.size()) - 2;
}

std::vector<Vec3> Loop(Vec3 centre, float halfX, float halfZ) {
    return {centre + Vec3(-halfX, 0, -halfZ), centre + Vec3(halfX, 0, -halfZ), centre + Vec3(halfX, 0, halfZ),
            centre + Vec3(-halfX, 0, halfZ)};
}

template <class T, class M, class... A>
std::function<void()> Bind(T* component, M method, A... args) {
    Ref<T> ref(component);
    return [ref, method, args...] {
        if (T* c = ref.get()) (c->*method)(args...);
    };
}

// People who must not be shot (or who just stand there), by offsets along and across the street.
struct Spot {
    float along, across;
};

void Crowd(GameObject* root, const Site& site, const std::string& prefix, const char* tag, Look look,
           std::initializer_list<Spot> spots, int firstVariant = 0, Vec3 lookAt = Vec3(NAN)) {
    int n = 0;
    for (Spot s : spots) {
        Vec3 pos = site.At(s.along, s.across);
        Vec3 facing = std::isnan(lookAt.x) ? site.cp - pos : lookAt - pos;
        Target(root, {.name = fmt::format("{} {}", prefix, n + 1), .tag = tag, .position = pos, .facing = facing,
                      .look = look, .variant = firstVariant + n});
        ++n;
    }
}

// Strollers that walk a loop for the whole level.
void Strollers(GameObject* root, const Site& site, const std::string& prefix, const char* tag,
               std::initializer_list<Spot> centres, float speed) {
    int n = 0;
    for (Spot s : centres) {
        Vec3 c = site.At(s.along, s.across);
        auto* path = Path(root, fmt::format("{} {} path", prefix, n + 1), Loop(c, 2.5f + float(n % 2), 2.0f), true);
        GameObject* g = Target(root, {.name = fmt::format("{} {}", prefix, n + 1), .tag = tag, .position = c,
                                      .look = Look::Civilian, .variant = n + 2});
        Walk(g, path, speed, true, PathLoop::Loop);
        ++n;
    }
}

// A trigger box on the street around the checkpoint, so the bike sets it off
// a little before it reaches the checkpoint from either end.
GameObject* ArrivalTrigger(GameObject* root, const Site& site, const char* name) {
    GameObject* t = root->CreateChild(name);
    t->transform.SetPosition(site.cp);
    t->transform.SetRotation(k9::LookRotation(site.along));
    t->layer = k9::kits::kIgnoreShotsLayer;  // a sensing volume: shots pass through it
    auto* box = t->AddComponent<k9::BoxCollider>();
    box->isTrigger = true;
    box->center = {0, 2, 0};
    box->size = {city::kStreetWidth + 2 * city::kPavementWidth, 4, 24};
    return t;
}

k9::AudioSource* Sound(GameObject* g, k9::ClipKind clip, bool loop = false, bool enabled = true) {
    auto* s = g->AddComponent<k9::AudioSource>();
    s->clip = prefabs::Clip(clip);
    s->loop = loop;
    s->playOnAwake = !enabled;  // one switched on later sounds at once
    s->SetEnabled(enabled);
    return s;
}

// ---- the mission kinds -----------------------------------------------------

void FleeingKidnapper(GameObject* root, const Site& site, bool hard) {
    const Vec3 spot = site.At(hard ? 20.0f : 16.0f, 1.5f);
    GameObject* kidnapper = Target(root, {.name = "Kidnapper", .tag = kTagKidnapper, .position = spot,
                                          .facing = -site.along, .look = Look::Criminal});
    Target(root, {.name = "Kidnapped child", .tag = kTagInnocent, .position = spot + site.side * 0.9f,
                  .facing = -site.along, .look = Look::Child, .variant = 1});
    auto* path = Path(root, "Kidnapper path", StreetRoute(spot, site.along, hard ? 75.0f : 45.0f));
    auto* flee = Walk(kidnapper, path, hard ? 4.3f : 3.3f, false);

    GameObject* alarm = ArrivalTrigger(root, site, "KidnapperAlarm");
    auto* script = alarm->AddComponent<Level1>();
    script->shooter = kidnapper;
    flee->OnPathEnd(Bind(script, &Level1::MakeShooterIdle));

    Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian, {{6, kPavement}, {24, -kPavement}, {30, kPavement}});
    if (hard) Strollers(root, site, "Walker", kTagInnocent, {{36, -4}, {12, 4}}, 1.1f);
}

void Hostage(GameObject* root, const Site& site, bool hard) {
    const float a = hard ? 22.0f : 18.0f;
    // The hostage stands in front of the kidnapper; the second time round less of him shows.
    Target(root, {.name = "Kidnapper", .tag = kTagKidnapper, .position = site.At(a, hard ? 0.42f : 0.6f),
                  .facing = -site.along, .look = Look::Criminal});
    const Vec3 hostagePos = site.At(a - 0.9f, 0);
    GameObject* hostage = Target(root, {.name = "Hostage", .tag = kTagInnocent, .position = hostagePos,
                                        .facing = -site.along, .look = Look::Civilian, .variant = 4});
    auto* away = Path(root, "Hostage path", {hostagePos, site.At(a - 6, 5), site.At(4, kPavement), site.At(-10, kPavement)});
    Walk(hostage, away, 2.6f, false);

    if (hard)
        Crowd(root, site, "Officer", kTagPolice, Look::Police, {{9, -3}, {8, 4.5f}, {12, -6.5f}, {15, 2.6f}}, 0,
              site.At(a, 0));
    else
        Crowd(root, site, "Officer", kTagPolice, Look::Police, {{9, -3}, {8, 4.5f}, {11, -6.5f}}, 0, site.At(a, 0));

    // Pulled up at the kerb beside the officers, clear of the line of fire.
    prefabs::Car(root, "Police car", site.At(6, -5.2f), 0, k9::Material::Flat({0.1f, 0.15f, 0.45f, 1}),
                 k9::Material::Flat({0.2f, 0.26f, 0.32f, 1}), k9::Material::Flat({0.08f, 0.08f, 0.08f, 1}))
        ->transform.SetRotation(k9::LookRotation(site.along));

    // The other officers' gunfire when they have to act.
    Sound(root, k9::ClipKind::Shot);
}

void ArmedPair(GameObject* root, const Site& site, bool hard) {
    k9::Scene& scene = *root->scene();
    auto* script = root->CreateChild("Robbers")->AddComponent<Level3>();
    const Spot spots[2] = {hard ? Spot{24, -4} : Spot{22, -3}, hard ? Spot{30, 2.5f} : Spot{27, 3}};
    for (int i = 0; i < 2; ++i) {
        Vec3 pos = site.At(spots[i].along, spots[i].across);
        k9::kits::ArmedEnemyRig rig = k9::kits::BuildArmedEnemy(
            scene, {.name = fmt::format("Robber {}", i + 1), .position = pos,
                    .yawDegrees = glm::degrees(std::atan2(-site.along.x, -site.along.z)),
                    .hitPoints = hard ? 140.0f : 100.0f, .seed = 11u + unsigned(i) * 7u, .parent = root});
        auto* state = rig.root->AddComponent<PersonState>();
        rig.damage->onDeath.push_back([ref = Ref<PersonState>(state)] {
            if (PersonState* s = ref.get()) s->dead = true;
        });
        script->enemies.emplace_back(rig.root);
    }
    if (hard)
        Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian,
              {{12, 4}, {19, -1.2f}, {20, kPavement}, {26, -kPavement}, {33, -1}, {16, -kPavement}});
    else
        Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian, {{12, 4}, {20, kPavement}, {26, -kPavement}, {33, -1}});
}

void Gang(GameObject* root, const Site& site, bool hard) {
    k9::Scene& scene = *root->scene();
    auto* script = root->CreateChild("Gang")->AddComponent<Level3>();
    std::vector<Spot> spots{{20, -4}, {26, 3}, {32, -1}};
    if (hard) spots.push_back({37, 4.5f});
    for (size_t i = 0; i < spots.size(); ++i) {
        Vec3 pos = site.At(spots[i].along, spots[i].across);
        k9::kits::ArmedEnemyRig rig = k9::kits::BuildArmedEnemy(
            scene, {.name = fmt::format("Gangster {}", i + 1), .position = pos,
                    .yawDegrees = glm::degrees(std::atan2(-site.along.x, -site.along.z)),
                    .hitPoints = hard ? 130.0f : 100.0f, .seed = 23u + unsigned(i) * 5u, .parent = root});
        auto* state = rig.root->AddComponent<PersonState>();
        rig.damage->onDeath.push_back([ref = Ref<PersonState>(state)] {
            if (PersonState* s = ref.get()) s->dead = true;
        });
        script->enemies.emplace_back(rig.root);
    }
    // Cover on both sides of the street for the officer.
    Crate(root, "Crate 1", site.At(10, -3.5f), {1.4f, 1.1f, 1.4f});
    Crate(root, "Crate 2", site.At(13, 3), {2.2f, 1.2f, 1.2f});
    Crate(root, "Crate 3", site.At(23, 0.5f), {1.2f, 1.0f, 1.2f});
}

void Gunman(GameObject* root, const Site& site, bool hard) {
    const Vec3 victimPos = site.At(15, -5.5f);
    const Vec3 gunmanPos = site.At(17.5f, -3.2f);
    GameObject* victim = Target(root, {.name = "Shopkeeper", .tag = kTagInnocent, .position = victimPos,
                                       .facing = gunmanPos - victimPos, .look = Look::Civilian, .variant = 3});
    GameObject* gunman = Target(root, {.name = "Gunman", .tag = kTagKidnapper, .position = gunmanPos,
                                       .facing = victimPos - gunmanPos, .look = Look::Criminal});
    auto* path = Path(root, "Gunman path", StreetRoute(gunmanPos, site.along, hard ? 65.0f : 40.0f));
    auto* flee = Walk(gunman, path, hard ? 3.9f : 3.0f, false);

    GameObject* trigger = ArrivalTrigger(root, site, "GunmanTrigger");
    Sound(trigger, k9::ClipKind::Shot);
    auto* script = trigger->AddComponent<Level4>();
    script->civilian = victim;
    script->shooter = gunman;
    flee->OnPathEnd(Bind(script, &Level4::MakeShooterIdle));

    Crowd(root, site, "Passer-by", kTagInnocent, Look::Civilian, {{9, kPavement}, {22, kPavement}, {27, -kPavement}});
}

void Bomber(GameObject* root, const Site& site, float arrival, bool hard) {
    const float targetAt = hard ? 22.0f : 32.0f;
    const Vec3 target = site.At(targetAt, 0);
    const float speed = hard ? 1.6f : 1.3f;
    const float spare = hard ? 28.0f : 45.0f;  // seconds left to stop him after the ride
    std::vector<Vec3> route = RouteTo(target, site.along, speed * (arrival + spare));

    GameObject* bomber = Target(root, {.name = "Bomber", .tag = kTagBomber, .position = route.front(),
                                       .facing = route[1] - route[0], .look = Look::Bomber});
    GameObject* explosion = bomber->CreateChild("Explosion");
    explosion->transform.localPosition = {0, 1, 0};
    explosion->transform.localScale = Vec3(5.0f);
    explosion->AddComponent<k9::MeshRenderer>(k9::MeshKind::Sphere, k9::Material::Flat({1.0f, 0.55f, 0.1f, 1}));
    explosion->SetActive(false);
    auto* walk = Walk(bomber, Path(root, "Bomber path", route), speed, false);
    bomber->AddComponent<WalkOnPlay>();

    GameObject* plaza = root->CreateChild("BombTarget");
    plaza->transform.SetPosition(target);
    auto* script = plaza->AddComponent<BlastBomb>();
    script->sucideBomber = bomber;
    Sound(plaza, k9::ClipKind::Blast, false, false);
    GameObject* fire = plaza->CreateChild("Fire");
    fire->transform.localPosition = {0, 0.8f, 0};
    fire->transform.localScale = {4, 1.6f, 4};
    fire->AddComponent<k9::MeshRenderer>(k9::MeshKind::Cylinder, k9::Material::Flat({0.95f, 0.3f, 0.05f, 1}));
    fire->SetActive(false);
    fire->SetSiblingIndex(0);
    walk->OnPathEnd(Bind(script, &BlastBomb::BombTrigger));

    // The crowd he is heading for.
    Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian,
          {{targetAt - 3, -2}, {targetAt - 2, 2.5f}, {targetAt + 2, -3}, {targetAt + 1, 3.5f}, {targetAt - 4, kPavement}},
          0, target);
}

void DrugDealerMission(GameObject* root, const Site& site, float arrival, bool hard) {
    root->CreateChild("DrugDealers")->AddComponent<DrugDealers>();

    const Vec3 children = site.At(24, 0);
    GameObject* c1 = Target(root, {.name = "Child 1", .tag = kTagInnocent, .position = children,
                                   .facing = -site.along, .look = Look::Child, .variant = 1});
    // The children's scream; the rules' death sound is this one.
    c1->GetComponent<k9::AudioSource>()->playOnAwake = false;
    c1->GetComponent<k9::AudioSource>()->SetEnabled(true);
    GameObject* kids[2];
    for (int i = 0; i < 2; ++i) {
        auto* loop = Path(root, fmt::format("Child {} path", i + 2), Loop(children + site.side * (i ? 1.5f : -1.5f), 1.2f, 1.6f), true);
        kids[i] = Target(root, {.name = fmt::format("Child {}", i + 2), .tag = kTagInnocent, .position = children,
                                .look = Look::Child, .variant = 2 + i});
        Walk(kids[i], loop, 0.8f, true, PathLoop::Loop);
    }

    const float speed = hard ? 1.5f : 1.2f;
    const float spare = hard ? 30.0f : 45.0f;
    const float walkTime = std::max(20.0f, arrival + spare - MassShooting::kSetOffDelay);

    GameObject* trigger = root->CreateChild("ShootingTrigger");
    trigger->transform.SetPosition(children);
    Sound(trigger, k9::ClipKind::Shot, true);
    auto* script = trigger->AddComponent<MassShooting>();
    script->SetEnabled(false);
    script->c1 = c1;
    script->c2 = kids[0];
    script->c3 = kids[1];

    const char* names[2] = {"Mafia", "Dealer"};
    for (int n = 1; n <= 2; ++n) {
        // Side by side, the second a few steps behind.
        const float across = n == 1 ? -1.8f : 1.8f;
        std::vector<Vec3> route = RouteTo(site.At(30, across), site.along, speed * walkTime + float(n - 1) * 4);
        const int openFire = InsertBeforeEnd(route, 12);
        GameObject* gunman = Target(root, {.name = names[n - 1], .tag = kTagKidnapper, .position = route.front(),
                                           .facing = route[1] - route[0], .look = Look::Criminal, .variant = n});
        auto* walk = Walk(gunman, Path(root, fmt::format("{} path", names[n - 1]), route), speed, false);
        walk->OnWaypoint(openFire, Bind(script, &MassShooting::TriggerShooting, n));
        walk->OnPathEnd(Bind(script, &MassShooting::Trigger, n));
        (n == 1 ? script->mafia : script->kidnapper) = gunman;
    }

    // Bystanders on the pavements where the dealers pass, and by the children.
    if (hard)
        Crowd(root, site, "Bystander", kTagWrongGuy, Look::Bystander,
              {{20, kPavement}, {28, -kPavement}, {36, kPavement}, {44, -kPavement}, {31, 4.5f}});
    else
        Crowd(root, site, "Bystander", kTagWrongGuy, Look::Bystander, {{20, kPavement}, {33, -kPavement}, {42, kPavement}});
}

void Wolves(GameObject* root, const Site& site) {
    root->CreateChild("DrugDealers")->AddComponent<DrugDealers>();
    const Spot dens[4] = {{20, -3}, {27, 3}, {33, -2}, {38, 4}};
    for (int i = 0; i < 4; ++i) {
        Vec3 c = site.At(dens[i].along, dens[i].across);
        GameObject* wolf = Wolf(root, fmt::format("Wolf {}", i + 1), c, -site.along);
        auto* loop = Path(root, fmt::format("Wolf {} path", i + 1), Loop(c, 2.0f + 0.5f * float(i % 2), 1.5f), true);
        Walk(wolf, loop, 1.3f + 0.2f * float(i), true, PathLoop::Loop);
    }
    Crowd(root, site, "Civilian", kTagInnocent, Look::Civilian, {{14, kPavement}, {24, -kPavement}, {30, 0.5f}});
    Strollers(root, site, "Walker", kTagInnocent, {{22, 1}, {35, -4}}, 1.0f);
}

}  // namespace

MissionKind KindOf(int level) {
    if (level == 7) return MissionKind::Wolves;
    switch (level % 8) {
        case 0: return MissionKind::FleeingKidnapper;
        case 1: return MissionKind::Hostage;
        case 2: return MissionKind::ArmedPair;
        case 3: return MissionKind::Gunman;
        case 4: return MissionKind::Bomber;
        case 5: return MissionKind::DrugDealers;
        default: return MissionKind::Gang;
    }
}

float ExpectedArrival(const Vec3& bikeStart, const Vec3& checkpoint) {
    const float ride = std::abs(bikeStart.x - checkpoint.x) + std::abs(bikeStart.z - checkpoint.z);
    return kDogWakeDelay + ride / kDogLeadSpeed;
}

void BuildLevelContent(GameObject* levelRoot, int level, const Vec3& bikeStart) {
    GameObject* checkpoint = levelRoot->FindChild(DestinationPoint::kObjectName);
    if (!checkpoint) {
        k9::Log::Error("Level {} has no checkpoint; its mission is left empty", level);
        return;
    }
    if (!checkpoint->GetComponent<DestinationPoint>()) checkpoint->AddComponent<DestinationPoint>();
    const Site site = MakeSite(checkpoint);
    const float arrival = ExpectedArrival(bikeStart, site.cp);
    const bool hard = SecondRound(level);
    switch (KindOf(level)) {
        case MissionKind::FleeingKidnapper: FleeingKidnapper(levelRoot, site, hard); break;
        case MissionKind::Hostage: Hostage(levelRoot, site, hard); break;
        case MissionKind::ArmedPair: ArmedPair(levelRoot, site, hard); break;
        case MissionKind::Gunman: Gunman(levelRoot, site, hard); break;
        case MissionKind::Bomber: Bomber(levelRoot, site, arrival, hard); break;
        case MissionKind::DrugDealers: DrugDealerMission(levelRoot, site, arrival, hard); break;
        case MissionKind::Gang: Gang(levelRoot, site, hard); break;
        case MissionKind::Wolves: Wolves(levelRoot, site); break;
    }
}

void BuildMissions(k9::Scene& scene, UIScript& ui) {
    if (scene.FindAny(kRulesName)) return;

    auto* rules = scene.CreateObject(kRulesName)->AddComponent<ShotRules>();
    if (GameObject* stickman = ui.stickman.get()) {
        rules->weapons = stickman->GetComponent<k9::kits::WeaponManager>();
        if (auto* health = stickman->GetComponent<k9::kits::PlayerHealth>()) rules->fade = health->fade;
    }

    GameObject* levels = ui.LevelsParent.get();
    GameObject* starts = ui.posParent.get();
    for (int i = 0; levels && i < levels->childCount(); ++i) {
        Vec3 bikeStart = starts && i < starts->childCount() ? starts->GetChild(i)->transform.position() : Vec3(0);
        BuildLevelContent(levels->GetChild(i), i, bikeStart);
    }

    std::vector<GameObject*> dogs;
    for (auto& d : ui.Players) dogs.push_back(d.get());
    BuildDirectionArrow(scene, dogs, {ui.bicycle.get(), ui.stickman.get()});
}

}  // namespace game::levels

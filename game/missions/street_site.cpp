/*
 * Works out the street a checkpoint stands on and places people, paths, triggers and sounds along
 * it. MakeSite comes first: it picks the axis and the open direction, and its Site turns offsets
 * along and across the street into world positions for the crowd and stroller builders. The route
 * builders work in world space instead and hand back plain point lists, which can be extended
 * before a path is made of them. Nothing here keeps state between calls.
 */
#include "game/missions/street_site.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "game/scenes/prefabs.h"

namespace game::missions {

using k9::GameObject;
using k9::Vec3;
using k9::kits::PathLoop;

namespace {

// The intersections on the city's outer streets; walkers turn there.
constexpr float kEdgeLine = city::kCityHalfExtent;
// Room down the street the checkpoint faces that is enough to play a mission in.
constexpr float kRoomForMission = 45.0f;

bool NearLine(float v) {
    float nearest = std::round(v / city::kStreetPitch) * city::kStreetPitch;
    return std::abs(v - nearest) <= city::kStreetWidth * 0.5f;
}

}  // namespace

Site MakeSite(GameObject* checkpoint) {
    Site site;
    site.cp = checkpoint->transform.position();
    site.cp.y = 0;
    const Vec3 forward = checkpoint->transform.rotation() * Vec3(0, 0, 1);
    const bool onAvenue = NearLine(site.cp.x);  // runs along z
    const bool onStreet = NearLine(site.cp.z);  // runs along x
    // At a crossroads both tests hold, so the way the checkpoint already faces decides, with a tie
    // going to z. A checkpoint near neither line is treated as on a street along x.
    Vec3 axis = onAvenue && onStreet ? (std::abs(forward.x) > std::abs(forward.z) ? Vec3(1, 0, 0) : Vec3(0, 0, 1))
                : onAvenue           ? Vec3(0, 0, 1)
                                     : Vec3(1, 0, 0);
    const float c = glm::dot(site.cp, axis);
    const float proj = glm::dot(forward, axis);
    const float roomAhead = kEdgeLine - c, roomBehind = kEdgeLine + c;
    float sign = roomAhead >= roomBehind ? 1.0f : -1.0f;
    // The side with more room wins unless the checkpoint faces within 60 degrees of the axis and
    // has at least kRoomForMission that way. With c = 20 there is 40 more behind than ahead, so
    // sign is -1, but a checkpoint facing ahead keeps +1 if kEdgeLine is 65 or more.
    if (std::abs(proj) > 0.5f && (proj > 0 ? roomAhead : roomBehind) >= kRoomForMission) sign = proj > 0 ? 1.0f : -1.0f;
    site.along = axis * sign;
    site.side = Vec3(site.along.z, 0, -site.along.x);
    // The officer steps off facing down the street, and the zone spans it kerb to kerb.
    checkpoint->transform.SetRotation(k9::LookRotation(site.along));
    return site;
}

std::vector<Vec3> StreetRoute(Vec3 start, Vec3 dir, float length) {
    std::vector<Vec3> points{start};
    Vec3 p = start;
    float left = length;
    for (int turns = 0; left > 0.01f && turns < 8;) {
        float toEdge = kEdgeLine - glm::dot(p, dir);
        // Within half a metre of the outer line, or past it, the walk turns instead of stepping.
        // The corner is already in the list, so no point is added, and the turn limit ends the
        // loop even if some length is left.
        if (toEdge <= 0.5f) {
            Vec3 across{dir.z, 0, -dir.x};
            float q = glm::dot(p, across);
            // Heads for the side with more road: at q = 30 the walk goes against `across`, toward
            // 0.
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

std::vector<Vec3> RouteTo(Vec3 end, Vec3 awayDir, float length) {
    std::vector<Vec3> points = StreetRoute(end, awayDir, length);
    std::reverse(points.begin(), points.end());
    return points;
}

int InsertBeforeEnd(std::vector<Vec3>& points, float before) {
    Vec3 end = points.back();
    Vec3 prev = points[points.size() - 2];
    float leg = glm::length(end - prev);
    // Needs at least two points. A 10 m leg with before = 4 gives t = 0.6, 6 m along; a leg no
    // longer than `before` is split in the middle, so the new point does not land behind prev.
    float t = leg > before ? (leg - before) / leg : 0.5f;
    points.insert(points.end() - 1, prev + (end - prev) * t);
    return int(points.size()) - 2;
}

std::vector<Vec3> Loop(Vec3 centre, float halfX, float halfZ) {
    return {centre + Vec3(-halfX, 0, -halfZ), centre + Vec3(halfX, 0, -halfZ), centre + Vec3(halfX, 0, halfZ),
            centre + Vec3(-halfX, 0, halfZ)};
}

void Crowd(GameObject* root, const Site& site, const std::string& prefix, const char* tag, Look look,
           std::initializer_list<Spot> spots, int firstVariant, Vec3 lookAt) {
    int n = 0;
    for (Spot s : spots) {
        Vec3 pos = site.At(s.along, s.across);
        // NaN marks the default because any real position is a valid lookAt; it compares unequal
        // even to itself, hence isnan.
        Vec3 facing = std::isnan(lookAt.x) ? site.cp - pos : lookAt - pos;
        levels::Target(root, {.name = fmt::format("{} {}", prefix, n + 1),
                              .tag = tag,
                              .position = pos,
                              .facing = facing,
                              .look = look,
                              .variant = firstVariant + n});
        ++n;
    }
}

void Strollers(GameObject* root, const Site& site, const std::string& prefix, const char* tag,
               std::initializer_list<Spot> centres, float speed) {
    int n = 0;
    for (Spot s : centres) {
        Vec3 c = site.At(s.along, s.across);
        auto* path =
            levels::Path(root, fmt::format("{} {} path", prefix, n + 1), Loop(c, 2.5f + float(n % 2), 2.0f), true);
        GameObject* g = levels::Target(root, {.name = fmt::format("{} {}", prefix, n + 1),
                                              .tag = tag,
                                              .position = c,
                                              .look = Look::Civilian,
                                              .variant = n + 2});
        levels::Walk(g, path, speed, true, PathLoop::Loop);
        ++n;
    }
}

GameObject* ArrivalTrigger(GameObject* root, const Site& site, const char* name) {
    GameObject* t = root->CreateChild(name);
    t->transform.SetPosition(site.cp);
    t->transform.SetRotation(k9::LookRotation(site.along));
    t->layer = k9::layers::kIgnoreShots;  // a sensing volume: shots pass through it
    auto* box = t->AddComponent<k9::BoxCollider>();
    box->isTrigger = true;
    box->center = {0, 2, 0};
    box->size = {city::kStreetWidth + 2 * city::kPavementWidth, 4, 24};
    return t;
}

k9::AudioSource* Sound(GameObject* g, sound::Sfx sfx, bool loop, bool enabled) {
    auto* s = g->AddComponent<k9::AudioSource>();
    sound::Assign(s, sfx, loop);
    s->spatial = true;          // heard from the scene of the crime
    s->playOnAwake = !enabled;  // one switched on later sounds at once
    s->SetEnabled(enabled);
    return s;
}

}  // namespace game::missions

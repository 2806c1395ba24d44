/*
 * Builds the city's traffic: closed street loops are shifted into lanes, and cars and buses are
 * spread along them, each with a route of its own. BuildTraffic gets a lane per loop from LaneOf,
 * finds starting spots with PointAlong and Clear, then makes the route object before BuildVehicle,
 * which looks up the SplinePath on it. A vehicle is a tree of wheels, solid body, look-ahead
 * trigger and engine sound, and its wheels must be the first children. Everything hangs under one
 * root, which goes back to the caller.
 */
#include "game/world/traffic.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/city.h"
#include "game/sound/sound_board.h"
#include "game/world/traffic_trigger.h"
#include "kits/spline/spline_follower.h"
#include "kits/tween/rotation_tween.h"

namespace game::world {

using k9::GameObject;
using k9::Vec3;

namespace {

constexpr Vec3 kCarSize{1.8f, 1.4f, 4.2f};
constexpr Vec3 kBusSize{2.5f, 3.0f, 11.0f};
// Wheel centres sit at this height, so it has to equal kWheelRadius for the tyres to touch the
// ground.
constexpr float kClearance = 0.35f;
constexpr float kWheelRadius = 0.35f;
constexpr float kTriggerLength = 5.0f;

// A quarter turn on the ground: heading +z (0, 0, 1) gives +x (1, 0, 0).
Vec3 RightOf(const Vec3& dir) { return {dir.z, 0, -dir.x}; }

// Where a closed polyline is at a distance along it, and the corner after that spot.
Vec3 PointAlong(const std::vector<Vec3>& pts, float distance, size_t& nextCorner) {
    const size_t n = pts.size();
    // Each side passed is taken off the distance; the modulo adds the closing side from the last
    // corner back to the first.
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = pts[i];
        const Vec3& b = pts[(i + 1) % n];
        float len = glm::distance(a, b);
        if (distance <= len) {
            nextCorner = (i + 1) % n;
            // Two equal corners make a side of length 0, which must not be divided by.
            return len > 0 ? a + (b - a) * (distance / len) : a;
        }
        distance -= len;
    }
    // Reached when the distance exceeds the whole loop, as rounding can cause; the walk then
    // starts again at the first corner.
    nextCorner = 1 % n;
    return pts.front();
}

float LoopLength(const std::vector<Vec3>& pts) {
    float total = 0;
    for (size_t i = 0; i < pts.size(); ++i) total += glm::distance(pts[i], pts[(i + 1) % pts.size()]);
    return total;
}

bool Clear(const Vec3& p, const std::vector<Vec3>& keepClear) {
    // Height is ignored, so a point above or below the street still counts; an empty list leaves
    // every spot clear.
    for (const Vec3& k : keepClear)
        if (glm::distance(Vec3(p.x, 0, p.z), Vec3(k.x, 0, k.z)) < kKeepClearRadius) return false;
    return true;
}

GameObject* Wheel(GameObject* vehicle, int index, const Vec3& at, float speed) {
    GameObject* wheel = vehicle->CreateChild(fmt::format("Wheel {}", index));
    wheel->transform.localPosition = at;
    auto* r = wheel->AddComponent<k9::MeshRenderer>();
    r->parts.push_back(k9::MeshPart::At(k9::MeshKind::Cylinder, {0, 0, 0}, {kWheelRadius * 2, 0.25f, kWheelRadius * 2},
                                        0, {0, 0, 90}));
    r->SetMaterial(k9::Material::Flat({0.08f, 0.08f, 0.08f, 1}));
    auto* spin = wheel->AddComponent<k9::kits::RotationTween>();
    // The cylinder is tipped 90 degrees about z, so its axle lies along x.
    spin->axis = {1, 0, 0};
    // Rolling without slipping: speed over radius is radians per second, so speed 7 gives 20,
    // about 1146 degrees.
    spin->degreesPerSecond = speed / kWheelRadius * k9::kRad2Deg;
    return wheel;
}

}  // namespace

std::vector<Vec3> LaneOf(const std::vector<Vec3>& corners, float offset) {
    std::vector<Vec3> out;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        Vec3 in = glm::normalize(corners[i] - corners[(i + n - 1) % n]);
        Vec3 on = glm::normalize(corners[(i + 1) % n] - corners[i]);
        // At a right-angle corner the two sideways shifts are perpendicular, so both adjoining
        // sides end up exactly `offset` to the right. Arriving along +z and leaving along +x moves
        // the corner by (offset, 0, -offset). A corner that runs straight on would move by twice
        // the offset.
        out.push_back(corners[i] + (RightOf(in) + RightOf(on)) * offset);
    }
    return out;
}

std::vector<TrafficLoop> CityTrafficLoops() {
    const float e = city::kCityHalfExtent;
    const float m = city::kStreetPitch;
    // Where two of these loops share a street they run it in opposite directions, so a positive
    // lane offset puts them on opposite sides of its centre line. All corners are right angles, as
    // LaneOf needs.
    return {
        {{{-e, 0, e}, {e, 0, e}, {e, 0, -e}, {-e, 0, -e}}, 5, 1},  // outer ring, clockwise
        {{{-e, 0, -e}, {e, 0, -e}, {e, 0, e}, {-e, 0, e}}, 4, 1},  // outer ring, the other way
        {{{-m, 0, m}, {m, 0, m}, {m, 0, -m}, {-m, 0, -m}}, 4, 0},  // inner ring
        {{{-m, 0, -m}, {m, 0, -m}, {m, 0, 0}, {-m, 0, 0}}, 3, 1},  // through the middle
    };
}

GameObject* BuildVehicle(GameObject* parent, const std::string& name, bool bus, GameObject* route, float speed,
                         const k9::Color& paint) {
    const Vec3 size = bus ? kBusSize : kCarSize;
    GameObject* v = parent->CreateChild(name);
    v->tag = bus ? kBusTyresTag : kTrafficTag;
    auto* r = v->AddComponent<k9::MeshRenderer>();
    r->parts.push_back(
        k9::MeshPart::At(k9::MeshKind::Box, {0, kClearance + size.y * 0.3f, 0}, {size.x, size.y * 0.6f, size.z}, 0));
    // The cabin spans 0.6 to 0.96 of the height, so it rests exactly on top of the lower box.
    r->parts.push_back(k9::MeshPart::At(k9::MeshKind::Box, {0, kClearance + size.y * 0.78f, -size.z * 0.05f},
                                        {size.x * 0.92f, size.y * 0.36f, size.z * 0.7f}, 1));
    r->SetMaterials({k9::Material::Flat(paint), k9::Material::Flat({0.2f, 0.26f, 0.32f, 1})});

    // Children 0-3 are the wheels the trigger stops; a bus has a middle axle as 4 and 5.
    const float axle = size.z * 0.35f;
    const float side = size.x * 0.5f;
    // Wheels are made before Body, Trigger and Engine so that they take the first child indexes.
    int w = 0;
    for (float z : {axle, -axle})
        for (float x : {-side, side}) Wheel(v, w++, {x, kClearance, z}, speed);
    if (bus)
        for (float x : {-side, side}) Wheel(v, w++, {x, kClearance, 0}, speed);

    // The body others stop for carries the tag they look for; on a bus the root's tag is taken.
    GameObject* body = v->CreateChild("Body");
    body->tag = bus ? kBusTag : kTrafficTag;
    auto* box = body->AddComponent<k9::BoxCollider>();
    // Lowered by 0.2, so the collider starts 0.15 above the ground while the painted body starts
    // at 0.35.
    box->center = {0, kClearance + size.y * 0.5f - 0.2f, 0};
    box->size = size;

    GameObject* zone = v->CreateChild("Trigger");
    zone->layer = k9::layers::kIgnoreShots;  // the look-ahead must not catch the player's shots
    auto* look = zone->AddComponent<k9::BoxCollider>();
    look->isTrigger = true;
    // The zone begins 0.2 ahead of the nose, clear of the vehicle's own body: for a car, from z
    // 2.3 to 7.3.
    look->center = {0, 1.2f, size.z * 0.5f + kTriggerLength * 0.5f + 0.2f};
    look->size = {size.x + 0.4f, 2.4f, kTriggerLength};
    zone->AddComponent<TrafficTrigger>();

    auto* drive = v->AddComponent<k9::kits::SplineFollower>();
    drive->path = route ? route->GetComponent<k9::kits::SplinePath>() : nullptr;
    drive->speed = speed;
    drive->loop = k9::kits::PathLoop::Loop;

    // The engine, heard as it passes; a bus deeper and further.
    auto* engine = v->CreateChild("Engine")->AddComponent<k9::AudioSource>();
    sound::Assign(engine, bus ? sound::Sfx::BusEngine : sound::Sfx::CarEngine, true);
    engine->spatial = true;
    engine->minDistance = bus ? 4.0f : 2.5f;
    engine->maxDistance = bus ? 45.0f : 30.0f;
    return v;
}

GameObject* BuildTraffic(k9::Scene& scene, const std::vector<TrafficLoop>& loops, const std::vector<Vec3>& keepClear) {
    static constexpr k9::Color kPaints[] = {{0.75f, 0.12f, 0.1f, 1}, {0.1f, 0.3f, 0.7f, 1},    {0.92f, 0.92f, 0.9f, 1},
                                            {0.2f, 0.5f, 0.25f, 1},  {0.12f, 0.12f, 0.14f, 1}, {0.6f, 0.6f, 0.64f, 1}};
    static constexpr k9::Color kBusPaint{0.95f, 0.75f, 0.1f, 1};
    GameObject* root = scene.CreateObject(kTrafficRootName);
    int carNo = 0, busNo = 0;
    for (size_t l = 0; l < loops.size(); ++l) {
        const TrafficLoop& loop = loops[l];
        const std::vector<Vec3> lane = LaneOf(loop.corners);
        const float length = LoopLength(lane);
        const int count = loop.cars + loop.buses;
        // The whole-number quotient below counts the buses placed so far, and a vehicle is a bus
        // when it goes up. With 5 cars and 1 bus it rises from 0 to 1 at k = 5, so the last of the
        // six is the bus.
        for (int k = 0; k < count; ++k) {
            // Evenly spread, buses among the cars; nudged on past anything the levels keep clear.
            const bool bus = ((k + 1) * loop.buses) / count != (k * loop.buses) / count;
            float at = length * (float(k) + 0.5f) / float(count);
            size_t next = 0;
            Vec3 start = PointAlong(lane, at, next);
            // At most 40 steps of 4 units, wrapping at the lane's end; after that the last spot is
            // taken as it is. PointAlong also renews `next`, which the route below depends on.
            for (int tries = 0; tries < 40 && !Clear(start, keepClear); ++tries) {
                at = std::fmod(at + 4.0f, length);
                start = PointAlong(lane, at, next);
            }
            // Each vehicle gets its own copy of the loop that begins where it stands.
            std::vector<Vec3> route{start};
            // Starts at the corner ahead and goes once round: with next = 2 of 4 corners the order
            // is 2, 3, 0, 1.
            for (size_t i = 0; i < lane.size(); ++i) {
                const Vec3& c = lane[(next + i) % lane.size()];
                // A corner lying on the start itself would add a side of no length.
                if (glm::distance(c, start) > 0.01f) route.push_back(c);
            }
            const std::string name = bus ? fmt::format("Bus {}", busNo++) : fmt::format("Car {}", carNo++);
            // The route hangs under the root, not the vehicle, or it would travel along with it.
            GameObject* path = root->CreateChild(name + " Route");
            auto* spline = path->AddComponent<k9::kits::SplinePath>();
            spline->SetCurved(false);
            spline->SetClosed(true);
            spline->SetPoints(std::move(route));
            // carNo has already been raised for this car, so the first car of the first loop takes
            // paint 1, not 0; adding the loop index shifts the sequence from loop to loop.
            BuildVehicle(root, name, bus, path, loop.speed,
                         bus ? kBusPaint : kPaints[size_t(carNo + int(l)) % std::size(kPaints)]);
        }
    }
    return root;
}

}  // namespace game::world

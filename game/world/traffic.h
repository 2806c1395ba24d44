#pragma once
// The city's moving traffic: cars and buses on closed loops through the
// streets, each with a TrafficTrigger in front of it. Loops run in the
// right-hand lane nearest the centre line, clear of the cars parked at the kerb.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::world {

inline constexpr const char* kTrafficRootName = "Traffic";
inline constexpr float kCarSpeed = 8.0f;
inline constexpr float kLaneOffset = 1.75f;  // from the centre line to the middle of the inner lane
// No vehicle starts this close to a point the level keeps clear (start points, checkpoints).
inline constexpr float kKeepClearRadius = 16.0f;

struct TrafficLoop {
    std::vector<k9::Vec3> corners;  // on the street centre lines, in driving order
    int cars = 0;
    int buses = 0;
    float speed = kCarSpeed;
};

// The loops the city runs: the outer ring both ways, the inner ring, and a loop
// through the middle against the inner ring's direction.
std::vector<TrafficLoop> CityTrafficLoops();

// A closed loop's corners moved into the right-hand lane of each street.
std::vector<k9::Vec3> LaneOf(const std::vector<k9::Vec3>& corners, float offset = kLaneOffset);

// A car ("traffic") or a bus (tagged "bustyres", body tagged "bus") driving
// `route`: wheels as children 0-3 (a bus adds 4 and 5), then the body, then the trigger.
k9::GameObject* BuildVehicle(k9::GameObject* parent, const std::string& name, bool bus, k9::GameObject* route,
                             float speed, const k9::Color& paint);

// Every loop's vehicles under a root object "Traffic", spread along their loops.
k9::GameObject* BuildTraffic(k9::Scene& scene, const std::vector<TrafficLoop>& loops,
                             const std::vector<k9::Vec3>& keepClear = {});

}  // namespace game::world

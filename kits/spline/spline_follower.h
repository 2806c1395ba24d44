#pragma once
// Moves its object along a SplinePath at `speed` units per second while the
// component is enabled. Scripts switch it on and off, pause it (optionally
// resuming by itself after a delay), resume it, or stop it for good. Level data
// binds plain callbacks to reaching a waypoint and to reaching the path's end.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "kits/spline/spline_path.h"

namespace k9::kits {

enum class PathLoop { Once, Loop, PingPong };

class SplineFollower : public Component {
public:
    Ref<SplinePath> path;
    float speed = 2.0f;  // world units per second; 0 holds the object in place
    PathLoop loop = PathLoop::Once;
    bool faceTravel = true;   // walkers and cars look where they go
    bool keepUpright = true;  // face along the ground plane only
    bool snapToStart = true;  // put the object on the path when it first moves

    struct WaypointEvent {
        int waypoint = 0;
        std::function<void()> action;
    };
    std::vector<WaypointEvent> waypointEvents;
    std::vector<std::function<void()>> pathEndEvents;

    void OnWaypoint(int waypoint, std::function<void()> action) {
        waypointEvents.push_back({waypoint, std::move(action)});
    }
    void OnPathEnd(std::function<void()> action) { pathEndEvents.push_back(std::move(action)); }

    // Holds the object where it is. With a delay above 0 it resumes by itself
    // that many seconds of game time later, unless paused or resumed again first.
    void Pause(float resumeDelay = 0);
    void Resume();
    // Ends the run for good: neither Resume nor switching on moves it again.
    void Stop();
    // Starts over from the beginning of the path (also clears a stop).
    void Restart();

    bool paused() const { return paused_; }
    bool stopped() const { return stopped_; }
    bool finished() const { return finished_; }
    float distance() const { return distance_; }
    // Last waypoint passed, -1 before the first.
    int currentWaypoint() const { return lastWaypoint_; }
    bool moving() const { return isActiveAndEnabled() && !paused_ && !stopped_ && !finished_ && speed > 0; }

    void Update() override;

private:
    void Place();
    void FireWaypoints(float from, float to);
    void FireWaypoint(int k);
    void FirePathEnd();

    float distance_ = 0;
    float direction_ = 1;  // -1 on the way back of a ping-pong
    int lastWaypoint_ = -1;
    bool placed_ = false;
    bool paused_ = false;
    bool stopped_ = false;
    bool finished_ = false;
    unsigned pauseGeneration_ = 0;
};

}  // namespace k9::kits

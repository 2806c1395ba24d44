/*
 * Moves an object along a spline path at constant speed and fires callbacks at waypoints and path
 * ends. Update advances the distance, fires the waypoints passed, deals with the path's end
 * according to the loop mode, and lets Place set the pose. Callbacks can pause, stop or disable
 * the follower, so Update checks its state again after some of them.
 */
#include "kits/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

namespace k9::kits {

void SplineFollower::Pause(float resumeDelay) {
    paused_ = true;
    // The delayed call resumes only if the generation is still the one it captured. A later Pause,
    // Resume, Stop or Restart raises it, so an old timer cannot cut a newer pause short.
    unsigned generation = ++pauseGeneration_;
    if (resumeDelay > 0) {
        InvokeFn(
            [this, generation] {
                if (pauseGeneration_ == generation) Resume();
            },
            resumeDelay);
    }
}

void SplineFollower::Resume() {
    ++pauseGeneration_;  // a pending delayed resume is superseded
    paused_ = false;
}

void SplineFollower::Stop() {
    stopped_ = true;
    ++pauseGeneration_;
}

void SplineFollower::Restart() {
    stopped_ = finished_ = paused_ = false;
    ++pauseGeneration_;
    distance_ = 0;
    direction_ = 1;
    lastWaypoint_ = -1;
    placed_ = false;
}

void SplineFollower::Update() {
    SplinePath* p = path.get();
    if (!p || p->waypointCount() < 2 || stopped_ || finished_) return;
    if (!placed_) {
        placed_ = true;
        if (snapToStart) Place();
        // FireWaypoints leaves out its starting distance, so the waypoint at the start has to be
        // fired separately.
        if (lastWaypoint_ < 0) FireWaypoint(0);
        if (!isActiveAndEnabled() || stopped_) return;
    }
    if (paused_ || speed <= 0) return;

    float len = p->length();
    float from = distance_;
    float to = distance_ + direction_ * speed * Time::deltaTime;

    if (to >= len && direction_ > 0) {
        if (loop == PathLoop::Loop) {
            FireWaypoints(from, len);
            distance_ = len;
            FirePathEnd();
            if (stopped_ || paused_ || !isActiveAndEnabled()) return Place();
            // A closed path keeps the overshoot: with length 100, a step from 99 to 102 continues
            // at 2. An open path starts again at 0.
            distance_ = p->closed() ? std::fmod(to - len, std::max(len, 1e-4f)) : 0.0f;
            lastWaypoint_ = -1;
            // Starting from -1, with the last waypoint cleared, lets a waypoint at distance 0 fire
            // again on each lap.
            FireWaypoints(-1, distance_);
        } else if (loop == PathLoop::PingPong) {
            FireWaypoints(from, len);
            // The overshoot is reflected back: reaching 102 on a length of 100 turns round to 98.
            distance_ = std::max(0.0f, len - (to - len));
            direction_ = -1;
            FirePathEnd();
        } else {
            FireWaypoints(from, len);
            distance_ = len;
            // The state is final before the callbacks run and nothing is written after them, so a
            // callback may call Restart and have it hold.
            finished_ = true;
            Place();
            FirePathEnd();
            return;
        }
    } else if (to <= 0 && direction_ < 0) {
        FireWaypoints(from, 0);
        distance_ = std::min(len, -to);
        direction_ = 1;
        FirePathEnd();
    } else {
        distance_ = to;
        FireWaypoints(from, to);
    }
    Place();
}

void SplineFollower::Place() {
    SplinePath* p = path.get();
    if (!p) return;
    transform().SetPosition(p->PositionAt(distance_));
    if (faceTravel) {
        Vec3 dir = p->TangentAt(distance_) * direction_;
        if (keepUpright) dir.y = 0;
        // With the vertical part removed, a straight climb leaves no direction to face, so the
        // last rotation is kept.
        if (glm::length(dir) > 1e-4f) transform().SetRotation(LookRotation(dir));
    }
}

void SplineFollower::FireWaypoints(float from, float to) {
    SplinePath* p = path.get();
    int n = p->waypointCount();
    // Waypoints strictly after `from` up to and including `to`, in travel order.
    if (to >= from) {
        for (int k = 0; k < n; ++k) {
            float d = p->WaypointDistance(k);
            // Leaving out the start and including the end means two adjoining steps do not both
            // fire the waypoint between them; the last waypoint check also stops an immediate
            // repeat.
            if (d > from && d <= to && k != lastWaypoint_) FireWaypoint(k);
        }
    } else {
        for (int k = n - 1; k >= 0; --k) {
            float d = p->WaypointDistance(k);
            if (d < from && d >= to && k != lastWaypoint_) FireWaypoint(k);
        }
    }
}

void SplineFollower::FireWaypoint(int k) {
    lastWaypoint_ = k;
    // Copy: a callback may bind further events while we walk the list.
    auto events = waypointEvents;
    for (auto& e : events)
        if (e.waypoint == k && e.action) e.action();
}

void SplineFollower::FirePathEnd() {
    // The list is copied so that a callback may add or remove path end events during the loop.
    auto events = pathEndEvents;
    for (auto& e : events)
        if (e) e();
}

}  // namespace k9::kits

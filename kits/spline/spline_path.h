#pragma once
// A path of waypoints that followers travel along: a smooth curve through the
// points (Catmull-Rom) or straight segments between them. Points are local to
// the path's object, so moving the object moves the whole path.
#include <vector>

#include "engine/core/core.h"

namespace k9::kits {

class SplinePath : public Component {
public:
    // Replaces the waypoints (local to this object).
    void SetPoints(std::vector<Vec3> localPoints);
    // Takes the local positions of this object's children, in child order.
    void SetPointsFromChildren();
    const std::vector<Vec3>& points() const { return points_; }
    int waypointCount() const { return int(points_.size()); }

    // Curve through the points, or straight lines between them.
    void SetCurved(bool on);
    bool curved() const { return curved_; }
    // The last waypoint joins back to the first (traffic around a block).
    void SetClosed(bool on);
    bool closed() const { return closed_; }

    float length() const;
    // Distance along the path at which waypoint k lies.
    float WaypointDistance(int k) const;
    // World position and travel direction at a distance along the path (clamped).
    Vec3 PositionAt(float distance) const;
    Vec3 TangentAt(float distance) const;

private:
    void Rebuild() const;
    Vec3 LocalAt(int segment, float t) const;
    Vec3 Point(int i) const;
    int SegmentCount() const;
    // Local-space sample (segment, t) at a distance, from the arc-length table.
    Vec3 LocalAtDistance(float distance) const;

    std::vector<Vec3> points_;
    bool curved_ = true;
    bool closed_ = false;

    // Arc-length table, rebuilt lazily after a change.
    static constexpr int kSamplesPerSegment = 16;
    mutable bool dirty_ = true;
    mutable std::vector<float> sampleDistance_;  // cumulative, one per sample
    mutable std::vector<float> waypointDistance_;
};

}  // namespace k9::kits

/*
 * Turns a list of local waypoints into a path that can be queried by distance travelled. Changing
 * the points or flags only marks the tables stale; the next distance query rebuilds them by
 * stepping through the segments and summing straight chords. A query then goes from distance to
 * table entry to segment and t, evaluates the curve there, and applies the object's transform
 * last, so table lengths are in local units.
 */
#include "kits/spline/spline_path.h"

#include <algorithm>

namespace k9::kits {

void SplinePath::SetPoints(std::vector<Vec3> localPoints) {
    points_ = std::move(localPoints);
    dirty_ = true;
}

void SplinePath::SetPointsFromChildren() {
    std::vector<Vec3> pts;
    for (auto& c : gameObject()->children()) pts.push_back(c->transform.localPosition);
    SetPoints(std::move(pts));
}

void SplinePath::SetCurved(bool on) {
    curved_ = on;
    dirty_ = true;
}

void SplinePath::SetClosed(bool on) {
    closed_ = on;
    dirty_ = true;
}

int SplinePath::SegmentCount() const {
    int n = int(points_.size());
    if (n < 2) return 0;
    return closed_ ? n : n - 1;
}

// Needs at least one point. Closed paths wrap, and the second modulo handles negatives: with 4
// points, -1 gives 3. Open paths clamp to the end points.
Vec3 SplinePath::Point(int i) const {
    int n = int(points_.size());
    if (closed_) return points_[size_t(((i % n) + n) % n)];
    return points_[size_t(std::clamp(i, 0, n - 1))];
}

Vec3 SplinePath::LocalAt(int segment, float t) const {
    Vec3 p1 = Point(segment), p2 = Point(segment + 1);
    if (!curved_) return Lerp(p1, p2, t);
    // Open ends mirror the neighbour so the curve leaves the end point straight.
    Vec3 p0 = (!closed_ && segment == 0) ? p1 + (p1 - p2) : Point(segment - 1);
    Vec3 p3 = (!closed_ && segment + 1 == int(points_.size()) - 1) ? p2 + (p2 - p1) : Point(segment + 2);
    float t2 = t * t, t3 = t2 * t;
    // Gives exactly p1 at t = 0 and p2 at t = 1, so neighbouring segments meet at the waypoints.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void SplinePath::Rebuild() const {
    dirty_ = false;
    sampleDistance_.clear();
    waypointDistance_.assign(points_.size(), 0.0f);
    int segments = SegmentCount();
    if (segments == 0) return;
    float total = 0;
    Vec3 prev = LocalAt(0, 0);
    sampleDistance_.push_back(0);
    for (int s = 0; s < segments; ++s) {
        // Starts at 1 because the previous segment's last sample is this one's first; 3 segments
        // make 49 entries.
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            Vec3 p = LocalAt(s, float(i) / kSamplesPerSegment);
            total += glm::length(p - prev);
            prev = p;
            sampleDistance_.push_back(total);
        }
        // A closed path's last segment ends back at waypoint 0, which must keep distance 0.
        if (s + 1 < int(points_.size())) waypointDistance_[size_t(s + 1)] = total;
    }
}

float SplinePath::length() const {
    if (dirty_) Rebuild();
    return sampleDistance_.empty() ? 0.0f : sampleDistance_.back();
}

float SplinePath::WaypointDistance(int k) const {
    if (dirty_) Rebuild();
    if (k < 0 || k >= int(waypointDistance_.size())) return 0;
    return waypointDistance_[size_t(k)];
}

Vec3 SplinePath::LocalAtDistance(float distance) const {
    if (dirty_) Rebuild();
    if (points_.empty()) return Vec3(0);
    if (sampleDistance_.size() < 2) return points_.front();
    distance = std::clamp(distance, 0.0f, sampleDistance_.back());
    auto it = std::upper_bound(sampleDistance_.begin(), sampleDistance_.end(), distance);
    // At full length upper_bound returns end, so hi is pulled back to the last sample. The first
    // sample is 0, so hi is at least 1.
    size_t hi = std::min(size_t(it - sampleDistance_.begin()), sampleDistance_.size() - 1);
    size_t lo = hi - 1;
    float span = sampleDistance_[hi] - sampleDistance_[lo];
    float f = span > 0 ? (distance - sampleDistance_[lo]) / span : 0.0f;
    // With lo = 20 and f = 0.5, u is 1.28125: segment 1, t = 0.28125. At the very end of 3
    // segments u is 3, and the min below turns that into segment 2 at t = 1.
    float u = (float(lo) + f) / kSamplesPerSegment;  // segment index + t
    int segment = std::min(int(u), SegmentCount() - 1);
    return LocalAt(segment, u - float(segment));
}

Vec3 SplinePath::PositionAt(float distance) const { return transform().TransformPoint(LocalAtDistance(distance)); }

Vec3 SplinePath::TangentAt(float distance) const {
    float len = length();
    constexpr float kStep = 0.05f;
    // Near an end one side is cut short, so distance 0 compares 0 with 0.05.
    float a = std::max(0.0f, distance - kStep), b = std::min(len, distance + kStep);
    if (b - a < 1e-5f) return transform().forward();
    Vec3 d = PositionAt(b) - PositionAt(a);
    float l = glm::length(d);
    return l > 1e-6f ? d / l : transform().forward();
}

}  // namespace k9::kits

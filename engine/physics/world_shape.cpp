/*
 * Builds spheres, capsules and boxes in world space and answers bounds, closest-point, overlap,
 * penetration and sweep queries on them. Spheres and capsules share one form, a segment with a
 * radius, so PenetrationImpl needs just three pair tests: segment-segment, segment-box and
 * box-box. Segments, points and rays meet a box in the box's own frame, where it is simply [-h,
 * h], and the resulting normals are turned back by its axes. SweepBall first rules out a starting
 * overlap, then casts a ray against the shape grown by the ball's radius. In the overlap tests,
 * shapes that merely touch do not overlap.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace k9 {

namespace {

// Compared with squared lengths in the segment helpers, so a segment shorter than about 0.0003 is
// handled as a point.
constexpr float kEps = 1e-7f;
constexpr float kInf = std::numeric_limits<float>::infinity();

float Sq(float v) { return v * v; }

// Closest points of segments p1-q1 and p2-q2; returns the squared distance.
float ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
    // Finds s on the first segment as if the second were an endless line, derives t from s, and
    // solves s again if t had to be clamped. Each divisor is checked first, because a point-like
    // segment makes a or e nearly zero.
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        s = t = 0;
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single closest pair; s = 0 is as good a start as any, and
            // the clamping of t below corrects it where the segments don't lie side by side.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // For (0,0,0)-(4,0,0) and (1,1,0)-(1,3,0), s is 0.25 and t comes out as -0.5. Clamping
            // t to 0 moves the second point to (1,1,0), so s is solved again for that end, here
            // 4/16 = 0.25 once more.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    Vec3 d = c1 - c2;
    return glm::dot(d, d);
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Also avoids dividing by zero when the segment is a sphere's centre.
    if (len2 <= kEps) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

float BoxDistSq(const Vec3& p, const Vec3& h) {
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face adds to the distance, so a point inside or on the box gives
        // 0.
        float over = std::abs(p[i]) - h[i];
        if (over > 0) d += over * over;
    }
    return d;
}

// Parameter on segment a + t*d, t in [0, 1], nearest the box [-h, h]. The squared
// distance is convex and piecewise quadratic in t, so each piece between the
// points where a coordinate crosses a face is minimised exactly.
float SegmentBoxDistSq(const Vec3& a, const Vec3& d, const Vec3& h, float& tBest) {
    // Room for the two ends plus at most two face crossings on each of three axes.
    std::array<float, 8> ts{};
    int n = 0;
    ts[size_t(n++)] = 0;
    ts[size_t(n++)] = 1;
    for (int i = 0; i < 3; ++i) {
        // A coordinate that barely changes crosses no face, and dividing by it would blow up.
        if (std::abs(d[i]) <= kEps) continue;
        for (float side : {-1.0f, 1.0f}) {
            float t = (side * h[i] - a[i]) / d[i];
            if (t > 0 && t < 1) ts[size_t(n++)] = t;
        }
    }
    // The pieces below are neighbouring pairs, so the parameters must be in ascending order.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && ts[size_t(j)] < ts[size_t(j - 1)]; --j) std::swap(ts[size_t(j)], ts[size_t(j - 1)]);
    float best = kInf;
    tBest = 0;
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[size_t(k)], t1 = ts[size_t(k + 1)];
        // No coordinate crosses a face within a piece, so its midpoint tells which faces the whole
        // piece lies beyond.
        float mid = 0.5f * (t0 + t1);
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float x = a[i] + mid * d[i];
            float off = x > h[i] ? a[i] - h[i] : (x < -h[i] ? a[i] + h[i] : 0.0f);
            if (x > h[i] || x < -h[i]) {
                qa += d[i] * d[i];
                qb += 2 * d[i] * off;
            }
        }
        // The piece's distance is qa*t*t + qb*t plus a constant, lowest at -qb / (2*qa). With a =
        // (-3,2,0), d = (6,0,0) and h = 1, the first piece is [0, 1/3], qa = 36 and qb = -24, so t
        // = 1/3 and the squared distance is 1. Where qa vanishes, the slope's sign picks an end.
        float t = qa > kEps ? std::clamp(-qb / (2 * qa), t0, t1) : (qb > 0 ? t0 : t1);
        float v = BoxDistSq(a + d * t, h);
        if (v < best) {
            best = v;
            tBest = t;
        }
    }
    return best;
}

// The transpose undoes the rotation only while the axes are unit length and square to each other.
Vec3 ToLocal(const WorldShape& box, const Vec3& p) { return glm::transpose(box.axes) * (p - box.center); }

// Projection half-width of a box on a unit axis.
float BoxRadiusOn(const WorldShape& box, const Vec3& n) {
    return box.halfExtents.x * std::abs(glm::dot(box.axes[0], n)) +
           box.halfExtents.y * std::abs(glm::dot(box.axes[1], n)) +
           box.halfExtents.z * std::abs(glm::dot(box.axes[2], n));
}

// Two rounded segments (spheres are segments of length zero).
bool SegmentsPenetration(const WorldShape& a, const WorldShape& b, Contact* out) {
    Vec3 ca, cb;
    float d2 = ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    float r = a.radius + b.radius;
    if (d2 >= r * r) return false;
    if (out) {
        float d = std::sqrt(d2);
        if (d > 1e-6f) {
            out->normal = (ca - cb) / d;
        } else {
            // Centres coincide: leave along any direction square to a's axis.
            Vec3 axis = a.p1 - a.p0;
            // The cross product vanishes when the axis is vertical, so X is tried next; it still
            // vanishes for a sphere, whose axis is zero, and then straight up is used.
            Vec3 side = glm::cross(axis, Vec3(0, 1, 0));
            if (glm::dot(side, side) < 1e-8f) side = glm::cross(axis, Vec3(1, 0, 0));
            out->normal = glm::dot(side, side) < 1e-8f ? Vec3(0, 1, 0) : glm::normalize(side);
        }
        out->depth = r - d;
    }
    return true;
}

// A rounded segment against a box; normal from the box toward the segment.
bool SegmentBoxPenetration(const WorldShape& seg, const WorldShape& box, Contact* out) {
    Vec3 a = ToLocal(box, seg.p0);
    // A direction is only rotated; subtracting the box centre would be wrong here.
    Vec3 d = glm::transpose(box.axes) * (seg.p1 - seg.p0);
    const Vec3& h = box.halfExtents;
    float t = 0;
    float d2 = SegmentBoxDistSq(a, d, h, t);
    if (d2 >= seg.radius * seg.radius) return false;
    if (!out) return true;
    // The segment's core lies outside the box, so the nearest pair of points gives the normal. At
    // zero distance there is no direction to normalise, and the axis search below takes over.
    if (d2 > 1e-12f) {
        Vec3 s = a + d * t;
        Vec3 q = glm::clamp(s, -h, h);
        float dist = std::sqrt(d2);
        out->normal = box.axes * ((s - q) / dist);
        out->depth = seg.radius - dist;
        return true;
    }
    // The segment itself cuts the box: take the least push over the box faces
    // and the axes square to both the segment and a box edge.
    Vec3 b = a + d;
    std::array<Vec3, 6> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    int count = 3;
    for (int i = 0; i < 3; ++i) {
        // Reads only the three box axes while the products are appended behind them. A product of
        // nearly zero length, from a segment parallel to that axis or a sphere, gives no direction
        // and is dropped.
        Vec3 c = glm::cross(d, axes[size_t(i)]);
        float len = glm::length(c);
        if (len > 1e-5f) axes[size_t(count++)] = c / len;
    }
    float best = kInf;
    Vec3 bestN(0, 1, 0);
    for (int k = 0; k < count; ++k) {
        const Vec3& n = axes[size_t(k)];
        float sa = glm::dot(a, n), sb = glm::dot(b, n);
        float segMin = std::min(sa, sb) - seg.radius, segMax = std::max(sa, sb) + seg.radius;
        float boxR = h.x * std::abs(n.x) + h.y * std::abs(n.y) + h.z * std::abs(n.z);
        // With the box reaching 1 and a sphere at x = 0.5 of radius 0.25, segMin is 0.25 and
        // segMax 0.75: moving along +x takes 0.75, along -x 1.75, so +x wins.
        float pushUp = boxR - segMin;    // move the segment along +n
        float pushDown = segMax + boxR;  // move it along -n
        if (pushUp < best) {
            best = pushUp;
            bestN = n;
        }
        if (pushDown < best) {
            best = pushDown;
            bestN = -n;
        }
    }
    out->normal = box.axes * bestN;
    out->depth = best;
    return true;
}

bool BoxBoxPenetration(const WorldShape& a, const WorldShape& b, Contact* out) {
    // Tries the 15 possible separating axes: three faces of each box and nine edge pairs. One axis
    // with a gap proves the boxes apart; otherwise the shallowest overlap becomes the contact, its
    // normal pointing from b to a.
    Vec3 t = a.center - b.center;
    float best = kInf;
    Vec3 bestN(0, 1, 0);
    auto test = [&](Vec3 n, float bias) {
        float len2 = glm::dot(n, n);
        if (len2 < 1e-10f) return true;  // parallel edges give no axis
        // Overlaps can be compared between axes, and used as depths, only when the axis has unit
        // length.
        n /= std::sqrt(len2);
        float dist = glm::dot(t, n);
        float overlap = BoxRadiusOn(a, n) + BoxRadiusOn(b, n) - std::abs(dist);
        if (overlap <= 0) return false;
        // The bias affects the choice but not the stored depth. Against a face overlap of 1.0, an
        // edge overlap of 0.97 loses (1.0185) and one of 0.95 wins (0.9975).
        if (overlap * bias < best) {
            best = overlap;
            bestN = dist >= 0 ? n : -n;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axes[i], 1.0f) || !test(b.axes[i], 1.0f)) return false;
    // Edge axes win only when clearly shallower, so resting boxes keep face normals.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(glm::cross(a.axes[i], b.axes[j]), 1.05f)) return false;
    if (out) {
        out->normal = bestN;
        out->depth = best;
    }
    return true;
}

bool PenetrationImpl(const WorldShape& a, const WorldShape& b, Contact* out) {
    using K = WorldShape::Kind;
    bool aBox = a.kind == K::Box, bBox = b.kind == K::Box;
    if (!aBox && !bBox) return SegmentsPenetration(a, b, out);
    if (aBox && bBox) return BoxBoxPenetration(a, b, out);
    if (bBox) return SegmentBoxPenetration(a, b, out);
    // The helper takes the segment first, so the arguments are swapped and its normal, which
    // points from a to b here, is flipped.
    if (!SegmentBoxPenetration(b, a, out)) return false;
    if (out) out->normal = -out->normal;
    return true;
}

// Slab test against [-h, h] in the box's own frame; the axis entered through and its side.
bool RayLocalBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& tEnter, int& axis, float& side) {
    // Starting t0 at zero ignores faces behind the origin. If no face is entered later than that,
    // axis stays -1, which tells the caller the ray began inside or on the surface.
    float t0 = 0, t1 = maxT;
    axis = -1;
    side = 1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them: it is either between them all
        // along or misses.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float ta = (-h[i] - o[i]) * inv, tb = (h[i] - o[i]) * inv;
        float s = -1;  // entering through the -h face
        if (ta > tb) {
            std::swap(ta, tb);
            s = 1;
        }
        // The box is entered at the last of the slab entries, and left at the first of the exits.
        if (ta > t0) {
            t0 = ta;
            axis = i;
            side = s;
        }
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

// Ray against a capsule around segment a-b; distance along the unit dir.
bool RayCapsule(const Vec3& origin, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& tHit) {
    // Solve from just before the capsule's bounding ball: far away, the quadratics lose their digits.
    Vec3 mid = (a + b) * 0.5f;
    float reach = 0.5f * glm::length(b - a) + r;
    // Moves the start to the plane touching the bounding ball, so no hit is skipped. With the
    // capsule's middle 100 ahead and a reach of 1.5, the shift is 98.5; it is added back to the
    // result.
    float shift = std::max(0.0f, glm::dot(mid - origin, d) - reach);
    if (shift > maxT) return false;
    Vec3 o = origin + d * shift;
    maxT -= shift;
    float best = kInf;
    auto sphere = [&](const Vec3& c) {
        Vec3 m = o - c;
        float bq = glm::dot(m, d), cq = glm::dot(m, m) - r * r;
        // Outside the ball and heading away from its centre, so there is nothing to hit.
        if (cq > 0 && bq > 0) return;
        float disc = bq * bq - cq;
        if (disc < 0) return;
        float t = std::max(0.0f, -bq - std::sqrt(disc));
        best = std::min(best, t);
    };
    Vec3 ab = b - a;
    float abab = glm::dot(ab, ab);
    if (abab > kEps) {
        Vec3 ao = o - a;
        float abd = glm::dot(ab, d), abao = glm::dot(ab, ao);
        // Zero when the ray runs parallel to the capsule's axis; the side can't be struck first
        // then, and the end balls decide.
        float qa = abab - abd * abd;
        float qb = abab * glm::dot(ao, d) - abao * abd;
        float qc = abab * glm::dot(ao, ao) - abao * abao - r * r * abab;
        if (qa > kEps) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / qa;
                // The hit's position along the axis, scaled by abab. Outside 0 to abab the endless
                // cylinder was struck beyond the segment, where only the end balls count.
                float y = abao + t * abd;
                if (t >= 0 && y > 0 && y < abab) best = std::min(best, t);
            }
        }
        sphere(b);
    }
    sphere(a);
    if (best == kInf || best > maxT) return false;
    tHit = best + shift;
    return true;
}

}  // namespace

WorldShape WorldShape::Sphere(const Vec3& c, float r) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = s.p0 = s.p1 = c;
    s.radius = r;
    return s;
}

WorldShape WorldShape::Capsule(const Vec3& a, const Vec3& b, float r) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.p0 = a;
    s.p1 = b;
    s.center = (a + b) * 0.5f;
    s.radius = r;
    return s;
}

// The axes must be orthonormal, since ToLocal inverts them by transposing.
WorldShape WorldShape::Box(const Vec3& c, const glm::mat3& axes, const Vec3& half) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axes = axes;
    s.halfExtents = half;
    return s;
}

Bounds WorldShape::bounds() const {
    if (kind == Kind::Box) {
        // Each world extent sums what the three turned half-extents contribute: a unit half-size
        // cube turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
        Vec3 e =
            glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
        return {center - e, center + e};
    }
    return {glm::min(p0, p1) - Vec3(radius), glm::max(p0, p1) + Vec3(radius)};
}

Vec3 WorldShape::ClosestPoint(const Vec3& p) const {
    // Points inside the shape come back unchanged, from the clamp here and from the radius test
    // below.
    if (kind == Kind::Box) return center + axes * glm::clamp(ToLocal(*this, p), -halfExtents, halfExtents);
    Vec3 c = ClosestOnSegment(p, p0, p1);
    Vec3 off = p - c;
    float len = glm::length(off);
    return len <= radius ? p : c + off * (radius / len);
}

bool WorldShape::OverlapsBall(const Vec3& p, float r) const {
    if (kind == Kind::Box) {
        Vec3 q = ToLocal(*this, p);
        // BoxDistSq is 0 both inside and on the surface and could never be below 0 * 0, so a bare
        // point needs its own strict test.
        if (r <= 0)
            return std::abs(q.x) < halfExtents.x && std::abs(q.y) < halfExtents.y && std::abs(q.z) < halfExtents.z;
        return BoxDistSq(q, halfExtents) < r * r;
    }
    Vec3 off = p - ClosestOnSegment(p, p0, p1);
    return glm::dot(off, off) < Sq(radius + r);
}

bool Overlaps(const WorldShape& a, const WorldShape& b) { return PenetrationImpl(a, b, nullptr); }

bool Penetration(const WorldShape& a, const WorldShape& b, Contact& out) { return PenetrationImpl(a, b, &out); }

bool SweepBall(const WorldShape& shape, const Vec3& origin, const Vec3& dir, float radius, float maxDistance,
               SweepHit& hit) {
    if (shape.OverlapsBall(origin, radius)) return false;
    float t = 0;
    if (shape.kind != WorldShape::Kind::Box) {
        // A ball meets a rounded segment when its centre comes within the sum of the radii. A ball
        // of 0.5 starting at x = -5 toward a unit sphere at the origin stops at x = -1.5 after
        // 3.5, and stepping back along the normal puts the contact at x = -1.
        if (!RayCapsule(origin, dir, shape.p0, shape.p1, shape.radius + radius, maxDistance, t)) return false;
        Vec3 c = origin + dir * t;
        Vec3 n = c - ClosestOnSegment(c, shape.p0, shape.p1);
        float len = glm::length(n);
        n = len > 1e-9f ? n / len : -dir;
        hit = {t, c - n * radius, n};
        return true;
    }
    Vec3 o = ToLocal(shape, origin);
    Vec3 d = glm::transpose(shape.axes) * dir;
    const Vec3& h = shape.halfExtents;
    int axis = -1;
    float side = 1;
    // The widened box encloses the rounded one, so missing it settles the sweep.
    if (!RayLocalBox(o, d, h + Vec3(radius), maxDistance, t, axis, side)) return false;
    Vec3 local(0);
    if (radius > 0) {
        Vec3 c = o + d * t;
        // Beyond one face only, the widened face is exact. Beyond two or three, its corner sticks
        // out too far: with radius 0.5 it lies 0.707 from the box's edge.
        int outside =
            int(std::abs(c.x) > h.x + 1e-5f) + int(std::abs(c.y) > h.y + 1e-5f) + int(std::abs(c.z) > h.z + 1e-5f);
        if (outside > 1) {
            // Entered the widened box by an edge or corner: the rounded box there is
            // the faces widened along one axis at a time plus capsules round the edges.
            float best = kInf;
            for (int i = 0; i < 3; ++i) {
                Vec3 slab = h;
                slab[i] += radius;
                float ti;
                int ai;
                float si;
                if (RayLocalBox(o, d, slab, maxDistance, ti, ai, si)) best = std::min(best, ti);
            }
            for (int i = 0; i < 3; ++i) {
                // For each direction i, the signs of j and k select the four edges running along
                // it, twelve in all.
                int j = (i + 1) % 3, k = (i + 2) % 3;
                for (float sj : {-1.0f, 1.0f})
                    for (float sk : {-1.0f, 1.0f}) {
                        Vec3 e0, e1;
                        e0[i] = -h[i];
                        e1[i] = h[i];
                        e0[j] = e1[j] = sj * h[j];
                        e0[k] = e1[k] = sk * h[k];
                        float ti;
                        if (RayCapsule(o, d, e0, e1, radius, maxDistance, ti)) best = std::min(best, ti);
                    }
            }
            // The centre path clipped the widened corner but passed the rounded one.
            if (best == kInf || best > maxDistance) return false;
            t = best;
        }
        Vec3 center = o + d * t;
        Vec3 q = glm::clamp(center, -h, h);
        Vec3 n = center - q;
        float len = glm::length(n);
        // The normal runs from the nearest box point to the ball's centre. If the two nearly
        // coincide, the entered face or the reversed direction stands in.
        if (len > 1e-6f) {
            local = n / len;
        } else if (axis >= 0) {
            local[axis] = side;
        } else {
            local = -d;
        }
        hit.distance = t;
        hit.point = shape.center + shape.axes * q;
        hit.normal = shape.axes * local;
        return true;
    }
    // A ray starting on the surface enters through no face, so it gets the reversed direction as
    // its normal.
    if (axis >= 0) local[axis] = side;
    else local = -d;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = shape.axes * local;
    return true;
}

bool RayBounds(const Vec3& origin, const Vec3& dir, const Bounds& box, float maxDistance, float& tEnter, float& tExit) {
    // The same slab method as RayLocalBox, but keeping the exit distance, capped at maxDistance,
    // instead of the face. Both outputs are written only on a hit.
    float t0 = 0, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(dir[i]) < 1e-12f) {
            if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
            continue;
        }
        float inv = 1.0f / dir[i];
        float ta = (box.min[i] - origin[i]) * inv, tb = (box.max[i] - origin[i]) * inv;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    tExit = t1;
    return true;
}

}  // namespace k9

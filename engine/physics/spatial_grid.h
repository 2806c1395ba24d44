#pragma once
// Broad phase: a spatial hash with one grid per cell size (2 m, 4 m, ... 4 km).
// Each entry lives on the finest grid whose cells are comfortably larger than
// it, so small triggers and whole buildings both touch only a few cells.
// Rebuild files every entry into one array sorted by cell, boxes inline, so
// the pair pass and the queries read memory in order; entries changed since
// the last rebuild are kept on a short list and stay exact.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/bounds.h"
#include "engine/physics/world_shape.h"

namespace k9 {

class SpatialGrid {
public:
    static constexpr int kLevels = 12;

    // What the pair pass needs to know of an entry without asking its owner.
    struct Tag {
        const void* object = nullptr;  // entries of one object never pair
        const void* body = nullptr;    // nor do two entries of one body
        bool seeks = false;            // its overlaps are wanted (a trigger)
        bool round = false;            // a ball: its box alone settles an overlap
        bool operator==(const Tag&) const = default;
    };

    // Adds the entry or gives it a new box.
    void Update(uint32_t id, const Bounds& box, const Tag& tag);
    void Remove(uint32_t id);
    bool Contains(uint32_t id) const { return id < places_.size() && places_[id].level >= 0; }
    size_t size() const { return count_; }
    void Rebuild();

    // visit(id) once for every entry whose box overlaps `box`.
    template <class F>
    void Query(const Bounds& box, F&& visit);

    // visit(id) once for every entry whose box a ball of `radius` moving along
    // origin + dir * t, t in [0, maxT], touches, roughly nearest first. visit may
    // lower maxT; the walk stops once nothing nearer than maxT can be left.
    template <class F>
    void Cast(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F&& visit);

    // visit(a, aSeeks, b, bSeeks, settled) once for every pair of entries whose
    // boxes overlap, at least one seeking pairs; settled: both are balls and
    // they do overlap.
    template <class F>
    void ForEachPair(F&& visit);

private:
    struct Place {
        Bounds box;
        Tag tag;
        int level = -1;  // -1: not in the grid
        bool filed = false;  // the built cells hold it at its current box
        bool stray = false;  // on strays_
        uint32_t memberIndex = 0;
    };
    struct Entry {
        Bounds box;
        glm::ivec3 lo;
        uint32_t id;
        Tag tag;
    };
    // Whether two entries can pair; `settled` when their boxes decided it.
    static bool MayPair(const Tag& a, const Bounds& ba, const Tag& b, const Bounds& bb, bool& settled);
    struct Level {
        float cellSize = 1, inv = 1;
        std::vector<uint32_t> members;
        Bounds bounds;
        bool hasBounds = false;
    };

    static int LevelFor(const Bounds& box);
    static std::array<Level, kLevels> MakeLevels();
    // Cells are offset by half a cell so that things standing on y = 0 sit in one cell row.
    glm::ivec3 CellOf(int level, const Vec3& p) const {
        float inv = levels_[size_t(level)].inv;
        return {ToCell(p.x * inv + 0.5f), ToCell(p.y * inv + 0.5f), ToCell(p.z * inv + 0.5f)};
    }
    static int ToCell(float v) {
        // Guards against huge or broken coordinates; NaN lands on the lower limit.
        constexpr float kLimit = float((1 << 19) - 1);
        if (!(v > -kLimit)) return -int(kLimit);
        if (!(v < kLimit)) return int(kLimit);
        int i = int(v);
        return i - int(v < float(i));
    }
    static uint64_t Key(int level, const glm::ivec3& c);
    // Index of the cell, or -1.
    int FindCell(uint64_t key) const;
    uint32_t AddCell(uint64_t key);
    void Grow();
    void Grow(Level& level, const Bounds& box);
    bool Mark(uint32_t id) {
        if (stamps_[id] == stamp_) return false;
        stamps_[id] = stamp_;
        return true;
    }
    void NextStamp();
    bool UsesCells(const Level& level, const glm::ivec3& lo, const glm::ivec3& hi) const;
    template <class F>
    void QueryLevel(int l, const Bounds& box, F&& visit);

    std::array<Level, kLevels> levels_ = MakeLevels();
    std::vector<Place> places_;
    std::vector<uint32_t> strays_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    size_t count_ = 0;

    // Cell key -> cell index (open addressing); cell c's entries are entries_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<uint64_t> slotKeys_;
    std::vector<uint32_t> slotCells_;
    std::vector<uint64_t> cellKeys_;
    std::vector<uint32_t> cellStart_{0};
    std::vector<Entry> entries_;
    std::vector<std::pair<uint32_t, uint32_t>> filing_;  // (cell, id) while rebuilding
    std::vector<uint32_t> fill_;
    uint64_t mask_ = 0;
    int shift_ = 64;
};

// A small level is cheaper to scan than to walk cell by cell.
inline constexpr size_t kGridScanBelow = 24;

inline bool SpatialGrid::MayPair(const Tag& a, const Bounds& ba, const Tag& b, const Bounds& bb, bool& settled) {
    settled = false;
    if (!(a.seeks || b.seeks) || a.object == b.object || (a.body && a.body == b.body)) return false;
    if (!(a.round && b.round)) return true;
    Vec3 d = (ba.min + ba.max - bb.min - bb.max) * 0.5f;
    float r = (ba.max.x - ba.min.x + bb.max.x - bb.min.x) * 0.5f;
    settled = true;
    return glm::dot(d, d) < r * r;
}

inline bool SpatialGrid::UsesCells(const Level& level, const glm::ivec3& lo, const glm::ivec3& hi) const {
    if (level.members.size() < kGridScanBelow) return false;
    double cells = double(hi.x - lo.x + 1) * double(hi.y - lo.y + 1) * double(hi.z - lo.z + 1);
    return cells <= double(level.members.size());
}

// Within one level. In the cells, an entry is taken only in the first cell it
// shares with the box, so nothing is visited twice.
template <class F>
void SpatialGrid::QueryLevel(int l, const Bounds& box, F&& visit) {
    Level& level = levels_[size_t(l)];
    glm::ivec3 lo = CellOf(l, box.min), hi = CellOf(l, box.max);
    if (!UsesCells(level, lo, hi)) {
        for (size_t i = 0; i < level.members.size(); ++i) {
            uint32_t id = level.members[i];
            if (places_[id].box.Intersects(box)) visit(id);
        }
        return;
    }
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) {
                int c = FindCell(Key(l, {x, y, z}));
                if (c < 0) continue;
                for (uint32_t i = cellStart_[size_t(c)], end = cellStart_[size_t(c) + 1]; i < end; ++i) {
                    const Entry& e = entries_[i];
                    if (!e.box.Intersects(box)) continue;
                    glm::ivec3 first = glm::max(e.lo, lo);
                    if (first.x != x || first.y != y || first.z != z) continue;
                    if (places_[e.id].filed) visit(e.id);
                }
            }
    for (uint32_t id : strays_) {
        const Place& p = places_[id];
        if (p.level == l && p.box.Intersects(box)) visit(id);
    }
}

template <class F>
void SpatialGrid::Query(const Bounds& box, F&& visit) {
    if (count_ == 0) return;
    for (int l = 0; l < kLevels; ++l)
        if (!levels_[size_t(l)].members.empty()) QueryLevel(l, box, visit);
}

template <class F>
void SpatialGrid::Cast(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F&& visit) {
    if (count_ == 0) return;
    NextStamp();
    auto tryBox = [&](uint32_t id, const Bounds& box) {
        float t0, t1;
        if (RayBounds(origin, dir, box.Expanded(radius), maxT, t0, t1)) visit(id);
    };
    // Coarse grids first: large things are struck early and shorten the finer walks.
    for (int l = kLevels - 1; l >= 0; --l) {
        Level& level = levels_[size_t(l)];
        if (level.members.empty()) continue;
        if (level.members.size() < kGridScanBelow) {
            for (uint32_t id : level.members) tryBox(id, places_[id].box);
            continue;
        }
        for (uint32_t id : strays_)
            if (places_[id].level == l) tryBox(id, places_[id].box);
        float tStart, tEnd;
        if (!RayBounds(origin, dir, level.bounds.Expanded(radius), maxT, tStart, tEnd)) continue;
        const float cs = level.cellSize;
        // Start a little before the content so rounding cannot skip the first cell.
        float t = std::max(0.0f, tStart - 1e-3f * cs);
        Vec3 p = origin + dir * t;
        glm::ivec3 cell = CellOf(l, p);
        glm::ivec3 step(0);
        Vec3 tNext(INFINITY), tDelta(INFINITY);
        for (int i = 0; i < 3; ++i) {
            if (dir[i] > 1e-12f) {
                step[i] = 1;
                tNext[i] = t + ((float(cell[i]) + 0.5f) * cs - p[i]) / dir[i];
                tDelta[i] = cs / dir[i];
            } else if (dir[i] < -1e-12f) {
                step[i] = -1;
                tNext[i] = t + ((float(cell[i]) - 0.5f) * cs - p[i]) / dir[i];
                tDelta[i] = -cs / dir[i];
            }
        }
        float tEnter = t;
        for (int guard = 0; guard < 1 << 20; ++guard) {
            float tExit = std::min(tNext.x, std::min(tNext.y, tNext.z));
            float segEnd = std::min(tExit, std::min(maxT, tEnd));
            glm::ivec3 lo = cell, hi = cell;
            if (radius > 0) {
                // The ball reaches past the cell its centre is in.
                Vec3 a = origin + dir * tEnter, b = origin + dir * segEnd;
                lo = CellOf(l, glm::min(a, b) - Vec3(radius));
                hi = CellOf(l, glm::max(a, b) + Vec3(radius));
            }
            for (int x = lo.x; x <= hi.x; ++x)
                for (int y = lo.y; y <= hi.y; ++y)
                    for (int z = lo.z; z <= hi.z; ++z) {
                        int c = FindCell(Key(l, {x, y, z}));
                        if (c < 0) continue;
                        for (uint32_t i = cellStart_[size_t(c)], end = cellStart_[size_t(c) + 1]; i < end; ++i) {
                            const Entry& e = entries_[i];
                            float t0, t1;
                            if (!RayBounds(origin, dir, e.box.Expanded(radius), maxT, t0, t1)) continue;
                            if (places_[e.id].filed && Mark(e.id)) visit(e.id);
                        }
                    }
            if (tExit >= maxT || tExit >= tEnd) break;
            int axis = tNext.x <= tNext.y ? (tNext.x <= tNext.z ? 0 : 2) : (tNext.y <= tNext.z ? 1 : 2);
            cell[axis] += step[axis];
            tEnter = tExit;
            tNext[axis] += tDelta[axis];
        }
    }
}

template <class F>
void SpatialGrid::ForEachPair(F&& visit) {
    const bool someStray = !strays_.empty();
    // Pairs inside one grid: each pair is taken in the first cell the two share.
    for (size_t c = 0; c + 1 < cellStart_.size(); ++c) {
        uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
        if (end - begin < 2) continue;
        const int level = int(cellKeys_[c] >> 60);
        for (uint32_t i = begin; i < end; ++i) {
            const Entry& a = entries_[i];
            for (uint32_t j = i + 1; j < end; ++j) {
                const Entry& b = entries_[j];
                // Branch-free: in a busy cell the outcome is a coin toss the predictor cannot learn.
                bool touch = (a.box.min.x <= b.box.max.x) & (a.box.max.x >= b.box.min.x) & (a.box.min.z <= b.box.max.z) &
                             (a.box.max.z >= b.box.min.z) & (a.box.min.y <= b.box.max.y) & (a.box.max.y >= b.box.min.y);
                if (!touch || !(a.tag.seeks || b.tag.seeks)) continue;
                if (Key(level, glm::max(a.lo, b.lo)) != cellKeys_[c]) continue;
                bool settled;
                if (!MayPair(a.tag, a.box, b.tag, b.box, settled)) continue;
                if (someStray && (!places_[a.id].filed || !places_[b.id].filed)) continue;
                visit(a.id, a.tag.seeks, b.id, b.tag.seeks, settled);
            }
        }
    }
    // Pairs across grids, asked by the seeker; two seekers by the finer one.
    for (int l = 0; l < kLevels; ++l) {
        for (uint32_t s : levels_[size_t(l)].members) {
            const Place& ps = places_[s];
            if (!ps.tag.seeks || !ps.filed) continue;
            for (int other = 0; other < kLevels; ++other) {
                if (other == l || levels_[size_t(other)].members.empty()) continue;
                QueryLevel(other, ps.box, [&](uint32_t o) {
                    const Place& po = places_[o];
                    bool settled;
                    if (!po.filed || (po.tag.seeks && other < l) || !MayPair(ps.tag, ps.box, po.tag, po.box, settled)) return;
                    visit(s, true, o, po.tag.seeks, settled);
                });
            }
        }
    }
    // Entries changed since the last rebuild, against everything.
    for (uint32_t s : strays_) {
        const Place& ps = places_[s];
        if (ps.level < 0) continue;
        Query(ps.box, [&](uint32_t o) {
            if (o == s) return;
            const Place& po = places_[o];
            bool settled;
            if ((po.stray && o < s) || !MayPair(ps.tag, ps.box, po.tag, po.box, settled)) return;
            visit(s, ps.tag.seeks, o, po.tag.seeks, settled);
        });
    }
}

}  // namespace k9

#pragma once
// Broad phase: a spatial hash with one grid per cell size (2 m, 4 m, ... 4 km).
// Each entry lives on the finest grid whose cells are comfortably larger than
// it, so small triggers and whole buildings both touch only a few cells, and
// the work of a query grows with what lies near it, never with the total.
// Entries that have not left their cells cost nothing to update.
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

    // Adds the entry, or moves it to its new box.
    void Update(uint32_t id, const Bounds& box);
    void Remove(uint32_t id);
    bool Contains(uint32_t id) const { return id < places_.size() && places_[id].level >= 0; }
    size_t size() const { return count_; }
    // Re-fits the content bounds that casts clip against (they only grow between calls).
    void RefitBounds();

    // visit(id) once for every entry whose box overlaps `box`.
    template <class F>
    void Query(const Bounds& box, F&& visit);

    // visit(id) once for every entry whose box a ball of `radius` moving along
    // origin + dir * t, t in [0, maxT], touches, roughly nearest first. visit may
    // lower maxT; the walk stops once nothing nearer than maxT can be left.
    template <class F>
    void Cast(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F&& visit);

private:
    using Cell = std::vector<uint32_t>;
    struct Place {
        int level = -1;
        glm::ivec3 lo{0}, hi{0};
        Bounds box;
        uint32_t memberIndex = 0;
    };
    struct Level {
        float cellSize = 1, inv = 1;
        std::vector<uint32_t> members;
        Bounds bounds;
        bool hasBounds = false;
    };

    static int LevelFor(const Bounds& box);
    glm::ivec3 CellOf(int level, const Vec3& p) const;
    static uint64_t Key(int level, int x, int y, int z);
    Cell* FindCell(uint64_t key);
    Cell& CellFor(uint64_t key);
    void Rehash();
    void AddToCells(uint32_t id, const Place& p);
    void RemoveFromCells(uint32_t id, const Place& p);
    bool Mark(uint32_t id) {
        if (stamps_[id] == stamp_) return false;
        stamps_[id] = stamp_;
        return true;
    }
    void NextStamp();

    std::array<Level, kLevels> levels_ = MakeLevels();
    static std::array<Level, kLevels> MakeLevels();
    std::vector<Place> places_;
    std::vector<uint32_t> stamps_;
    uint32_t stamp_ = 0;
    size_t count_ = 0;
    // Open addressing from packed cell coordinates to an index into cells_.
    std::vector<uint64_t> slotKeys_;
    std::vector<uint32_t> slotCells_;
    std::vector<Cell> cells_;
    std::vector<uint64_t> cellKeys_;
    uint64_t mask_ = 0;
    int shift_ = 64;
};

// A small level is cheaper to scan than to walk cell by cell.
inline constexpr size_t kGridScanBelow = 24;

template <class F>
void SpatialGrid::Query(const Bounds& box, F&& visit) {
    if (count_ == 0) return;
    NextStamp();
    for (int l = 0; l < kLevels; ++l) {
        Level& level = levels_[size_t(l)];
        if (level.members.empty()) continue;
        glm::ivec3 lo = CellOf(l, box.min), hi = CellOf(l, box.max);
        double cells = double(hi.x - lo.x + 1) * double(hi.y - lo.y + 1) * double(hi.z - lo.z + 1);
        if (level.members.size() < kGridScanBelow || cells > double(level.members.size())) {
            for (size_t i = 0; i < level.members.size(); ++i) {
                uint32_t id = level.members[i];
                if (places_[id].box.Intersects(box)) visit(id);
            }
            continue;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z) {
                    Cell* cell = FindCell(Key(l, x, y, z));
                    if (!cell) continue;
                    for (size_t i = 0; i < cell->size(); ++i) {
                        uint32_t id = (*cell)[i];
                        if (Mark(id) && places_[id].box.Intersects(box)) visit(id);
                    }
                }
    }
}

template <class F>
void SpatialGrid::Cast(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F&& visit) {
    if (count_ == 0) return;
    NextStamp();
    auto tryEntry = [&](uint32_t id) {
        float t0, t1;
        if (RayBounds(origin, dir, places_[id].box.Expanded(radius), maxT, t0, t1)) visit(id);
    };
    // Coarse grids first: large things are struck early and shorten the finer walks.
    for (int l = kLevels - 1; l >= 0; --l) {
        Level& level = levels_[size_t(l)];
        if (level.members.empty()) continue;
        if (level.members.size() < kGridScanBelow) {
            for (size_t i = 0; i < level.members.size(); ++i) tryEntry(level.members[i]);
            continue;
        }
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
                // The ball reaches past the cell the centre is in.
                Vec3 a = origin + dir * tEnter, b = origin + dir * segEnd;
                lo = CellOf(l, glm::min(a, b) - Vec3(radius));
                hi = CellOf(l, glm::max(a, b) + Vec3(radius));
            }
            for (int x = lo.x; x <= hi.x; ++x)
                for (int y = lo.y; y <= hi.y; ++y)
                    for (int z = lo.z; z <= hi.z; ++z) {
                        Cell* c = FindCell(Key(l, x, y, z));
                        if (!c) continue;
                        for (size_t i = 0; i < c->size(); ++i) {
                            uint32_t id = (*c)[i];
                            if (Mark(id)) tryEntry(id);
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

}  // namespace k9

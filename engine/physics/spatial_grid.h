#pragma once
// Broad phase: a spatial hash with one grid per cell size (2 m, 4 m, ... 4 km).
// Each entry lives on the finest grid whose cells are comfortably larger than
// it, so small triggers and whole buildings both touch only a few cells.
// Cells keep their entries from one step to the next and hold only ids: an
// entry that moves inside its cells only has its box rewritten in a dense
// array by id, and only one that crosses a cell line is refiled (at once by
// Update, before the next read after Move), so every read sees it exact.
// Queries and casts walk the cells. Pairs inside one grid are found by sweep
// and prune over rows, a grid's members kept sorted from step to step;
// pairs across grids by asking the cells of the other grids.
#include <algorithm>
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
    // An entry fits a grid when its widest side is at most this share of a
    // cell, so it spans one or two cells a side.
    static constexpr float kFitShare = 0.75f;

    // What the pair pass needs to know of an entry without asking its owner.
    struct Tag {
        const void* object = nullptr;  // entries of one object never pair
        const void* body = nullptr;    // nor do two entries of one body
        bool seeks = false;            // its overlaps are wanted (a trigger)
        bool round = false;            // a ball: its box alone settles an overlap
        bool operator==(const Tag&) const = default;
    };

    // Whether two entries can pair; `settled` when their boxes decided it.
    static bool MayPair(const Tag& a, const Bounds& ba, const Tag& b, const Bounds& bb, bool& settled);

    // Adds the entry or gives it a new box.
    void Update(uint32_t id, const Bounds& box, const Tag& tag);
    // A new box for an entry in the grid whose tag stays as it is. One that
    // crosses a cell line is refiled when the grid is next read (Settle).
    void Move(uint32_t id, const Bounds& box);
    // Refiles what Move left; every query, pair pass and Compact does it first.
    void Settle();
    void Remove(uint32_t id);
    bool Contains(uint32_t id) const { return id < spans_.size() && spans_[id].level >= 0; }
    size_t size() const { return count_; }
    // Drops the cells that stand empty once they are twice the used ones.
    void Compact();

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
    // they do overlap. Pairs come in no particular order.
    template <class F>
    void ForEachPair(F&& visit);
    // The same pairs, those their boxes settle handed over in bulk: each as
    // a key appended to keys, the seeker's id << 32 | the other's (of two
    // seekers the lower id first); visit hears only the rest.
    template <class F>
    void ForEachPair(std::vector<uint64_t>& keys, F&& visit);

private:
    // An entry's box and bits as the passes read them: 32 bytes, two to a cache line.
    struct Entry {
        Vec3 min;
        uint32_t id;
        Vec3 max;
        uint32_t bits;  // kFirst*, kSeeks, kRound, then hashes of the object and the body
    };
    struct Member {
        uint32_t id;
        uint32_t first;  // kFirst* of this cell
    };
    // This cell is the entry's lowest along x, y, z: a pair (or a query) is
    // taken only in the first cell both share.
    static constexpr uint32_t kFirstX = 1, kFirstY = 2, kFirstZ = 4, kFirstAll = 7;
    static constexpr uint32_t kSeeks = 8, kRound = 16;
    static constexpr int kObjectShift = 5, kBodyShift = 18;  // 13 and 14 bits; a body hash is never 0
    static constexpr uint32_t kObjectBits = ((1u << 13) - 1) << kObjectShift;
    static constexpr uint32_t kTagBits = ~kFirstAll;

    // A cell an entry is filed in, by index into cells_. Its place in the
    // cell is found by looking: cells hold few, and the look stays in the
    // cell rather than reaching into the entry moved to fill a gap.
    using Filing = uint32_t;
    // Where an entry is filed, read on every move.
    struct Span {
        int level = -1;           // -1: not in the grid
        glm::ivec3 lo{0}, hi{0};  // the cells it is filed in
    };
    struct Place {
        Tag tag;
        uint32_t memberIndex = 0;
        // Below the top grid an entry spans at most two cells a side; only a
        // giant on the top grid needs more than the inline eight.
        uint32_t filingCount = 0;
        std::array<Filing, 8> near{};
        std::vector<Filing> far;
        Filing* filings() { return filingCount <= near.size() ? near.data() : far.data(); }
    };
    struct Cell {
        uint64_t key = 0;
        std::vector<Member> members;
    };
    // A member's place in its grid's sweep order: by row (where its low
    // corner lies in y and z, in steps of the grid's row size), then by low x.
    struct RowKey {
        uint64_t row;  // row y << 32 | row z, both biased
        float minX;
        uint32_t id;
    };
    static constexpr uint64_t kRowY = 1ull << 32;
    static bool Before(const RowKey& a, const RowKey& b) { return a.row != b.row ? a.row < b.row : a.minX < b.minX; }
    struct Run {
        uint64_t row;
        uint32_t begin, end;  // indexes into sweep_; end holds the row's stop mark
    };
    // One grid's boxes in sweep order, one array a field, row after row.
    struct Sweep {
        std::vector<float> minX, maxX, minY, maxY, minZ, maxZ;
        std::vector<int32_t> seeks;  // all ones when it seeks
        std::vector<uint32_t> bits, id;
        void Resize(size_t n);
    };
    // Each box of run against those after it in the run and those of next
    // (the row above, or null); hits go to hits_ from count on.
    size_t SweepRun(const Run& run, const Run* next, size_t count);
    // Each box of run against those of other, a row further up.
    size_t SweepAcross(const Run& run, const Run& other, size_t count);
    // A pair as it is handed on: entry ids, the lower by low x first.
    struct RowPair {
        uint32_t a, b, flags;  // kPair*
    };
    static constexpr uint32_t kPairASeeks = 1, kPairBSeeks = 2, kPairSettled = 4, kPairAsk = 8;
    struct Level {
        float cellSize = 1, inv = 1;
        // LevelFor keeps a box of this widest side here: above the first, up to the second.
        float fitsAbove = 0, fitsBelow = 0;
        std::vector<uint32_t> members;
        size_t seekers = 0;  // members that seek pairs
        Bounds bounds;
        bool boundsStale = false;
        std::vector<RowKey> keys;       // of its members, in the sweep order of the last pass
        size_t keysGone = 0;            // members that left since, their keys still there
        float rowSize = 0, rowInv = 0;  // height and depth of a sweep row
    };

    static uint32_t BitsOf(const Tag& tag);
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
    // Whether box lies in the cells of the span, on the span's grid.
    bool InSameCells(const Span& s, const Bounds& box) const;
    void Refile(uint32_t id, const Bounds& box, const Tag& tag);
    void File(uint32_t id);
    void Unfile(uint32_t id);
    void Join(uint32_t id, int level);
    void Leave(uint32_t id);
    const Bounds& LevelBounds(int l);
    bool Mark(uint32_t id) {
        if (stamps_[id] == stamp_) return false;
        stamps_[id] = stamp_;
        return true;
    }
    void NextStamp();
    bool UsesCells(const Level& level, const glm::ivec3& lo, const glm::ivec3& hi) const;
    template <class F>
    void QueryLevel(int l, const Bounds& box, F&& visit);
    // The grid's members in sweep order, boxes as they are now.
    void SortRows(int l);
    void DropGoneKeys(int l);
    // Puts keys back in order when few are out of place; false when it gives up.
    bool Reorder(std::vector<RowKey>::iterator begin, std::vector<RowKey>::iterator end);
    // Fills rowPairs_ with the pairs of grid l that may pair, by sweep and
    // prune; with keys, those settled go there instead (see ForEachPair).
    void SweepRows(int l, std::vector<uint64_t>* settledKeys);
    template <class F>
    void RowPairs(int l, std::vector<uint64_t>* keys, F& visit);
    template <class F>
    void QuerySettled(const Bounds& box, F& visit);
    template <class F>
    void CastSettled(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F& visit);
    template <class F>
    void Pairs(std::vector<uint64_t>* keys, F& visit);
    template <class F>
    void SeekerPairs(int l, F& visit);
    bool Touches(uint32_t id, const Bounds& box) const {
        const Entry& e = hot_[id];
        return e.min.x <= box.max.x && e.max.x >= box.min.x && e.min.y <= box.max.y && e.max.y >= box.min.y &&
               e.min.z <= box.max.z && e.max.z >= box.min.z;
    }

    std::array<Level, kLevels> levels_ = MakeLevels();
    Bounds BoxOf(uint32_t id) const { return {hot_[id].min, hot_[id].max}; }

    std::vector<Place> places_;
    std::vector<Span> spans_;
    std::vector<Entry> hot_;  // by id, the box of record; kFirst* left clear
    // Scratch of the sweep.
    std::vector<Run> runs_;
    Sweep sweep_;
    std::vector<uint64_t> hits_;  // sweep_ indexes a << 32 | b of boxes that meet, one seeking
    std::vector<RowPair> rowPairs_;
    size_t rowPairCount_ = 0;
    float sweepReach_ = 0;  // how far below a box's low x a partner in another row may start
    std::vector<uint32_t> stamps_;
    std::vector<RowKey> movers_, merged_;  // scratch of SortRows
    std::vector<uint32_t> keyStamps_;      // by id: the pass that last kept its key
    uint32_t keyStamp_ = 0;
    std::vector<uint32_t> moved_;  // boxes moved across a cell line, not yet refiled
    uint32_t stamp_ = 0;
    size_t count_ = 0;

    // Cell key -> cell index (open addressing).
    std::vector<uint64_t> slotKeys_;
    std::vector<uint32_t> slotCells_;
    std::vector<Cell> cells_;
    size_t filed_ = 0;      // entries over all cells
    size_t usedCells_ = 0;  // cells with an entry
    uint64_t mask_ = 0;
    int shift_ = 64;
};

// A small level is cheaper to scan than to walk cell by cell.
inline constexpr size_t kGridScanBelow = 24;
// A grid is swept for pairs unless fewer than one member in this many seeks them.
inline constexpr size_t kSweepShare = 16;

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
            if (Touches(id, box)) visit(id);
        }
        return;
    }
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) {
                int c = FindCell(Key(l, {x, y, z}));
                if (c < 0) continue;
                const uint32_t edge = (x == lo.x ? kFirstX : 0) | (y == lo.y ? kFirstY : 0) | (z == lo.z ? kFirstZ : 0);
                for (const Member& m : cells_[size_t(c)].members)
                    if (((m.first | edge) & kFirstAll) == kFirstAll && Touches(m.id, box)) visit(m.id);
            }
}

template <class F>
void SpatialGrid::Query(const Bounds& box, F&& visit) {
    // Apart from the walk, so that its code stays as tight as it was.
    if (!moved_.empty()) Settle();
    QuerySettled(box, visit);
}

template <class F>
void SpatialGrid::QuerySettled(const Bounds& box, F& visit) {
    if (count_ == 0) return;
    for (int l = 0; l < kLevels; ++l)
        if (!levels_[size_t(l)].members.empty()) QueryLevel(l, box, visit);
}

template <class F>
void SpatialGrid::Cast(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F&& visit) {
    // Apart from the walk, so that its code stays as tight as it was.
    if (!moved_.empty()) Settle();
    CastSettled(origin, dir, radius, maxT, visit);
}

template <class F>
void SpatialGrid::CastSettled(const Vec3& origin, const Vec3& dir, float radius, float& maxT, F& visit) {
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
            for (uint32_t id : level.members) tryBox(id, BoxOf(id));
            continue;
        }
        float tStart, tEnd;
        if (!RayBounds(origin, dir, LevelBounds(l).Expanded(radius), maxT, tStart, tEnd)) continue;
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
                        for (const Member& m : cells_[size_t(c)].members) {
                            const Entry& e = hot_[m.id];
                            float t0, t1;
                            Bounds box{e.min - Vec3(radius), e.max + Vec3(radius)};
                            if (!RayBounds(origin, dir, box, maxT, t0, t1)) continue;
                            if (Mark(m.id)) visit(m.id);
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

// The pairs of grid l, by sweep and prune (see SweepRows).
template <class F>
void SpatialGrid::RowPairs(int l, std::vector<uint64_t>* keys, F& visit) {
    SweepRows(l, keys);
    for (size_t k = 0; k < rowPairCount_; ++k) {
        const RowPair& p = rowPairs_[k];
        bool settled = (p.flags & kPairSettled) != 0;
        // Maybe one object or one body: ask the owners.
        if ((p.flags & kPairAsk) && !MayPair(places_[p.a].tag, BoxOf(p.a), places_[p.b].tag, BoxOf(p.b), settled))
            continue;
        visit(p.a, (p.flags & kPairASeeks) != 0, p.b, (p.flags & kPairBSeeks) != 0, settled);
    }
}

// Pairs of a grid with few seekers: each seeker asks the cells around it.
template <class F>
void SpatialGrid::SeekerPairs(int l, F& visit) {
    for (uint32_t s : levels_[size_t(l)].members) {
        const Place& ps = places_[s];
        if (!ps.tag.seeks) continue;
        const Bounds sb = BoxOf(s);
        QueryLevel(l, sb, [&](uint32_t o) {
            if (o == s) return;
            const Place& po = places_[o];
            // Two seekers are taken once, from the lower id.
            if (po.tag.seeks && o < s) return;
            bool settled;
            const Bounds ob = BoxOf(o);
            // Ordered as the sweep orders them, so a boundary case settles alike.
            const bool sFirst = sb.min.x < ob.min.x || (sb.min.x == ob.min.x && s < o);
            if (sFirst ? !MayPair(ps.tag, sb, po.tag, ob, settled) : !MayPair(po.tag, ob, ps.tag, sb, settled)) return;
            visit(s, true, o, po.tag.seeks, settled);
        });
    }
}

template <class F>
void SpatialGrid::ForEachPair(F&& visit) {
    Pairs(nullptr, visit);
}

template <class F>
void SpatialGrid::ForEachPair(std::vector<uint64_t>& keys, F&& visit) {
    Pairs(&keys, visit);
}

template <class F>
void SpatialGrid::Pairs(std::vector<uint64_t>* keys, F& visit) {
    if (!moved_.empty()) Settle();
    // Pairs inside one grid: swept row by row, or asked by each seeker where
    // seekers are few; a grid with none is passed over.
    for (int l = 0; l < kLevels; ++l) {
        const Level& level = levels_[size_t(l)];
        if (level.members.size() < 2 || level.seekers == 0) continue;
        if (level.seekers * kSweepShare < level.members.size()) SeekerPairs(l, visit);
        else RowPairs(l, keys, visit);
    }
    // Pairs across grids, asked by the seeker; two seekers by the finer one.
    int used = 0;
    for (const Level& level : levels_) used += !level.members.empty();
    if (used < 2) return;
    for (int l = 0; l < kLevels; ++l) {
        for (uint32_t s : levels_[size_t(l)].members) {
            const Place& ps = places_[s];
            if (!ps.tag.seeks) continue;
            const Bounds sb = BoxOf(s);
            for (int other = 0; other < kLevels; ++other) {
                if (other == l || levels_[size_t(other)].members.empty()) continue;
                QueryLevel(other, sb, [&](uint32_t o) {
                    const Place& po = places_[o];
                    bool settled;
                    if ((po.tag.seeks && other < l) || !MayPair(ps.tag, sb, po.tag, BoxOf(o), settled)) return;
                    visit(s, true, o, po.tag.seeks, settled);
                });
            }
        }
    }
}

}  // namespace k9

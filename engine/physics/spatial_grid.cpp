#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace k9 {

namespace {

constexpr int kCoordBits = 20;
constexpr uint64_t kNoKey = ~0ull;

uint64_t Hash(uint64_t key) { return key * 0x9E3779B97F4A7C15ull; }

// Four lanes at a time, in GCC vector extensions (SSE2 on x86-64).
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

inline F4 Load(const float* p) {
    F4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline F4 Splat(float x) { return F4{x, x, x, x}; }

// Bit k set when lane k is.
inline unsigned Lanes(I4 m) {
#if defined(__SSE2__)
    return unsigned(_mm_movemask_ps(_mm_castsi128_ps(__m128i(m))));
#else
    return unsigned((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// The unbroken run of set bits from bit 0, and its length.
inline unsigned Leading(unsigned m) { return m & ~(m + 1); }
inline uint32_t LeadingCount(unsigned m) { return uint32_t((0x4332322132212110ull >> (4 * (Leading(m) & 15))) & 15); }

}  // namespace

std::array<SpatialGrid::Level, SpatialGrid::kLevels> SpatialGrid::MakeLevels() {
    std::array<Level, kLevels> out{};
    float size = 2.0f;
    for (auto& l : out) {
        l.cellSize = size;
        l.inv = 1.0f / size;
        l.fitsAbove = &l == &out[0] ? -INFINITY : kFitShare * size * 0.5f;
        l.fitsBelow = &l == &out.back() ? INFINITY : kFitShare * size;
        size *= 2.0f;
    }
    return out;
}

int SpatialGrid::LevelFor(const Bounds& box) {
    // The finest grid whose cells are at least widest / kFitShare.
    Vec3 s = box.size();
    float widest = std::max(s.x, std::max(s.y, s.z));
    float cell = 2.0f;
    for (int l = 0; l < kLevels - 1; ++l, cell *= 2.0f)
        if (widest <= kFitShare * cell) return l;
    return kLevels - 1;
}

uint64_t SpatialGrid::Key(int level, const glm::ivec3& c) {
    constexpr uint64_t m = (1ull << kCoordBits) - 1;
    constexpr int bias = 1 << (kCoordBits - 1);
    return (uint64_t(level) << 60) | ((uint64_t(c.x + bias) & m) << 40) | ((uint64_t(c.y + bias) & m) << 20) |
           (uint64_t(c.z + bias) & m);
}

int SpatialGrid::FindCell(uint64_t key) const {
    if (slotKeys_.empty()) return -1;
    uint64_t i = Hash(key) >> shift_;
    while (true) {
        uint64_t k = slotKeys_[i];
        if (k == key) return int(slotCells_[i]);
        if (k == kNoKey) return -1;
        i = (i + 1) & mask_;
    }
}

uint32_t SpatialGrid::AddCell(uint64_t key) {
    if ((cells_.size() + 1) * 2 > slotKeys_.size()) Grow();
    uint64_t i = Hash(key) >> shift_;
    while (slotKeys_[i] != kNoKey) i = (i + 1) & mask_;
    slotKeys_[i] = key;
    slotCells_[i] = uint32_t(cells_.size());
    cells_.push_back(Cell{key, {}});
    return slotCells_[i];
}

// Doubles the table; cell indexes stay as they are.
void SpatialGrid::Grow() {
    size_t capacity = std::max<size_t>(64, slotKeys_.size() * 2);
    slotKeys_.assign(capacity, kNoKey);
    slotCells_.assign(capacity, 0);
    mask_ = capacity - 1;
    int bits = 0;
    while ((size_t(1) << bits) < capacity) ++bits;
    shift_ = 64 - bits;
    for (size_t c = 0; c < cells_.size(); ++c) {
        uint64_t i = Hash(cells_[c].key) >> shift_;
        while (slotKeys_[i] != kNoKey) i = (i + 1) & mask_;
        slotKeys_[i] = cells_[c].key;
        slotCells_[i] = uint32_t(c);
    }
}

uint32_t SpatialGrid::BitsOf(const Tag& tag) {
    auto hash = [](const void* p, int bits) {
        return uint32_t((uint64_t(uintptr_t(p)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    };
    uint32_t bits = (tag.seeks ? kSeeks : 0) | (tag.round ? kRound : 0) | (hash(tag.object, 13) << kObjectShift);
    if (tag.body) bits |= std::max(1u, hash(tag.body, 14)) << kBodyShift;
    return bits;
}

void SpatialGrid::Join(uint32_t id, int level) {
    Place& p = places_[id];
    auto& members = levels_[size_t(level)].members;
    p.memberIndex = uint32_t(members.size());
    members.push_back(id);
    spans_[id].level = level;
    levels_[size_t(level)].seekers += p.tag.seeks;
    // Its key is filled in and put in order by the next sweep.
    levels_[size_t(level)].keys.push_back({0, -INFINITY, id});
    ++count_;
}

void SpatialGrid::Leave(uint32_t id) {
    Place& p = places_[id];
    Span& s = spans_[id];
    auto& members = levels_[size_t(s.level)].members;
    uint32_t moved = members.back();
    members[p.memberIndex] = moved;
    places_[moved].memberIndex = p.memberIndex;
    members.pop_back();
    levels_[size_t(s.level)].boundsStale = true;
    levels_[size_t(s.level)].seekers -= p.tag.seeks;
    // Its key is dropped by the next sweep, or here once many are (a grid
    // that is never swept must not gather them).
    Level& from = levels_[size_t(s.level)];
    const int l = s.level;
    s.level = -1;
    if (++from.keysGone > from.keys.size() / 2 + 64) DropGoneKeys(l);
    --count_;
}

void SpatialGrid::File(uint32_t id) {
    Place& p = places_[id];
    const Span& s = spans_[id];
    const glm::ivec3 span = s.hi - s.lo + 1;
    p.filingCount = uint32_t(span.x) * uint32_t(span.y) * uint32_t(span.z);
    p.far.clear();
    if (p.filingCount > p.near.size()) p.far.resize(p.filingCount);
    Filing* out = p.filings();
    for (int x = s.lo.x; x <= s.hi.x; ++x)
        for (int y = s.lo.y; y <= s.hi.y; ++y)
            for (int z = s.lo.z; z <= s.hi.z; ++z) {
                uint64_t key = Key(s.level, {x, y, z});
                int found = FindCell(key);
                uint32_t c = found >= 0 ? uint32_t(found) : AddCell(key);
                uint32_t first =
                    (x == s.lo.x ? kFirstX : 0) | (y == s.lo.y ? kFirstY : 0) | (z == s.lo.z ? kFirstZ : 0);
                *out++ = c;
                auto& members = cells_[c].members;
                usedCells_ += members.empty();
                members.push_back({id, first});
            }
    filed_ += p.filingCount;
}

void SpatialGrid::Unfile(uint32_t id) {
    Place& p = places_[id];
    const Filing* mine = p.filings();
    for (uint32_t k = 0; k < p.filingCount; ++k) {
        auto& members = cells_[mine[k]].members;
        // Swapped with the last, as the cell's order has always been kept.
        Member* m = members.data();
        while (m->id != id) ++m;
        *m = members.back();
        members.pop_back();
        usedCells_ -= members.empty();
    }
    filed_ -= p.filingCount;
    p.filingCount = 0;
    p.far.clear();
}

void SpatialGrid::Update(uint32_t id, const Bounds& box, const Tag& tag) {
    if (id >= places_.size()) {
        places_.resize(id + 1);
        spans_.resize(id + 1);
        hot_.resize(id + 1);
        stamps_.resize(id + 1, 0);
    }
    Refile(id, box, tag);
}

void SpatialGrid::Refile(uint32_t id, const Bounds& box, const Tag& tag) {
    Place& p = places_[id];
    Span& s = spans_[id];
    const int level = LevelFor(box);
    const glm::ivec3 lo = CellOf(level, box.min), hi = CellOf(level, box.max);
    auto retag = [&] {
        // In place: the seekers of its grid follow the flag.
        Level& in = levels_[size_t(level)];
        in.seekers = in.seekers - p.tag.seeks + tag.seeks;
        p.tag = tag;
    };
    if (s.level == level && s.lo == lo && s.hi == hi) {
        // Still in the same cells: the common case for anything that moves a little.
        if (BoxOf(id) == box && p.tag == tag) return;
        hot_[id] = Entry{box.min, id, box.max, BitsOf(tag)};
        retag();
        levels_[size_t(level)].boundsStale = true;
        return;
    }
    if (s.level >= 0) {
        Unfile(id);
        if (s.level != level) Leave(id);
    }
    if (s.level < 0) {
        p.tag = tag;
        Join(id, level);
    } else {
        retag();
    }
    s.lo = lo;
    s.hi = hi;
    hot_[id] = Entry{box.min, id, box.max, BitsOf(tag)};
    levels_[size_t(level)].boundsStale = true;
    File(id);
}

bool SpatialGrid::InSameCells(const Span& s, const Bounds& box) const {
    // CellOf for both corners at once, lane by lane as ToCell has it.
    const float inv = levels_[size_t(s.level)].inv;
    auto cells = [&](F4 v) {
        v = v * inv + 0.5f;
#if defined(__SSE2__)
        // Its guard is left out: a coordinate too far out (or NaN) converts
        // to a value no span holds, and the box goes to Refile, which has it.
        const I4 i = I4(_mm_cvttps_epi32(__m128(v)));
#else
        constexpr float kLimit = float((1 << 19) - 1);
        v = v > -kLimit ? v : Splat(-kLimit);  // NaN lands on the lower limit
        v = v < kLimit ? v : Splat(kLimit);
        const I4 i = __builtin_convertvector(v, I4);
#endif
        // True is -1: rounded toward minus infinity (unsigned, so a far value wraps harmlessly).
        return I4(U4(i) + U4(v < __builtin_convertvector(i, F4)));
    };
    const I4 a = cells(F4{box.min.x, box.min.y, box.min.z, box.max.x});
    const I4 b = cells(F4{box.max.y, box.max.z, 0, 0});
    const I4 want = {s.lo.x, s.lo.y, s.lo.z, s.hi.x};
    const I4 wantB = {s.hi.y, s.hi.z, 0, 0};
    return Lanes((a == want) & (b == wantB)) == 15;
}

void SpatialGrid::Move(uint32_t id, const Bounds& box) {
    const Span& s = spans_[id];
    Entry& e = hot_[id];
    // Still on its grid (as LevelFor has it) and in the same cells: the
    // common case for anything that moves a little.
    const Vec3 size = box.size();
    const float widest = std::max(size.x, std::max(size.y, size.z));
    const Level& level = levels_[size_t(s.level)];
    if (widest <= level.fitsBelow && !(widest <= level.fitsAbove) && InSameCells(s, box)) {
        if (e.min == box.min && e.max == box.max) return;
        e.min = box.min;
        e.max = box.max;
        levels_[size_t(s.level)].boundsStale = true;
        return;
    }
    // Refiled with the others that crossed a cell line, before the grid is next read.
    e.min = box.min;
    e.max = box.max;
    moved_.push_back(id);
}

void SpatialGrid::Settle() {
    // The places and cells of the moved lie all over: fetched a few ahead.
    const size_t n = moved_.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + 8 < n) {
            const uint32_t ahead = moved_[k + 8];
            __builtin_prefetch(&places_[ahead]);
            __builtin_prefetch(reinterpret_cast<const char*>(&places_[ahead]) + 64);
            __builtin_prefetch(&spans_[ahead]);
        }
        if (k + 4 < n && !slotKeys_.empty()) {
            const uint32_t ahead = moved_[k + 4];
            Place& q = places_[ahead];
            const Filing* f = q.filings();
            for (uint32_t m = 0; m < q.filingCount; ++m) __builtin_prefetch(&cells_[f[m]]);
            // And where the cells it goes to are looked up.
            const Bounds box = BoxOf(ahead);
            const int level = LevelFor(box);
            const glm::ivec3 lo = CellOf(level, box.min), hi = CellOf(level, box.max);
            if ((hi - lo) == glm::ivec3(glm::min(hi - lo, glm::ivec3(1))))
                for (int x = lo.x; x <= hi.x; ++x)
                    for (int y = lo.y; y <= hi.y; ++y)
                        for (int z = lo.z; z <= hi.z; ++z) {
                            const uint64_t slot = Hash(Key(level, {x, y, z})) >> shift_;
                            __builtin_prefetch(&slotKeys_[slot]);
                            __builtin_prefetch(&slotCells_[slot]);
                        }
        }
        if (k + 2 < n) {
            Place& q = places_[moved_[k + 2]];
            const Filing* f = q.filings();
            for (uint32_t m = 0; m < q.filingCount; ++m) __builtin_prefetch(cells_[f[m]].members.data());
        }
        const uint32_t id = moved_[k];
        // Gone since, or filed again already.
        if (Contains(id)) Refile(id, BoxOf(id), places_[id].tag);
    }
    moved_.clear();
}

void SpatialGrid::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Unfile(id);
    Leave(id);
}

void SpatialGrid::Compact() {
    Settle();
    // Empty cells are kept, as things come back; once they are many they are
    // dropped, and the rest refiled close together.
    if (cells_.size() <= 2 * usedCells_ + 1024) return;
    cells_.clear();
    usedCells_ = 0;
    std::fill(slotKeys_.begin(), slotKeys_.end(), kNoKey);
    filed_ = 0;
    for (const Level& level : levels_)
        for (uint32_t id : level.members) File(id);
}

const Bounds& SpatialGrid::LevelBounds(int l) {
    Level& level = levels_[size_t(l)];
    if (level.boundsStale) {
        level.boundsStale = false;
        if (!level.members.empty()) {
            level.bounds = BoxOf(level.members[0]);
            for (uint32_t id : level.members) level.bounds.Encapsulate(BoxOf(id));
        }
    }
    return level.bounds;
}

void SpatialGrid::Sweep::Resize(size_t n) {
    for (auto* v : {&minX, &maxX, &minY, &maxY, &minZ, &maxZ}) v->resize(n + 4);
    seeks.resize(n + 4);
    bits.resize(n + 4);
    id.resize(n + 4);
}

bool SpatialGrid::Reorder(std::vector<RowKey>::iterator begin, std::vector<RowKey>::iterator end) {
    // Insertion sort: each key moves past the few it overtook; past a budget
    // of moves it gives up, leaving the keys in some order.
    const size_t n = size_t(end - begin);
    if (n < 2) return true;
    const size_t budget = 8 * n + 1024;
    size_t moves = 0;
    RowKey* r = &*begin;
    for (size_t k = 1; k < n; ++k) {
        if (!Before(r[k], r[k - 1])) continue;
        const RowKey x = r[k];
        size_t p = k;
        do {
            r[p] = r[p - 1];
            --p;
        } while (p > 0 && Before(x, r[p - 1]));
        r[p] = x;
        moves += k - p;
        if (moves > budget) return false;
    }
    return true;
}

void SpatialGrid::DropGoneKeys(int l) {
    Level& level = levels_[size_t(l)];
    if (!level.keysGone) return;
    // The keys of members that left go, in order; one that left and came
    // back has two, and keeps the first.
    if (keyStamps_.size() < places_.size()) keyStamps_.resize(places_.size(), 0);
    if (++keyStamp_ == 0) {
        std::fill(keyStamps_.begin(), keyStamps_.end(), 0);
        keyStamp_ = 1;
    }
    const uint32_t stamp = keyStamp_;
    size_t kept = 0;
    for (const RowKey& key : level.keys)
        if (spans_[key.id].level == l && keyStamps_[key.id] != stamp) {
            keyStamps_[key.id] = stamp;
            level.keys[kept++] = key;
        }
    level.keys.resize(kept);
    level.keysGone = 0;
}

void SpatialGrid::SortRows(int l) {
    Level& level = levels_[size_t(l)];
    std::vector<RowKey>& keys = level.keys;
    DropGoneKeys(l);
    const size_t n = keys.size();
    bool fresh = false;
    // The top grid holds boxes of any size: one row.
    const bool oneRow = l == kLevels - 1;
    constexpr int kBias = 1 << 20;
    auto rowOf = [&](const Entry& e) {
        // A broken box (see below) sorts low in y as well.
        const float y = e.min.x <= e.max.x ? e.min.y : -INFINITY;
        if (oneRow) return uint64_t(0);
        return (uint64_t(uint32_t(ToCell(y * level.rowInv) + kBias)) << 32) |
               uint32_t(ToCell(e.min.z * level.rowInv) + kBias);
    };
    constexpr size_t kAhead = 8;
    // Widest in x, y, z and farthest from the origin, lane by lane (the last lane unused).
    F4 size = Splat(0.0f), reach = Splat(0.0f);
    const F4 magnitude = (F4)(I4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0});
    // A key whose row changed goes aside (it would move past a row's worth
    // of others); the rest stay in their order, off by a few at most.
    movers_.clear();
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) __builtin_prefetch(&hot_[keys[k + kAhead].id]);
        RowKey key = keys[k];
        const Entry& e = hot_[key.id];
        if (e.min.x <= e.max.x) {
            const F4 lo = Load(&e.min.x), hi = Load(&e.max.x);  // min, id; max, bits
            const F4 d = hi - lo;
            size = size < d ? d : size;  // as std::max: a NaN side is passed over
            const F4 a = (F4)((I4)lo & (I4)magnitude), b = (F4)((I4)hi & (I4)magnitude);
            reach = reach < a ? a : reach;
            reach = reach < b ? b : reach;
            key.minX = e.min.x;
        } else {
            // Broken: it meets nothing (as Intersects has it) and sorts first.
            key.minX = -INFINITY;
        }
        const uint64_t row = rowOf(e);
        if (row != key.row) {
            key.row = row;
            movers_.push_back(key);
        } else {
            keys[kept++] = key;
        }
    }
    std::copy(movers_.begin(), movers_.end(), keys.begin() + ptrdiff_t(kept));
    const float wide = size[0], tall = std::max(size[1], size[2]);
    const float far = std::max(reach[0], std::max(reach[1], reach[2]));
    // A box in another row can start up to its width below one it meets;
    // the slack covers rounding at this distance from the origin.
    sweepReach_ = wide * (1 + 0x1p-20f) + far * 0x1p-21f;
    if (!oneRow) {
        // Rows at least as tall and deep as any member, so a pair lies in one
        // row or two next to each other; a little more, so that small changes
        // keep the order.
        const float need = std::max(tall * (1 + 0x1p-10f) + far * 0x1p-20f, level.cellSize * 0x1p-6f);
        if (!(level.rowSize >= need && level.rowSize <= need * 1.25f)) {
            level.rowSize = need * 1.0625f;
            level.rowInv = 1 / level.rowSize;
            for (RowKey& key : keys) key.row = rowOf(hot_[key.id]);
            fresh = true;
        }
    }
    if (fresh || movers_.size() > n / 8) {
        std::sort(keys.begin(), keys.end(), Before);
        return;
    }
    // Boxes move little between steps, so the order of those that stayed is
    // nearly right; the movers are sorted apart and merged in.
    merged_.resize(n);
    const auto stay = keys.begin() + ptrdiff_t(kept);
    if (!Reorder(keys.begin(), stay)) std::sort(keys.begin(), stay, Before);
    std::sort(movers_.begin(), movers_.end(), Before);
    std::merge(keys.begin(), stay, movers_.begin(), movers_.end(), merged_.begin(), Before);
    keys.swap(merged_);
}

namespace {

// One box in all four lanes, as tested against four others at a time.
struct Probe {
    F4 minX, maxX, minY, maxY, minZ, maxZ;
    I4 seeks;       // all ones when it seeks
    uint64_t high;  // its index, in the high half of a hit
};

struct Boxes {
    const float *minX, *maxX, *minY, *maxY, *minZ, *maxZ;
    const int32_t* seeks;
};

inline Probe ProbeOf(const Boxes& w, uint32_t a) {
    const int32_t s = w.seeks[a];
    return {Splat(w.minX[a]), Splat(w.maxX[a]), Splat(w.minY[a]), Splat(w.maxY[a]),
            Splat(w.minZ[a]), Splat(w.maxZ[a]), I4{s, s, s, s},   uint64_t(a) << 32};
}

inline I4 LoadInts(const int32_t* p) {
    I4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Box a against those from `from` on (of one row, sorted by low x) until one
// starts past a's end or the row's stop mark is met; the pairs whose boxes
// meet, one of them seeking, go to out[count...]. No branch but the one that
// ends the run.
[[gnu::always_inline]] inline size_t Sweep4(const Boxes& w, const Probe& a, uint32_t from, uint64_t* out,
                                            size_t count) {
    for (uint32_t p = from;; p += 4) {
        const unsigned reach = Leading(Lanes(Load(w.minX + p) <= a.maxX));
        const I4 meet = (Load(w.maxX + p) >= a.minX) & (Load(w.minY + p) <= a.maxY) & (Load(w.maxY + p) >= a.minY) &
                        (Load(w.minZ + p) <= a.maxZ) & (Load(w.maxZ + p) >= a.minZ) & (LoadInts(w.seeks + p) | a.seeks);
        const unsigned take = Lanes(meet) & reach;
        // Every lane is written where it goes if taken; one not taken is
        // written over by the next taken, or left past the end.
        const size_t t1 = take & 1, t2 = t1 + ((take >> 1) & 1), t3 = t2 + ((take >> 2) & 1);
        out[count] = a.high | p;
        out[count + t1] = a.high | (p + 1);
        out[count + t2] = a.high | (p + 2);
        out[count + t3] = a.high | (p + 3);
        count += t3 + (take >> 3);
        if (reach != 15) return count;
    }
}

// Moves lo past the boxes from lo on (sorted by low x, up to a stop mark) that start below bound.
[[gnu::always_inline]] inline uint32_t SkipBelow(const Boxes& w, float bound, uint32_t lo) {
    const F4 b = Splat(bound);
    for (;;) {
        const unsigned below = Leading(Lanes(Load(w.minX + lo) < b));
        lo += LeadingCount(below);
        if (below != 15) return lo;
    }
}

}  // namespace

size_t SpatialGrid::SweepRun(const Run& run, const Run* next, size_t count) {
    const Sweep& s = sweep_;
    const Boxes w{s.minX.data(), s.maxX.data(), s.minY.data(), s.maxY.data(),
                  s.minZ.data(), s.maxZ.data(), s.seeks.data()};
    uint64_t* out = hits_.data();
    uint32_t lo = next ? next->begin : 0;
    for (uint32_t i = run.begin; i < run.end; ++i) {
        const Probe a = ProbeOf(w, i);
        if (next) lo = SkipBelow(w, w.minX[i] - sweepReach_, lo);
        // Room for every lane this box may take.
        const size_t need = count + (run.end - i) + (next ? next->end - lo : 0) + 8;
        if (need > hits_.size()) {
            hits_.resize(std::max(2 * hits_.size(), need + 1024));
            out = hits_.data();
        }
        count = Sweep4(w, a, i + 1, out, count);
        if (next) count = Sweep4(w, a, lo, out, count);
    }
    return count;
}

size_t SpatialGrid::SweepAcross(const Run& run, const Run& other, size_t count) {
    const Sweep& s = sweep_;
    const Boxes w{s.minX.data(), s.maxX.data(), s.minY.data(), s.maxY.data(),
                  s.minZ.data(), s.maxZ.data(), s.seeks.data()};
    uint32_t lo = other.begin;
    for (uint32_t i = run.begin; i < run.end; ++i) {
        lo = SkipBelow(w, w.minX[i] - sweepReach_, lo);
        const size_t need = count + (other.end - lo) + 8;
        if (need > hits_.size()) hits_.resize(std::max(2 * hits_.size(), need + 1024));
        count = Sweep4(w, ProbeOf(w, i), lo, hits_.data(), count);
    }
    return count;
}

// An entry's partners lie in its own row or in the next rows up (z + 1;
// y + 1 with z - 1, z, z + 1); each row is sorted by low x, so a box is tested
// only against those that start before it ends, four at a time. Branches
// that go either way by the data are avoided: each costs more than the tests.
void SpatialGrid::SweepRows(int l, std::vector<uint64_t>* settledKeys) {
    SortRows(l);
    const std::vector<RowKey>& keys = levels_[size_t(l)].keys;
    const uint32_t n = uint32_t(keys.size());
    // Copied into the sweep's arrays row by row, each row followed by a stop
    // mark that nothing reaches, and four more at the end, so four lanes can
    // be loaded anywhere and a run ends at its mark without counting.
    Sweep& w = sweep_;
    w.Resize(2 * size_t(n) + 1);
    runs_.clear();
    uint32_t out = 0;
    auto stop = [&] {
        w.minX[out] = w.maxX[out] = w.minY[out] = w.maxY[out] = w.minZ[out] = w.maxZ[out] = NAN;
        w.seeks[out] = 0;
        w.bits[out] = 0;
        w.id[out] = 0;
        ++out;
    };
    constexpr size_t kAhead = 8;
    for (uint32_t k = 0; k < n;) {
        const uint64_t row = keys[k].row;
        const uint32_t begin = out;
        for (; k < n && keys[k].row == row; ++k, ++out) {
            if (k + kAhead < n) __builtin_prefetch(&hot_[keys[k + kAhead].id]);
            const Entry& e = hot_[keys[k].id];
            const bool broken = !(e.min.x <= e.max.x);
            w.minX[out] = broken ? -INFINITY : e.min.x;
            w.maxX[out] = broken ? -INFINITY : e.max.x;
            w.minY[out] = broken ? NAN : e.min.y;
            w.maxY[out] = broken ? NAN : e.max.y;
            w.minZ[out] = e.min.z;
            w.maxZ[out] = e.max.z;
            w.seeks[out] = -int32_t((e.bits & kSeeks) != 0);
            w.bits[out] = e.bits;
            w.id[out] = e.id;
        }
        runs_.push_back({row, begin, out});
        stop();
    }
    for (int k = 0; k < 4; ++k) stop();

    size_t count = 0;
    auto find = [&](size_t from, uint64_t key) -> const Run* {
        auto it = std::lower_bound(runs_.begin() + ptrdiff_t(from), runs_.end(), key,
                                   [](const Run& r, uint64_t k) { return r.row < k; });
        return it != runs_.end() && it->row == key ? &*it : nullptr;
    };
    for (size_t r = 0; r < runs_.size(); ++r) {
        const Run run = runs_[r];
        const bool up = r + 1 < runs_.size() && runs_[r + 1].row == run.row + 1;
        count = SweepRun(run, up ? &runs_[r + 1] : nullptr, count);
        if (r + 1 == runs_.size() || runs_.back().row < run.row + kRowY - 1) continue;
        for (uint64_t key : {run.row + kRowY - 1, run.row + kRowY, run.row + kRowY + 1})
            if (const Run* other = find(r + 1, key)) count = SweepAcross(run, *other, count);
    }

    // Each pair as MayPair has it, the lower box by low x first, as two balls
    // have always been settled; those of one object or one body are left to
    // ask their owners. Flags by arithmetic: a branch on a coin toss costs
    // more than all of this.
    if (rowPairs_.size() < count) rowPairs_.resize(count);
    std::vector<uint64_t>* keysOut = settledKeys;
    const size_t keyed = keysOut ? keysOut->size() : 0;
    if (keysOut) keysOut->resize(keyed + count);
    uint64_t sink;  // where keys go unasked for, one over another
    uint64_t* keyOut = keysOut ? keysOut->data() + keyed : &sink;
    const uint32_t keyFlag = keysOut ? 1 : 0;
    const float *minX = w.minX.data(), *maxX = w.maxX.data(), *minY = w.minY.data(), *maxY = w.maxY.data(),
                *minZ = w.minZ.data(), *maxZ = w.maxZ.data();
    const uint32_t *bits = w.bits.data(), *id = w.id.data();
    const uint64_t* hit = hits_.data();
    size_t kept = 0, keyCount = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint32_t a = uint32_t(hit[k] >> 32), b = uint32_t(hit[k]);
        const uint32_t swap = -uint32_t(minX[b] < minX[a]);
        const uint32_t i = a ^ ((a ^ b) & swap), j = b ^ ((a ^ b) & swap);
        const uint32_t ib = bits[i], jb = bits[j], diff = ib ^ jb;
        const uint32_t ask = uint32_t((diff & kObjectBits) == 0) |
                             (uint32_t((diff >> kBodyShift) == 0) & uint32_t((ib >> kBodyShift) != 0));
        const uint32_t round = (ib & jb & kRound) / kRound;
        const float dx = (minX[i] + maxX[i] - minX[j] - maxX[j]) * 0.5f;
        const float dy = (minY[i] + maxY[i] - minY[j] - maxY[j]) * 0.5f;
        const float dz = (minZ[i] + maxZ[i] - minZ[j] - maxZ[j]) * 0.5f;
        const float r = (maxX[i] - minX[i] + maxX[j] - minX[j]) * 0.5f;
        const uint32_t close = uint32_t(dx * dx + dy * dy + dz * dz < r * r);
        const uint32_t settled = round & close & (ask ^ 1);
        const uint32_t iSeeks = (ib / kSeeks) & 1, jSeeks = (jb / kSeeks) & 1;
        const uint32_t idI = id[i], idJ = id[j];
        // The seeker first; of two, the lower id.
        const uint32_t iOwns = iSeeks & ((jSeeks ^ 1) | uint32_t(idI < idJ));
        const uint32_t owner = iOwns ? idI : idJ, other = iOwns ? idJ : idI;
        keyOut[keyCount] = (uint64_t(owner) << 32) | other;
        const uint32_t toKey = settled & keyFlag;
        keyCount += toKey;
        rowPairs_[kept] = {idI, idJ,
                           iSeeks * kPairASeeks | jSeeks * kPairBSeeks | settled * kPairSettled | ask * kPairAsk};
        kept += (ask | (round ^ 1) | close) & (toKey ^ 1);
    }
    if (keysOut) keysOut->resize(keyed + keyCount);
    rowPairCount_ = kept;
}

void SpatialGrid::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
}

}  // namespace k9

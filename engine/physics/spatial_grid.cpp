#include "engine/physics/spatial_grid.h"

#include <algorithm>

namespace k9 {

namespace {

constexpr int kCoordBits = 20;
constexpr uint64_t kNoKey = ~0ull;

// An entry fits a grid when its widest side is at most this share of a cell,
// so it spans one or two cells a side.
constexpr float kFitShare = 0.75f;

uint64_t Hash(uint64_t key) { return key * 0x9E3779B97F4A7C15ull; }

}  // namespace

std::array<SpatialGrid::Level, SpatialGrid::kLevels> SpatialGrid::MakeLevels() {
    std::array<Level, kLevels> out{};
    float size = 2.0f;
    for (auto& l : out) {
        l.cellSize = size;
        l.inv = 1.0f / size;
        size *= 2.0f;
    }
    return out;
}

int SpatialGrid::LevelFor(const Bounds& box) {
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
    auto hash = [](const void* p, int bits) { return uint32_t((uint64_t(uintptr_t(p)) * 0x9E3779B97F4A7C15ull) >> (64 - bits)); };
    uint32_t bits = (tag.seeks ? kSeeks : 0) | (tag.round ? kRound : 0) | (hash(tag.object, 13) << kObjectShift);
    if (tag.body) bits |= std::max(1u, hash(tag.body, 14)) << kBodyShift;
    return bits;
}

void SpatialGrid::Join(uint32_t id, int level) {
    Place& p = places_[id];
    auto& members = levels_[size_t(level)].members;
    p.memberIndex = uint32_t(members.size());
    members.push_back(id);
    p.level = level;
    ++count_;
}

void SpatialGrid::Leave(uint32_t id) {
    Place& p = places_[id];
    auto& members = levels_[size_t(p.level)].members;
    uint32_t moved = members.back();
    members[p.memberIndex] = moved;
    places_[moved].memberIndex = p.memberIndex;
    members.pop_back();
    levels_[size_t(p.level)].boundsStale = true;
    p.level = -1;
    --count_;
}

void SpatialGrid::File(uint32_t id) {
    Place& p = places_[id];
    const glm::ivec3 span = p.hi - p.lo + 1;
    p.filingCount = uint32_t(span.x) * uint32_t(span.y) * uint32_t(span.z);
    p.far.clear();
    if (p.filingCount > p.near.size()) p.far.resize(p.filingCount);
    Filing* out = p.filings();
    for (int x = p.lo.x; x <= p.hi.x; ++x)
        for (int y = p.lo.y; y <= p.hi.y; ++y)
            for (int z = p.lo.z; z <= p.hi.z; ++z) {
                uint64_t key = Key(p.level, {x, y, z});
                int found = FindCell(key);
                uint32_t c = found >= 0 ? uint32_t(found) : AddCell(key);
                uint32_t first = (x == p.lo.x ? kFirstX : 0) | (y == p.lo.y ? kFirstY : 0) | (z == p.lo.z ? kFirstZ : 0);
                auto& members = cells_[c].members;
                *out++ = {c, uint32_t(members.size())};
                members.push_back({id, first});
            }
    filed_ += p.filingCount;
}

void SpatialGrid::Unfile(uint32_t id) {
    Place& p = places_[id];
    const Filing* mine = p.filings();
    for (uint32_t k = 0; k < p.filingCount; ++k) {
        const Filing& f = mine[k];
        auto& members = cells_[f.cell].members;
        const Member last = members.back();
        if (last.id != id) {
            Place& moved = places_[last.id];
            Filing* theirs = moved.filings();
            for (uint32_t m = 0; m < moved.filingCount; ++m)
                if (theirs[m].cell == f.cell) {
                    theirs[m].index = f.index;
                    break;
                }
            members[f.index] = last;
        }
        members.pop_back();
    }
    filed_ -= p.filingCount;
    p.filingCount = 0;
    p.far.clear();
}

void SpatialGrid::Update(uint32_t id, const Bounds& box, const Tag& tag) {
    if (id >= places_.size()) {
        places_.resize(id + 1);
        hot_.resize(id + 1);
        stamps_.resize(id + 1, 0);
    }
    Place& p = places_[id];
    const int level = LevelFor(box);
    const glm::ivec3 lo = CellOf(level, box.min), hi = CellOf(level, box.max);
    if (p.level == level && p.lo == lo && p.hi == hi) {
        // Still in the same cells: the common case for anything that moves a little.
        if (p.box == box && p.tag == tag) return;
        hot_[id] = Entry{box.min, id, box.max, BitsOf(tag)};
        p.box = box;
        p.tag = tag;
        levels_[size_t(level)].boundsStale = true;
        return;
    }
    if (p.level >= 0) {
        Unfile(id);
        if (p.level != level) Leave(id);
    }
    if (p.level < 0) Join(id, level);
    p.box = box;
    p.tag = tag;
    p.lo = lo;
    p.hi = hi;
    hot_[id] = Entry{box.min, id, box.max, BitsOf(tag)};
    levels_[size_t(level)].boundsStale = true;
    File(id);
}

void SpatialGrid::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Unfile(id);
    Leave(id);
}

void SpatialGrid::Compact() {
    size_t used = 0;
    for (const Cell& c : cells_) used += !c.members.empty();
    if (cells_.size() <= 4 * used + 4096) return;
    cells_.clear();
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
            level.bounds = places_[level.members[0]].box;
            for (uint32_t id : level.members) level.bounds.Encapsulate(places_[id].box);
        }
    }
    return level.bounds;
}

void SpatialGrid::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
}

}  // namespace k9

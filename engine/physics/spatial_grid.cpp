#include "engine/physics/spatial_grid.h"

#include <algorithm>

namespace k9 {

namespace {

constexpr int kCoordBits = 20;
constexpr int kCoordLimit = (1 << (kCoordBits - 1)) - 1;
constexpr uint64_t kNoKey = ~0ull;
constexpr uint32_t kNoCell = ~0u;

// An entry fits a grid when its widest side is at most this share of a cell,
// so it spans one or two cells a side.
constexpr float kFitShare = 0.75f;

int ToCell(float v) {
    // Guards against huge or broken coordinates; NaN lands on the lower limit.
    if (!(v > float(-kCoordLimit))) return -kCoordLimit;
    if (!(v < float(kCoordLimit))) return kCoordLimit;
    return int(std::floor(v));
}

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

// Cells are offset by half a cell so that things standing on y = 0 sit in one cell row.
glm::ivec3 SpatialGrid::CellOf(int level, const Vec3& p) const {
    float inv = levels_[size_t(level)].inv;
    return {ToCell(p.x * inv + 0.5f), ToCell(p.y * inv + 0.5f), ToCell(p.z * inv + 0.5f)};
}

uint64_t SpatialGrid::Key(int level, int x, int y, int z) {
    constexpr uint64_t m = (1ull << kCoordBits) - 1;
    constexpr int bias = 1 << (kCoordBits - 1);
    return (uint64_t(level) << 60) | ((uint64_t(x + bias) & m) << 40) | ((uint64_t(y + bias) & m) << 20) |
           (uint64_t(z + bias) & m);
}

SpatialGrid::Cell* SpatialGrid::FindCell(uint64_t key) {
    if (slotKeys_.empty()) return nullptr;
    uint64_t i = (key * 0x9E3779B97F4A7C15ull) >> shift_;
    while (true) {
        uint64_t k = slotKeys_[i];
        if (k == key) return &cells_[slotCells_[i]];
        if (k == kNoKey) return nullptr;
        i = (i + 1) & mask_;
    }
}

SpatialGrid::Cell& SpatialGrid::CellFor(uint64_t key) {
    if (Cell* c = FindCell(key)) return *c;
    if ((cells_.size() + 1) * 2 > slotKeys_.size()) Rehash();
    uint64_t i = (key * 0x9E3779B97F4A7C15ull) >> shift_;
    while (slotKeys_[i] != kNoKey) i = (i + 1) & mask_;
    slotKeys_[i] = key;
    slotCells_[i] = uint32_t(cells_.size());
    cells_.emplace_back();
    cellKeys_.push_back(key);
    return cells_.back();
}

// Grows the table, dropping the cells that emptied since the last time.
void SpatialGrid::Rehash() {
    size_t live = 0;
    for (auto& c : cells_)
        if (!c.empty()) ++live;
    size_t capacity = 64;
    while (capacity < (live + 1) * 4) capacity *= 2;
    std::vector<Cell> keptCells;
    std::vector<uint64_t> keptKeys;
    keptCells.reserve(live);
    keptKeys.reserve(live);
    for (size_t i = 0; i < cells_.size(); ++i)
        if (!cells_[i].empty()) {
            keptCells.push_back(std::move(cells_[i]));
            keptKeys.push_back(cellKeys_[i]);
        }
    cells_ = std::move(keptCells);
    cellKeys_ = std::move(keptKeys);
    slotKeys_.assign(capacity, kNoKey);
    slotCells_.assign(capacity, kNoCell);
    mask_ = capacity - 1;
    int bits = 0;
    while ((size_t(1) << bits) < capacity) ++bits;
    shift_ = 64 - bits;
    for (size_t c = 0; c < cells_.size(); ++c) {
        uint64_t i = (cellKeys_[c] * 0x9E3779B97F4A7C15ull) >> shift_;
        while (slotKeys_[i] != kNoKey) i = (i + 1) & mask_;
        slotKeys_[i] = cellKeys_[c];
        slotCells_[i] = uint32_t(c);
    }
}

void SpatialGrid::AddToCells(uint32_t id, const Place& p) {
    for (int x = p.lo.x; x <= p.hi.x; ++x)
        for (int y = p.lo.y; y <= p.hi.y; ++y)
            for (int z = p.lo.z; z <= p.hi.z; ++z) CellFor(Key(p.level, x, y, z)).push_back(id);
}

void SpatialGrid::RemoveFromCells(uint32_t id, const Place& p) {
    for (int x = p.lo.x; x <= p.hi.x; ++x)
        for (int y = p.lo.y; y <= p.hi.y; ++y)
            for (int z = p.lo.z; z <= p.hi.z; ++z) {
                Cell* c = FindCell(Key(p.level, x, y, z));
                if (!c) continue;
                auto it = std::find(c->begin(), c->end(), id);
                if (it == c->end()) continue;
                *it = c->back();
                c->pop_back();
            }
}

void SpatialGrid::Update(uint32_t id, const Bounds& box) {
    if (id >= places_.size()) {
        places_.resize(id + 1);
        stamps_.resize(id + 1, 0);
    }
    Place& p = places_[id];
    int level = LevelFor(box);
    glm::ivec3 lo = CellOf(level, box.min), hi = CellOf(level, box.max);
    Level& lv = levels_[size_t(level)];
    if (lv.hasBounds) {
        lv.bounds.Encapsulate(box);
    } else {
        lv.bounds = box;
        lv.hasBounds = true;
    }
    if (p.level == level && p.lo == lo && p.hi == hi) {
        p.box = box;
        return;
    }
    if (p.level >= 0) {
        RemoveFromCells(id, p);
        if (p.level != level) {
            auto& old = levels_[size_t(p.level)].members;
            uint32_t moved = old.back();
            old[p.memberIndex] = moved;
            places_[moved].memberIndex = p.memberIndex;
            old.pop_back();
            p.level = -1;
        }
    } else {
        ++count_;
    }
    if (p.level != level) {
        p.memberIndex = uint32_t(lv.members.size());
        lv.members.push_back(id);
    }
    p.level = level;
    p.lo = lo;
    p.hi = hi;
    p.box = box;
    AddToCells(id, p);
}

void SpatialGrid::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Place& p = places_[id];
    RemoveFromCells(id, p);
    auto& members = levels_[size_t(p.level)].members;
    uint32_t moved = members.back();
    members[p.memberIndex] = moved;
    places_[moved].memberIndex = p.memberIndex;
    members.pop_back();
    p.level = -1;
    --count_;
}

void SpatialGrid::RefitBounds() {
    for (auto& l : levels_) {
        l.hasBounds = false;
        for (uint32_t id : l.members) {
            if (l.hasBounds) {
                l.bounds.Encapsulate(places_[id].box);
            } else {
                l.bounds = places_[id].box;
                l.hasBounds = true;
            }
        }
    }
}

void SpatialGrid::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
}

}  // namespace k9

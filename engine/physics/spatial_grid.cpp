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
    if ((cellKeys_.size() + 1) * 2 > slotKeys_.size()) Grow();
    uint64_t i = Hash(key) >> shift_;
    while (slotKeys_[i] != kNoKey) i = (i + 1) & mask_;
    slotKeys_[i] = key;
    slotCells_[i] = uint32_t(cellKeys_.size());
    cellKeys_.push_back(key);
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
    for (size_t c = 0; c < cellKeys_.size(); ++c) {
        uint64_t i = Hash(cellKeys_[c]) >> shift_;
        while (slotKeys_[i] != kNoKey) i = (i + 1) & mask_;
        slotKeys_[i] = cellKeys_[c];
        slotCells_[i] = uint32_t(c);
    }
}

void SpatialGrid::Grow(Level& level, const Bounds& box) {
    if (level.hasBounds) {
        level.bounds.Encapsulate(box);
    } else {
        level.bounds = box;
        level.hasBounds = true;
    }
}

void SpatialGrid::Update(uint32_t id, const Bounds& box, const Tag& tag) {
    if (id >= places_.size()) {
        places_.resize(id + 1);
        stamps_.resize(id + 1, 0);
    }
    Place& p = places_[id];
    int level = LevelFor(box);
    if (p.level != level) {
        if (p.level >= 0) {
            auto& old = levels_[size_t(p.level)].members;
            uint32_t moved = old.back();
            old[p.memberIndex] = moved;
            places_[moved].memberIndex = p.memberIndex;
            old.pop_back();
        } else {
            ++count_;
        }
        auto& members = levels_[size_t(level)].members;
        p.memberIndex = uint32_t(members.size());
        members.push_back(id);
        p.level = level;
    }
    Grow(levels_[size_t(level)], box);
    if (p.filed && p.box == box && p.tag == tag) return;
    p.box = box;
    p.tag = tag;
    p.filed = false;
    if (!p.stray) {
        p.stray = true;
        strays_.push_back(id);
    }
}

void SpatialGrid::Remove(uint32_t id) {
    if (!Contains(id)) return;
    Place& p = places_[id];
    auto& members = levels_[size_t(p.level)].members;
    uint32_t moved = members.back();
    members[p.memberIndex] = moved;
    places_[moved].memberIndex = p.memberIndex;
    members.pop_back();
    p.level = -1;
    p.filed = false;
    --count_;
}

void SpatialGrid::Rebuild() {
    // Cells are kept from one build to the next; once most stand empty they are dropped.
    if (cellKeys_.size() > 4 * entries_.size() + 4096) {
        cellKeys_.clear();
        std::fill(slotKeys_.begin(), slotKeys_.end(), kNoKey);
    }
    filing_.clear();
    for (int l = 0; l < kLevels; ++l) {
        Level& level = levels_[size_t(l)];
        level.hasBounds = false;
        for (uint32_t id : level.members) {
            Place& p = places_[id];
            p.filed = true;
            p.stray = false;
            Grow(level, p.box);
            glm::ivec3 lo = CellOf(l, p.box.min), hi = CellOf(l, p.box.max);
            for (int x = lo.x; x <= hi.x; ++x)
                for (int y = lo.y; y <= hi.y; ++y)
                    for (int z = lo.z; z <= hi.z; ++z) {
                        uint64_t key = Key(l, {x, y, z});
                        int c = FindCell(key);
                        filing_.push_back({c >= 0 ? uint32_t(c) : AddCell(key), id});
                    }
        }
    }
    for (uint32_t id : strays_) places_[id].stray = false;
    strays_.clear();
    // Counting sort by cell.
    cellStart_.assign(cellKeys_.size() + 1, 0);
    for (auto& f : filing_) ++cellStart_[f.first + 1];
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    entries_.resize(filing_.size());
    for (auto& f : filing_) {
        const Place& p = places_[f.second];
        entries_[fill_[f.first]++] = Entry{p.box, CellOf(p.level, p.box.min), f.second, p.tag};
    }
}

void SpatialGrid::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
}

}  // namespace k9

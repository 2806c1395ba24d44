#include "engine/physics/pair_lists.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace k9 {

// 1 to 8, then four sizes an octave: 10, 12, 14, 16, 20, 24, 28, 32, 40, ...
uint32_t PairLists::CapacityOf(uint32_t c) {
    if (c <= 8) return c;
    const uint32_t octave = (c - 9) / 4, step = (c - 9) % 4;
    const uint64_t base = uint64_t(8) << octave;
    return uint32_t(std::min<uint64_t>(base + base / 4 * (step + 1), kMaxSize));
}

uint32_t PairLists::ClassFor(uint32_t n) {
    if (n <= 8) return n;
    uint32_t c = 9;
    // From the octave of n straight on: at most a few steps.
    const uint32_t bits = 31 - uint32_t(__builtin_clz(n - 1));  // 8 < n: bits >= 3
    c += (bits - 3) * 4;
    while (CapacityOf(c) < n) ++c;
    return c;
}

uint32_t PairLists::Carve(std::vector<Chunk>& chunks, Fill& fill, uint32_t cap) {
    if (chunks.size() >= (1u << (32 - kChunkBits))) std::abort();  // 16 GB of pairs
    if (cap > kChunkEntries) {
        // A big block has a chunk of its own; the one being filled stays so.
        chunks.push_back({std::make_unique<uint32_t[]>(cap), cap});
        capacity_ += cap;
        return uint32_t(chunks.size() - 1) << kChunkBits;
    }
    if (fill.chunk >= chunks.size() || fill.used + cap > chunks[fill.chunk].capacity) {
        // The chunk's tail is left; chunks grow with the pool, from 1,024 entries to 16,384.
        uint32_t size = 1024;
        while (size < kChunkEntries && size < capacity_ / 8) size *= 2;
        chunks.push_back({std::make_unique<uint32_t[]>(size), size});
        capacity_ += size;
        fill = {uint32_t(chunks.size() - 1), 0};
    }
    const uint32_t offset = (fill.chunk << kChunkBits) | fill.used;
    fill.used += cap;
    return offset;
}

uint32_t PairLists::Allocate(uint32_t cls) {
    if (free_.size() < kClasses) free_.resize(kClasses);
    auto& spare = free_[cls];
    if (!spare.empty()) {
        const uint32_t offset = spare.back();
        spare.pop_back();
        freeEntries_ -= CapacityOf(cls);
        return offset;
    }
    // Lists that grew and shrank (a whole scene's first pass above all) leave
    // blocks nobody asks for again: past an eighth of the pool, pack the lists.
    if (freeEntries_ > 4096 && freeEntries_ * 8 > capacity_) Compact();
    return Carve(chunks_, fill_, CapacityOf(cls));
}

void PairLists::Release(uint32_t offset, uint32_t cls) {
    if (cls == 0) return;
    free_[cls].push_back(offset);
    freeEntries_ += CapacityOf(cls);
}

// Chunk by chunk: each one's blocks move to the new chunks and it is freed at
// once, so packing holds little more than the lists themselves.
void PairLists::Compact() {
    std::vector<std::pair<uint32_t, uint32_t>> blocks;  // offset, slot
    for (uint32_t s = 0; s < heads_.size(); ++s)
        if (heads_[s].cls) blocks.emplace_back(heads_[s].offset, s);
    std::sort(blocks.begin(), blocks.end());
    std::vector<Chunk> packed;
    Fill fill;
    capacity_ = 0;
    size_t next = 0;
    for (uint32_t c = 0; c < chunks_.size(); ++c) {
        for (; next < blocks.size() && (blocks[next].first >> kChunkBits) == c; ++next) {
            Head& h = heads_[blocks[next].second];
            const uint32_t cap = CapacityOf(h.cls);
            const uint32_t to = Carve(packed, fill, cap);
            const uint32_t* from = chunks_[c].data.get() + (h.offset & (kChunkEntries - 1));
            uint32_t* dest = packed[to >> kChunkBits].data.get() + (to & (kChunkEntries - 1));
            std::memcpy(dest, from, h.size * sizeof(uint32_t));
            h.offset = to;
        }
        chunks_[c] = Chunk{};
    }
    chunks_.swap(packed);
    fill_ = fill;
    for (auto& f : free_) std::vector<uint32_t>().swap(f);
    freeEntries_ = 0;
}

void PairLists::Move(Head& h, uint32_t cls, uint32_t keep) {
    const uint32_t offset = Allocate(cls);  // may pack: h's block moves too, with its entries
    if (keep) std::memmove(Ptr(offset), Ptr(h.offset), keep * sizeof(uint32_t));
    Release(h.offset, h.cls);
    h.offset = offset;
    h.cls = cls;
}

void PairLists::Insert(uint32_t s, uint32_t pos, uint32_t entry) {
    Head& h = heads_[s];
    const uint32_t n = h.size;
    if (n >= kMaxSize) std::abort();  // a collider meeting 33 million others
    if (n + 1 > CapacityOf(h.cls)) Move(h, ClassFor(n + 1), n);
    uint32_t* p = Ptr(h.offset);
    std::memmove(p + pos + 1, p + pos, (n - pos) * sizeof(uint32_t));
    p[pos] = entry;
    h.size = n + 1;
}

void PairLists::Erase(uint32_t s, uint32_t pos) {
    Head& h = heads_[s];
    uint32_t* p = Ptr(h.offset);
    std::memmove(p + pos, p + pos + 1, (h.size - pos - 1) * sizeof(uint32_t));
    h.size = h.size - 1;
}

void PairLists::Assign(uint32_t s, const uint32_t* first, const uint32_t* last) {
    Head& h = heads_[s];
    const size_t n = size_t(last - first);
    if (n > kMaxSize) std::abort();
    const uint32_t cls = ClassFor(uint32_t(n));
    if (cls != h.cls) {
        Release(h.offset, h.cls);
        h = Head{};  // its old block is free now, and not to be packed
        h.offset = cls ? Allocate(cls) : 0;
        h.cls = cls;
    }
    if (n) std::memcpy(Ptr(h.offset), first, n * sizeof(uint32_t));
    h.size = uint32_t(n);
}

void PairLists::Clear(uint32_t s) {
    Head& h = heads_[s];
    Release(h.offset, h.cls);
    h = Head{};
}

size_t PairLists::Bytes() const {
    size_t bytes = heads_.capacity() * sizeof(Head) + capacity_ * sizeof(uint32_t) +
                   chunks_.capacity() * sizeof(Chunk) + free_.capacity() * sizeof(free_[0]);
    for (const auto& f : free_) bytes += f.capacity() * sizeof(uint32_t);
    return bytes;
}

}  // namespace k9

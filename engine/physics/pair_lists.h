#pragma once
// One short sorted list of 32-bit entries per collider slot, all kept in one
// pool: a list's head is 8 bytes (not a vector's 24 plus an allocation of its
// own), and its block comes in sizes a quarter apart, so a list holds little
// room it does not use. Freed blocks are reused by lists of the same size.
// The pool is a row of chunks of at most 64 KB: it grows without copying what
// it holds, and packs itself a chunk at a time, so its peak stays near its size.
//
//   PairLists lists;
//   lists.Resize(slots);
//   lists.Insert(s, pos, entry);     // like vector::insert at an index
//   for (uint32_t& e : lists.Of(s))  // entries in place; valid until the next Insert or Assign
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace k9 {

class PairLists {
public:
    // The most entries one list holds.
    static constexpr uint32_t kMaxSize = (1u << 25) - 1;

    void Resize(size_t slots) { heads_.resize(slots); }
    size_t slots() const { return heads_.size(); }

    uint32_t size(uint32_t s) const { return heads_[s].size; }
    std::span<uint32_t> Of(uint32_t s) {
        const Head h = heads_[s];
        return {h.cls ? Ptr(h.offset) : nullptr, h.size};
    }
    std::span<const uint32_t> Of(uint32_t s) const {
        const Head h = heads_[s];
        return {h.cls ? Ptr(h.offset) : nullptr, h.size};
    }
    uint32_t At(uint32_t s, uint32_t i) const { return Ptr(heads_[s].offset)[i]; }

    void Insert(uint32_t s, uint32_t pos, uint32_t entry);
    void Erase(uint32_t s, uint32_t pos);
    // The list becomes [first, last) in a block that fits it.
    void Assign(uint32_t s, const uint32_t* first, const uint32_t* last);
    void Clear(uint32_t s);

    // Every byte held: heads, the chunks (free blocks included) and the free lists.
    size_t Bytes() const;
    // Capacity of a block of size class c, and the least class that holds n.
    static uint32_t CapacityOf(uint32_t c);
    static uint32_t ClassFor(uint32_t n);

private:
    struct Head {
        uint32_t offset = 0;  // chunk << kChunkBits | place in the chunk
        uint32_t size : 25 = 0;
        uint32_t cls : 7 = 0;  // 0: no block
    };
    static_assert(sizeof(Head) == 8);
    struct Chunk {
        std::unique_ptr<uint32_t[]> data;
        uint32_t capacity = 0;
    };
    struct Fill {
        uint32_t chunk = ~0u;  // the chunk small blocks are carved from
        uint32_t used = 0;
    };
    static constexpr uint32_t kClasses = 128;
    static constexpr uint32_t kChunkBits = 14;
    static constexpr uint32_t kChunkEntries = 1u << kChunkBits;  // a bigger block has a chunk of its own

    uint32_t* Ptr(uint32_t offset) const {
        return chunks_[offset >> kChunkBits].data.get() + (offset & (kChunkEntries - 1));
    }
    uint32_t Allocate(uint32_t cls);
    // Carves a block from the chunk being filled, starting a new chunk when it does not fit.
    uint32_t Carve(std::vector<Chunk>& chunks, Fill& fill, uint32_t cap);
    void Release(uint32_t offset, uint32_t cls);
    // Moves the list to a block of class `cls`, keeping its first `keep` entries.
    void Move(Head& h, uint32_t cls, uint32_t keep);
    void Compact();

    std::vector<Head> heads_;
    std::vector<Chunk> chunks_;
    Fill fill_;
    size_t capacity_ = 0;  // entries over all chunks
    std::vector<std::vector<uint32_t>> free_;  // by class: offsets of free blocks
    size_t freeEntries_ = 0;                   // room in the free blocks
};

}  // namespace k9

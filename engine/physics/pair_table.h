#pragma once
// The trigger pairs that stand, keyed by (owner slot, other slot), in one
// flat open-addressing table: a step looks up every overlap it finds and
// stamps it in place, then sweeps the table for the ones it did not find.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace k9 {

class PairTable {
public:
    struct Pair {
        uint64_t key = kEmpty;  // owner << 32 | other
        uint32_t seen = 0;      // the step that last found it
        bool pending = false;   // entered this step, enter not yet reported
        uint32_t owner() const { return uint32_t(key >> 32); }
        uint32_t other() const { return uint32_t(key); }
    };

    static uint64_t KeyOf(uint32_t owner, uint32_t other) { return (uint64_t(owner) << 32) | other; }

    // The pair, or null. The pointer holds until the next Insert or Erase.
    Pair* Find(uint32_t owner, uint32_t other) { return Find(KeyOf(owner, other)); }
    Pair* Find(uint64_t key) {
        if (count_ == 0) return nullptr;
        Pair& p = slots_[Probe(key)];
        return p.key == kEmpty ? nullptr : &p;
    }
    // Starts fetching the slot a Find of key reads first.
    void Prefetch(uint64_t key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(key)]);
    }
    void Insert(uint32_t owner, uint32_t other, uint32_t seen);  // a pair not yet there
    void Erase(uint32_t owner, uint32_t other);

    size_t size() const { return count_; }
    // f(pair) for every pair, in table order.
    template <class F>
    void ForEach(F&& f) const {
        if (count_ == 0) return;
        for (const Pair& p : slots_)
            if (p.key != kEmpty) f(p);
    }

private:
    static constexpr uint64_t kEmpty = ~0ull;
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    // The slot holding key, or the empty slot where it would go.
    size_t Probe(uint64_t key) const {
        size_t i = Home(key);
        while (slots_[i].key != kEmpty && slots_[i].key != key) i = (i + 1) & mask_;
        return i;
    }
    void Grow();

    std::vector<Pair> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace k9

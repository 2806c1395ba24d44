#include "engine/physics/pair_table.h"

#include <algorithm>

namespace k9 {

void PairTable::Insert(uint32_t owner, uint32_t other, uint32_t seen) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const uint64_t key = KeyOf(owner, other);
    slots_[Probe(key)] = Pair{key, seen, true};
    ++count_;
}

void PairTable::Erase(uint32_t owner, uint32_t other) {
    if (count_ == 0) return;
    size_t hole = Probe(KeyOf(owner, other));
    if (slots_[hole].key == kEmpty) return;
    --count_;
    // Backward-shift deletion: later pairs of the run move up so that no probe
    // stops early at the hole.
    slots_[hole].key = kEmpty;
    for (size_t i = (hole + 1) & mask_; slots_[i].key != kEmpty; i = (i + 1) & mask_) {
        size_t home = Home(slots_[i].key);
        // It stays if its home lies cyclically in (hole, i].
        bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (stays) continue;
        slots_[hole] = slots_[i];
        slots_[i].key = kEmpty;
        hole = i;
    }
}

void PairTable::Grow() {
    std::vector<Pair> old;
    old.swap(slots_);
    size_t capacity = std::max<size_t>(64, old.size() * 2);
    slots_.assign(capacity, Pair{});
    mask_ = capacity - 1;
    int bits = 0;
    while ((size_t(1) << bits) < capacity) ++bits;
    shift_ = 64 - bits;
    for (const Pair& p : old)
        if (p.key != kEmpty) slots_[Probe(p.key)] = p;
}

}  // namespace k9

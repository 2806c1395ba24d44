#pragma once
// The components of one kind that are enabled and active right now, so the
// frame's walk visits only those. Each member keeps its own index for O(1)
// removal; a copied component starts outside the list.
#include <vector>

namespace k9 {

struct EnabledSlot {
    int index = -1;
    EnabledSlot() = default;
    EnabledSlot(const EnabledSlot&) {}
    EnabledSlot& operator=(const EnabledSlot&) { return *this; }
};

template <class T>
class EnabledList {
public:
    void Add(T* item, EnabledSlot& slot) {
        if (slot.index >= 0) return;
        slot.index = int(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }
    // Swaps the last member into the hole; the order is not kept.
    void Remove(EnabledSlot& slot) {
        int i = slot.index;
        if (i < 0 || size_t(i) >= items_.size() || slots_[size_t(i)] != &slot) return;
        items_[size_t(i)] = items_.back();
        slots_[size_t(i)] = slots_.back();
        slots_[size_t(i)]->index = i;
        items_.pop_back();
        slots_.pop_back();
        slot.index = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
    std::vector<EnabledSlot*> slots_;
};

}  // namespace k9

#include "engine/physics/pair_lists.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace k9::testing {
namespace {

TEST(PairLists, SizeClassesHoldWhatTheyAreAskedFor) {
    for (uint32_t n : {0u, 1u, 8u, 9u, 10u, 11u, 16u, 17u, 100u, 1000u, 65537u, PairLists::kMaxSize}) {
        const uint32_t c = PairLists::ClassFor(n);
        EXPECT_GE(PairLists::CapacityOf(c), n) << n;
        // The least class that fits, and never more than a quarter of room to spare past 8.
        if (c > 0) {
            EXPECT_LT(PairLists::CapacityOf(c - 1), n) << n;
        }
        if (n > 8) {
            EXPECT_LE(PairLists::CapacityOf(c), n + n / 4 + 1) << n;
        }
    }
}

// Random inserts, erases, assigns and clears over many lists, against plain vectors:
// blocks move, are reused and packed, and no list loses or mixes up an entry.
TEST(PairLists, KeepsEveryListThroughGrowthReuseAndPacking) {
    constexpr uint32_t kSlots = 300;
    PairLists lists;
    lists.Resize(kSlots);
    std::vector<std::vector<uint32_t>> model(kSlots);
    std::mt19937 rng(7);
    auto check = [&](int step) {
        for (uint32_t s = 0; s < kSlots; ++s) {
            auto got = lists.Of(s);
            ASSERT_EQ(std::vector<uint32_t>(got.begin(), got.end()), model[s]) << "slot " << s << " step " << step;
        }
    };
    for (int step = 0; step < 40000; ++step) {
        const uint32_t s = rng() % kSlots;
        auto& m = model[s];
        const uint32_t op = rng() % 100;
        if (op < 60) {
            const uint32_t pos = m.empty() ? 0 : rng() % (m.size() + 1);
            const uint32_t v = rng();
            lists.Insert(s, pos, v);
            m.insert(m.begin() + pos, v);
        } else if (op < 90) {
            if (m.empty()) continue;
            const uint32_t pos = rng() % m.size();
            lists.Erase(s, pos);
            m.erase(m.begin() + pos);
        } else if (op < 98) {
            std::vector<uint32_t> fresh(rng() % 120);
            for (auto& v : fresh) v = rng();
            lists.Assign(s, fresh.data(), fresh.data() + fresh.size());
            m = fresh;
        } else {
            lists.Clear(s);
            m.clear();
        }
        if (step % 997 == 0) check(step);
    }
    check(-1);
    // A first pass that fills every list leaves blocks behind; what is held stays near what is used.
    size_t used = 0;
    for (const auto& m : model) used += m.size();
    EXPECT_LT(lists.Bytes(), kSlots * 8 + used * 4 * 2 + 64 * 1024);
}

TEST(PairLists, AFirstFillDoesNotLeaveItsGrowthBehind) {
    // Every list grows one entry at a time to 100, as a scene's first pass does, then is set once.
    constexpr uint32_t kSlots = 2000, kEach = 100;
    PairLists lists;
    lists.Resize(kSlots);
    for (uint32_t round = 0; round < kEach; ++round)
        for (uint32_t s = 0; s < kSlots; ++s) lists.Insert(s, lists.size(s), round);
    std::vector<uint32_t> full(kEach + 3, 5);
    for (uint32_t s = 0; s < kSlots; ++s) lists.Assign(s, full.data(), full.data() + full.size());
    for (uint32_t s = 0; s < kSlots; s += 97) EXPECT_EQ(lists.size(s), kEach + 3);
    const size_t payload = size_t(kSlots) * (kEach + 3) * 4;
    EXPECT_LT(double(lists.Bytes()), 1.45 * double(payload)) << lists.Bytes() << " bytes for " << payload;
}

}  // namespace
}  // namespace k9::testing

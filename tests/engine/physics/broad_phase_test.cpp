/*
 * Checks SpatialGrid against brute force. A vector of items mirrors what the grid has been told,
 * and random rounds insert, move, retag and remove entries in both together. The grid's pairs, box
 * queries and casts are then compared with loops over all items. A change made to one side must be
 * made to the other, or the comparison fails for the wrong reason. Fixed seeds let a failing run
 * be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "engine/physics/spatial_grid.h"

namespace k9::testing {
namespace {

// An item's index in its vector is its id in the grid.
struct Item {
    Bounds box;
    SpatialGrid::Tag tag;
    // False means the grid does not hold the item. Its box and tag then keep old values, so the
    // brute-force loops must test this first.
    bool in = false;
};

// The grid's box query and its cast from one point, each against testing every box.
void CheckQueryAndCast(SpatialGrid& grid, const std::vector<Item>& items, Vec3 at, Vec3 half, Vec3 dir, float radius,
                       float maxT, const std::string& what) {
    Bounds box{at - half, at + half};
    // A multiset on the grid's side catches an id reported twice; the expected set holds each id
    // once.
    std::multiset<uint32_t> got;
    std::set<uint32_t> want;
    grid.Query(box, [&](uint32_t id) { got.insert(id); });
    for (uint32_t id = 0; id < items.size(); ++id)
        if (items[id].in && items[id].box.Intersects(box)) want.insert(id);
    ASSERT_EQ(got, std::multiset<uint32_t>(want.begin(), want.end())) << what << " query";

    std::set<uint32_t> cast, reach;
    // The insert fails on a repeated id, so a cast must report a box once even if it crosses
    // several cells.
    grid.Cast(at, dir, radius, maxT, [&](uint32_t id) { EXPECT_TRUE(cast.insert(id).second); });
    for (uint32_t id = 0; id < items.size(); ++id) {
        float t0, t1;
        // Sweeping a sphere is treated as a ray against the box grown by the radius. The entry and
        // exit distances are filled in but not needed here.
        if (items[id].in && RayBounds(at, dir, items[id].box.Expanded(radius), maxT, t0, t1)) reach.insert(id);
    }
    ASSERT_EQ(cast, reach) << what << " cast";
}

// Boxes of every size are added, moved a little or far, retagged, removed and
// brought back; after each round the grid must answer exactly what testing
// every box answers.
TEST(BroadPhase, GridAgreesWithTestingEveryBoxWhileBoxesChurn) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    auto pos = [&] { return Vec3(unit(rng) * 120 - 60, unit(rng) * 20 - 10, unit(rng) * 120 - 60); };
    // A few entries share an owner or a body, which must keep them from pairing.
    static int owners[40], bodies[8];
    std::vector<Item> items(300);
    SpatialGrid grid;
    auto place = [&](uint32_t id, const Vec3& at) {
        Item& it = items[id];
        // Sizes run from 0.2 to 0.2 * 400 = 80, and the product of two random numbers leans them
        // towards the small end: a product of 0.25 gives about 0.9.
        float size = 0.2f * std::pow(400.0f, unit(rng) * unit(rng));
        Vec3 half = Vec3(size, size * (0.3f + unit(rng)), size * (0.5f + unit(rng))) * 0.5f;
        bool ball = id % 4 == 0;
        if (ball) half = Vec3(half.x);
        it.box = {at - half, at + half};
        // Owners and bodies serve by address only; the ints are never read. Ids 40 apart share an
        // owner, and some of the ids divisible by 5 share a body, such as 5 and 45.
        it.tag = {&owners[id % 40], id % 5 == 0 ? &bodies[id % 8] : nullptr, id % 3 != 0, ball};
        it.in = true;
        // Update serves both for an id the grid doesn't hold and for one it does, so place can be
        // used to insert, to bring back and to teleport.
        grid.Update(id, it.box, it.tag);
    };
    for (uint32_t id = 0; id < items.size(); ++id) place(id, pos());

    for (int round = 0; round < 30; ++round) {
        for (uint32_t id = 0; id < items.size(); ++id) {
            Item& it = items[id];
            // One roll picks the change. Of the items present, 5% are removed, 5% placed anew, 70%
            // shifted by up to 0.5 per axis, 5% have their seeking flipped and 15% are left alone.
            // Absent ones return with a chance of 30%.
            float roll = unit(rng);
            if (!it.in) {
                if (roll < 0.3f) place(id, pos());
            } else if (roll < 0.05f) {
                grid.Remove(id);
                it.in = false;
            } else if (roll < 0.1f) {
                place(id, pos());  // far away, maybe onto another grid
            } else if (roll < 0.8f) {
                Vec3 d(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f);
                it.box = {it.box.min + d, it.box.max + d};
                grid.Update(id, it.box, it.tag);
            } else if (roll < 0.85f) {
                it.tag.seeks = !it.tag.seeks;
                // The box is unchanged here, so the grid must take over the new tag even when
                // nothing has moved.
                grid.Update(id, it.box, it.tag);
            }
        }
        // Compacting must not change any answer, so the comparison follows straight after it.
        if (round % 7 == 0) grid.Compact();

        std::set<std::pair<uint32_t, uint32_t>> truth, found;
        for (uint32_t a = 0; a < items.size(); ++a)
            for (uint32_t b = a + 1; b < items.size(); ++b) {
                const Item &x = items[a], &y = items[b];
                if (!x.in || !y.in || !x.box.Intersects(y.box)) continue;
                bool settled;
                // The brute-force side uses the grid's own pairing rule. What is tested is that
                // the grid finds the pairs, not the rule itself. The settled flag is left to the
                // crowd test.
                if (!SpatialGrid::MayPair(x.tag, x.box, y.tag, y.box, settled)) continue;
                truth.insert({a, b});
            }
        grid.ForEachPair([&](uint32_t a, bool aSeeks, uint32_t b, bool bSeeks, bool) {
            EXPECT_EQ(aSeeks, items[a].tag.seeks);
            EXPECT_EQ(bSeeks, items[b].tag.seeks);
            // The grid may name a pair in either order. Sorting puts the lower id first, as in the
            // expected set, and the failed insert shows a pair reported twice.
            EXPECT_TRUE(found.insert(std::minmax(a, b)).second) << "pair " << a << "," << b << " twice";
        });
        ASSERT_EQ(found, truth) << "round " << round;

        for (int q = 0; q < 20; ++q) {
            Vec3 at = pos(), half(unit(rng) * 15);
            Vec3 dir = glm::normalize(Vec3(unit(rng) - 0.5f, (unit(rng) - 0.5f) * 0.2f, unit(rng) - 0.5f));
            // Odd probes cast a bare ray, even ones a sphere.
            float radius = q % 2 ? 0.0f : unit(rng);
            CheckQueryAndCast(grid, items, at, half, dir, radius, 150,
                              "round " + std::to_string(round) + " probe " + std::to_string(q));
        }
    }
}

// Crowds of balls and boxes in layers, moved a little each round through Move
// as the physics step moves them, some teleported, one huge, with many
// seekers or few: the pairs, whether each is settled by the boxes, and the
// queries must match testing every box.
TEST(BroadPhase, GridAgreesWithTestingEveryBoxWhileCrowdsDrift) {
    // Four variants cross two settings: 0 and 2 have many seekers, 1 and 3 few; 0 and 1 are spread
    // over 30, 2 and 3 over 8.
    for (int variant = 0; variant < 4; ++variant) {
        std::mt19937 rng(11 + variant);
        std::uniform_real_distribution<float> unit(0, 1);
        const bool fewSeekers = variant % 2 == 1;
        const float spread = variant < 2 ? 30.0f : 8.0f;  // the second pair is packed tight
        static int owners[64], bodies[4];
        std::vector<Item> items(500);
        SpatialGrid grid;
        auto make = [&](uint32_t id) {
            Item& it = items[id];
            // Three layers at heights 0, 1.5 and 3. Bodies of size 1 in neighbouring layers start
            // 0.5 apart and meet only by drifting or through the larger ones.
            Vec3 at(unit(rng) * spread, std::floor(unit(rng) * 3) * 1.5f, unit(rng) * spread);
            float size = id % 7 == 0 ? 0.3f + unit(rng) * 3 : 1.0f;
            // Reaches 2500 to each side and so overlaps every other item while it is in the grid.
            if (id == 5) size = 5000;  // on the top grid
            Vec3 half(size * 0.5f);
            if (id % 7 == 0) half.y *= 0.5f + unit(rng);
            it.box = {at - half, at + half};
            // With few seekers, one id in 40 seeks, 13 of the 500; otherwise two in three do.
            bool seeks = fewSeekers ? id % 40 == 0 : id % 3 != 0;
            it.tag = {&owners[id % 64], id % 11 == 0 ? &bodies[id % 4] : nullptr, seeks, id % 7 != 0};
            it.in = true;
            grid.Update(id, it.box, it.tag);
        };
        for (uint32_t id = 0; id < items.size(); ++id) make(id);

        for (int round = 0; round < 25; ++round) {
            for (uint32_t id = 0; id < items.size(); ++id) {
                Item& it = items[id];
                float roll = unit(rng);
                if (!it.in) {
                    if (roll < 0.5f) make(id);
                } else if (roll < 0.02f) {
                    grid.Remove(id);
                    it.in = false;
                } else if (roll < 0.04f) {
                    make(id);
                } else if (roll < 0.06f) {
                    it.tag.seeks = !it.tag.seeks;
                    grid.Update(id, it.box, it.tag);
                } else {
                    Vec3 d(unit(rng) - 0.5f, (unit(rng) - 0.5f) * 0.2f, unit(rng) - 0.5f);
                    // Most moves stay within 0.15 sideways; rolls from 0.06 to 0.1 jump by up to
                    // 2.
                    d *= roll < 0.1f ? 4.0f : 0.3f;
                    it.box = {it.box.min + d, it.box.max + d};
                    // Move is given no tag, so the grid has to go on with the one from the last
                    // Update.
                    grid.Move(id, it.box);
                }
            }
            if (round % 5 == 0) grid.Compact();

            // Maps instead of sets, so that the settled flag is compared along with the pair.
            std::map<std::pair<uint32_t, uint32_t>, bool> truth, found;
            for (uint32_t a = 0; a < items.size(); ++a)
                for (uint32_t b = a + 1; b < items.size(); ++b) {
                    const Item &x = items[a], &y = items[b];
                    if (!x.in || !y.in || !x.box.Intersects(y.box)) continue;
                    // Settled as the grid does it, the lower box by low x first.
                    bool lowFirst = !(y.box.min.x < x.box.min.x);
                    // The order of the arguments can decide the flag, so it has to match the
                    // grid's. On equal low x the lower id goes first.
                    const Item& p = lowFirst ? x : y;
                    const Item& q = lowFirst ? y : x;
                    bool settled;
                    if (!SpatialGrid::MayPair(p.tag, p.box, q.tag, q.box, settled)) continue;
                    truth[{a, b}] = settled;
                }
            grid.ForEachPair([&](uint32_t a, bool aSeeks, uint32_t b, bool bSeeks, bool settled) {
                EXPECT_EQ(aSeeks, items[a].tag.seeks);
                EXPECT_EQ(bSeeks, items[b].tag.seeks);
                EXPECT_TRUE(found.emplace(std::minmax(a, b), settled).second) << "pair " << a << "," << b << " twice";
            });
            ASSERT_EQ(found, truth) << "variant " << variant << " round " << round;

            // The same pairs with those the boxes settle handed over as keys:
            // the seeker first, of two the lower id.
            auto keyOf = [&](uint32_t a, uint32_t b) {
                // The owner's id goes into the upper 32 bits. If 3 does not seek and 10 does, the
                // key is 10 << 32 | 3; if both seek, it is 3 << 32 | 10.
                const bool aOwns = items[a].tag.seeks && (!items[b].tag.seeks || a < b);
                return aOwns ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
            };
            std::vector<uint64_t> keys;
            std::map<uint64_t, bool> bulk, wantBulk;
            // This overload splits its answer: some settled pairs land in keys and the rest go to
            // the callback. Both are gathered in one map, where a pair arriving by both routes
            // fails the insert.
            grid.ForEachPair(keys, [&](uint32_t a, bool, uint32_t b, bool, bool settled) {
                EXPECT_TRUE(bulk.emplace(keyOf(a, b), settled).second);
            });
            // A key carries no flag; being in the list means the boxes settled the pair, hence
            // true.
            for (uint64_t k : keys) EXPECT_TRUE(bulk.emplace(k, true).second) << "key " << k << " twice";
            for (const auto& [pair, settled] : truth) wantBulk[keyOf(pair.first, pair.second)] = settled;
            ASSERT_EQ(bulk, wantBulk) << "variant " << variant << " round " << round;

            for (int q = 0; q < 10; ++q) {
                Vec3 at(unit(rng) * spread, unit(rng) * 3, unit(rng) * spread), half(unit(rng) * 4);
                Vec3 dir = glm::normalize(Vec3(unit(rng) - 0.5f, (unit(rng) - 0.5f) * 0.2f, unit(rng) - 0.5f));
                float radius = q % 2 ? 0.0f : unit(rng);
                CheckQueryAndCast(grid, items, at, half, dir, radius, 60,
                                  "variant " + std::to_string(variant) + " probe " + std::to_string(q));
            }
        }
    }
}

}  // namespace
}  // namespace k9::testing

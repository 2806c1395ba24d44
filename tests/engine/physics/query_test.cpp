/*
 * Checks rays, swept balls and sphere overlaps against distances, normals and points worked out by
 * hand, and then against a brute-force search. Tables of cases drive the shape and filter tests:
 * each row builds or filters a small scene, and the same body picks a ray or a ball by its radius.
 * The remaining tests cover origins inside a collider, sorting, parented colliders and the moment
 * at which moved transforms become visible. The last one fills a scene with random shapes and
 * compares each cast with a sweep over all colliders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/engine/physics/physics_fixture.h"

namespace k9::testing {
namespace {

using Queries = PhysicsFixture;

void ExpectNear(const Vec3& got, const Vec3& want, const char* what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// One shape ten metres ahead; a ray or a ball (radius > 0) sent from origin along +z.
struct CastCase {
    const char* what;
    // Called inside the test body, because the scene it builds into exists only once the fixture
    // does.
    std::function<Collider*(PhysicsFixture&)> build;
    Vec3 origin;
    // Zero selects Raycast, anything larger SphereCast.
    float radius;
    bool hits;
    // How far the origin travels: for a ball, its centre, so it is shorter than the way to the
    // contact point. This and the two fields below are not read when hits is false.
    float distance;
    Vec3 normal;
    // Lies on the target's surface, not at the ball's centre.
    Vec3 point;
};

Collider* Cube(PhysicsFixture& f) { return f.Box("target", {0, 0, 10}, {2, 2, 2}); }
Collider* Ball(PhysicsFixture& f) { return f.Sphere("target", {0, 0, 10}, 1); }
Collider* Upright(PhysicsFixture& f) { return f.Capsule("target", {0, 0, 10}, 0.5f, 3); }
Collider* Lying(PhysicsFixture& f) {
    auto* c = f.Capsule("target", {0, 0, 10}, 0.5f, 3);
    // Lays the capsule along z. Its half height of 1.5 then points at the caster, which puts the
    // near cap at 8.5 instead of the side at 9.5.
    c->direction = 2;
    return c;
}
Collider* TurnedCube(PhysicsFixture& f) {
    Collider* c = Cube(f);
    // Along the centre line the turned face is 1 / cos 30 = 1.1547 m from the middle, so the ray
    // strikes at about 8.845, and the face's normal leans to -x.
    c->transform().SetEulerAngles({0, 30, 0});
    return c;
}

// Sine and cosine of 30 degrees, for the turned box.
const float kS30 = 0.5f, kC30 = 0.8660254f;

class Casts : public PhysicsFixture, public ::testing::WithParamInterface<CastCase> {};

TEST_P(Casts, StrikeEachShapeWhereTheGeometrySays) {
    const CastCase& c = GetParam();
    Collider* target = c.build(*this);
    RaycastHit hit;
    bool got = c.radius > 0 ? Physics::SphereCast(c.origin, c.radius, {0, 0, 1}, hit)
                            : Physics::Raycast(c.origin, {0, 0, 1}, hit);
    ASSERT_EQ(got, c.hits) << c.what;
    // An expected miss ends here, since there is no hit to compare.
    if (!got) return;
    EXPECT_EQ(hit.collider, target) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    ExpectNear(hit.normal, c.normal, c.what);
    ExpectNear(hit.point, c.point, c.what);
    EXPECT_EQ(hit.gameObject, target->gameObject());
}

// The rounded contacts come from right triangles. For the box edge, the ball's centre runs at x =
// 1.3, which is 0.3 beside the edge at x = 1; with radius 0.5 it touches when still sqrt(0.25 -
// 0.09) = 0.4 short of z = 9, so distance 8.6 and normal (0.3, 0, -0.4) / 0.5. The corner loses
// 0.09 on two axes: sqrt(0.07) = 0.2646. Against the sphere the radii add up to 1.5: sqrt(2.25 -
// 1.96) = 0.5385 before z = 10.
INSTANTIATE_TEST_SUITE_P(
    Queries, Casts,
    ::testing::Values(
        CastCase{"ray, box face", Cube, {0, 0, 0}, 0, true, 9, {0, 0, -1}, {0, 0, 9}},
        CastCase{"ray, sphere", Ball, {0, 0, 0}, 0, true, 9, {0, 0, -1}, {0, 0, 9}},
        CastCase{"ray, upright capsule side", Upright, {0, 0, 0}, 0, true, 9.5f, {0, 0, -1}, {0, 0, 9.5f}},
        CastCase{"ray, lying capsule cap", Lying, {0, 0, 0}, 0, true, 8.5f, {0, 0, -1}, {0, 0, 8.5f}},
        CastCase{
            "ray, turned box", TurnedCube, {0, 0, 0}, 0, true, 10 - 1 / kC30, {-kS30, 0, -kC30}, {0, 0, 10 - 1 / kC30}},
        CastCase{"ray, passes a box", Cube, {1.2f, 0, 0}, 0, false, 0, {}, {}},
        CastCase{"ray, off-centre sphere", Ball, {0.6f, 0, 0}, 0, true, 9.2f, {0.6f, 0, -0.8f}, {0.6f, 0, 9.2f}},
        CastCase{"ball, box face", Cube, {0, 0, 0}, 0.5f, true, 8.5f, {0, 0, -1}, {0, 0, 9}},
        CastCase{"ball, sphere", Ball, {0, 0, 0}, 0.5f, true, 8.5f, {0, 0, -1}, {0, 0, 9}},
        CastCase{"ball, capsule", Upright, {0, 0, 0}, 0.5f, true, 9, {0, 0, -1}, {0, 0, 9.5f}},
        CastCase{"ball, box edge", Cube, {1.3f, 0, 0}, 0.5f, true, 8.6f, {0.6f, 0, -0.8f}, {1, 0, 9}},
        CastCase{"ball, box corner",
                 Cube,
                 {1.3f, 1.3f, 0},
                 0.5f,
                 true,
                 9 - 0.26457513f,
                 Vec3(0.3f, 0.3f, -0.26457513f) / 0.5f,
                 {1, 1, 9}},
        CastCase{"ball, off-centre sphere",
                 Ball,
                 {1.4f, 0, 0},
                 0.5f,
                 true,
                 10 - 0.53851648f,
                 Vec3(1.4f, 0, -0.53851648f) / 1.5f,
                 Vec3(0, 0, 10) + Vec3(1.4f, 0, -0.53851648f) / 1.5f},
        CastCase{"ball, clears a box", Cube, {1.6f, 0, 0}, 0.5f, false, 0, {}, {}}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest accepts only letters, digits and underscores here, so "ray, box face" becomes
        // "ray__box_face". Names must also be unique, so two labels may not differ in punctuation
        // alone. The cast is needed because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// A trigger on layer 2 five metres ahead, a wall on layer 3 ten metres ahead.
struct FilterCase {
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // name of the struck object, or "" for none
};

class Filters : public PhysicsFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, LayerMaskAndTriggerChoiceDecideWhatIsStruck) {
    const FilterCase& c = GetParam();
    // The zone fills z from 4 to 6 and the wall from 9 to 11, so the zone is struck first whenever
    // the filter lets it through.
    Box("zone", {0, 0, 5}, {2, 2, 2}, true)->gameObject()->layer = 2;
    Box("wall", {0, 0, 10}, {2, 2, 2})->gameObject()->layer = 3;
    for (float radius : {0.0f, 0.4f}) {
        RaycastHit hit;
        bool got = radius > 0 ? Physics::SphereCast({0, 0, 0}, radius, {0, 0, 1}, hit, 100, c.mask, c.triggers)
                              : Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        EXPECT_EQ(got ? hit.gameObject->name : std::string(), c.expected) << "radius " << radius;
        if (got) {
            EXPECT_EQ(hit.collider->isTrigger, std::string(c.expected) == "zone");
        }
        // The small sphere lies wholly inside the zone and far from the wall, so it finds
        // something exactly in the rows that expect the zone.
        EXPECT_EQ(Physics::CheckSphere({0, 0, 5}, 0.1f, c.mask, c.triggers), std::string(c.expected) == "zone");
    }
}

INSTANTIATE_TEST_SUITE_P(Queries, Filters,
                         ::testing::Values(FilterCase{kAllLayers, QueryTriggers::Include, "zone"},
                                           FilterCase{kAllLayers, QueryTriggers::Ignore, "wall"},
                                           FilterCase{LayerMask::Layer(2), QueryTriggers::Include, "zone"},
                                           FilterCase{LayerMask::Layer(2), QueryTriggers::Ignore, ""},
                                           FilterCase{LayerMask::Layer(3), QueryTriggers::Include, "wall"},
                                           FilterCase{~(LayerMask::Layer(2) | LayerMask::Layer(3)),
                                                      QueryTriggers::Include, ""}));

TEST_F(Queries, RayFromInsideAColliderStrikesOnlyWhatLiesBeyond) {
    Capsule("player", {0, 0, 0}, 0.4f, 1.8f);
    Box("door", {0, 0, 6}, {2, 2, 0.2f});
    RaycastHit hit;
    // The ray starts at a height of 0.6, inside the capsule, which reaches 0.9. The player must
    // not be reported; the door's near face is at 6 - 0.1 = 5.9.
    ASSERT_TRUE(Physics::Raycast({0, 0.6f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name, "door");
    EXPECT_NEAR(hit.distance, 5.9f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 5.8f)) << "stops at maxDistance";
}

TEST_F(Queries, RaycastAllListsEveryShapeNearestFirst) {
    Sphere("ball", {0, 0, 20}, 1);
    Capsule("pole", {0, 0, 30}, 0.5f, 4);
    // Added last but nearest, so the expected order can only come from sorting by distance. It is
    // also a trigger, which the default call includes and the Ignore call below drops.
    Box("crate", {0, 0, 10}, {2, 2, 2}, true);
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "crate");
    EXPECT_EQ(hits[1].gameObject->name, "ball");
    EXPECT_EQ(hits[2].gameObject->name, "pole");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Ignore).size(), 2u);
}

TEST_F(Queries, HitRecordCarriesTheBodyAboveAndFollowsParentScaleAndTurn) {
    GameObject* car = Place("car", {0, 0, 10});
    car->transform.localScale = Vec3(2);
    car->transform.SetEulerAngles({0, 90, 0});
    auto* body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    GameObject* door = car->CreateChild("door");
    door->transform.localPosition = {0, 0, -1};  // turned by the parent: one scaled metre to the world's -x
    door->AddComponent<BoxCollider>()->size = {1, 1, 1};
    RaycastHit hit;
    // The door's centre ends up at (-2, 0, 10), so the ray from x = -2 runs straight at it. The
    // body sits on the car and the collider on the child, and the hit must name each correctly.
    ASSERT_TRUE(Physics::Raycast({-2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.gameObject, door);
    EXPECT_EQ(hit.transform, &door->transform);
    EXPECT_NEAR(hit.distance, 9, 1e-3f) << "a unit box at scale 2 reaches a metre each way";
}

TEST_F(Queries, CastsSeePosesOfTheLastStepUntilSynced) {
    BoxCollider* wall = Box("wall", {0, 0, 0}, {1, 1, 1});
    // Sized and placed after it was added, before any step: still seen as set up.
    wall->size = {4, 4, 1};
    wall->transform().localPosition = {0, 0, 10};
    RaycastHit hit;
    // At x = 1.5 the ray meets the wall only at its new width, 2 m to each side; the first size
    // reached 0.5. A hit therefore proves that the resize was seen.
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    Step();
    wall->transform().localPosition = {0, 0, 20};
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
    // The wall already stands at 20, yet the cast still answers from the stepped pose, 10 - 0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
}

TEST_F(Queries, OverlapSphereFindsEachShapeAndNothingMerelyNear) {
    Box("box", {3, 0, 0}, {2, 2, 2});
    Sphere("ball", {-3, 0, 0}, 1, true);
    Capsule("pole", {0, 0, 2.5f}, 0.5f, 4);
    Sphere("far", {0, 0, -3.2f}, 1);
    std::vector<std::string> names;
    // The near sides of the box, ball and pole are each 2 m from the centre, within 2.1, while
    // "far" begins at 3.2 - 1 = 2.2. The names are expected in order of creation.
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 2.1f)) names.push_back(c->name());
    EXPECT_EQ(names, (Lines{"box", "ball", "pole"}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.1f, kAllLayers, QueryTriggers::Ignore).size(), 2u);
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 1));
}

// Rays and balls of every size through a jumble of shapes of every size: the
// grid walk must find exactly what testing every collider finds.
TEST_F(Queries, CastsAgreeWithTestingEveryCollider) {
    // A fixed seed repeats the same scene and casts on each run, so a failing cast number can be
    // looked up again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-150, 150), unit(0, 1);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        // Sizes run from 0.3 to 90. Multiplying two random numbers favours small exponents, so
        // large shapes stay rare: a product of 0.5 gives about 5.2.
        float size = 0.3f * std::pow(300.0f, unit(rng) * unit(rng));
        Vec3 at(pos(rng), pos(rng) * 0.1f, pos(rng));
        std::string name = "c" + std::to_string(i);
        Collider* c = i % 3 == 0   ? static_cast<Collider*>(Box(name, at, Vec3(size, size * 2, size * 0.7f)))
                      : i % 3 == 1 ? static_cast<Collider*>(Sphere(name, at, size * 0.5f))
                                   : static_cast<Collider*>(Capsule(name, at, size * 0.25f, size * 2));
        c->transform().SetEulerAngles({unit(rng) * 360, unit(rng) * 360, 0});
        all.push_back(c);
    }
    // Brings the world up to date with the rotations set above, since casts answer from the last
    // step.
    Step();
    int struck = 0;
    for (int i = 0; i < 800; ++i) {
        Vec3 origin(pos(rng), pos(rng) * 0.1f, pos(rng));
        Vec3 dir = glm::normalize(Vec3(unit(rng) - 0.5f, (unit(rng) - 0.5f) * 0.3f, unit(rng) - 0.5f));
        // Odd casts are rays and even ones balls of up to 2 m. With the next line, each group of
        // four covers both kinds, first with unlimited reach and then with a limited one.
        float radius = i % 2 ? 0.0f : unit(rng) * 2;
        float maxDistance = i % 4 < 2 ? Physics::kInfinity : unit(rng) * 200;
        float best = Physics::kInfinity;
        // Only compared with null below. Which collider was struck is not checked, so two shapes
        // at equal distance may be answered either way.
        Collider* expected = nullptr;
        for (Collider* c : all) {
            SweepHit h;
            if (SweepBall(c->worldShape(), origin, dir, radius, maxDistance, h) && h.distance < best) {
                best = h.distance;
                expected = c;
            }
        }
        RaycastHit hit;
        bool got = radius > 0 ? Physics::SphereCast(origin, radius, dir, hit, maxDistance)
                              : Physics::Raycast(origin, dir, hit, maxDistance);
        ASSERT_EQ(got, expected != nullptr) << "cast " << i;
        if (!got) continue;
        ++struck;
        // Float spacing grows with distance, so the tolerance does too: 1e-4 up to 50 m, 4e-4 at
        // 200 m.
        EXPECT_NEAR(hit.distance, best, 2e-6f * std::max(best, 50.0f)) << "cast " << i;
    }
    // Keeps the comparison meaningful: if nearly all casts missed, agreement would prove little.
    EXPECT_GT(struck, 200);
}

}  // namespace
}  // namespace k9::testing

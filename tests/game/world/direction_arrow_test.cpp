/*
 * Checks that the arrow turns to the chosen dog within one frame, wherever the dog is moved, and
 * stays near whoever the player controls. For each dog a new level is started, the dog is set down
 * around the bike, and after the ride to the checkpoint around the figure on foot.
 */
#include <gtest/gtest.h>

#include "game/scenes/gameplay_scene.h"
#include "game/world/direction_arrow.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using k9test::MissionFixture;

namespace {

// How closely the arrow points at the dog, across the ground.
float Aim(const GameObject* arrow, const GameObject* dog) {
    // Returns the cosine of the angle between the two directions, with height removed before
    // normalising so that a difference in level doesn't count. The two must be apart across the
    // ground, as a zero vector can't be normalised.
    Vec3 to = dog->transform.position() - arrow->transform.position();
    Vec3 fwd = arrow->transform.forward();
    to.y = fwd.y = 0;
    return glm::dot(glm::normalize(fwd), glm::normalize(to));
}

}  // namespace

TEST(DirectionArrow, FollowsTheSelectedDogEveryFrameOnTheBikeAndOnFoot) {
    for (int character : {0, 1, 2}) {
        SCOPED_TRACE(character);
        MissionFixture m(3, character);
        auto* arrow = GameObject::FindObjectOfType<game::DirectionArrow>();
        ASSERT_TRUE(arrow);
        GameObject* dog = m.ui().Players[size_t(character)].get();
        ASSERT_EQ(arrow->target.get(), dog);
        EXPECT_EQ(dog->name, game::kDogNames[character]);

        m.StartPlay();
        for (Vec3 offset : {Vec3(12, 0, 3), Vec3(-8, 0, -15), Vec3(0, 0, 30)}) {
            dog->transform.SetPosition(m.ui().bicycle->transform.position() + offset);
            m.Step();
            // 0.999 allows an error of about 2.6 degrees.
            EXPECT_GT(Aim(arrow->gameObject(), dog), 0.999f);
        }
        EXPECT_LT(glm::length(arrow->transform().position() - m.ui().bicycle->transform.position()), 3.0f);

        m.RideToCheckpoint();
        for (Vec3 offset : {Vec3(5, 0, 5), Vec3(-20, 0, 2)}) {
            // Offsets are now measured from the figure on foot, so an arrow still tied to the bike
            // would fail the distance check below.
            dog->transform.SetPosition(m.ui().stickman->transform.position() + offset);
            m.Step();
            EXPECT_GT(Aim(arrow->gameObject(), dog), 0.999f) << "after the switch to foot";
        }
        EXPECT_LT(glm::length(arrow->transform().position() - m.ui().stickman->transform.position()), 3.0f);
    }
}

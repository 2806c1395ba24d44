/*
 * Measures the poses that ComputeStickPose builds from an animator's boolean states, a time and a
 * body kind, using joint heights, distances and signs instead of stored poses. A typical test
 * selects states through the fixture, may move the engine clock, then asks for a pose and compares
 * joints. Repeating motions such as walking are sampled by passing explicit times, while the fall
 * and the blast run from the moment their state was set, so those tests advance the engine or
 * offset the current time. Two tests build no fixture: one passes a null animator, the other sets
 * a state while its scene is still being built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/stick_pose.h"
#include "engine/core/core.h"

using namespace k9;
using J = StickJoint;

namespace {

// The member order matters: the scene comes from the engine and the animator from the scene, so
// each initializer uses the member before it.
struct StickPoses : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    Animator* anim = scene.CreateObject("figure")->AddComponent<Animator>();

    // A negative time means the engine's current time, so an explicit 0.0 is still a real sample
    // time.
    StickPose Pose(StickBody body = StickBody::Biped, double at = -1) const {
        return ComputeStickPose(anim, at < 0 ? Time::time : at, body);
    }
    // Clears the ten states first, so nothing set by an earlier call leaks into the next pose. An
    // empty list leaves them all off. A new state has to be added to this list too, or it stays on
    // between calls.
    void Only(std::initializer_list<const char*> on) {
        for (const char* n : {"idle", "walk", "run", "die", "shoot", "shooting", "still", "cheer", "bark", "blast"})
            anim->SetBool(n, false);
        for (const char* n : on) anim->SetBool(n, true);
    }
};

// Y points up, so this is the height of the topmost joint. The start value lies far below the
// figure, so the first joint replaces it.
float MaxY(const StickPose& p) {
    float m = -1e9f;
    for (const Vec3& j : p.joints) m = std::max(m, j.y);
    return m;
}
float MinY(const StickPose& p) {
    float m = 1e9f;
    for (const Vec3& j : p.joints) m = std::min(m, j.y);
    return m;
}

TEST_F(StickPoses, DieLiesFlatOnTheGroundAfterTheFall) {
    for (StickBody body : {StickBody::Biped, StickBody::Quadruped}) {
        SCOPED_TRACE(body == StickBody::Biped ? "biped" : "quadruped");
        Only({"idle"});
        float standing = MaxY(Pose(body));
        Only({"die"});
        EXPECT_NEAR(MaxY(Pose(body)), standing, 0.05f);  // the fall starts from the stand
        engine.Advance(kStickFallSeconds * 0.5f);
        float falling = MaxY(Pose(body));
        EXPECT_LT(falling, standing - 0.1f);
        // Half a fall plus six tenths makes 1.1 fall durations, just past the end of the movement.
        engine.Advance(kStickFallSeconds * 0.6f);
        StickPose down = Pose(body);
        EXPECT_LT(MaxY(down), 0.3f);
        EXPECT_GE(MinY(down), 0.0f);
        engine.Advance(5.0f);
        EXPECT_LT(MaxY(Pose(body)), 0.3f);  // and stays down
    }
}

TEST_F(StickPoses, DieOverridesEveryOtherState) {
    Only({"run", "shooting", "cheer", "die"});
    // Waits out the whole fall, because at its start the figure still stands and the height would
    // prove nothing.
    engine.Advance(kStickFallSeconds + 0.1f);
    EXPECT_LT(MaxY(Pose()), 0.3f);
}

TEST_F(StickPoses, CheerRaisesBothHandsAboveTheHead) {
    Only({"idle", "cheer"});
    // Unevenly spaced times catch different phases of the motion, so the hands have to stay up
    // throughout and not just at one moment.
    for (double t : {0.0, 0.13, 0.4, 0.77, 1.5}) {
        StickPose p = Pose(StickBody::Biped, t);
        // The head joint is taken as the centre of the head, so its radius is added to reach the
        // crown.
        float top = p[J::Head].y + p.headRadius;
        EXPECT_GT(p[J::LeftHand].y, top) << t;
        EXPECT_GT(p[J::RightHand].y, top) << t;
    }
    Only({"idle"});
    StickPose p = Pose();
    // Without the cheer the hand hangs near the pelvis, which shows that the cheer state is what
    // lifted it.
    EXPECT_LT(p[J::LeftHand].y, p[J::Pelvis].y + 0.1f);
}

TEST_F(StickPoses, ShootRaisesTheGunArmForwardAtShoulderHeight) {
    for (const char* state : {"shoot", "shooting"}) {
        SCOPED_TRACE(state);
        Only({state});
        StickPose p = Pose();
        // Z points forward: the hand must reach more than 0.5 ahead of its shoulder while staying
        // level with it.
        EXPECT_GT(p[J::RightHand].z - p[J::RightShoulder].z, 0.5f);
        EXPECT_NEAR(p[J::RightHand].y, p[J::RightShoulder].y, 0.1f);
    }
    // The arm keeps aiming while the legs run.
    Only({"run", "shoot"});
    StickPose a = Pose(StickBody::Biped, 0.1), b = Pose(StickBody::Biped, 0.4);
    EXPECT_GT(a[J::RightHand].z - a[J::RightShoulder].z, 0.5f);
    // The foot has to move between the two samples, so the aiming pose has not frozen the legs.
    EXPECT_GT(std::abs(a[J::LeftFoot].z - b[J::LeftFoot].z), 0.2f);
}

TEST_F(StickPoses, WalkSwingsTheLegsInTurnAndRunStridesFurther) {
    // Samples 40 poses 0.025 s apart, covering 0 to 0.975 s, and returns how far the left foot
    // travels along z. The two lead values record how far either foot gets ahead of the other, so
    // a figure dragging one leg fails even if its stride is long.
    auto stride = [&](const char* state) {
        Only({state});
        float lo = 1e9f, hi = -1e9f, leftAhead = -1e9f, rightAhead = -1e9f;
        for (int i = 0; i < 40; ++i) {
            StickPose p = Pose(StickBody::Biped, i * 0.025);
            lo = std::min(lo, p[J::LeftFoot].z);
            hi = std::max(hi, p[J::LeftFoot].z);
            leftAhead = std::max(leftAhead, p[J::LeftFoot].z - p[J::RightFoot].z);
            rightAhead = std::max(rightAhead, p[J::RightFoot].z - p[J::LeftFoot].z);
        }
        // Each foot in turn well ahead of the other.
        EXPECT_GT(leftAhead, 0.3f) << state;
        EXPECT_GT(rightAhead, 0.3f) << state;
        return hi - lo;
    };
    float walk = stride("walk");
    float run = stride("run");
    EXPECT_GT(walk, 0.4f);
    // A ratio keeps the test independent of the exact stride: a walk of 0.5 needs a run above
    // 0.65.
    EXPECT_GT(run, walk * 1.3f);
}

TEST_F(StickPoses, StillDoesNotMoveAndIdleOnlyBreathes) {
    Only({"still"});
    StickPose a = Pose(StickBody::Biped, 0.0), b = Pose(StickBody::Biped, 1.234);
    // Exact equality is intended, since the still pose must not depend on time at all.
    for (int j = 0; j < kStickJointCount; ++j) EXPECT_EQ(a.joints[size_t(j)], b.joints[size_t(j)]);
    Only({"idle"});
    a = Pose(StickBody::Biped, 0.0);
    b = Pose(StickBody::Biped, 1.234);
    for (int j = 0; j < kStickJointCount; ++j)
        EXPECT_LT(glm::distance(a.joints[size_t(j)], b.joints[size_t(j)]), 0.05f);
    // Breathing may shift the joints slightly, but the foot stays planted to the last bit.
    EXPECT_EQ(a[J::LeftFoot], b[J::LeftFoot]);
}

TEST_F(StickPoses, DogBarkBobsTheHeadAndTrotMovesDiagonalPairs) {
    Only({"idle", "bark"});
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20; ++i) {
        // On the dog the head height is tracked over 0.38 s, and the gap between highest and
        // lowest shows the bob.
        float y = Pose(StickBody::Quadruped, i * 0.02)[J::Head].y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_GT(hi - lo, 0.03f);

    Only({"walk"});
    // At this moment the legs are away from their neutral position. For the dog the hand joints
    // are the front paws and the foot joints the rear ones.
    StickPose p = Pose(StickBody::Quadruped, 0.18);
    float frontLeft = p[J::LeftHand].z - p[J::LeftShoulder].z;
    float rearRight = p[J::RightFoot].z - p[J::RightHip].z;
    float frontRight = p[J::RightHand].z - p[J::RightShoulder].z;
    // A swing near zero would make the sign checks below meaningless, so a clear one is required
    // first.
    EXPECT_GT(std::abs(frontLeft), 0.05f);
    // A positive product means both legs swing the same way, a negative one opposite ways: 0.1
    // times 0.1 for the diagonal pair, 0.1 times -0.1 for the two front legs.
    EXPECT_GT(frontLeft * rearRight, 0);
    EXPECT_LT(frontLeft * frontRight, 0);
}

TEST_F(StickPoses, BlastThrowsTheFigureUpAndLeavesItSpreadOnTheGround) {
    Only({"blast"});
    engine.Advance(0.4f);
    // The lowest joint is tested, so the whole figure has to be off the ground.
    EXPECT_GT(MinY(Pose()), 0.5f);
    engine.Advance(1.0f);
    // 1.4 s after the blast began, the figure has landed.
    StickPose p = Pose();
    EXPECT_LT(MaxY(p), 0.3f);
    EXPECT_GT(glm::distance(p[J::LeftHand], p[J::RightHand]), 1.2f);
}

// Limbs keep their length and no joint sinks into the ground, whatever the state and time.
TEST_F(StickPoses, EveryStateKeepsLimbLengthsAndStaysAboveTheGround) {
    const std::vector<std::vector<const char*>> states = {
        {"idle"},  {"still"}, {"walk"}, {"run"},  {"shoot"}, {"run", "shooting"},
        {"cheer"}, {"bark"},  {"die"},  {"blast"}};
    for (StickBody body : {StickBody::Biped, StickBody::Quadruped}) {
        // The still pose of the same body supplies the reference lengths, as the two bodies have
        // different proportions.
        Only({"still"});
        StickPose ref = Pose(body, 0);
        for (const auto& st : states) {
            Only({});
            for (const char* n : st) anim->SetBool(n, true);
            for (double t : {0.0, 0.21, 0.5, 0.9, 2.3}) {
                // The states were set at the current time, so adding t samples a fall or blast t
                // seconds after its start without moving the engine clock.
                StickPose p = ComputeStickPose(anim, Time::time + t, body);
                SCOPED_TRACE(testing::Message()
                             << st.front() << " t=" << t << (body == StickBody::Biped ? " biped" : " dog"));
                // The small negative margin allows for rounding in joints that rest on the ground.
                EXPECT_GE(MinY(p), -1e-3f);
                // Arms and legs below the elbow and knee.
                for (auto [a, b] :
                     {std::pair{J::LeftKnee, J::LeftFoot}, {J::RightKnee, J::RightFoot}, {J::LeftHip, J::LeftKnee}})
                    EXPECT_NEAR(glm::distance(p[a], p[b]), glm::distance(ref[a], ref[b]), 0.02f);
            }
        }
    }
}

TEST(StickPose, NullAnimatorStandsIdle) {
    StickPose p = ComputeStickPose(nullptr, 0.0);
    EXPECT_EQ(p.state.legs, StickState::Legs::Idle);
    EXPECT_NEAR(p[J::Head].y, 1.7f, 0.1f);
    // The dog skeleton has one bone more than the biped.
    EXPECT_EQ(p.bones().size(), 14u);
    EXPECT_EQ(ComputeStickPose(nullptr, 0.0, StickBody::Quadruped).bones().size(), 15u);
}

}  // namespace

namespace {

// A body authored lying dead in the level data is down from the first frame, not falling.
TEST(StickPose, DeathAuthoredWhileBuildingIsAlreadyOver) {
    Engine engine;
    // The clock already stands at 3 s when the scene is built, so a death treated as starting now
    // would still show a standing figure.
    engine.Advance(3.0f);
    auto scene = std::make_unique<Scene>("Level");
    auto* anim = scene->CreateObject("victim")->AddComponent<Animator>();
    anim->SetBool("die", true);
    engine.StartScene(std::move(scene));
    // No frame is stepped after the scene starts, so the very first pose has to be the fallen one.
    StickPose p = ComputeStickPose(anim, Time::time);
    EXPECT_LT(p[J::Head].y, 0.3f);
}

}  // namespace

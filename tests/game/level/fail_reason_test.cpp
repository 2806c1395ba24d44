// Every way a level fails tells the player why on the failure dialog.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/text.h"
#include "game/missions/bomber.h"
#include "game/missions/drug_dealers.h"
#include "kits/fps/player_health.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using game::missions::FailReason;
using k9test::MissionFixture;

namespace {

// One way to lose a level. The act causes the failure on a level already in play, and expected is
// the cause the dialog must give. When onFoot is false the ride to the checkpoint is skipped,
// because those acts call the scene's trigger component directly.
struct FailCase {
    const char* what;
    int level;
    bool onFoot;
    std::function<void(MissionFixture&)> act;
    FailReason expected;
};

TEST(FailReason, EachFailurePathNamesItsCauseOnTheDialog) {
    const FailCase cases[] = {
        {"an officer shot", 1, true, [](MissionFixture& m) { m.Hit(m.Named("Officer 1")); }, FailReason::ShotPolice},
        {"the hostage shot", 9, true, [](MissionFixture& m) { m.Hit(m.Named("Hostage")); }, FailReason::ShotHostage},
        {"a civilian shot among robbers", 10, true, [](MissionFixture& m) { m.Hit(m.Named("Civilian 2")); },
         FailReason::ShotInnocent},
        {"a bystander shot", 5, true, [](MissionFixture& m) { m.Hit(m.Named("Bystander 1")); },
         FailReason::ShotInnocent},
        {"the gunmen arrived", 13, false,
         [](MissionFixture& m) { m.Named("ShootingTrigger")->GetComponent<game::MassShooting>()->Trigger(1); },
         FailReason::GunmenFired},
        {"the bomb went off", 4, false,
         [](MissionFixture& m) { m.Named("BombTarget")->GetComponent<game::BlastBomb>()->BombTrigger(); },
         FailReason::BombWentOff},
        {"the officer killed", 6, true,
         [](MissionFixture& m) { m.ui().stickman->GetComponent<kits::PlayerHealth>()->ApplyDamage(1000); },
         FailReason::OfficerKilled},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, since a level that has been decided cannot be lost again
        // for another reason.
        MissionFixture m(c.level);
        m.StartPlay();
        if (c.onFoot) m.RideToCheckpoint();
        m.Step();
        c.act(m);
        // Stops at the first decided step. The bound of 600 makes an outcome that never comes fail
        // at the next assertion instead of hanging the test.
        for (int i = 0; i < 600 && !m.Decided(); ++i) m.Step();
        ASSERT_TRUE(m.Lost());
        EXPECT_EQ(m.ui().failReason, c.expected);
        // The reason is expected as soon as the level is lost, but the dialog is given 2.1 s to
        // open.
        m.Advance(2.1f);
        ASSERT_TRUE(m.ui().dia_failed->activeSelf());
        ASSERT_TRUE(m.ui().failReasonText);
        EXPECT_EQ(m.ui().failReasonText->text, game::missions::FailReasonText(c.expected));
        // The comparison above would also pass if both texts were empty, so emptiness is ruled out
        // separately.
        EXPECT_FALSE(m.ui().failReasonText->text.empty());
        // Unlike activeSelf, this also requires every parent of the text to be active.
        EXPECT_TRUE(m.ui().failReasonText->gameObject()->activeInHierarchy());
    }
}

}  // namespace

// The scripted events of the real levels: the triggers the bike sets off, the
// gunmen walking toward the children, and the bomber's blast.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "game/missions/bomber.h"
#include "game/missions/drug_dealers.h"
#include "game/missions/fleeing_kidnapper.h"
#include "game/missions/gunman.h"
#include "game/scenes/levels.h"
#include "kits/spline/spline_follower.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using k9test::MissionFixture;

namespace {

// A collider on an object of the given name, for the scripts' name check.
Collider* Visitor(MissionFixture& m, const char* name) {
    GameObject* g = m.Root()->CreateChild(name);
    return g->AddComponent<BoxCollider>();
}

// Counts the failure requests that came after the level was decided. They change nothing but leave
// an Info line, which makes them countable.
int IgnoredFailures(const LogCapture& log) {
    int n = 0;
    for (auto& t : log.Texts(LogLevel::Info))
        n += t.find("failure reported after the outcome was decided") != std::string::npos;
    return n;
}

// An object without a follower counts as standing still, so a false result does not prove that it
// has one.
bool Moving(GameObject* g) {
    auto* f = g->GetComponent<kits::SplineFollower>();
    return f && f->moving();
}

}  // namespace

TEST(LevelTriggers, OnlyTheBikeSetsOffTheKidnapperAndTheGunman) {
    // Level numbers count from zero here: 0 carries the Level1 script and 3 the Level4 script.
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        MissionFixture m(level);
        m.StartPlay();
        GameObject* trigger = m.Named(level == 0 ? "KidnapperAlarm" : "GunmanTrigger");
        GameObject* criminal = m.Named(level == 0 ? "Kidnapper" : "Gunman");
        // The casts give both branches the common type Component*, which the conditional operator
        // needs because the two script classes differ.
        Component* script = level == 0 ? static_cast<Component*>(trigger->GetComponent<game::Level1>())
                                       : static_cast<Component*>(trigger->GetComponent<game::Level4>());
        for (const char* other : {"FPS Player", "DalmatianLP", "Parked car 1"}) {
            script->OnTriggerEnter(Visitor(m, other));
            // The gunman sets off half a second after his trigger, so 0.6 s is long enough for a
            // wrongly accepted visitor to show.
            m.Advance(0.6f);
            EXPECT_TRUE(trigger->activeSelf()) << other;
            EXPECT_FALSE(Moving(criminal)) << other;
        }
        m.RideToCheckpoint();
        m.Advance(0.6f);
        EXPECT_FALSE(trigger->activeSelf()) << "it fires once";
        EXPECT_TRUE(Moving(criminal));
    }
}

TEST(LevelTriggers, TheGunmanShootsHisVictimThenRunsHalfASecondLater) {
    MissionFixture m(11);
    m.StartPlay();
    auto* script = m.Named("GunmanTrigger")->GetComponent<game::Level4>();
    GameObject* victim = m.Named("Shopkeeper");
    GameObject* gunman = m.Named("Gunman");
    Collider* bike = m.ui().bicycle->FindChild("collider_01")->GetComponent<Collider>();
    ASSERT_TRUE(bike);

    script->OnTriggerEnter(bike);
    EXPECT_TRUE(gunman->GetComponent<Animator>()->GetBool("shoot"));
    EXPECT_TRUE(victim->GetComponent<Animator>()->GetBool("die"));
    EXPECT_TRUE(victim->GetChild(0)->activeSelf());
    // The entries at 0 s and 0.2 s each start a half-second timer, due at 0.5 s and 0.7 s. The
    // checks fall at 0.49 s, when he still stands, at 0.54 s, after the first timer, and at 0.79
    // s, after both.
    m.Advance(0.2f);
    script->OnTriggerEnter(bike);  // a second entry inside the half second replays it
    m.Advance(0.29f);
    EXPECT_FALSE(Moving(gunman));
    m.Advance(0.05f);
    EXPECT_TRUE(Moving(gunman));
    // The first run call switches the trigger object off, but the timer from the second entry
    // survives that and still fires.
    EXPECT_FALSE(script->gameObject()->activeSelf());
    EXPECT_TRUE(m.f().engine.HasTimers(script)) << "the second run call is still due";
    m.Advance(0.25f);
    EXPECT_FALSE(m.f().engine.HasTimers(script));

    // He stops at the end of his path and waits there.
    m.Run(30);
    EXPECT_TRUE(gunman->GetComponent<kits::SplineFollower>()->finished());
    EXPECT_TRUE(gunman->GetComponent<Animator>()->GetBool("idle"));
    EXPECT_FALSE(gunman->GetComponent<Animator>()->GetBool("shoot"));
}

TEST(MassShooting, GunmenSetOffAfterOkAndAreStoppedOnlyByTheirArrival) {
    for (int level : {5, 13}) {
        SCOPED_TRACE(level);
        MissionFixture m(level);
        auto* script = m.Named("ShootingTrigger")->GetComponent<game::MassShooting>();
        // 30 s is longer than the gunmen's 25 s wait, so a countdown that began at level load and
        // not at OK would show here.
        m.Run(30);
        EXPECT_FALSE(script->enabled()) << "nothing happens before OK";
        m.StartPlay();
        ASSERT_TRUE(script->enabled());
        // The two checks, at 24.9 s and 25.1 s, enclose the 25 s wait.
        m.Run(24.9f);
        EXPECT_FALSE(Moving(script->mafia.get()));
        m.Run(0.2f);
        EXPECT_TRUE(Moving(script->mafia.get()));
        EXPECT_TRUE(Moving(script->kidnapper.get()));

        // A player who rides behind the dog arrives with time to spare.
        const float arrival = game::levels::ExpectedArrival(m.ui().bmx_pos[size_t(level)]->transform.position(),
                                                            m.Checkpoint()->transform.position());
        // The clock goes on from the 25.1 s already spent since OK, because the arrival time is
        // compared with it from the same start. The limit of 400 s ends the loop if the level is
        // never decided.
        float t = 25.1f;
        while (!m.Decided() && t < 400) {
            m.Run(0.5f);
            t += 0.5f;
        }
        // Level 5 must leave the player at least 40 s and level 13 at least 25 s. The loop moves
        // in half-second steps, so t can be up to 0.5 s later than the real outcome.
        EXPECT_GE(t - arrival, level == 5 ? 40.0f : 25.0f) << "seconds between arrival and the children's death";
        EXPECT_TRUE(m.Lost());
        EXPECT_TRUE(script->c1->GetComponent<Animator>()->GetBool("die"));
        EXPECT_TRUE(script->kidnapper->GetComponent<Animator>()->GetBool("shooting")) << "they opened fire on the way";
    }
}

TEST(MassShooting, TriggerKillsTheChildrenAndCountsArrivals) {
    MissionFixture m(5);
    m.StartPlay();
    auto* s = m.Named("ShootingTrigger")->GetComponent<game::MassShooting>();
    auto* gunfire = s->GetComponent<AudioSource>();
    m.Step();

    s->TriggerShooting(1);
    EXPECT_TRUE(s->mafia->GetComponent<Animator>()->GetBool("shooting"));
    EXPECT_FALSE(gunfire->isPlaying()) << "the first gunman shoots without the gunfire sound";
    s->TriggerShooting(2);
    EXPECT_TRUE(s->kidnapper->GetComponent<Animator>()->GetBool("shooting"));
    EXPECT_TRUE(gunfire->isPlaying());

    // Trigger raises the count before the gunman's number matters, so 3 is counted although it
    // matches nobody and has no other effect.
    s->Trigger(3);
    EXPECT_EQ(game::MassShooting::reached, 1) << "an unknown gunman still counts";
    EXPECT_FALSE(s->c1->GetComponent<Animator>()->GetBool("die")) << "but kills nobody";
    EXPECT_FALSE(m.Decided());
    // reached is static and is put back by hand, so that the two real arrivals below count 1 and
    // 2.
    game::MassShooting::reached = 0;

    // The capture starts before the first real arrival, so it takes in every late failure request
    // from both.
    LogCapture log;
    const Vec3 c2At = s->c2->transform.position();
    s->Trigger(1);
    EXPECT_EQ(game::MassShooting::reached, 1);
    EXPECT_TRUE(m.Lost());
    EXPECT_FALSE(gunfire->enabled());
    EXPECT_TRUE(s->mafia->GetComponent<Animator>()->GetBool("still"));
    for (GameObject* child : {s->c1.get(), s->c2.get(), s->c3.get()}) {
        EXPECT_TRUE(child->GetComponent<Animator>()->GetBool("die")) << child->name;
        EXPECT_TRUE(child->GetChild(0)->activeSelf()) << child->name;
    }
    EXPECT_TRUE(s->c1->GetComponent<AudioSource>()->isPlaying());
    m.Advance(0.5f);
    EXPECT_EQ(s->c2->transform.position(), c2At) << "the children stay where they fell";

    s->Trigger(2);
    // The second arrival brings the count to 2 and clears it. Being static, it would otherwise
    // carry over into the next level played.
    EXPECT_EQ(game::MassShooting::reached, 0);
    EXPECT_EQ(IgnoredFailures(log), 2) << "two more failure requests: the second arrival and the killing";
}

TEST(MassShooting, AGunmanShotOnTheWayNeverArrives) {
    MissionFixture m(13);
    m.StartPlay();
    auto* s = m.Named("ShootingTrigger")->GetComponent<game::MassShooting>();
    // At 26 s the 25 s wait is over, so both gunmen are hit while walking and not before they set
    // off.
    m.Run(26);
    m.Hit(s->mafia.get());
    m.Hit(s->kidnapper.get());
    EXPECT_TRUE(m.Won());
    // The long run after the win gives a follower that kept moving the time to reach the children
    // and be counted.
    m.Run(90);
    EXPECT_EQ(game::MassShooting::reached, 0);
    EXPECT_FALSE(s->c1->GetComponent<Animator>()->GetBool("die"));
}

TEST(BlastBomb, TheBlastFailsAtOnceAndTheFireFollows) {
    MissionFixture m(4);
    m.StartPlay();
    auto* bomb = m.Named("BombTarget")->GetComponent<game::BlastBomb>();
    GameObject* bomber = bomb->sucideBomber.get();
    GameObject* fire = bomb->gameObject()->GetChild(0);

    bomb->BombTrigger();
    // The level is lost in the same call, before any time passes. The fire runs on its own timer,
    // which goes on after the outcome is decided.
    EXPECT_TRUE(m.Lost());
    EXPECT_TRUE(bomber->GetChild(1)->activeSelf()) << "the explosion";
    EXPECT_TRUE(bomber->GetComponent<Animator>()->GetBool("blast"));
    EXPECT_TRUE(bomb->GetComponent<AudioSource>()->isPlaying());
    // The checks at 0.65 s and 0.72 s enclose the moment at which the fire is switched on.
    m.Advance(0.65f);
    EXPECT_FALSE(fire->activeSelf());
    m.Advance(0.07f);
    EXPECT_TRUE(fire->activeSelf());
}

TEST(BlastBomb, TheBomberWalksFromOkAndLeavesTimeToCatchHim) {
    for (int level : {4, 12}) {
        SCOPED_TRACE(level);
        MissionFixture m(level);
        GameObject* bomber = m.Named("Bomber");
        const Vec3 start = bomber->transform.position();
        m.Run(20);
        EXPECT_EQ(bomber->transform.position(), start) << "he waits while the objective is read";
        m.StartPlay();
        const float arrival = game::levels::ExpectedArrival(m.ui().bmx_pos[size_t(level)]->transform.position(),
                                                            m.Checkpoint()->transform.position());
        // Time counts from OK with no wait added, because the bomber sets off at once, unlike the
        // gunmen of the shooting levels.
        float t = 0;
        while (!m.Decided() && t < 400) {
            m.Run(0.5f);
            t += 0.5f;
        }
        EXPECT_TRUE(m.Lost()) << "left alone, he reaches his target";
        EXPECT_GE(t - arrival, level == 4 ? 40.0f : 25.0f);
        // Being within half a unit of the target shows that the loss came from his arrival and not
        // from some other rule.
        EXPECT_LT(glm::length(bomber->transform.position() - m.Named("BombTarget")->transform.position()), 0.5f);
    }
}

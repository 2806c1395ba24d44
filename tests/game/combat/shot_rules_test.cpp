/*
 * Feeds shots through a gun's hit hook and checks what they do to the struck character, the
 * reported mission outcome and the kill counter, for level numbers and character tags. A case
 * builds a RuleScene, adds characters, steps one frame and then passes hand-made hits to the gun;
 * the last test casts a real ray instead. RuleTable holds the expected results for single shots,
 * and a list of shot sequences covers the counters. The level number and kill counter are statics
 * shared between scenes, so a new RuleScene sets both.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/physics.h"
#include "game/combat/mission_names.h"
#include "game/combat/person_state.h"
#include "game/combat/shot_rules.h"
#include "game/level/general.h"
#include "game/level/ui_script.h"
#include "game/missions/drug_dealers.h"
#include "game/missions/fleeing_kidnapper.h"
#include "game/missions/gunman.h"
#include "game/scenes/levels_cast.h"
#include "kits/fps/weapon.h"

using namespace k9;

namespace {

enum class Outcome { None, Success, Failure };

// The smallest scene the rules act in: a bare level controller, a gun with the
// rules in its hook, the struck character, and the level scripts' handles.
struct RuleScene {
    // Must stay declared before scene: members are initialised in declaration order, and scene is
    // a reference obtained from this engine.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    game::UIScript* ui = nullptr;
    kits::Weapon* gun = nullptr;
    GameObject* root = nullptr;

    // CurrentLevel and killed outlive a scene. Without these assignments, a kill counted in one
    // case would still be there when the next case starts.
    explicit RuleScene(int level) {
        AudioSystem::Get().SetBackend(nullptr);
        game::General::CurrentLevel = level;
        game::DrugDealers::killed = 0;
        ui = scene.CreateObject("GameController")->AddComponent<game::UIScript>();
        gun = scene.CreateObject("Gun")->AddComponent<kits::Weapon>();
        gun->hitHook = &game::ShotRules::HitObject;
        root = scene.CreateObject("Level");
    }

    // Wolves and people come from different builders and end up with different colliders, which
    // Killed has to allow for. All stand at z 5 on a path that runs 10 units further, so a rule
    // has a follower to stop, pause or disable.
    GameObject* Character(const std::string& name, const std::string& tag) {
        GameObject* g = tag == game::kTagWolves
                            ? game::levels::Wolf(root, name, {0, 0, 5}, {0, 0, -1})
                            : game::levels::Target(root, {.name = name, .tag = tag, .position = {0, 0, 5}});
        auto* path = game::levels::Path(root, name + " path", {{0, 0, 5}, {0, 0, 15}});
        game::levels::Walk(g, path, 2, false);
        return g;
    }

    // The kidnapper doubles as the fleeing criminal of the chase levels.
    void PublishShooter(GameObject* g) {
        scene.CreateObject("Level1")->AddComponent<game::Level1>()->shooter = g;
        scene.CreateObject("Level4")->AddComponent<game::Level4>()->shooter = g;
    }

    // Builds the hit by hand and skips physics, so it reaches its target even where another body
    // stands in the same place, or where the target's collider is already off. The collider is
    // looked up by base type, which fits both the wolf's box and the others' capsule.
    void Hit(GameObject* g, bool secondCast = false) {
        RaycastHit h;
        h.gameObject = g;
        h.collider = g->GetComponent<Collider>();
        h.point = g->transform.position();
        gun->HitObject(h, {0, 0, 1}, secondCast);
    }

    // The flag alone cannot tell a failure from a mission still running, so it is read only once
    // an outcome has been reported.
    Outcome outcome() const {
        if (!ui->outcomeReported()) return Outcome::None;
        return ui->successFlag ? Outcome::Success : Outcome::Failure;
    }
    void Step(int n = 1) { engine.StepFrames(n); }
};

// All three signs must agree: the die animation is set, the body collider is off and the state
// says dead. The casts give both branches of the conditional the common Collider type.
bool Killed(GameObject* g) {
    Collider* body = g->tag == game::kTagWolves ? static_cast<Collider*>(g->GetComponent<BoxCollider>())
                                                : static_cast<Collider*>(g->GetComponent<CapsuleCollider>());
    return g->GetComponent<Animator>()->GetBool("die") && !body->enabled() &&
           g->GetComponent<game::PersonState>()->dead;
}

bool Finished(GameObject* g) { return g->GetChild(0)->activeSelf() && g->GetComponent<AudioSource>()->enabled(); }

// Keeps order and repeats. Comparing the result with a one-element list therefore also shows that
// the rule logged once, while unrelated Info lines do not disturb the check.
std::vector<std::string> GoneLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (auto& t : log.Texts(LogLevel::Info))
        if (t.find("Gone...") != std::string::npos) out.push_back(t);
    return out;
}

// The exact log line, and the outcome reported straight after a single hit.
struct Rule {
    std::string log;
    Outcome outcome;
};

// The rule table of the game: every level/tag pair not in it does nothing.
std::map<std::pair<int, std::string>, Rule> RuleTable() {
    // Most rows come in pairs eight levels apart, such as 0 with 8 and 5 with 13. Level 7 stands
    // alone, and levels 6 and 14 have no row, so there no tag may trigger anything.
    std::map<std::pair<int, std::string>, Rule> t;
    for (int l : {0, 8}) t[{l, "kidnapper"}] = {"Kidnapper Gone...", Outcome::Success};
    for (int l : {1, 9}) {
        t[{l, "kidnapper"}] = {"Kidnapper Gone...", Outcome::Success};
        t[{l, "innocent"}] = {"Innocent Gone...", Outcome::None};  // the police decide 1.25 s later
        t[{l, "police"}] = {"Police Gone...", Outcome::Failure};
    }
    for (int l : {2, 10}) t[{l, "innocent"}] = {"Innocent Gone...", Outcome::Failure};
    for (int l : {3, 11}) t[{l, "kidnapper"}] = {"Kidnapper Gone...", Outcome::Success};
    for (int l : {4, 12}) t[{l, "suicidebomber"}] = {"Bomber Gone...", Outcome::Success};
    for (int l : {5, 13}) {
        t[{l, "innocent"}] = {"Innocent Gone...", Outcome::Failure};
        t[{l, "wrongGuy"}] = {"Innocent Gone...", Outcome::Failure};
        t[{l, "kidnapper"}] = {"Shooter Gone...", Outcome::None};  // one of two
    }
    t[{7, "wolves"}] = {"Wolf Gone...", Outcome::None};  // one of three
    t[{7, "innocent"}] = {"Innocent Gone...", Outcome::Failure};
    return t;
}

}  // namespace

TEST(ShotRules, CharacterRuleOverEveryLevelAndTag) {
    const auto table = RuleTable();
    const char* tags[] = {"innocent", "kidnapper", "police", "suicidebomber", "wrongGuy", "wolves"};
    // 15 levels by 6 tags gives 90 cases, each in a fresh scene so that no kill or outcome carries
    // over.
    for (int level = 0; level < 15; ++level)
        for (const char* tag : tags) {
            SCOPED_TRACE(::testing::Message() << "level " << level << ", " << tag);
            RuleScene s(level);
            GameObject* g = s.Character("Struck", tag);
            // An innocent is present in every case. When the struck character is the innocent,
            // both pointers name the same object; otherwise a second one exists for the rules that
            // also move the hostage.
            GameObject* hostage = std::string(tag) == "innocent" ? g : s.Character("Hostage", "innocent");
            if (std::string(tag) == "kidnapper") s.PublishShooter(g);
            s.Step();
            LogCapture log;

            // A second cast only pushes and hurts: never a rule.
            s.Hit(g, true);
            EXPECT_FALSE(g->GetComponent<game::PersonState>()->dead);
            EXPECT_TRUE(GoneLines(log).empty());

            s.Hit(g);
            // Checked before the table lookup, so it holds for pairs with a rule and for pairs
            // without one.
            EXPECT_EQ(s.gun->impactsDrawn + s.gun->bulletMarksDrawn, 0) << "mission characters take no impact marks";
            auto rule = table.find({level, tag});
            if (rule == table.end()) {
                EXPECT_FALSE(g->GetComponent<Animator>()->GetBool("die"));
                EXPECT_TRUE(g->GetComponent<Collider>()->enabled());
                EXPECT_FALSE(g->GetComponent<game::PersonState>()->dead);
                EXPECT_TRUE(GoneLines(log).empty());
                EXPECT_EQ(s.outcome(), Outcome::None);
                continue;
            }
            EXPECT_EQ(GoneLines(log), std::vector<std::string>{rule->second.log});
            EXPECT_TRUE(Killed(g));
            EXPECT_TRUE(Finished(g));
            EXPECT_EQ(s.outcome(), rule->second.outcome);

            // What else the rule moves.
            auto* path = g->GetComponent<kits::SplineFollower>();
            const std::string t = tag;
            // The remainder folds paired levels together: 8 gives 0 and 11 gives 3, so one
            // condition covers levels 0, 3, 8 and 11.
            if ((level % 8 == 0 || level % 8 == 3) && t == "kidnapper") {
                EXPECT_FALSE(path->enabled());
                EXPECT_TRUE(path->paused());
            }
            if ((level % 8 == 4 && t == "suicidebomber") || (level % 8 == 5 && (t == "innocent" || t == "kidnapper"))) {
                EXPECT_TRUE(path->stopped());
            }
            if (level % 8 == 1 && t == "kidnapper") {
                EXPECT_TRUE(hostage->GetComponent<Animator>()->GetBool("run"));
                EXPECT_TRUE(hostage->GetComponent<kits::SplineFollower>()->enabled()) << "the hostage walks away";
            }
            // These pairs raise the counter. One hit was made, so it reads 1 here and must stay 0
            // for every other rule.
            const bool counts = ((level == 5 || level == 13) && t == "kidnapper") || (level == 7 && t == "wolves");
            EXPECT_EQ(game::DrugDealers::killed, counts ? 1 : 0);
        }
}

TEST(ShotRules, KillCountersWinOnTheLastKillAndResetOnAWrongShot) {
    // killedAfter[i] is the counter right after shots[i], so both lists need the same length. The
    // outcome is compared once, after the last shot.
    struct Case {
        int level;
        std::vector<std::string> shots;
        std::vector<int> killedAfter;
        Outcome outcome;
    };
    // On level 5 the first kidnapper gives 1; the second wins and puts the counter back to 0
    // instead of leaving 2. On level 13 a kidnapper followed by an innocent also ends at 0, but as
    // a failure.
    const Case cases[] = {
        {5, {"kidnapper"}, {1}, Outcome::None},
        {5, {"kidnapper", "kidnapper"}, {1, 0}, Outcome::Success},
        {13, {"kidnapper", "kidnapper"}, {1, 0}, Outcome::Success},
        {5, {"kidnapper", "wrongGuy"}, {1, 0}, Outcome::Failure},
        {13, {"kidnapper", "innocent"}, {1, 0}, Outcome::Failure},
        {7, {"wolves", "wolves"}, {1, 2}, Outcome::None},
        {7, {"wolves", "wolves", "wolves"}, {1, 2, 0}, Outcome::Success},
        {7, {"wolves", "innocent"}, {1, 0}, Outcome::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << ", shots " << c.shots.size() << " ending " << c.shots.back());
        RuleScene s(c.level);
        std::vector<GameObject*> targets;
        // All targets exist before the first shot. They share one position, which does no harm
        // because Hit names its target directly.
        for (size_t i = 0; i < c.shots.size(); ++i) targets.push_back(s.Character("T" + std::to_string(i), c.shots[i]));
        s.Step();
        for (size_t i = 0; i < c.shots.size(); ++i) {
            s.Hit(targets[i]);
            EXPECT_EQ(game::DrugDealers::killed, c.killedAfter[i]) << "after shot " << i;
        }
        EXPECT_EQ(s.outcome(), c.outcome);
    }
}

TEST(ShotRules, AKilledCharacterIsNotStruckAgain) {
    RuleScene s(5);
    GameObject* dealer = s.Character("Dealer", "kidnapper");
    s.Step();
    auto shoot = [&] {
        Physics::SyncTransforms();
        RaycastHit h;
        // A real ray is needed because Hit would ignore a disabled collider. It starts at height 1
        // and reaches 20 units along z, well past the dealer at 5.
        if (Physics::Raycast({0, 1, 0}, {0, 0, 1}, h, 20) && h.gameObject == dealer)
            s.gun->HitObject(h, {0, 0, 1}, false);
    };
    shoot();
    shoot();
    // Two counted kills on level 5 win and return the counter to 0, so a value of 1 shows that
    // just the first shot counted.
    EXPECT_EQ(game::DrugDealers::killed, 1) << "the dead body's capsule is off, so the second shot passes";
}

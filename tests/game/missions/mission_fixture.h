#pragma once
// The gameplay scene with the shipped level data and the missions built in,
// opened on one level; helpers to arrive at the checkpoint and to shoot.
#include <string>

#include "engine/physics/physics.h"
#include "game/combat/person_state.h"
#include "game/level/ui_script.h"
#include "kits/fps/weapon.h"
#include "tests/game/level/gameplay_fixture.h"

namespace k9test {

class MissionFixture {
public:
    explicit MissionFixture(int level, int character = 0);
    ~MissionFixture();

    GameplayFixture& f() { return *fixture_; }
    game::UIScript& ui() const { return fixture_->ui(); }
    k9::GameObject* Root() const;
    // An object of the level by name (active or not).
    k9::GameObject* Named(const std::string& name) const;
    k9::GameObject* Checkpoint() const { return Named("DestinationPoint"); }

    // Types out the objective and presses OK.
    void StartPlay() { fixture_->StartPlay(); }
    // Rolls the bike down the street into the checkpoint.
    void RideToCheckpoint();
    // The equipped gun of the on-foot officer (the sidearm until he has arrived).
    k9::kits::Weapon& Gun() const;
    // One first cast of the gun striking the given object's collider.
    void Hit(k9::GameObject* target, bool secondCast = false) const;
    // A real shot from the officer's eyes at the middle of the target.
    bool FireAt(k9::GameObject* target, float height = 1.2f);

    static bool Dead(const k9::GameObject* g) {
        auto* s = g->GetComponent<game::PersonState>();
        return s && s->dead;
    }
    bool Decided() { return ui().outcomeReported(); }
    bool Won() { return ui().outcomeReported() && ui().successFlag; }
    bool Lost() { return ui().outcomeReported() && !ui().successFlag; }

    void Step(int frames = 1) { fixture_->Step(frames); }
    void Advance(float seconds) { fixture_->Advance(seconds); }
    // Long stretches at a coarser step.
    void Run(float seconds) { fixture_->engine.Advance(seconds, 0.1f); }

private:
    std::unique_ptr<GameplayFixture> fixture_;
};

}  // namespace k9test

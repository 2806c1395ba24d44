/*
 * Runs the gunmen's attack as a chain of calls: Start schedules EnableSpline, which sets both
 * walking, and their paths then report back through TriggerShooting and Trigger. A gunman's
 * arrival leads to ChildrenKilling and a failure request.
 */
#include "game/combat/mass_shooting.h"

#include "engine/audio/audio_source.h"
#include "game/combat/character_steps.h"
#include "kits/spline/spline_follower.h"

namespace game {

void MassShooting::Start() {
    // The count is static, so a replayed level would otherwise begin with the old arrivals.
    reached = 0;
    Invoke(&MassShooting::EnableSpline, kSetOffDelay);
}

void MassShooting::EnableSpline() {
    for (auto* gunman : {mafia.get(), kidnapper.get()})
        if (auto* path = FollowerOf(gunman)) path->SetEnabled(true);
}

void MassShooting::TriggerShooting(int n) {
    if (n == 2) {
        SetAnimBool(kidnapper.get(), "shooting", true);
        // Only the kidnapper's call plays the gunfire, which comes from this object's single
        // source.
        if (auto* gunfire = GetComponent<k9::AudioSource>()) gunfire->Play();
    } else if (n == 1) {
        SetAnimBool(mafia.get(), "shooting", true);
    }
}

void MassShooting::Trigger(int n) {
    // Counts each call, whatever `n` is; the second one restarts the count at 0.
    if (++reached >= 2) {
        RequestFailure(FailReason::GunmenFired);
        reached = 0;
    }
    if (n != 1 && n != 2) return;
    k9::GameObject* gunman = n == 2 ? kidnapper.get() : mafia.get();
    if (auto* gunfire = GetComponent<k9::AudioSource>()) gunfire->SetEnabled(false);
    SetAnimBool(gunman, "still", true);
    ChildrenKilling();
}

void MassShooting::ChildrenKilling() {
    for (auto* child : {c1.get(), c2.get(), c3.get()}) SetAnimBool(child, "die", true);
    PausePath(c2.get());
    PausePath(c3.get());
    for (auto* child : {c1.get(), c2.get(), c3.get()}) ActivateChild(child, 0);
    if (k9::GameObject* first = c1.get())
        if (auto* scream = first->GetComponent<k9::AudioSource>()) scream->Play();
    RequestFailure(FailReason::GunmenFired);
}

}  // namespace game

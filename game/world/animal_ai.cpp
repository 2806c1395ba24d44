/*
 * Steers a dog between two goals, the destination point and the player, by comparing distances
 * every frame. Update measures, handles arrival, then picks animation and speed from distance
 * bands; followflag turns the dog back to the player, while reachedFlag and chaseAgainFlag switch
 * the bands off. Arrival schedules ChaseAgain, which looks for the hunted target as the new goal
 * and lets the dog arrive again.
 */
#include "game/world/animal_ai.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "game/level/ui_script.h"
#include "game/missions/mission.h"

namespace game::world {

namespace {
constexpr float kGoalReplanDistance = 0.5f;
}  // namespace

void AnimalAI::OnEnable() {
    destinationPoint = k9::GameObject::Find(kDestinationPointName);
    followflag = reachedFlag = chaseAgainFlag = false;
    dogAnim = GetComponent<k9::Animator>();
    navAgent = GetComponent<k9::NavMeshAgent>();
    SetSpeed(moveSpeed);
}

void AnimalAI::Start() { SetGoal(destinationPoint.get()); }

void AnimalAI::Update() {
    const k9::Vec3 here = transform().position();
    if (!reachedFlag) {
        if (k9::GameObject* p = player.get()) dist = glm::distance(p->transform.position(), here);
        if (k9::GameObject* d = destinationPoint.get()) destinationDist = glm::distance(d->transform.position(), here);
        // destinationDist starts at 0, below the 4.5 limit, so without the null test a dog with no
        // goal would arrive at once.
        if (destinationPoint && destinationDist < kGoalReachedDistance) {
            UIScript* ui = UIScript::instance.get();
            if (!ui || !ui->successFlag) Bark(true);
            reachedFlag = true;
            if (auto* a = dogAnim.get()) a->SetBool("bark", true);
            Animate(true, false, false);
            SetSpeed(0);
            // ChaseAgain leaves this set when it clears reachedFlag, so after the first arrival
            // the player's distance no longer steers the dog.
            chaseAgainFlag = true;
            Invoke(&AnimalAI::ChaseAgain, kChaseAgainDelay);
        }
    }
    // The goal may be moving, so it is passed on every frame; SetGoal drops requests for nearly
    // the same spot.
    if (chaseAgainFlag) SetGoal(destinationPoint.get());

    if (followflag) {
        if (reachedFlag || chaseAgainFlag) return;
        SetGoal(player.get());
        // Following starts beyond stoppingDist (28) and ends below followBack (6); the wide gap
        // keeps the dog from turning back and forth at a single limit.
        if (dist >= followBack) {
            Animate(false, false, true);
            SetSpeed(moveSpeed * 3);
        } else {
            followflag = false;
        }
        return;
    }

    if (reachedFlag || chaseAgainFlag) return;
    // With the default fields, at distance 8 the dog runs at 1.25 * 4.25 = 5.3, at 15 it walks at
    // 1.25, at 20 it stands, and beyond 28 followflag sends it back from the next frame on.
    SetGoal(destinationPoint.get());
    // Each band has its own lower bound: bounds that do not increase leave a band empty.
    if (dist <= 1) {
        if (auto* a = dogAnim.get()) a->SetBool("idle", true);
        SetSpeed(0);
    } else if (dist <= runningRange) {
        Animate(false, false, true);
        SetSpeed(moveSpeed * 4.25f);
    } else if (runningRange < dist && dist <= walkingRange) {
        Animate(false, true, false);
        SetSpeed(moveSpeed);
    } else if (walkingRange < dist && dist <= stoppingDist) {
        Animate(true, false, false);
        SetSpeed(0);
    } else if (dist > stoppingDist) {
        followflag = true;
    }
}

// With no hunted tag, or no object carrying it, the old goal stays, and a dog still within 4.5 of
// it arrives and barks again on the next Update.
void AnimalAI::ChaseAgain() {
    // Looked up afresh each time: the dog follows the criminal as he moves, and his body after he is shot.
    if (const char* tag = missions::Current().HuntedTag())
        if (k9::GameObject* criminal = k9::GameObject::FindWithTag(tag)) destinationPoint = criminal;
    Bark(false);
    reachedFlag = false;
    Animate(false, false, true);
    if (auto* a = dogAnim.get()) a->SetBool("bark", false);
    SetSpeed(moveSpeed * 3.25f);
    followflag = false;
}

void AnimalAI::Animate(bool idle, bool walk, bool run) {
    k9::Animator* a = dogAnim.get();
    if (!a) return;
    a->SetBool("idle", idle);
    a->SetBool("walk", walk);
    a->SetBool("run", run);
}

void AnimalAI::SetSpeed(float speed) {
    if (auto* agent = navAgent.get()) agent->speed = speed;
}

void AnimalAI::SetGoal(const k9::GameObject* goal) {
    k9::NavMeshAgent* agent = navAgent.get();
    if (!agent || !goal) return;
    // Asking again for the same spot would make the crowd plan the path anew every frame.
    const k9::Vec3 at = goal->transform.position();
    if (agent->hasDestination() && glm::distance(agent->destination(), at) < kGoalReplanDistance) return;
    agent->SetDestination(at);
}

void AnimalAI::Bark(bool on) {
    if (auto* bark = GetComponent<k9::AudioSource>()) bark->SetEnabled(on);
}

}  // namespace game::world

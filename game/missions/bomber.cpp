/*
 * Walks a bomber along a timed route to a crowd and settles the level by whether he gets there.
 * WalkOnPlay keeps his path follower off until the level timer runs, and the end of his path calls
 * BlastBomb on the target, which sets off the blast and asks for the failure. Shooting him stops
 * the path, so that call never comes, and asks for the success instead.
 */
#include "game/missions/bomber.h"

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/level/ui_script.h"
#include "kits/spline/spline_follower.h"

namespace game {

// Both effects are reached by child index, so the order in which children are attached to the
// bomber and to this object matters. The failure is requested at once and does not wait for the
// fire, which follows 0.7 s later.
void BlastBomb::BombTrigger() {
    ActivateChild(sucideBomber.get(), 1);
    if (auto* blast = GetComponent<k9::AudioSource>()) blast->SetEnabled(true);
    SetAnimBool(sucideBomber.get(), "blast", true);
    Invoke(&BlastBomb::EnableFire, kFireDelay);
    RequestFailure();
}

void BlastBomb::EnableFire() { ActivateChild(gameObject(), 0); }

// Polls each frame until the controller exists and its timer is running. `released_` is set before
// the delayed call is queued, so later frames cannot queue a second one. With the default delay of
// 0 the walker sets off in the same frame.
void WalkOnPlay::Update() {
    if (released_) return;
    UIScript* ui = UIScript::instance.get();
    if (!ui || !ui->timerFlag) return;
    released_ = true;
    if (delay > 0) Invoke(&WalkOnPlay::Release, delay);
    else Release();
}

void WalkOnPlay::Release() {
    // A walker shot before he set off stays where he fell.
    if (IsDead(gameObject())) return;
    if (auto* path = FollowerOf(gameObject())) path->SetEnabled(true);
}

}  // namespace game

namespace game::missions {

using k9::GameObject;
using levels::Look;
using levels::Target;

// Only the bomber's tag counts, so a civilian hit here changes nothing. StopPath is essential: a
// follower left running would carry the body to the end of the path and set off the bomb.
void Bomber::OnCharacterShot(const CharacterShot& shot) const {
    if (shot.tag != kTagBomber) return;
    k9::Log::Info("Bomber Gone...");
    Kill(shot.struck);
    StopPath(shot.struck);
    Finish(shot.struck);
    RequestSuccess();
}

const char* Bomber::HuntedTag() const { return kTagBomber; }

void Bomber::Build(const Stage& stage) const {
    const bool hard = secondRound();
    const Site& site = stage.site;
    GameObject* root = stage.root;
    const float targetAt = hard ? 22.0f : 32.0f;
    const k9::Vec3 target = site.At(targetAt, 0);
    const float speed = hard ? 1.6f : 1.3f;
    const float spare = hard ? 28.0f : 45.0f;  // seconds left to stop him after the ride
    std::vector<k9::Vec3> route = RouteTo(target, site.along, speed * (stage.arrival + spare));

    GameObject* bomber = Target(root, {.name = "Bomber",
                                       .tag = kTagBomber,
                                       .position = route.front(),
                                       .facing = route[1] - route[0],
                                       .look = Look::Bomber});
    GameObject* explosion = bomber->CreateChild("Explosion");
    explosion->transform.localPosition = {0, 1, 0};
    explosion->transform.localScale = k9::Vec3(5.0f);
    explosion->AddComponent<k9::MeshRenderer>(k9::MeshKind::Sphere, k9::Material::Flat({1.0f, 0.55f, 0.1f, 1}));
    explosion->SetActive(false);
    // The follower starts switched off, and WalkOnPlay on the same object later finds it and
    // enables it.
    auto* walk = levels::Walk(bomber, levels::Path(root, "Bomber path", route), speed, false);
    bomber->AddComponent<WalkOnPlay>();

    GameObject* plaza = root->CreateChild("BombTarget");
    plaza->transform.SetPosition(target);
    auto* script = plaza->AddComponent<BlastBomb>();
    script->sucideBomber = bomber;
    Sound(plaza, sound::Sfx::BombBlast, false, false)->maxDistance = 200;
    GameObject* fire = plaza->CreateChild("Fire");
    fire->transform.localPosition = {0, 0.8f, 0};
    fire->transform.localScale = {4, 1.6f, 4};
    fire->AddComponent<k9::MeshRenderer>(k9::MeshKind::Cylinder, k9::Material::Flat({0.95f, 0.3f, 0.05f, 1}));
    fire->SetActive(false);
    // EnableFire activates child 0, so the fire is moved to the front whatever else has been
    // attached to the plaza.
    fire->SetSiblingIndex(0);
    walk->OnPathEnd(Bind(script, &BlastBomb::BombTrigger));

    // The crowd he is heading for.
    Crowd(
        root, site, "Civilian", kTagInnocent, Look::Civilian,
        {{targetAt - 3, -2}, {targetAt - 2, 2.5f}, {targetAt + 2, -3}, {targetAt + 1, 3.5f}, {targetAt - 4, kPavement}},
        0, target);
}

// Waiting loses because the bomber needs no help to reach his target. There are no careless
// targets, since shooting anyone else has no effect on the outcome.
BotPlan Bomber::Bot() const { return {.winTargets = {kTagBomber}, .lostByWaiting = true}; }

}  // namespace game::missions

#include "app/autoplay/gunner.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_feed.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "game/combat/person_state.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/weapon.h"
#include "kits/fps/weapon_manager.h"
#include "kits/touch/control_layouts.h"

namespace app::autoplay {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kMaxTurnPerFrame = 9.0f;  // degrees; a quick but human flick
constexpr float kComfortRange = 22.0f;    // walk in closer than this before trusting the spread
constexpr float kBodyHalfWidth = 0.22f;

float Yaw(const k9::Vec3& d) { return std::atan2(d.x, d.z) * kRadToDeg; }
float Pitch(const k9::Vec3& d) {
    return std::asin(std::clamp(d.y / std::max(glm::length(d), 1e-6f), -1.0f, 1.0f)) * kRadToDeg;
}

k9::GameObject* RootOf(k9::GameObject* g) {
    while (g && g->parent()) g = g->parent();
    return g;
}

k9::Collider* BodyCollider(k9::GameObject* g) {
    if (auto* c = g->GetComponent<k9::CapsuleCollider>()) return c;
    return g->GetComponent<k9::BoxCollider>();
}

// The character a struck object belongs to: a body part's owner, or the tagged person itself.
k9::GameObject* OwnerOf(k9::GameObject* g) {
    if (!g) return nullptr;
    if (auto* part = g->GetComponent<k9::kits::LocationDamage>())
        if (auto* c = part->Character()) return c->gameObject();
    return g;
}

bool Alive(k9::GameObject* person) {
    if (auto* s = person->GetComponent<game::PersonState>(); s && s->dead) return false;
    if (auto* d = person->GetComponent<k9::kits::CharacterDamage>(); d && (d->dead() || d->hitPoints <= 0))
        return false;
    return true;
}

}  // namespace

k9::Vec2 LookDelta(const k9::Vec3& forward, const k9::Vec3& wanted) {
    float yaw = std::remainder(Yaw(wanted) - Yaw(forward), 360.0f);
    return {yaw, Pitch(wanted) - Pitch(forward)};
}

void Gunner::Reset() {
    fireFrame_ = false;
    strafeTime_ = 0;
    walkStuck_ = 0;
    seenPoint_.Clear();
    decided_.Clear();
    seenOwner_ = nullptr;
    steadySince_ = -1;
}

void Gunner::Hold(k9::Key key, bool down) {
    // Only changes are fed: an up and a down fed together would be spread over two frames.
    const k9::Key keys[4] = {k9::Key::W, k9::Key::A, k9::Key::S, k9::Key::D};
    for (int i = 0; i < 4; ++i) {
        if (keys[i] != key || held_[i] == down) continue;
        held_[i] = down;
        k9::InputFeed::SetKey(key, down);
    }
}

void Gunner::Release() {
    for (k9::Key k : {k9::Key::W, k9::Key::A, k9::Key::S, k9::Key::D}) Hold(k, false);
    if (fireFrame_) k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
    fireFrame_ = false;
}

Gunner::Aim Gunner::PickTarget(const k9::Vec3& eye, const std::vector<std::string>& targets, bool fallen) const {
    Aim best;
    float bestDistance = 1e9f;
    for (const std::string& tag : targets) {
        for (k9::GameObject* g : k9::GameObject::FindGameObjectsWithTag(tag)) {
            if (!g->activeInHierarchy()) continue;
            k9::Collider* c = tag == "Flesh" ? g->GetComponent<k9::Collider>() : BodyCollider(g);
            if (!c || !c->enabled()) continue;
            k9::GameObject* owner = OwnerOf(g);
            if (!owner || Alive(owner) == fallen) continue;
            // Of an armed man's parts, the torso is the surest mark.
            float bias = tag == "Flesh" && g->name != "Torso" ? 0.5f : 0.0f;
            k9::Vec3 point = c->bounds().center();
            float d = glm::length(point - eye) + bias;
            if (d < bestDistance) {
                bestDistance = d;
                best = {g, owner, point};
            }
        }
    }
    return best;
}

bool Gunner::SparedNearLine(const k9::Vec3& eye, const k9::Vec3& dir, float targetDistance, float spread,
                            const std::vector<std::string>& spared) const {
    for (const std::string& tag : spared) {
        for (k9::GameObject* g : k9::GameObject::FindGameObjectsWithTag(tag)) {
            if (!g->activeInHierarchy()) continue;
            k9::Collider* c = BodyCollider(g);
            if (!c || !c->enabled()) continue;
            k9::Bounds b = c->bounds();
            k9::Vec3 to = b.center() - eye;
            float d = glm::length(to);
            if (d < 0.3f || d > targetDistance + 3.0f) continue;
            float angle = std::acos(std::clamp(glm::dot(to / d, dir), -1.0f, 1.0f)) * kRadToDeg;
            float body = std::atan2(std::max(b.extents().x, b.extents().z) + 0.25f, d) * kRadToDeg;
            if (angle < spread + body) return true;
        }
    }
    return false;
}

void Gunner::Act(k9::GameObject* player, const std::vector<std::string>& targets,
                 const std::vector<std::string>& spared) {
    k9::InputFeed::SetGamepadConnected(false);
    if (fireFrame_) {
        // The shot's press is in; let go, and keep the view still while the button moves.
        k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
        fireFrame_ = false;
        return;
    }
    auto* weapons = player->GetComponentInChildren<k9::kits::WeaponManager>();
    k9::kits::Weapon* gun = weapons ? weapons->current() : nullptr;
    k9::GameObject* eyeObject = weapons && weapons->aim ? weapons->aim.get() : player;
    const k9::Vec3 eye = eyeObject->transform.position();
    const k9::Vec3 forward = eyeObject->transform.forward();
    const float dt = k9::Time::deltaTime;

    Aim aim = PickTarget(eye, targets, false);
    // Armed men all down and the level still open: a shot into a body makes sure, as a player would.
    if (!aim.body && std::find(targets.begin(), targets.end(), "Flesh") != targets.end())
        aim = PickTarget(eye, {"Flesh"}, true);
    // A person knows only the targets the minimap marks or the view shows.
    if (aim.body && human && glm::length(aim.point - eye) > human->mapReach &&
        !InSight(eye, forward, aim.point, 35.0f, RootOf(player)))
        aim = {};
    if (!aim.body) {
        Release();
        return;
    }
    const double now = k9::Time::time;
    k9::Vec3 seen = aim.point;
    if (human) {
        if (aim.owner != seenOwner_) {
            seenOwner_ = aim.owner;
            seenPoint_.Clear();
            decided_.Clear();
            steadySince_ = -1;
        }
        seenPoint_.Push(now, aim.point);
        // Just noticed: the hand has not moved yet.
        if (!seenPoint_.At(now, human->reaction, &seen)) {
            Hold(k9::Key::W, false);
            return;
        }
    }
    const k9::Vec3 want = seen - eye;
    const float distance = glm::length(want);

    k9::Vec2 delta = LookDelta(forward, want);
    const float error = glm::length(delta);
    k9::Vec2 turn = delta;
    if (human) {
        turn = HandTurn(*human, delta, dt, rng_);
    } else if (glm::length(turn) > kMaxTurnPerFrame) {
        turn *= kMaxTurnPerFrame / glm::length(turn);
    }
    if (glm::length(turn) > 1e-3f) k9::InputFeed::AddMouseDelta(turn / k9::kits::kMouseLookDegreesPerPixel);

    // What a shot along the barrel would strike first (the officer's own body is no obstacle).
    k9::GameObject* self = RootOf(player);
    k9::GameObject* firstHit = nullptr;
    const float range = gun ? gun->stats.range : 40.0f;
    for (const k9::RaycastHit& h : k9::Physics::RaycastAll(eye, forward, range)) {
        k9::GameObject* g = h.gameObject ? h.gameObject : (h.collider ? h.collider->gameObject() : nullptr);
        if (!g || g == self || g->IsChildOf(self)) continue;
        firstHit = g;
        break;
    }
    const bool onTarget = firstHit && OwnerOf(firstHit) == aim.owner;
    const float spread = gun ? gun->stats.spread : 2.0f;
    const bool sparedInWay = SparedNearLine(eye, glm::normalize(want), distance, spread, spared);
    const float tolerance = std::max(0.4f, std::atan2(kBodyHalfWidth, distance) * kRadToDeg);
    const bool reachable = distance < std::min(range * 0.9f, kComfortRange + 8.0f);

    bool fire = error < tolerance && onTarget && !sparedInWay && reachable && gun && gun->CanFire();
    if (human) {
        // The press comes a reaction time after the crosshair had sat still on the target for a moment.
        const bool clear = error < tolerance && onTarget && !sparedInWay && reachable;
        if (!clear) steadySince_ = -1;
        else if (steadySince_ < 0) steadySince_ = now;
        decided_.Push(now, clear && now - steadySince_ >= human->steadyFor);
        bool decided = false;
        fire = decided_.At(now, human->reaction, &decided) && decided && gun && gun->CanFire();
        if (fire) {
            decided_.Clear();  // each shot is decided afresh
            steadySince_ = -1;
        }
    }
    if (fire) {
        for (k9::Key k : {k9::Key::W, k9::Key::A, k9::Key::S, k9::Key::D}) Hold(k, false);
        k9::InputFeed::SetMouseButton(k9::kMouseLeft, true);
        fireFrame_ = true;
        ++shots_;
        return;
    }

    // A person about to press stands still: walking on while the press is on
    // its way moves the line, and the shot goes where the crosshair is then.
    if (human) {
        bool pressComing = steadySince_ >= 0;
        for (bool d : decided_.Pending(now, human->reaction)) pressComing |= d;
        if (pressComing) {
            for (k9::Key k : {k9::Key::W, k9::Key::A, k9::Key::S, k9::Key::D}) Hold(k, false);
            strafeTime_ = 0;
            walkStuck_ = 0;
            lastPosition_ = player->transform.position();
            return;
        }
    }

    // Get a clear, close line: walk in, and step sideways round whoever stands in it.
    const k9::Vec3 at = player->transform.position();
    bool wantWalk = distance > kComfortRange || (error < 10 && !onTarget);
    if (sparedInWay) strafeTime_ = std::max(strafeTime_, 0.8f);
    if (wantWalk && glm::length(at - lastPosition_) < 0.5f * dt) walkStuck_ += dt;
    else walkStuck_ = 0;
    if (walkStuck_ > 1.0f) {
        walkStuck_ = 0;
        strafeTime_ = 1.5f;
        strafeSign_ = -strafeSign_;
    }
    lastPosition_ = at;
    bool strafe = strafeTime_ > 0;
    if (strafe) strafeTime_ -= dt;
    Hold(k9::Key::D, strafe && strafeSign_ > 0);
    Hold(k9::Key::A, strafe && strafeSign_ < 0);
    Hold(k9::Key::W, wantWalk && error < 30);
    Hold(k9::Key::S, false);
}

}  // namespace app::autoplay

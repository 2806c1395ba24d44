/*
 * Turns one pellet into up to two strikes and works out what each does. CastPellet casts a ray and
 * then a thin sphere, skipping the shooter's own hierarchy, and passes what they strike to
 * HitObject. There the push and damage come first, for both casts; the game's hook and the impact
 * effects follow for the ray alone.
 */
#include <string>

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/destructible_prop.h"
#include "kits/fps/enemy_ai.h"
#include "kits/fps/impact_effects.h"
#include "kits/fps/weapon.h"

namespace k9::kits {

namespace {
// A missing character or a missing AI counts as asleep, so the callers withhold damage in both
// cases.
bool AiAwake(const CharacterDamage* c) {
    const EnemyAI* ai = c ? c->ai() : nullptr;
    return ai && ai->enabled();
}
}  // namespace

void Weapon::CastPellet(const Vec3& origin, const Vec3& direction) {
    // The shooter's own colliders never stop its shots.
    auto cast = [&](bool second, RaycastHit& hit) {
        // Each own collider struck moves the start 0.01 past it and shortens the range to match.
        // With range 45 and an own collider at 0.3, the next cast starts at 0.31 with 44.69 left.
        // Four tries bound the loop.
        float from = 0;
        for (int tries = 0; tries < 4; ++tries) {
            Vec3 o = origin + direction * from;
            bool struck = second ? Physics::SphereCast(o, kSecondCastRadius, direction, hit, stats.range - from,
                                                       layers::kShotMask)
                                 : Physics::Raycast(o, direction, hit, stats.range - from, layers::kShotMask);
            if (!struck) return false;
            GameObject* g = hit.gameObject;
            GameObject* shooter = gameObject();
            while (shooter->parent()) shooter = shooter->parent();
            if (!g || !(g == shooter || g->IsChildOf(shooter))) {
                // The cast measured from its moved start, so the skipped length is added back to
                // give the distance from the muzzle origin.
                hit.distance += from;
                return true;
            }
            from += hit.distance + 0.01f;
            if (from >= stats.range) return false;
        }
        return false;
    };
    RaycastHit hit;
    if (cast(false, hit)) HitObject(hit, direction, false);
    if (!isActiveAndEnabled()) return;  // the rules may have ended the level and the player with it
    RaycastHit second;
    if (cast(true, second)) HitObject(second, direction, true);
}

void Weapon::HitObject(const RaycastHit& hit, const Vec3& direction, bool isSecondCast) {
    GameObject* struck = hit.gameObject ? hit.gameObject : (hit.collider ? hit.collider->gameObject() : nullptr);
    if (!struck) return;
    if (!isSecondCast && strikeListener) strikeListener(*struck);

    // 1. Push loose bodies along the shot.
    if (Rigidbody* body = hit.rigidbody; body && body->useGravity && !body->isKinematic)
        body->AddForce(direction * stats.impactForce, ForceMode::Impulse);

    // 2. Damage by layer. Characters only take it while their AI is awake.
    if (struck->layer == layers::kCharacters) {
        // Both casts of a pellet reach this point, so a target struck by ray and sphere gets two
        // calls: 18 damage is applied twice.
        if (auto* cd = struck->GetComponent<CharacterDamage>(); cd && AiAwake(cd)) cd->ApplyDamage(stats.damage);
        if (auto* ld = struck->GetComponent<LocationDamage>(); ld && AiAwake(ld->Character()))
            ld->ApplyDamage(stats.damage);
    } else if (layers::TakesPropDamage(struck->layer)) {
        if (auto* prop = struck->GetComponent<DestructibleProp>()) prop->ApplyDamage(stats.damage);
    }

    // 3. Second casts only push and hurt.
    if (isSecondCast) return;

    // The game's rules.
    if (hitHook && hitHook(*this, hit, direction) == HitResult::Handled) return;

    Scene* scene = struck->scene();
    if (!scene) return;
    if (struck->tag == "Flesh") {
        // The count runs over all pellets of a shot, since TryFire resets it before casting them.
        // It keeps rising past the limit, so it reports strikes rather than drawn effects.
        if (++fleshStrikes_ <= kFleshImpactsPerShot) {
            SpawnFleshImpact(*scene, hit);
            ++fleshImpactsDrawn;
        }
        return;
    }
    SpawnImpact(*scene, hit);
    ++impactsDrawn;
    if (!(hit.collider && hit.collider->isTrigger)) {
        SpawnBulletMark(*scene, hit);
        ++bulletMarksDrawn;
    }
}

}  // namespace k9::kits

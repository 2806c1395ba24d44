/*
 * Assembles the on-foot player and the armed enemy as object trees and returns plain pointers to
 * their parts in a rig. The player's root holds the body, controller, weapons and health, with the
 * guns under the camera pivot so that they tilt with the view. The enemy's root holds its brain,
 * hit points and gun, while three child colliders send their hits back to it. Parts that start
 * switched off wait for the caller or for a later event such as death.
 */
#include "kits/fps/fps_builder.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "engine/ui/ui.h"
#include "kits/fps/kit_sounds.h"

namespace k9::kits {

namespace {
constexpr float kEyeHeight = 1.6f;

GameObject* MakeFadeOverlay(GameObject& canvas) {
    GameObject* overlay = canvas.CreateChild("FadeOverlay");
    overlay->AddComponent<RectTransform>()->SetStretch();
    auto* img = overlay->AddComponent<Image>();
    img->color = Color::Clear();
    // Lets touches through to the controls beneath while the overlay is showing.
    img->raycastTarget = false;
    overlay->SetActive(false);
    return overlay;
}

void AddGunModel(GameObject* gun, int slot) {
    // The kit's own guns: a pistol (slide, grip, guard, muzzle) and a long rifle.
    const Color steel{0.1f, 0.1f, 0.11f, 1}, grip{0.22f, 0.16f, 0.12f, 1};
    auto* r = gun->AddComponent<MeshRenderer>();
    // Slot 1 gets the long rifle; any other slot that comes here, including a shop gun without a
    // model builder, gets the pistol.
    if (slot == 1) {
        r->parts = {MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.05f, 0.07f, 0.5f}, 0),
                    MeshPart::At(MeshKind::Cylinder, {0, 0.01f, 0.38f}, {0.03f, 0.3f, 0.03f}, 0, {90, 0, 0}),
                    MeshPart::At(MeshKind::Box, {0, -0.07f, -0.05f}, {0.04f, 0.12f, 0.05f}, 1, {-15, 0, 0}),
                    MeshPart::At(MeshKind::Box, {0, -0.02f, -0.34f}, {0.05f, 0.1f, 0.22f}, 1)};
    } else {
        r->parts = {MeshPart::At(MeshKind::Box, {0, 0.02f, 0.04f}, {0.045f, 0.05f, 0.22f}, 0),
                    MeshPart::At(MeshKind::Box, {0, -0.045f, -0.03f}, {0.04f, 0.11f, 0.055f}, 1, {-14, 0, 0}),
                    MeshPart::At(MeshKind::Box, {0, -0.02f, 0.03f}, {0.012f, 0.035f, 0.05f}, 0),
                    MeshPart::At(MeshKind::Cylinder, {0, 0.02f, 0.15f}, {0.02f, 0.02f, 0.02f}, 0, {90, 0, 0})};
    }
    // The order matters: the parts above choose their material by index, 0 for steel and 1 for
    // grip.
    r->SetMaterials({Material::Flat(steel), Material::Flat(grip)});
}
}  // namespace

FpsPlayerRig BuildFpsPlayer(Scene& scene, const FpsPlayerOptions& o) {
    FpsPlayerRig rig;
    rig.root = scene.CreateObject("FPS Player");
    rig.root->transform.localPosition = o.position;
    rig.root->transform.SetLocalEulerAngles({0, o.yawDegrees, 0});
    auto* body = rig.root->AddComponent<CapsuleCollider>();
    // The root's origin is at the feet, so a centre at 0.9 with height 1.8 stands the capsule
    // exactly on the ground.
    body->center = {0, 0.9f, 0};
    body->radius = 0.35f;
    body->height = 1.8f;

    rig.cameraPivot = rig.root->CreateChild("CameraPivot");
    rig.cameraPivot->transform.localPosition = {0, kEyeHeight, 0};
    rig.camera = rig.cameraPivot->AddComponent<Camera>();
    rig.camera->depth = 1;  // wins over the riding camera once the player is on foot
    rig.camera->nearClipPlane = 0.05f;

    rig.controller = rig.root->AddComponent<FpsController>();
    rig.controller->cameraPivot = rig.cameraPivot;
    // On a child of its own, apart from the death sound's player on the root.
    auto* steps = rig.root->CreateChild("Footsteps")->AddComponent<AudioSource>();
    steps->playOnAwake = false;
    rig.controller->steps = steps;
    rig.controller->stepClip = KitSound("footstep", ClipKind::Tick);

    rig.weapons = rig.root->AddComponent<WeaponManager>();
    rig.weapons->aim = rig.cameraPivot;
    const int slots = kKitSlotCount + int(o.shopGuns.size());
    for (int slot = 0; slot < slots; ++slot) {
        // Negative for the kit's own slots, otherwise an index into shopGuns. With two kit slots
        // and three shop guns there are five slots, and slot 2 is shop gun 0.
        const int shop = slot - kKitSlotCount;
        const WeaponStats stats = shop < 0 ? KitWeaponStats(slot) : o.shopGuns[size_t(shop)];
        GameObject* gun = rig.cameraPivot->CreateChild(stats.name);
        gun->transform.localPosition = {0.22f, -0.2f, 0.45f};
        if (shop >= 0 && o.shopGunModel) o.shopGunModel(*gun, shop);
        else AddGunModel(gun, slot);
        auto* w = gun->AddComponent<Weapon>();
        w->stats = stats;
        // A different seed for each slot, 1000, 1001 and so on, so the guns don't share one random
        // sequence.
        w->seed = 1000u + unsigned(slot);
        auto* shot = gun->AddComponent<AudioSource>();
        shot->clip = KitSound(ShotEvent(stats.name), ClipKind::Shot);
        shot->playOnAwake = false;
        if (stats.magazineSize > 0) {
            // A short burst of light at the muzzle; the baton has none.
            GameObject* flash = gun->CreateChild("MuzzleFlash");
            flash->transform.localPosition = {0, 0.03f, 0.42f};
            flash->AddComponent<MeshRenderer>(MeshKind::Box, Material::Flat({1, 0.85f, 0.35f, 1}))->parts = {
                MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.09f, 0.09f, 0.16f}),
                MeshPart::At(MeshKind::Box, {0, 0, 0.02f}, {0.2f, 0.03f, 0.03f}, 0, {0, 0, 45})};
            flash->SetActive(false);
            w->muzzleFlash = flash;
        }
        w->emptyClip = KitSound("gun_empty", ClipKind::Click);
        w->reloadClip = KitSound("gun_reload", ClipKind::Click);
        gun->SetActive(false);
        // The position in this list is the slot number, so guns must be added in slot order.
        rig.weapons->weapons.push_back(w);
    }

    rig.health = rig.root->AddComponent<PlayerHealth>();
    auto* death = rig.root->AddComponent<AudioSource>();
    death->clip = AudioClip::Synthesize(ClipKind::Blast);
    death->playOnAwake = false;
    // Stays off until PlayerHealth::Die enables and plays it.
    death->SetEnabled(false);
    rig.health->deathSound = death;

    GameObject* canvas = o.canvas;
    if (!canvas) {
        canvas = scene.CreateObject("FadeCanvas");
        // The high sorting order draws the fade over canvases with a lower one.
        canvas->AddComponent<Canvas>()->sortingOrder = 100;
    }
    rig.fadeOverlay = MakeFadeOverlay(*canvas);
    // Sits on the canvas and not on the overlay it drives, because the overlay starts inactive.
    rig.fade = canvas->AddComponent<ScreenFade>();
    rig.fade->overlay = rig.fadeOverlay;
    rig.fade->image = rig.fadeOverlay->GetComponent<Image>();
    rig.health->fade = rig.fade;

    // Applied once everything is attached and linked. It is false by default, so the caller must
    // activate the root to put the player on foot.
    rig.root->SetActive(o.active);
    return rig;
}

ArmedEnemyRig BuildArmedEnemy(Scene& scene, const ArmedEnemyOptions& o) {
    ArmedEnemyRig rig;
    rig.root = o.parent ? o.parent->CreateChild(o.name) : scene.CreateObject(o.name);
    rig.root->layer = layers::kCharacters;
    // World position, as is the rotation below, so a parent's own placement doesn't shift the
    // enemy.
    rig.root->transform.SetPosition(o.position);
    rig.root->transform.SetRotation(QuatFromEuler({0, o.yawDegrees, 0}));
    rig.root->AddComponent<Animator>()->SetBool("idle", true);
    auto* figure = rig.root->AddComponent<StickFigure>();
    figure->Dress(kArmedCriminalClothes);

    rig.damage = rig.root->AddComponent<CharacterDamage>();
    rig.damage->maxHitPoints = rig.damage->hitPoints = o.hitPoints;
    rig.ai = rig.root->AddComponent<EnemyAI>();
    rig.attack = rig.root->AddComponent<EnemyAttack>();
    rig.attack->seed = o.seed;
    rig.audio = rig.root->AddComponent<AudioSource>();
    rig.audio->clip = KitSound("shot_enemy", ClipKind::Shot);
    rig.audio->spatial = true;
    rig.audio->maxDistance = 120;
    rig.audio->playOnAwake = false;
    // Only these components sleep; the root stays active, so the figure is already standing there
    // with its colliders before the level wakes it.
    for (Component* c : std::initializer_list<Component*>{rig.ai, rig.damage, rig.attack, rig.audio})
        c->SetEnabled(false);

    struct Part {
        const char* name;
        float y, radius, height, multiplier;
    };
    // The capsules overlap slightly so that no shot slips between them: legs reach up to 0.845 m,
    // the torso covers 0.775 to 1.525, and the head starts at 1.51. With the default head
    // multiplier, a 30-point hit costs 90 on the head, 30 on the torso and 24 on the legs.
    for (Part p : {Part{"Head", 1.65f, 0.14f, 0.28f, o.headMultiplier}, Part{"Torso", 1.15f, 0.22f, 0.75f, 1.0f},
                   Part{"Legs", 0.42f, 0.2f, 0.85f, 0.8f}}) {
        GameObject* part = rig.root->CreateChild(p.name);
        part->tag = "Flesh";
        // LineOfSight skips this layer, so enemies don't block each other's view of the player.
        part->layer = layers::kCharacters;
        part->transform.localPosition = {0, p.y, 0};
        auto* col = part->AddComponent<CapsuleCollider>();
        col->radius = p.radius;
        col->height = p.height;
        auto* loc = part->AddComponent<LocationDamage>();
        // Without this link LocationDamage drops the hit and the part can't be hurt.
        loc->character = rig.damage;
        loc->multiplier = p.multiplier;
        rig.bodyParts.push_back(part);
    }
    return rig;
}

}  // namespace k9::kits

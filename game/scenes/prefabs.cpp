/*
 * Assembles the solid objects of a level and hands back raw pointers to them, the parent or the
 * scene holding each new object. A thing with many pieces is drawn by a single MeshRenderer: its
 * parts carry a slot number, and SetMaterials then supplies the materials in slot order, so the
 * two must be changed together. Cars and buses share one vehicle builder, and the officer's
 * clothes are plain boxes hung on a person. HeldInView is the part that works on later frames,
 * sliding what hangs under the camera when the screen is narrow.
 */
#include "game/scenes/prefabs.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "game/sound/sound_board.h"

namespace game::prefabs {

using k9::GameObject;
using k9::MaterialPtr;
using k9::MeshKind;
using k9::MeshPart;
using k9::MeshRenderer;
using k9::Vec3;

// The centre is in the parent's space, and the size goes into the local scale rather than into the
// mesh.
GameObject* Box(GameObject* parent, std::string name, const Vec3& center, const Vec3& size, MaterialPtr material) {
    GameObject* go = parent->CreateChild(std::move(name));
    go->transform.localPosition = center;
    go->transform.localScale = size;
    go->AddComponent<MeshRenderer>(MeshKind::Box, std::move(material));
    return go;
}

// With a null body no materials are set, even if a head was given. With a null head the body's
// material serves for both.
GameObject* Person(GameObject* parent, std::string name, MaterialPtr body, MaterialPtr head) {
    GameObject* go = parent->CreateChild(std::move(name));
    go->AddComponent<k9::Animator>();
    auto* figure = go->AddComponent<k9::StickFigure>();
    figure->body = k9::StickBody::Biped;
    if (body) figure->SetMaterials({body, head ? head : body});
    return go;
}

// The bark sits on the dog itself and the panting on a child, so each sound has its own source and
// settings. The dog comes back inactive, with its bark and chase switched off separately:
// activating the dog does not enable those two.
GameObject* Dog(k9::Scene& scene, std::string name, const DogLook& look) {
    GameObject* dog = scene.CreateObject(std::move(name));
    dog->tag = "Dog";
    dog->AddComponent<k9::Animator>();
    auto* figure = dog->AddComponent<k9::StickFigure>();
    figure->body = k9::StickBody::Quadruped;
    figure->bodyColor = look.coat;
    figure->headColor = look.marks;
    figure->accentColor = kDogCollar;
    figure->scale = 1.4f;

    // Seen from far behind the bike: a bright diamond over the dog while riding.
    GameObject* marker = dog->CreateChild(kDogMarkerName);
    marker->transform.localPosition = {0, 2.6f, 0};
    // Turning the cube 45 degrees about two axes stands it on a corner, which makes the diamond
    // shape.
    marker->transform.localRotation = k9::QuatFromEuler({45, 0, 45});
    marker->transform.localScale = Vec3(0.45f);
    marker->AddComponent<MeshRenderer>(MeshKind::Box, k9::Material::Flat({2.0f, 1.7f, 0.3f, 1}));

    auto* bark = dog->AddComponent<k9::AudioSource>();
    sound::Assign(bark, sound::Sfx::DogBark, true);
    bark->spatial = true;
    bark->playOnAwake = true;
    bark->SetEnabled(false);

    // Panting under the barks, heard only close by.
    auto* pant = dog->CreateChild("Pant")->AddComponent<k9::AudioSource>();
    sound::Assign(pant, sound::Sfx::DogPant, true);
    pant->spatial = true;
    pant->minDistance = 1.5f;
    pant->maxDistance = 14;

    // The chase component gets the same bark source that was set up above, so whoever holds the
    // chase can reach the sound without a search.
    auto* chase = dog->AddComponent<DogChasePlaceholder>();
    chase->bark = bark;
    chase->SetEnabled(false);

    dog->SetActive(false);
    return dog;
}

// The suffix keeps the names of two outfit sets on one person apart. Helmet and hat are both
// created active and overlap: standing, the helmet spans heights 1.70 to 1.86 and the hat 1.75 to
// 1.85. The caller therefore has to choose which one shows. The helmet has its own material; tie,
// belt and hat share the dark one.
Outfit DressOfficer(GameObject* person, const std::string& suffix, MaterialPtr helmet, MaterialPtr dark, bool seated) {
    Outfit o;
    if (!seated) {
        o.helmet = Box(person, "helmet" + suffix, {0, 1.78f, 0}, {0.3f, 0.16f, 0.34f}, helmet);
        o.tie = Box(person, "tie" + suffix, {0, 1.3f, 0.11f}, {0.06f, 0.3f, 0.02f}, dark);
        o.belt = Box(person, "belt" + suffix, {0, 0.98f, 0}, {0.34f, 0.06f, 0.22f}, dark);
        o.hat = Box(person, "hat" + suffix, {0, 1.8f, 0.02f}, {0.32f, 0.1f, 0.36f}, dark);
        return o;
    }
    // On the saddle the body leans forward over the bars (see the riding pose).
    auto lean = [&](const char* name, Vec3 at, Vec3 size, MaterialPtr m) {
        GameObject* g = Box(person, name + suffix, at, size, std::move(m));
        // The tilt turns a piece about its own centre and does not carry it forward, so the
        // positions below hold the lean as well: the helmet goes from height 1.78, z 0 when
        // standing to 1.19, z 0.22 here.
        g->transform.localRotation = k9::QuatFromEuler({24, 0, 0});
        return g;
    };
    o.helmet = lean("helmet", {0, 1.19f, 0.22f}, {0.3f, 0.16f, 0.34f}, helmet);
    o.tie = lean("tie", {0, 0.78f, 0.2f}, {0.06f, 0.3f, 0.02f}, dark);
    o.belt = lean("belt", {0, 0.5f, -0.05f}, {0.34f, 0.06f, 0.22f}, dark);
    o.hat = lean("hat", {0, 1.21f, 0.24f}, {0.32f, 0.1f, 0.36f}, dark);
    return o;
}

// Needs a Camera on the same object and does nothing without one. The children's x positions are
// recorded before the first slide, and later slides scale those recorded values, so repeated
// changes of aspect do not add up. Once the list is filled, children added afterwards are not
// picked up.
void HeldInView::LateUpdate() {
    auto* camera = GetComponent<k9::Camera>();
    if (!camera) return;
    if (held_.empty())
        for (const auto& child : gameObject()->children())
            held_.emplace_back(child.get(), child->transform.localPosition.x);
    // A 16:9 screen gives 1.19, clamped to 1, so nothing moves. An aspect of 1.2 gives 0.8, and a
    // 9:16 phone gives 0.375. Below an aspect of 0.525 the floor of 0.35 holds, which keeps the
    // pieces a little off the middle.
    const float share = std::clamp(camera->aspect() / 1.5f, 0.35f, 1.0f);
    // The starting value of -1 lies outside the clamped range, so the first pass gets through;
    // after that, work is done when the aspect changes the share.
    if (share == applied_) return;
    applied_ = share;
    for (auto& [piece, x] : held_)
        if (GameObject* g = piece.get()) {
            // The position is read afresh and just x replaced, so movement of the piece in y and z
            // is kept.
            Vec3 p = g->transform.localPosition;
            p.x = x * share;
            g->transform.localPosition = p;
        }
}

// All boxes are placed relative to the grip, with x to the right, y up and z ahead, so moving the
// grip moves hand and sleeve as one.
GameObject* FirstPersonHand(GameObject* cameraPivot, MaterialPtr sleeve, const Vec3& grip) {
    GameObject* go = cameraPivot->CreateChild("Sleeves");
    go->transform.localPosition = grip;
    // The grip rakes back a little; the hand follows it.
    go->transform.localRotation = k9::QuatFromEuler({12, 0, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    auto box = [&](Vec3 at, Vec3 size, int slot, Vec3 euler = Vec3(0)) {
        r->parts.push_back(MeshPart::At(MeshKind::Box, at, size, slot, euler));
    };
    // These numbers index the list passed to SetMaterials at the end; a new slot needs its
    // material at the same place there.
    constexpr int kSleeve = 0, kSkin = 1, kCuff = 2, kNail = 3;
    // The palm against the grip's right side and back, the web of the thumb over its top.
    box({0.021f, -0.004f, -0.008f}, {0.02f, 0.07f, 0.056f}, kSkin);
    box({0.004f, 0.03f, -0.024f}, {0.042f, 0.02f, 0.03f}, kSkin);
    // Three fingers closed round the front, their tips on the left side; the index on the trigger.
    for (int i = 0; i < 3; ++i) {
        // The fingers sit at -0.006, -0.025 and -0.044: steps of 0.019 for boxes 0.016 high leave
        // a gap of 0.003 that keeps them apart to the eye.
        const float y = -0.006f - float(i) * 0.019f;
        box({0.004f, y, 0.026f}, {0.04f, 0.016f, 0.014f}, kSkin);
        box({-0.017f, y, 0.014f}, {0.01f, 0.015f, 0.024f}, kSkin);
        // The fingertip's left face is at x -0.022 and the nail reaches -0.0235, so the nail
        // stands out 0.0015 instead of being buried in the skin.
        box({-0.0225f, y, 0.012f}, {0.002f, 0.009f, 0.01f}, kNail);
    }
    box({-0.002f, 0.02f, 0.034f}, {0.014f, 0.014f, 0.04f}, kSkin, {0, 8, 0});
    // The thumb along the left side, pointing ahead.
    box({-0.019f, 0.024f, 0.004f}, {0.013f, 0.014f, 0.042f}, kSkin, {0, -6, 0});
    // Wrist, cuff and the sleeve running back to the lower right of the screen.
    box({0.022f, -0.03f, -0.05f}, {0.044f, 0.05f, 0.05f}, kSkin, {20, 0, 0});
    box({0.03f, -0.05f, -0.09f}, {0.058f, 0.062f, 0.04f}, kCuff, {20, 0, 0});
    // Wrist, cuff and sleeve overlap slightly along z, so no gap opens at the joints.
    box({0.05f, -0.1f, -0.22f}, {0.07f, 0.075f, 0.24f}, kSleeve, {20, -10, 0});
    r->SetMaterials({std::move(sleeve), k9::Material::Flat({0.86f, 0.66f, 0.52f, 1}),
                     k9::Material::Flat({0.1f, 0.1f, 0.12f, 1}), k9::Material::Flat({0.95f, 0.82f, 0.76f, 1})});
    return go;
}

// Built like the grip hand but hung on the gun, so it follows the gun's own movement. It has no
// nails, hence three slots.
GameObject* SupportHand(GameObject* gun, MaterialPtr sleeve, const Vec3& at) {
    GameObject* go = gun->CreateChild("SupportHand");
    go->transform.localPosition = at;
    auto* r = go->AddComponent<MeshRenderer>();
    auto box = [&](Vec3 c, Vec3 size, int slot, Vec3 euler = Vec3(0)) {
        r->parts.push_back(MeshPart::At(MeshKind::Box, c, size, slot, euler));
    };
    constexpr int kSleeve = 0, kSkin = 1, kCuff = 2;
    // The palm under the fore-end, four fingers up its right side, the thumb along its left.
    box({0, -0.032f, 0}, {0.046f, 0.02f, 0.075f}, kSkin);
    for (int i = 0; i < 4; ++i) box({0.026f, -0.014f, -0.027f + float(i) * 0.018f}, {0.012f, 0.034f, 0.015f}, kSkin);
    box({-0.026f, -0.014f, 0.012f}, {0.012f, 0.016f, 0.045f}, kSkin);
    // Wrist, cuff and sleeve back to the lower left of the screen.
    box({-0.014f, -0.052f, -0.05f}, {0.044f, 0.04f, 0.05f}, kSkin, {20, 25, 0});
    box({-0.03f, -0.066f, -0.085f}, {0.056f, 0.056f, 0.035f}, kCuff, {20, 25, 0});
    box({-0.08f, -0.1f, -0.19f}, {0.07f, 0.075f, 0.22f}, kSleeve, {20, 25, 0});
    r->SetMaterials(
        {std::move(sleeve), k9::Material::Flat({0.86f, 0.66f, 0.52f, 1}), k9::Material::Flat({0.1f, 0.1f, 0.12f, 1})});
    return go;
}

namespace {

// The position is the point on the ground under the middle, and the size is width, height and
// length. Slot 0 is paint, 1 glass, 2 tyre.
GameObject* Vehicle(GameObject* parent, std::string name, const Vec3& position, float yaw, const Vec3& size,
                    MaterialPtr paint, MaterialPtr glass, MaterialPtr tyre, int axles) {
    GameObject* go = parent->CreateChild(std::move(name));
    go->transform.localPosition = position;
    go->transform.localRotation = k9::QuatFromEuler({0, yaw, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    // Half the 0.7 wheel size: with their centres at this height the wheels just touch the ground.
    const float clearance = 0.35f;
    // The painted body takes the lower 60 percent of the height and the glass the next 36. For a
    // car 1.4 high the body runs from 0.35 to 1.19, and the cabin sits on it up to about 1.69.
    r->parts.push_back(
        MeshPart::At(MeshKind::Box, {0, clearance + size.y * 0.3f, 0}, {size.x, size.y * 0.6f, size.z}, 0));
    r->parts.push_back(MeshPart::At(MeshKind::Box, {0, clearance + size.y * 0.78f, -size.z * 0.05f},
                                    {size.x * 0.92f, size.y * 0.36f, size.z * 0.7f}, 1));
    for (int a = 0; a < axles; ++a) {
        // Axles spread evenly over the middle 70 percent of the length: a car 4.2 long has them at
        // -1.47 and 1.47, a bus 11 long at -3.85, 0 and 3.85. A single axle is handled apart,
        // since the formula would divide by zero.
        float z = axles == 1 ? 0 : -size.z * 0.35f + size.z * 0.7f * float(a) / float(axles - 1);
        for (float side : {-1.0f, 1.0f})
            r->parts.push_back(MeshPart::At(MeshKind::Cylinder, {side * size.x * 0.5f, clearance, z},
                                            {0.7f, 0.25f, 0.7f}, 2, {0, 0, 90}));
    }
    r->SetMaterials({std::move(paint), std::move(glass), std::move(tyre)});
    auto* body = go->AddComponent<k9::BoxCollider>();
    // Lowered by 0.2 so that the solid box reaches below the bodywork: a car's runs from 0.15 to
    // 1.55.
    body->center = {0, clearance + size.y * 0.5f - 0.2f, 0};
    body->size = {size.x, size.y, size.z};
    return go;
}

}  // namespace

GameObject* Car(GameObject* parent, std::string name, const Vec3& position, float yaw, MaterialPtr paint,
                MaterialPtr glass, MaterialPtr tyre) {
    // Car and bus differ in size, axle count and tag; the tag tells them apart afterwards.
    GameObject* car = Vehicle(parent, std::move(name), position, yaw, {1.8f, 1.4f, 4.2f}, paint, glass, tyre, 2);
    car->tag = "traffic";
    return car;
}

GameObject* Bus(GameObject* parent, std::string name, const Vec3& position, float yaw, MaterialPtr paint,
                MaterialPtr glass, MaterialPtr tyre) {
    GameObject* bus = Vehicle(parent, std::move(name), position, yaw, {2.5f, 3.0f, 11.0f}, paint, glass, tyre, 3);
    bus->tag = "bus";
    return bus;
}

// The base is the middle of the footprint at ground level, so box and collider are both raised by
// half the height.
GameObject* Building(GameObject* parent, std::string name, const Vec3& base, const Vec3& size, MaterialPtr wall,
                     MaterialPtr window) {
    GameObject* go = parent->CreateChild(std::move(name));
    go->transform.localPosition = base;
    auto* r = go->AddComponent<MeshRenderer>();
    r->parts.push_back(MeshPart::At(MeshKind::Box, {0, size.y * 0.5f, 0}, size, 0));
    // Window bands on the two street faces, one per storey.
    const float storey = 3.2f;
    // A band needs more than 1.0 of wall above its middle. A building 10 high gets bands at 2.0,
    // 5.2 and 8.4, four boxes each; one 3 high or lower gets none.
    for (float y = 2.0f; y + 1.0f < size.y; y += storey) {
        // Offset by half the band's thickness, its back lies on the wall and its front stands out
        // 0.04, so the two surfaces do not flicker through each other.
        r->parts.push_back(MeshPart::At(MeshKind::Box, {0, y, size.z * 0.5f + 0.02f}, {size.x * 0.8f, 1.2f, 0.04f}, 1));
        r->parts.push_back(
            MeshPart::At(MeshKind::Box, {0, y, -size.z * 0.5f - 0.02f}, {size.x * 0.8f, 1.2f, 0.04f}, 1));
        r->parts.push_back(MeshPart::At(MeshKind::Box, {size.x * 0.5f + 0.02f, y, 0}, {0.04f, 1.2f, size.z * 0.8f}, 1));
        r->parts.push_back(
            MeshPart::At(MeshKind::Box, {-size.x * 0.5f - 0.02f, y, 0}, {0.04f, 1.2f, size.z * 0.8f}, 1));
    }
    r->SetMaterials({std::move(wall), std::move(window)});
    auto* walls = go->AddComponent<k9::BoxCollider>();
    walls->center = {0, size.y * 0.5f, 0};
    walls->size = size;
    return go;
}

}  // namespace game::prefabs

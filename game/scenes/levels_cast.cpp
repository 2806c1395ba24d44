/*
 * Assembles the characters, routes and crates that missions place under a level root. Target and
 * Wolf share the same finishing steps: a collider, a PersonState, a disabled death sound and a
 * hidden mark on the ground. Movement is separate, with Path making the route and Walk attaching a
 * follower to a character, so the route has to be made first. ClothesFor decides what each person
 * wears from a look and a variant number.
 */
#include "game/scenes/levels_cast.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "game/combat/path_walker.h"
#include "game/combat/person_state.h"
#include "game/scenes/prefabs.h"
#include "game/sound/sound_board.h"
#include "kits/fps/fps_builder.h"

namespace game::levels {

using k9::Color;
using k9::GameObject;
using k9::Vec3;

namespace {

constexpr float kChildScale = 0.65f;

}  // namespace

// Starts from a civilian outfit picked by the variant, then lets the look overwrite the parts it
// fixes, so whatever a look leaves alone still varies. Variant 5 gives top 5, skin 1, legs 2 and
// hair 3. With tables of six and four entries, the full combination repeats after 12 variants.
k9::FigureClothes ClothesFor(Look look, int variant) {
    static const Color skins[4] = {
        {0.93f, 0.78f, 0.64f, 1}, {0.76f, 0.57f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.98f, 0.85f, 0.72f, 1}};
    // Civilian colours keep clear of red and near-black, which only criminals wear.
    static const Color tops[6] = {{0.3f, 0.62f, 0.38f, 1},  {0.95f, 0.78f, 0.3f, 1}, {0.42f, 0.52f, 0.85f, 1},
                                  {0.82f, 0.55f, 0.78f, 1}, {0.25f, 0.7f, 0.75f, 1}, {0.72f, 0.56f, 0.36f, 1}};
    static const Color bottoms[4] = {
        {0.22f, 0.3f, 0.5f, 1}, {0.55f, 0.5f, 0.42f, 1}, {0.35f, 0.38f, 0.42f, 1}, {0.7f, 0.66f, 0.58f, 1}};
    static const Color hairs[4] = {
        {0.2f, 0.13f, 0.08f, 1}, {0.75f, 0.6f, 0.3f, 1}, {0.08f, 0.07f, 0.06f, 1}, {0.5f, 0.3f, 0.15f, 1}};
    // A negative variant wraps to a very large number here, and the remainders below still land
    // inside the tables.
    const size_t v = size_t(variant);
    k9::FigureClothes c{
        .shirt = tops[v % 6], .skin = skins[v % 4], .legs = bottoms[(v + 1) % 4], .hair = hairs[(v + 2) % 4]};
    switch (look) {
        case Look::Police:
            c.shirt = {0.12f, 0.22f, 0.55f, 1};
            c.legs = {0.07f, 0.1f, 0.25f, 1};
            c.hair = {0.05f, 0.07f, 0.2f, 1};    // the peaked cap
            c.accent = {0.95f, 0.85f, 0.2f, 1};  // a yellow tie
            break;
        case Look::Criminal: {
            // The next line replaces the whole outfit, so the skin picked by the variant is set
            // aside and put back. Without that, all criminals would share one skin colour.
            const Color skin = c.skin;
            c = k9::kits::kArmedCriminalClothes;
            c.skin = skin;
            break;
        }
        case Look::Bomber:
            // The same red and black as every criminal, under a vest of charges.
            c.shirt = {0.55f, 0.5f, 0.3f, 1};
            c.legs = k9::kits::kArmedCriminalClothes.legs;
            c.hair = k9::kits::kArmedCriminalClothes.hair;
            c.accent = k9::kits::kArmedCriminalClothes.accent;
            break;
        case Look::Bystander: c.shirt = {0.6f, 0.5f, 0.36f, 1}; break;
        case Look::Child:
            // Bright and small: yellow, cyan or lime.
            c.shirt = v % 3 == 0   ? Color{1.0f, 0.9f, 0.2f, 1}
                      : v % 3 == 1 ? Color{0.3f, 0.85f, 0.95f, 1}
                                   : Color{0.6f, 0.9f, 0.3f, 1};
            c.legs = {0.3f, 0.4f, 0.7f, 1};
            break;
        case Look::Hostage:
            // White blouse, pale blue skirt, fair hair and a pink scarf: the one to save.
            c.shirt = {0.98f, 0.98f, 0.96f, 1};
            c.legs = {0.55f, 0.75f, 0.95f, 1};
            c.hair = {0.92f, 0.8f, 0.45f, 1};
            c.accent = {1.0f, 0.55f, 0.75f, 1};
            break;
        case Look::Civilian: break;
    }
    return c;
}

namespace {

// A dark stain on the ground: the first child, shown when the character falls.
void DeathMark(GameObject* g, float size) {
    GameObject* mark = g->CreateChild("DeathEffect");
    // The offset and width follow the size: a wolf's 0.8 puts the stain 0.48 ahead and makes it
    // 0.72 by 1.04 in the character's own units. The small height lifts it clear of the ground.
    mark->transform.localPosition = {0, 0.03f, 0.6f * size};
    mark->transform.localScale = {0.9f * size, 0.02f, 1.3f * size};
    mark->AddComponent<k9::MeshRenderer>(k9::MeshKind::Cylinder, k9::Material::Flat({0.45f, 0.03f, 0.03f, 1}));
    mark->SetActive(false);
    // Moves the mark ahead of any children the character already has, because it is identified by
    // its place as first child.
    mark->SetSiblingIndex(0);
}

void DeathSound(GameObject* g) {
    auto* source = g->AddComponent<k9::AudioSource>();
    sound::Assign(source, sound::Sfx::ImpactFlesh);
    source->spatial = true;
    source->playOnAwake = true;
    // With playOnAwake set, the source has to be disabled straight away, or the sound would go off
    // when the level starts instead of when the character falls.
    source->SetEnabled(false);
}

// Drops the height from the direction so the character stays upright. A direction with no
// horizontal length, such as zero or straight up, leaves the rotation as it was, since normalizing
// it would divide by zero.
void Face(GameObject* g, Vec3 facing) {
    facing.y = 0;
    if (glm::length(facing) > 1e-4f) g->transform.SetRotation(k9::LookRotation(glm::normalize(facing)));
}

}  // namespace

GameObject* Target(GameObject* parent, const TargetOptions& o) {
    GameObject* g = prefabs::Person(parent, o.name, nullptr, nullptr);
    g->GetComponent<k9::StickFigure>()->Dress(ClothesFor(o.look, o.variant));
    g->tag = o.tag;
    g->transform.SetPosition(o.position);
    Face(g, o.facing);
    // The scale goes on the root, so the mark added later as a child shrinks as well: its 0.9
    // width becomes 0.585.
    if (o.look == Look::Child) g->transform.localScale = Vec3(kChildScale);
    g->GetComponent<k9::Animator>()->SetBool("idle", true);

    auto* body = g->AddComponent<k9::CapsuleCollider>();
    // Half the capsule's height, which puts its lower end at the character's feet, where the
    // root's origin is.
    body->center = {0, 0.9f, 0};
    body->radius = 0.3f;
    body->height = 1.8f;
    g->AddComponent<PersonState>();
    DeathSound(g);
    DeathMark(g, 1.0f);
    return g;
}

GameObject* Wolf(GameObject* parent, const std::string& name, const Vec3& position, const Vec3& facing) {
    GameObject* g = parent->CreateChild(name);
    g->tag = "wolves";
    g->transform.SetPosition(position);
    Face(g, facing);
    g->AddComponent<k9::Animator>()->SetBool("idle", true);
    auto* figure = g->AddComponent<k9::StickFigure>();
    figure->body = k9::StickBody::Quadruped;
    figure->bodyColor = kWolfCoat;
    figure->headColor = {0.68f, 0.68f, 0.7f, 1};
    // Longer than the police dog and lower at the back.
    figure->scale = 1.7f;
    g->transform.localScale = {1, 0.7f, 1};

    auto* body = g->AddComponent<k9::BoxCollider>();
    // Half the box's height again, so the box starts at the ground. The root's 0.7 vertical scale
    // leaves the width and length alone.
    body->center = {0, 0.7f, 0};
    body->size = {0.7f, 1.4f, 2.2f};
    g->AddComponent<PersonState>();
    DeathSound(g);
    DeathMark(g, 0.8f);
    return g;
}

k9::kits::SplinePath* Path(GameObject* parent, const std::string& name, std::vector<Vec3> points, bool closed) {
    GameObject* holder = parent->CreateChild(name);
    auto* path = holder->AddComponent<k9::kits::SplinePath>();
    path->SetCurved(false);
    path->SetClosed(closed);
    path->SetPoints(std::move(points));
    return path;
}

k9::kits::SplineFollower* Walk(GameObject* character, k9::kits::SplinePath* path, float speed, bool enabled,
                               k9::kits::PathLoop loop) {
    auto* follower = character->AddComponent<k9::kits::SplineFollower>();
    follower->path = path;
    follower->speed = speed;
    follower->loop = loop;
    follower->SetEnabled(enabled);
    // A second call for the same character adds another follower but keeps the one PathWalker.
    if (!character->GetComponent<PathWalker>()) character->AddComponent<PathWalker>();
    return follower;
}

GameObject* Crate(GameObject* parent, const std::string& name, const Vec3& position, const Vec3& size) {
    GameObject* crate = parent->CreateChild(name);
    // The given position is the point on the ground under the crate. A crate 1.2 high placed at y
    // 0 gets its centre at 0.6.
    crate->transform.SetPosition(position + Vec3(0, size.y * 0.5f, 0));
    crate->AddComponent<k9::MeshRenderer>(k9::MeshKind::Box, k9::Material::Flat({0.55f, 0.4f, 0.22f, 1}))->gameObject();
    crate->transform.localScale = size;
    crate->AddComponent<k9::BoxCollider>();
    return crate;
}

}  // namespace game::levels

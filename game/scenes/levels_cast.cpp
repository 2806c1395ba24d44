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

namespace game::levels {

using k9::Color;
using k9::GameObject;
using k9::Vec3;

namespace {

constexpr float kChildScale = 0.65f;

struct Clothes {
    Color body, head;
};

Clothes ClothesFor(Look look, int variant) {
    static const Color skins[4] = {{0.93f, 0.78f, 0.64f, 1}, {0.76f, 0.57f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1},
                                   {0.98f, 0.85f, 0.72f, 1}};
    static const Color casual[5] = {{0.85f, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 0.35f, 1}, {0.9f, 0.75f, 0.3f, 1},
                                    {0.45f, 0.45f, 0.75f, 1}, {0.8f, 0.5f, 0.7f, 1}};
    const Color skin = skins[size_t(variant) % 4];
    switch (look) {
        case Look::Police: return {{0.1f, 0.2f, 0.5f, 1}, skin};
        case Look::Criminal: return {{0.12f, 0.12f, 0.12f, 1}, skin};
        case Look::Bomber: return {{0.55f, 0.5f, 0.35f, 1}, skin};
        case Look::Bystander: return {{0.5f, 0.42f, 0.32f, 1}, skin};
        case Look::Child:
        case Look::Civilian: break;
    }
    return {casual[size_t(variant) % 5], skin};
}

// A dark stain on the ground: the first child, shown when the character falls.
void DeathMark(GameObject* g, float size) {
    GameObject* mark = g->CreateChild("DeathEffect");
    mark->transform.localPosition = {0, 0.03f, 0.6f * size};
    mark->transform.localScale = {0.9f * size, 0.02f, 1.3f * size};
    mark->AddComponent<k9::MeshRenderer>(k9::MeshKind::Cylinder, k9::Material::Flat({0.45f, 0.03f, 0.03f, 1}));
    mark->SetActive(false);
    mark->SetSiblingIndex(0);
}

void DeathSound(GameObject* g) {
    auto* source = g->AddComponent<k9::AudioSource>();
    sound::Assign(source, sound::Sfx::ImpactFlesh);
    source->spatial = true;
    source->playOnAwake = true;
    source->SetEnabled(false);
}

void Face(GameObject* g, Vec3 facing) {
    facing.y = 0;
    if (glm::length(facing) > 1e-4f) g->transform.SetRotation(k9::LookRotation(glm::normalize(facing)));
}

}  // namespace

GameObject* Target(GameObject* parent, const TargetOptions& o) {
    Clothes c = ClothesFor(o.look, o.variant);
    GameObject* g = prefabs::Person(parent, o.name, k9::Material::Flat(c.body), k9::Material::Flat(c.head));
    g->tag = o.tag;
    g->transform.SetPosition(o.position);
    Face(g, o.facing);
    if (o.look == Look::Child) g->transform.localScale = Vec3(kChildScale);
    g->GetComponent<k9::Animator>()->SetBool("idle", true);

    auto* body = g->AddComponent<k9::CapsuleCollider>();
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
    figure->bodyColor = {0.42f, 0.42f, 0.44f, 1};
    figure->headColor = {0.3f, 0.3f, 0.32f, 1};
    figure->scale = 0.75f;

    auto* body = g->AddComponent<k9::BoxCollider>();
    body->center = {0, 0.45f, 0};
    body->size = {0.55f, 0.9f, 1.3f};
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
    if (!character->GetComponent<PathWalker>()) character->AddComponent<PathWalker>();
    return follower;
}

GameObject* Crate(GameObject* parent, const std::string& name, const Vec3& position, const Vec3& size) {
    GameObject* crate = parent->CreateChild(name);
    crate->transform.SetPosition(position + Vec3(0, size.y * 0.5f, 0));
    crate->AddComponent<k9::MeshRenderer>(k9::MeshKind::Box, k9::Material::Flat({0.55f, 0.4f, 0.22f, 1}))->gameObject();
    crate->transform.localScale = size;
    crate->AddComponent<k9::BoxCollider>();
    return crate;
}

}  // namespace game::levels

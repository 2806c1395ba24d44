/*
 * Places an arrow above the active carrier and turns it toward one dog. Awake picks that dog by
 * the saved character number, and LateUpdate moves the arrow first and aims it second, so the
 * direction is taken from the new position.
 */
#include "game/world/direction_arrow.h"

#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/saved_keys.h"

namespace game {

void DirectionArrow::Awake() {
    const int c = keys::SelectedCharacter();
    // A saved number outside the list leaves target as it was; if that is empty, the arrow still
    // follows its carrier but does not turn.
    if (c >= 0 && c < int(targetsDogs.size())) target = targetsDogs[size_t(c)];
}

void DirectionArrow::LateUpdate() {
    // The first active carrier in list order wins; with none active the arrow stays where it is.
    for (auto& ref : carriers)
        if (k9::GameObject* carrier = ref.get(); carrier && carrier->activeInHierarchy()) {
            transform().SetPosition(carrier->transform.position() + carryOffset);
            break;
        }
    k9::GameObject* dog = target.get();
    if (!dog) return;
    const k9::Vec3 to = dog->transform.position() - transform().position();
    // At almost no distance there is no usable direction to look in, so the last rotation is kept.
    if (glm::length(to) > 1e-4f) transform().LookAt(dog->transform.position());
}

DirectionArrow* BuildDirectionArrow(k9::Scene& scene, const std::vector<k9::GameObject*>& dogs,
                                    const std::vector<k9::GameObject*>& carriers) {
    k9::GameObject* root = scene.CreateObject("DirectionArrow");
    auto* r = root->AddComponent<k9::MeshRenderer>();
    // A shaft and a head of two turned boxes, pointing down +z.
    r->parts.push_back(k9::MeshPart::At(k9::MeshKind::Box, {0, 0, -0.2f}, {0.16f, 0.06f, 0.7f}));
    // Turned 40 degrees inwards, the two head boxes meet near x = 0 at about z = 0.37, ahead of
    // the shaft, which ends at -0.2 + 0.35 = 0.15.
    r->parts.push_back(k9::MeshPart::At(k9::MeshKind::Box, {0.1f, 0, 0.2f}, {0.1f, 0.06f, 0.45f}, 0, {0, -40, 0}));
    r->parts.push_back(k9::MeshPart::At(k9::MeshKind::Box, {-0.1f, 0, 0.2f}, {0.1f, 0.06f, 0.45f}, 0, {0, 40, 0}));
    r->SetMaterials({k9::Material::Flat({1.0f, 0.8f, 0.1f, 1})});
    auto* arrow = root->AddComponent<DirectionArrow>();
    for (auto* d : dogs) arrow->targetsDogs.emplace_back(d);
    for (auto* c : carriers) arrow->carriers.emplace_back(c);
    return arrow;
}

}  // namespace game

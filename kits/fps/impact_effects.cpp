/*
 * The three public spawners differ only in name, size, colour, shape and lifetime; a shared helper
 * places the object on the surface and schedules its removal.
 */
#include "kits/fps/impact_effects.h"

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"

namespace k9::kits {

namespace {
GameObject* Spawn(Scene& scene, const char* name, const Vec3& at, const Vec3& normal, float size, Color color,
                  MeshKind mesh, float lifetime) {
    GameObject* go = scene.CreateObject(name);
    // Lifted 1 cm off the surface so the two don't flicker through each other.
    go->transform.SetPosition(at + normal * 0.01f);
    if (glm::length(normal) > 1e-4f) go->transform.SetRotation(LookRotation(normal));
    // The forward axis lies along the normal, so a thin z makes the box a flat patch on the wall;
    // spheres keep their full size.
    go->transform.localScale = mesh == MeshKind::Box ? Vec3(size, size, 0.01f) : Vec3(size);
    go->AddComponent<MeshRenderer>(mesh, Material::Flat(color));
    Destroy(go, lifetime);
    return go;
}
}  // namespace

GameObject* SpawnFleshImpact(Scene& scene, const RaycastHit& hit) {
    return Spawn(scene, kFleshImpactName, hit.point, hit.normal, 0.18f, {0.7f, 0.05f, 0.05f, 1}, MeshKind::Sphere,
                 kImpactLifetime);
}

GameObject* SpawnImpact(Scene& scene, const RaycastHit& hit) {
    return Spawn(scene, kImpactName, hit.point, hit.normal, 0.12f, {0.8f, 0.75f, 0.6f, 1}, MeshKind::Sphere,
                 kImpactLifetime);
}

GameObject* SpawnBulletMark(Scene& scene, const RaycastHit& hit) {
    GameObject* mark = Spawn(scene, kBulletMarkName, hit.point, hit.normal, 0.08f, {0.05f, 0.05f, 0.05f, 1},
                             MeshKind::Box, kBulletMarkLifetime);
    // Attached after placing; true keeps the world pose under the new parent.
    if (hit.gameObject) mark->SetParent(hit.gameObject, true);
    return mark;
}

}  // namespace k9::kits

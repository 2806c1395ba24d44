/*
 * Assembles the bicycle, its control hub and its camera from scene objects and primitive meshes.
 * BuildBike comes first, because the hub needs its Bike and the camera needs its targets. Under
 * the bicycle's root, the collider and camera targets stay upright while everything below the lean
 * pivot rolls with the rider. The Bike component receives references to the parts it animates each
 * frame.
 */
#include "kits/bmx/bmx_builder.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "kits/bmx/bike_sounds.h"

namespace k9::kits {

namespace {
// Each cylinder is thin along y, and the 90 degree turn about z lays that axis along x, the axle
// Bike spins the wheel around. The discs get wider as they get smaller (0.11, 0.12, 0.125, 0.18),
// so each inner one shows outside the one around it. The outer diameter of 0.66 matches Bike's
// default wheelRadius of 0.33; change both together or the spin no longer fits the ground speed.
MeshRenderer* Wheel(GameObject* w) {
    auto* r = w->AddComponent<MeshRenderer>();
    // A fat tyre, the rim (slot 1, the character's wheel colour), a hub and
    // crossed spokes: the wheel reads from the side and edge-on from behind.
    r->parts = {MeshPart::At(MeshKind::Cylinder, {0, 0, 0}, {0.66f, 0.11f, 0.66f}, 0, {0, 0, 90}),
                MeshPart::At(MeshKind::Cylinder, {0, 0, 0}, {0.52f, 0.12f, 0.52f}, 1, {0, 0, 90}),
                MeshPart::At(MeshKind::Cylinder, {0, 0, 0}, {0.42f, 0.125f, 0.42f}, 0, {0, 0, 90}),
                MeshPart::At(MeshKind::Cylinder, {0, 0, 0}, {0.09f, 0.18f, 0.09f}, 2, {0, 0, 90}),
                MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.02f, 0.44f, 0.02f}, 2),
                MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.02f, 0.02f, 0.44f}, 2),
                MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.02f, 0.44f, 0.02f}, 2, {45, 0, 0}),
                MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.02f, 0.44f, 0.02f}, 2, {-45, 0, 0})};
    r->SetMaterials({Material::Flat({0.08f, 0.08f, 0.08f, 1}), Material::Flat({0.7f, 0.7f, 0.7f, 1}),
                     Material::Flat({0.75f, 0.76f, 0.78f, 1})});
    return r;
}

// A square tube from `a` to `b` in the bike's space.
MeshPart Rod(const Vec3& a, const Vec3& b, float thick, int slot) {
    Vec3 d = b - a;
    float len = glm::length(d);
    // The ends must differ, or this divides by zero.
    Vec3 y = d / len;
    Vec3 x(1, 0, 0);
    // Builds two axes square to the rod, starting from the bike's sideways x. A rod running
    // exactly along x would make this cross product zero and leave nothing to normalize, so rods
    // need some extent in y or z.
    Vec3 z = glm::cross(x, y);
    x = glm::cross(y, z);
    Mat4 m(1.0f);
    // The columns are the box's scaled axes and its midpoint, so a unit box spans exactly from a
    // to b.
    m[0] = Vec4(glm::normalize(x) * thick, 0);
    m[1] = Vec4(y * len, 0);
    m[2] = Vec4(glm::normalize(z) * thick, 0);
    m[3] = Vec4((a + b) * 0.5f, 1);
    return {MeshKind::Box, m, slot};
}
}  // namespace

BikeRig BuildBike(Scene& scene, const Vec3& position, float yawDegrees, int characterCount) {
    BikeRig rig;
    rig.root = scene.CreateObject("bicycle");
    rig.root->transform.localPosition = position;
    rig.root->transform.SetLocalEulerAngles({0, yawDegrees, 0});
    rig.bike = rig.root->AddComponent<Bike>();
    AddBikeSounds(rig.root, rig.bike);

    // A child of the root, not of the lean pivot, so the box stays upright in turns. Bike::Update
    // looks it up by this name among the root's children and passes it to the sweep as the bike's
    // own collider. Centred at 0.6 with a height of 1.2, it reaches from the ground to 1.2 m.
    rig.collider = rig.root->CreateChild(kBikeColliderName);
    auto* box = rig.collider->AddComponent<BoxCollider>();
    box->center = {0, 0.6f, 0};
    box->size = {0.5f, 1.2f, 1.6f};

    // Sits at the root's origin on the ground, so the bike leans about the line where its tyres
    // touch.
    rig.leanPivot = rig.root->CreateChild("LeanPivot");
    rig.body = rig.leanPivot->CreateChild("body");
    auto* frame = rig.body->AddComponent<MeshRenderer>();
    // Slot 2 takes the character's frame colour.
    const Vec3 crank{0, 0.3f, 0.02f}, seat{0, 0.78f, -0.2f}, head{0, 0.82f, 0.4f}, rear{0, 0.33f, -0.52f},
        front{0, 0.33f, 0.52f};
    // The rods share the joints above, so moving one joint moves every tube that meets there. The
    // rear and front points equal the wheel centres set below and must change with them.
    frame->parts = {Rod(crank, head, 0.055f, 2),
                    Rod(seat, head + Vec3(0, -0.04f, 0), 0.05f, 2),
                    Rod(crank, seat, 0.05f, 2),
                    Rod(crank + Vec3(0.05f, 0, 0), rear + Vec3(0.06f, 0, 0), 0.03f, 2),
                    Rod(crank + Vec3(-0.05f, 0, 0), rear + Vec3(-0.06f, 0, 0), 0.03f, 2),
                    Rod(seat + Vec3(0.04f, 0, 0), rear + Vec3(0.06f, 0, 0), 0.03f, 2),
                    Rod(seat + Vec3(-0.04f, 0, 0), rear + Vec3(-0.06f, 0, 0), 0.03f, 2),
                    Rod(head + Vec3(0.05f, 0.02f, 0), front + Vec3(0.06f, 0, 0), 0.035f, 0),
                    Rod(head + Vec3(-0.05f, 0.02f, 0), front + Vec3(-0.06f, 0, 0), 0.035f, 0),
                    Rod(head, head + Vec3(0, 0.14f, 0.04f), 0.05f, 0),
                    Rod(seat, seat + Vec3(0, 0.08f, 0), 0.035f, 0),
                    MeshPart::At(MeshKind::Box, {0, 0.88f, -0.24f}, {0.16f, 0.06f, 0.28f}, 1),
                    MeshPart::At(MeshKind::Cylinder, crank, {0.2f, 0.03f, 0.2f}, 0, {0, 0, 90}),
                    Rod(crank + Vec3(0.09f, 0, 0), crank + Vec3(0.09f, -0.12f, 0.1f), 0.025f, 0),
                    Rod(crank + Vec3(-0.09f, 0, 0), crank + Vec3(-0.09f, 0.12f, -0.1f), 0.025f, 0)};
    frame->SetMaterials({Material::Flat({0.2f, 0.2f, 0.2f, 1}), Material::Flat({0.05f, 0.05f, 0.05f, 1}),
                         Material::Flat({0.1f, 0.35f, 0.9f, 1})});

    GameObject* bars = rig.leanPivot->CreateChild("Handlebars");
    // Near the top of the stem, which ends at (0, 0.96, 0.44), so steering turns the bars about
    // the stem.
    bars->transform.localPosition = {0, 0.95f, 0.45f};
    bars->AddComponent<MeshRenderer>(MeshKind::Box, Material::Flat({0.15f, 0.15f, 0.15f, 1}))->parts = {
        MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.6f, 0.045f, 0.045f}),
        MeshPart::At(MeshKind::Box, {0.27f, 0, 0}, {0.1f, 0.06f, 0.06f}),
        MeshPart::At(MeshKind::Box, {-0.27f, 0, 0}, {0.1f, 0.06f, 0.06f}),
        MeshPart::At(MeshKind::Box, {0, -0.05f, -0.03f}, {0.05f, 0.12f, 0.05f})};
    rig.bike->handlebars = bars;

    rig.wheel1 = rig.leanPivot->CreateChild("wheel1");
    // The centre height equals the wheel's radius, which puts the tyre's lowest point at ground
    // level.
    rig.wheel1->transform.localPosition = {0, 0.33f, 0.52f};
    Wheel(rig.wheel1);
    rig.wheel2 = rig.leanPivot->CreateChild("wheel2");
    rig.wheel2->transform.localPosition = {0, 0.33f, -0.52f};
    Wheel(rig.wheel2);

    rig.rider = rig.leanPivot->CreateChild("Rider");
    rig.rider->transform.localPosition = {0, 0.45f, -0.15f};
    rig.rider->AddComponent<Animator>()->SetBool("ride", true);
    rig.rider->AddComponent<StickFigure>()->bodyColor = {0.1f, 0.15f, 0.4f, 1};

    rig.bike->leanPivot = rig.leanPivot;
    rig.bike->frontWheel = rig.wheel1;
    rig.bike->rearWheel = rig.wheel2;

    // The order matters: RidingCamera uses the selected character's number as the index. The
    // targets hang from the root, so leaning doesn't tilt or swing the point the camera follows. A
    // count of zero leaves the camera without a target.
    for (int c = 0; c < characterCount; ++c) {
        GameObject* t = rig.root->CreateChild("CameraTarget" + std::to_string(c));
        t->transform.localPosition = {0, 1.2f, 0};
        rig.cameraTargets.push_back(t);
    }
    return rig;
}

// RidingCamera::Start finds this object by name, so it must exist by then; otherwise the camera
// follows without its speed pull-back.
BikeControlHub* BuildControlHub(Scene& scene, Bike* bike) {
    GameObject* go = scene.CreateObject(kControlHubObjectName);
    auto* hub = go->AddComponent<BikeControlHub>();
    hub->bike = bike;
    return hub;
}

RidingCameraRig BuildRidingCamera(Scene& scene, const std::vector<GameObject*>& cameraTargets) {
    RidingCameraRig rig;
    rig.root = scene.CreateObject("RidingCamera");
    rig.camera = rig.root->AddComponent<Camera>();
    rig.follow = rig.root->AddComponent<RidingCamera>();
    for (GameObject* t : cameraTargets) rig.follow->cameraTargets.push_back(t);
    return rig;
}

}  // namespace k9::kits

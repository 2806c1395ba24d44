#include "kits/bmx/bmx_builder.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "kits/bmx/bike_sounds.h"

namespace k9::kits {

namespace {
MeshRenderer* Wheel(GameObject* w) {
    auto* r = w->AddComponent<MeshRenderer>();
    // Tyre and rim; the rim (slot 1) takes the character's wheel colour.
    r->parts = {MeshPart::At(MeshKind::Cylinder, {0, 0, 0}, {0.66f, 0.05f, 0.66f}, 0, {0, 0, 90}),
                MeshPart::At(MeshKind::Cylinder, {0, 0, 0}, {0.5f, 0.06f, 0.5f}, 1, {0, 0, 90})};
    r->SetMaterials({Material::Flat({0.08f, 0.08f, 0.08f, 1}), Material::Flat({0.7f, 0.7f, 0.7f, 1})});
    return r;
}
}  // namespace

BikeRig BuildBike(Scene& scene, const Vec3& position, float yawDegrees, int characterCount) {
    BikeRig rig;
    rig.root = scene.CreateObject("bicycle");
    rig.root->transform.localPosition = position;
    rig.root->transform.SetLocalEulerAngles({0, yawDegrees, 0});
    rig.bike = rig.root->AddComponent<Bike>();
    AddBikeSounds(rig.root, rig.bike);

    rig.collider = rig.root->CreateChild(kBikeColliderName);
    auto* box = rig.collider->AddComponent<BoxCollider>();
    box->center = {0, 0.6f, 0};
    box->size = {0.5f, 1.2f, 1.6f};

    rig.leanPivot = rig.root->CreateChild("LeanPivot");
    rig.body = rig.leanPivot->CreateChild("body");
    auto* frame = rig.body->AddComponent<MeshRenderer>();
    frame->parts = {MeshPart::At(MeshKind::Box, {0, 0.5f, 0}, {0.05f, 0.05f, 0.9f}, 0, {-15, 0, 0}),
                    MeshPart::At(MeshKind::Box, {0, 0.75f, -0.25f}, {0.22f, 0.05f, 0.25f}, 1),
                    MeshPart::At(MeshKind::Box, {0, 0.55f, 0.1f}, {0.06f, 0.06f, 0.7f}, 2, {20, 0, 0})};
    frame->SetMaterials({Material::Flat({0.2f, 0.2f, 0.2f, 1}), Material::Flat({0.05f, 0.05f, 0.05f, 1}),
                         Material::Flat({0.1f, 0.35f, 0.9f, 1})});

    GameObject* bars = rig.leanPivot->CreateChild("Handlebars");
    bars->transform.localPosition = {0, 0.95f, 0.45f};
    bars->AddComponent<MeshRenderer>(MeshKind::Box, Material::Flat({0.15f, 0.15f, 0.15f, 1}))->parts = {
        MeshPart::At(MeshKind::Box, {0, 0, 0}, {0.55f, 0.04f, 0.04f})};
    rig.bike->handlebars = bars;

    rig.wheel1 = rig.leanPivot->CreateChild("wheel1");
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

    for (int c = 0; c < characterCount; ++c) {
        GameObject* t = rig.root->CreateChild("CameraTarget" + std::to_string(c));
        t->transform.localPosition = {0, 1.2f, 0};
        rig.cameraTargets.push_back(t);
    }
    return rig;
}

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

/*
 * Checks which camera counts as the main one, and that a world point projected to pixels comes
 * back to the same place through a ray. The fixture gives each test an empty scene and a 1280 by
 * 720 viewport, and the expected pixel values follow from that size.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/camera.h"

using namespace k9;

namespace {

struct RenderCamera : ::testing::Test {
    // Declared before scene, which is initialised from it.
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    RenderCamera() { Camera::SetViewportSize(1280, 720); }
    Camera* Make(const char* name, float depth, const char* tag = "Untagged") {
        GameObject* go = scene.CreateObject(name);
        go->tag = tag;
        auto* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
};

TEST_F(RenderCamera, MainIsTheTaggedCameraElseTheHighestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* low = Make("low", -1);
    Camera* high = Make("high", 2);
    // Ties with high at depth 2, and the check below shows that the camera made first wins.
    Make("also high", 2);
    EXPECT_EQ(Camera::main(), high);
    Camera* tagged = Make("player cam", -5, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), high);
    high->gameObject()->SetActive(false);
    EXPECT_NE(Camera::main(), low);  // the other depth-2 camera
    EXPECT_EQ(Camera::main()->gameObject()->name, "also high");
}

TEST_F(RenderCamera, WorldToScreenAndBackThroughARay) {
    Camera* cam = Make("cam", 0);
    cam->transform().SetPosition(Vec3(10, 2, -5));
    cam->transform().SetEulerAngles(Vec3(0, 90, 0));  // looking along +x

    // The point is 20 units straight ahead of x = 10, so it lands on the viewport centre and z
    // carries the distance.
    Vec3 ahead = cam->WorldToScreenPoint(Vec3(30, 2, -5));
    EXPECT_NEAR(ahead.x, 640, 0.01f);
    EXPECT_NEAR(ahead.y, 360, 0.01f);
    EXPECT_NEAR(ahead.z, 20, 1e-3f);
    // Up is up on screen, and the camera's right (world -z here) is to the right.
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(30, 5, -5)).y, 360);
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(30, 2, -8)).x, 640);
    EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 2, -5)).z, 0);  // behind

    // Top edge of the view at 60 degrees vertical field.
    float h = 20 * std::tan(30 * kDeg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(30, 2 + h, -5)).y, 720, 0.05f);

    for (Vec3 world : {Vec3(30, 3, -7), Vec3(14, 0, -3), Vec3(100, 20, 25)}) {
        Vec3 sp = cam->WorldToScreenPoint(world);
        Ray r = cam->ScreenPointToRay(Vec2(sp));
        EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
        // The direction has unit length, so this dot product is the distance along the ray,
        // wherever on the line of sight the origin lies.
        float along = glm::dot(world - r.origin, r.direction);
        EXPECT_LT(glm::distance(r.GetPoint(along), world), 1e-2f);
        EXPECT_LT(glm::distance(cam->ScreenToWorldPoint(sp), world), 1e-2f);
    }
}

}  // namespace

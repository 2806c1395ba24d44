/*
 * Steps the engine and inspects the view each frame leaves in the render system: its batches,
 * culling counts, light and clear colour. Tests build a scene around the fixture's camera, call
 * Frame and read the result, often changing something and stepping again. The render system and
 * the draw distance are shared beyond a single test, so whatever a test changes there has to be
 * put back. Static renderers are held to the same output as those walked every frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/stick_figure.h"

using namespace k9;

namespace {

struct RenderViewWalk : ::testing::Test {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    Camera* cam;
    RenderSystem& rs = RenderSystem::Get();

    RenderViewWalk() {
        Camera::SetViewportSize(1280, 720);
        // The render system outlives the fixture, so each test starts with no renderer plugged in.
        rs.SetRenderer(nullptr);
        GameObject* go = scene.CreateObject("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        cam->transform().SetPosition(Vec3(0, 2, -10));  // looking along +z
    }
    MeshRenderer* Box(const char* name, const MaterialPtr& m, Vec3 at, GameObject* parent = nullptr) {
        GameObject* go = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        auto* r = go->AddComponent<MeshRenderer>(MeshKind::Box, m);
        go->transform.SetPosition(at);
        return r;
    }
    // The result is a reference into the render system, so copy out whatever has to be compared
    // with a later frame.
    const RenderView& Frame() {
        engine.Step(1 / 60.f);
        return rs.lastView();
    }
};

TEST_F(RenderViewWalk, VisibleRenderersAreBatchedByMaterialAndMesh) {
    auto brick = Material::Create("brick");
    auto glass = Material::Create("glass");
    Box("house 1", brick, Vec3(-3, 0, 5));
    Box("house 2", brick, Vec3(0, 0, 5));
    Box("house 3", brick, Vec3(3, 0, 5));
    Box("shop", glass, Vec3(0, 0, 20));
    auto* roundShop = scene.CreateObject("kiosk")->AddComponent<MeshRenderer>(MeshKind::Cylinder, glass);
    roundShop->transform().SetPosition(Vec3(2, 0, 8));
    // A disabled renderer and one under an inactive parent are left out before culling, so neither
    // adds to culledCount below.
    Box("switched off", brick, Vec3(0, 0, 6))->SetEnabled(false);
    GameObject* hidden = scene.CreateObject("hidden level");
    hidden->SetActive(false);
    Box("inside hidden", brick, Vec3(0, 0, 7), hidden);
    Box("behind the camera", brick, Vec3(0, 0, -30));
    Box("far off to the side", glass, Vec3(500, 0, 5));

    const RenderView& v = Frame();
    ASSERT_TRUE(v.hasCamera);
    // Three batches come from two materials, because glass is used with two meshes: 3 brick boxes,
    // 1 glass box and 1 glass cylinder make the 5 instances.
    ASSERT_EQ(v.batches.size(), 3u);
    EXPECT_EQ(v.batches[0].material, brick);
    EXPECT_EQ(v.batches[0].models.size(), 3u);
    ASSERT_NE(v.FindBatch(glass.get(), MeshKind::Box), nullptr);
    EXPECT_EQ(v.FindBatch(glass.get(), MeshKind::Box)->models.size(), 1u);
    EXPECT_EQ(v.FindBatch(glass.get(), MeshKind::Cylinder)->models.size(), 1u);
    EXPECT_EQ(v.instanceCount, 5);
    // The box behind the camera and the one 500 units to the side.
    EXPECT_EQ(v.culledCount, 2);
    EXPECT_EQ(rs.DrawCallsLastFrame(), 3);
    // Column 3 of a model matrix is its translation. Index 1 is house 2, so instances stay in the
    // order they were made.
    EXPECT_EQ(v.batches[0].models[1][3], Vec4(0, 0, 5, 1));

    // The box under it joins the three houses, which gives 4 brick instances.
    hidden->SetActive(true);
    EXPECT_EQ(Frame().InstancesOf(brick.get()), 4);
}

TEST_F(RenderViewWalk, ChangingAMaterialSlotMovesTheDrawToItsBatch) {
    auto grey = Material::Create("grey");
    auto red = Material::Create("red");
    MeshRenderer* a = Box("car 1", grey, Vec3(0, 0, 5));
    Box("car 2", grey, Vec3(2, 0, 5));
    EXPECT_EQ(Frame().batches.size(), 1u);
    a->SetMaterial(red);
    const RenderView& v = Frame();
    EXPECT_EQ(v.InstancesOf(grey.get()), 1);
    EXPECT_EQ(v.InstancesOf(red.get()), 1);
    // The object has to be gone from the very next frame, and its batch with it.
    Destroy(a->gameObject());
    EXPECT_EQ(Frame().batches.size(), 1u);  // red's batch left with its last member
    EXPECT_EQ(rs.lastView().FindBatch(red.get(), MeshKind::Box), nullptr);
}

TEST_F(RenderViewWalk, PartsDrawWithTheirOwnSlotsAndMissingMaterialsDrawDefault) {
    auto chrome = Material::Create("chrome");
    auto paint = Material::Create("paint");
    auto* bike = scene.CreateObject("body")->AddComponent<MeshRenderer>();
    bike->transform().SetPosition(Vec3(0, 0, 4));
    // Slot 1 is empty and the last part asks for slot 7, which does not exist. Both spheres fall
    // back to the default material, hence the 2 instances expected of it.
    bike->SetMaterials({chrome, nullptr, paint});
    bike->parts = {MeshPart::At(MeshKind::Cylinder, Vec3(0, 0.5f, 0), Vec3(0.05f, 1, 0.05f), 0),
                   MeshPart::At(MeshKind::Box, Vec3(0, 0.6f, 0.3f), Vec3(0.1f, 0.1f, 0.8f), 2),
                   MeshPart::At(MeshKind::Box, Vec3(0, 0.6f, -0.3f), Vec3(0.1f, 0.1f, 0.8f), 2),
                   MeshPart::At(MeshKind::Sphere, Vec3(0, 1, 0), Vec3(0.1f), 1),
                   MeshPart::At(MeshKind::Sphere, Vec3(0, 1, 0), Vec3(0.1f), 7)};
    const RenderView& v = Frame();
    EXPECT_EQ(v.InstancesOf(chrome.get()), 1);
    EXPECT_EQ(v.InstancesOf(paint.get()), 2);
    EXPECT_EQ(v.InstancesOf(Material::Default().get()), 2);
    // The first box part sits 0.3 ahead of a renderer at z = 4, so part offsets are added to the
    // object's own position.
    EXPECT_NEAR(v.FindBatch(paint.get(), MeshKind::Box)->models[0][3].z, 4.3f, 1e-5f);
}

TEST_F(RenderViewWalk, StickFiguresDrawBonesJointsAndHeadWithTheirColours) {
    GameObject* officer = scene.CreateObject("FPS Player");
    officer->transform.SetPosition(Vec3(0, 0, 5));
    auto* fig = officer->AddComponent<StickFigure>();
    fig->bodyColor = Color{0, 0, 0.6f, 1};
    fig->headColor = Color{1, 0.8f, 0.6f, 1};
    auto* anim = officer->AddComponent<Animator>();

    const RenderView& v = Frame();
    // Flat returns the same material for the same colour, so these pointers match the ones the
    // figure draws with.
    MaterialPtr body = Material::Flat(fig->bodyColor), head = Material::Flat(fig->headColor);
    ASSERT_NE(v.FindBatch(body.get(), MeshKind::LowCylinder), nullptr);
    // Arms and legs, two pieces each, and the shoulders: the trousers wear the shirt's colour unless told.
    EXPECT_EQ(v.FindBatch(body.get(), MeshKind::LowCylinder)->models.size(), 10u);
    EXPECT_NE(v.FindBatch(body.get(), MeshKind::LowCapsule), nullptr) << "a torso with volume";
    // Gives the height of the topmost sphere's centre, or -1e9 when the view has no batch of
    // head-coloured spheres.
    auto highestSkin = [&](const RenderView& view) {
        const RenderBatch* b = view.FindBatch(head.get(), MeshKind::Sphere);  // the head; hands are low spheres
        float top = -1e9f;
        for (const Mat4& m : b ? b->models : std::vector<Mat4>{}) top = std::max(top, m[3].y);
        return top;
    };
    EXPECT_GT(highestSkin(v), 1.5f) << "the head stands at the top";

    // Dead: the head goes down to the ground with the rest.
    anim->SetBool("die", true);
    // The fall takes time to play, so a whole second passes before the head's height is read.
    engine.Advance(1.0f);
    EXPECT_LT(highestSkin(rs.lastView()), 0.3f);

    // A dressed figure uses its material slots instead.
    auto uniform = Material::Create("body_mat");
    fig->SetMaterials({uniform});
    EXPECT_EQ(Frame().InstancesOf(uniform.get()), 10 + 10 + 2);  // limbs, their joints, torso and hips
    EXPECT_EQ(rs.lastView().InstancesOf(body.get()), 0);
}

// A draw distance drops what lies wholly beyond it, measured from the camera
// to the nearest point of a mesh's bounding sphere.
TEST_F(RenderViewWalk, DrawDistanceDropsOnlyWhatLiesWhollyBeyondIt) {
    auto m = Material::Create("m");
    Box("near", m, {0, 2, 30});           // 40 m from the camera
    // A unit box has a bounding sphere of radius about 0.87, so its nearest point is at 50.5 -
    // 0.87 = 49.63 and it is kept. The far box is 55 away, nearest point 54.13, and is dropped.
    Box("straddling", m, {0, 2, 40.5f});  // 50.5 m, its sphere reaching back inside 50 m
    Box("far", m, {0, 2, 45});
    RenderSettings::drawDistance = 50;
    const RenderView& v = Frame();
    EXPECT_EQ(v.instanceCount, 2);
    EXPECT_EQ(v.culledCount, 1);
    // The setting is global, so this also restores it for the tests that follow.
    RenderSettings::drawDistance = 0;
    EXPECT_EQ(Frame().instanceCount, 3) << "0: only the camera's far plane";
}

// What each batch draws, order aside: static renderers must draw what the
// same renderers walked every frame draw.
std::vector<std::vector<float>> Drawn(const RenderView& v) {
    std::vector<std::vector<float>> out;
    for (const RenderBatch& b : v.batches)
        for (const Mat4& m : b.models)
            out.push_back({float(b.material->id()), float(b.mesh), m[3].x, m[3].y, m[3].z, m[0].x});
    std::sort(out.begin(), out.end());
    return out;
}

// A city of boxes and kiosks over several chunks, seen from poses that leave
// chunks behind, partly in view, wholly in view, and past the draw distance.
TEST_F(RenderViewWalk, StaticRenderersDrawWhatTheWalkDraws) {
    auto brick = Material::Create("brick");
    auto glass = Material::Create("glass");
    std::vector<Renderer*> all;
    for (int x = -6; x <= 6; ++x)
        for (int z = -6; z <= 6; ++z) {
            MeshRenderer* r = Box("block", (x + z) % 3 ? brick : glass, Vec3(x * 13.0f, 0, z * 13.0f));
            // The remainder takes the sign of the product in C++, so only blocks whose x and z
            // share a sign can become kiosks: 1 * 5 gives 1, but 1 * -3 gives -3.
            if ((x * z) % 4 == 1) {
                r->parts = {MeshPart::At(MeshKind::Cylinder, {0, 1, 0}, {1, 2, 1}, 0),
                            MeshPart::At(MeshKind::Box, {2, 0, 0}, {4, 0.2f, 4}, 1)};
                // The parts name slots 0 and 1, so the column is glass and the slab brick,
                // whatever material the box was made with.
                r->SetMaterials({glass, brick});
            }
            all.push_back(r);
        }
    // Wider than a chunk: a chunk of its own.
    MeshRenderer* ground = Box("ground", brick, Vec3(0, -0.05f, 0));
    ground->transform().localScale = {200, 0.1f, 200};
    all.push_back(ground);

    struct Pose {
        Vec3 at, lookAt;
        float drawDistance;
    };
    // The fifth pose looks almost straight down: aiming at z = 1 keeps its direction from being
    // exactly vertical.
    const Pose poses[] = {{{0, 2, -10}, {0, 2, 10}, 0},     {{0, 2, -10}, {0, 2, 10}, 40},
                          {{60, 30, 60}, {0, 0, 0}, 0},     {{-90, 2, 0}, {90, 2, 0}, 0},
                          {{0, 200, 0}, {0, 0, 1}, 0},      {{30, 1, 30}, {31, 1, 25}, 25}};
    for (const Pose& p : poses) {
        cam->transform().SetPosition(p.at);
        cam->transform().LookAt(p.lookAt);
        RenderSettings::drawDistance = p.drawDistance;
        // Both frames use the same camera and draw distance, so the static flag is the only
        // difference between them.
        for (Renderer* r : all) r->isStatic = false;
        const RenderView& walked = Frame();
        // Rows and count are copied now, because walked refers to the render system's view and the
        // next Frame may change it.
        const auto expected = Drawn(walked);
        const int culled = walked.culledCount;
        for (Renderer* r : all) r->isStatic = true;
        const RenderView& gathered = Frame();
        EXPECT_EQ(Drawn(gathered), expected) << "from " << p.at.x << "," << p.at.y << "," << p.at.z;
        // Culling by chunk must still add up to the same number of dropped draws as testing them
        // one by one.
        EXPECT_EQ(gathered.culledCount, culled);
        // Without this, two empty views would count as a match.
        EXPECT_GT(expected.size(), 0u);
    }
    RenderSettings::drawDistance = 0;
}

TEST_F(RenderViewWalk, StaticRenderersAreGatheredOnceAndAgainWhenOneChanges) {
    auto grey = Material::Create("grey");
    auto red = Material::Create("red");
    GameObject* block = scene.CreateObject("block");
    MeshRenderer* a = Box("house", grey, Vec3(0, 0, 5), block);
    MeshRenderer* b = Box("shop", grey, Vec3(3, 0, 5), block);
    MeshRenderer* mover = Box("mover", grey, Vec3(-3, 0, 5));
    for (MeshRenderer* r : {a, b}) r->isStatic = true;

    Frame();
    // Read after a second frame, so that the first gathering is already included in the count.
    const int once = Frame().statics.gathered;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(rs.lastView().statics.gathered, once) << "nothing moved: not gathered again";
    mover->transform().SetPosition({-4, 0, 5});
    EXPECT_EQ(Frame().statics.gathered, once) << "a thing that is not static moves on its own";
    // The house and the shop from the gathered set plus the mover.
    EXPECT_EQ(Frame().FindBatch(grey.get(), MeshKind::Box)->models.size(), 3u);

    // Flagged static, then moved anyway (its parent here): drawn where it now is.
    block->transform.SetPosition({0, 0, 10});
    const RenderView& moved = Frame();
    // Two static renderers moved with their parent, yet they cost one more gathering between them.
    EXPECT_EQ(moved.statics.gathered, once + 1);
    std::vector<float> zs;
    for (const Mat4& m : moved.FindBatch(grey.get(), MeshKind::Box)->models) zs.push_back(m[3].z);
    std::sort(zs.begin(), zs.end());
    // The mover is still at 5, and both children went from 5 to 5 + 10 = 15.
    EXPECT_EQ(zs, (std::vector<float>{5, 15, 15}));

    b->SetMaterial(red);
    EXPECT_EQ(Frame().InstancesOf(red.get()), 1);
    a->SetEnabled(false);
    // The shop is red by now and the house is off, so the mover is the only grey box left.
    EXPECT_EQ(Frame().InstancesOf(grey.get()), 1);
    a->SetEnabled(true);
    b->SetEnabled(false);
    // The house is back beside the mover, while the shop, the only red box, is off.
    EXPECT_EQ(Frame().InstancesOf(grey.get()), 2);
    EXPECT_EQ(rs.lastView().InstancesOf(red.get()), 0);
}

TEST_F(RenderViewWalk, LightAndClearColourComeFromTheScene) {
    cam->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
    const RenderView& v0 = Frame();
    EXPECT_EQ(v0.clearColor, cam->backgroundColor);
    // With no light in the scene yet, the view still has to carry a direction of unit length.
    EXPECT_NEAR(glm::length(v0.lightDirection), 1, 1e-5f);

    auto* sun = scene.CreateObject("Directional Light")->AddComponent<Light>();
    // A pitch of 90 degrees turns the light's forward axis to -y, the value checked below.
    sun->transform().SetEulerAngles(Vec3(90, 0, 0));  // straight down
    sun->intensity = 0.8f;
    const RenderView& v = Frame();
    EXPECT_NEAR(v.lightDirection.y, -1, 1e-5f);
    EXPECT_FLOAT_EQ(v.lightIntensity, 0.8f);

    // This is the scene's only camera, so the next view has none and no draw calls are made for
    // it.
    cam->SetEnabled(false);
    EXPECT_FALSE(Frame().hasCamera);
    EXPECT_EQ(rs.nullRenderer().DrawCallsLastFrame(), 0);
}

// The platform's renderer receives every frame's view.
TEST_F(RenderViewWalk, PluggedInRendererGetsTheFrame) {
    // Keeps only counts, not the view itself, so the checks can run after the frames are over.
    struct Recorder : IRenderer {
        int frames = 0;
        size_t batches = 0;
        void Render(const RenderView& v) override {
            ++frames;
            batches = v.batches.size();
        }
        int DrawCallsLastFrame() const override { return int(batches) + 1; }
    } recorder;
    Box("box", Material::Create("m"), Vec3(0, 0, 5));
    rs.SetRenderer(&recorder);
    engine.StepFrames(3);
    // The render system holds a plain pointer to a local object, so it must be unplugged before
    // the test returns.
    rs.SetRenderer(nullptr);
    EXPECT_EQ(recorder.frames, 3);
    EXPECT_EQ(recorder.batches, 1u);
}

}  // namespace

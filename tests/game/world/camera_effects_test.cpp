/*
 * Steps camera, touch-area, water and timed-removal components through an Engine frame by frame
 * and compares their fields with values worked out by hand. Pointer input goes into the static
 * InputFeed first, and the next Step carries it through the InputSystem to the components, so a
 * check after feeding needs a Step in between. The water tests set their options after
 * AddComponent but before the first Step, because that Step cuts the atlas into frames and starts
 * the animation clock. Angle clamping is a plain function and is checked without an engine.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/pointer_events.h"
#include "game/world/destroy_me.h"
#include "game/world/fixed_touch_field.h"
#include "game/world/liquid_anim.h"
#include "game/world/orbit_movement.h"
#include "game/world/orbit_step.h"
#include "game/world/swipe_rotate_cam.h"

using namespace k9;
using namespace game::world;

namespace {

constexpr float kDt = 1 / 60.f;

// The engine is given a pointer to the input member, and members are destroyed in reverse order,
// so input goes before engine. The destructor therefore unregisters it first, or the engine would
// be left holding a dead pointer. The scene belongs to the engine and is only borrowed here.
struct InputScene : ::testing::Test {
    Engine engine;
    InputSystem input;
    Scene* scene;
    InputScene() {
        engine.AddSystem(&input);
        scene = &engine.NewEmptyScene();
    }
    ~InputScene() override { engine.RemoveSystem(&input); }
};

// One turn is added or taken off at most once, and the clamp follows. So 720 becomes 360 and then
// stops at 90, while -725 becomes -365 and fits the wide range as it is. Exactly -360 is not
// wrapped: it ends at -90, where a wrap would have given 0.
TEST(ClampAngleTest, WrapsOnceThenClamps) {
    const struct {
        float a, min, max, expected;
    } cases[] = {
        {45, -20, 80, 45},    {100, -20, 80, 80},   {-30, -20, 80, -20}, {370, -90, 90, 10},
        {-400, -90, 90, -40}, {-360, -90, 90, -90}, {720, -90, 90, 90},  {-725, -400, 400, -365},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ClampAngle(c.a, c.min, c.max), c.expected) << c.a;
}

TEST_F(InputScene, SwipeDragTurnsTheCameraThenItCoastsAndSlowsDown) {
    GameObject* target = scene->CreateObject("Pedestal");
    target->transform.localPosition = {1, 2, 3};
    auto* cam = scene->CreateObject("Camera")->AddComponent<SwipeRotateCam>();
    cam->Target = target;

    // One unit of "Mouse X" in one frame while the button is held.
    InputFeed::SetMouseButton(0, true);
    // Dividing by the axis scale cancels the scaling done on input, so the axis reads exactly 1
    // and the expected turn stays easy to work out.
    InputFeed::AddMouseDelta({1 / Input::kPointerAxisScale, 0});
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(cam->rotationYAxis, 0.8f);  // 20 x 1 x distance 2 x 0.02
    // The turn uses the full speed first and the slowing comes after it in the same frame: 0.8 x
    // (1 - 2/60) is about 0.773.
    EXPECT_FLOAT_EQ(cam->velocityX, 0.8f * (1 - kDt * 2));
    InputFeed::SetMouseButton(0, false);

    float before = cam->rotationYAxis;
    engine.StepFrames(30);
    // The first coasting frame adds only about 0.773, so passing 0.8 takes at least two frames of
    // coasting.
    EXPECT_GT(cam->rotationYAxis, before + 0.8f);  // still circling after release
    // At 1/60 s a frame the speed keeps 29/30 of itself each time. After 31 frames about 35% is
    // left, just under the 40% allowed here.
    EXPECT_LT(cam->velocityX, 0.8f * 0.4f);
    EXPECT_GT(cam->velocityX, 0);

    // The camera sits `distance` from the target and looks straight at it.
    Transform& t = cam->transform();
    EXPECT_NEAR(glm::distance(t.position(), target->transform.position()), 2, 1e-4f);
    Vec3 toTarget = glm::normalize(target->transform.position() - t.position());
    EXPECT_NEAR(glm::dot(toTarget, t.forward()), 1, 1e-5f);
}

TEST_F(InputScene, PitchStopsAtItsLimitAndTheMoveOnlyCountsWhilePressed) {
    GameObject* target = scene->CreateObject("Pedestal");
    auto* cam = scene->CreateObject("Camera")->AddComponent<SwipeRotateCam>();
    cam->Target = target;
    cam->rotationXAxis = 80;
    // Pitch is reduced by velocityY, so a negative speed raises it: 80 - (-200) = 280, which is
    // then held at 90.
    cam->velocityY = -200;  // would carry the pitch to 280
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(cam->rotationXAxis, 90);
    // Speed left over from the first frame keeps pushing against the limit, so the clamp has to
    // hold on later frames too.
    engine.StepFrames(10);
    EXPECT_FLOAT_EQ(cam->rotationXAxis, 90);

    InputFeed::AddMouseDelta({50, 50});  // no button held: no turn
    // Nothing has turned the camera sideways in this test, so slowing down has no speed to reduce
    // and a change could only come from the mouse.
    float vx = cam->velocityX;
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(cam->velocityX, vx);
}

TEST_F(InputScene, OrbitMovementFollowsTheTouchAreaAndDoesNothingWithoutATarget) {
    GameObject* pad = scene->CreateObject("OrbitTouchArea");
    auto* field = pad->AddComponent<FixedTouchField>();
    GameObject* camObject = scene->CreateObject("Camera");
    // The angles are set before the component is added, because it copies its starting yaw and
    // pitch from the object.
    camObject->transform.SetEulerAngles({10, 30, 0});
    auto* orbit = camObject->AddComponent<OrbitMovement>();
    // Both instance pointers are expected as soon as AddComponent returns, before a frame has run.
    EXPECT_EQ(OrbitMovement::instance.get(), orbit);
    EXPECT_EQ(FixedTouchField::instance.get(), field);

    orbit->velocityX = 3;
    Vec3 placed = camObject->transform.position();
    engine.StepFrames(5);
    EXPECT_EQ(orbit->velocityX, 3);  // no target: the speeds keep their values
    EXPECT_EQ(camObject->transform.position(), placed);
    EXPECT_NEAR(orbit->rotationYAxis, 30, 1e-3f);  // taken from the object at start
    EXPECT_NEAR(orbit->rotationXAxis, 10, 1e-3f);

    GameObject* target = scene->CreateObject("Pedestal");
    orbit->target = target;
    // Clears the 3 set above, which would otherwise add to the turn measured below.
    orbit->velocityX = 0;
    InputFeed::SetMousePosition({100, 100});
    engine.Step(kDt);
    field->OnPointerDown(PointerEventData{.pointerId = kMousePointerId, .position = {100, 100}});
    InputFeed::SetMousePosition({110, 100});
    // This one step has to do both halves: the field turns the 10 pixels into TouchDist, and the
    // orbit reads it and turns 120 x 10 x 0.02 = 24 degrees, from 30 to 54.
    engine.Step(kDt);
    EXPECT_EQ(field->TouchDist, Vec2(10, 0));
    EXPECT_NEAR(orbit->rotationYAxis, 30 + 120 * 10 * 0.02f, 1e-3f);

    field->OnPointerUp(PointerEventData{});
    // After release the field reports no movement, so from here on the orbit is turned by its
    // remaining speed alone.
    engine.Step(kDt);
    EXPECT_EQ(field->TouchDist, Vec2(0, 0));
    float coasting = orbit->velocityX;
    engine.Step(kDt);
    EXPECT_LT(orbit->velocityX, coasting);
    EXPECT_GT(orbit->velocityX, 0);
}

// The pointer id picks a touch by its place in the list when 0 <= id < touches, and otherwise the
// mouse position is used. Id 1 with two touches reads (110, 20), but with one touch it reads the
// mouse at (500, 400).
TEST_F(InputScene, TouchFieldTakesThePointerIdAsATouchIndexAndFallsBackToTheMouse) {
    const struct {
        int pointerId;
        int touches;
        bool fromTouch;
    } cases[] = {{kMousePointerId, 1, false},
                 {-5, 2, false},
                 {0, 1, true},
                 {1, 2, true},
                 {1, 1, false},
                 {3, 2, false},
                 {0, 0, false}};
    for (const auto& c : cases) {
        auto* field = scene->CreateObject("Area")->AddComponent<FixedTouchField>();
        InputFeed::SetMousePosition({500, 400});
        // Finger ids start at 100, so they can't be mistaken for list positions: a lookup by
        // finger id would find no match for 0 or 1.
        for (int t = 0; t < c.touches; ++t) InputFeed::TouchDown(100 + t, {float(10 + 100 * t), 20});
        engine.Step(kDt);
        // Pressing at the origin makes the first distance equal to the pointer's own position,
        // which shows at once which source was read.
        field->OnPointerDown(PointerEventData{.pointerId = c.pointerId, .position = {0, 0}});
        engine.Step(kDt);
        Vec2 expected = c.fromTouch ? Vec2(float(10 + 100 * c.pointerId), 20) : Vec2(500, 400);
        EXPECT_EQ(field->TouchDist, expected) << c.pointerId << " with " << c.touches;
        EXPECT_EQ(field->PointerOld, expected);
        for (int t = 0; t < c.touches; ++t) InputFeed::TouchUp(100 + t, {0, 0});
        // Lets the released touches leave the list, so the next case starts with only its own.
        engine.StepFrames(2);
        Destroy(field->gameObject());
    }
}

// An atlas of 8 x 8 cells of 2 x 2 pixels, each cell coloured by its column and its row from the top.
TexturePtr NumberedAtlas(int tiles = 8, int cell = 2) {
    auto atlas = std::make_shared<Texture2D>(tiles * cell, tiles * cell, "Atlas");
    for (int y = 0; y < tiles * cell; ++y)
        for (int x = 0; x < tiles * cell; ++x) {
            // Pixel rows count from the bottom while frames count from the top, so the row is
            // turned over: with 8 tiles of 2 pixels, y = 15 is row 0 and y = 0 is row 7.
            int col = x / cell, rowFromTop = tiles - 1 - y / cell;
            // Dividing by 16 keeps the largest index, 7, well below full brightness; the frame
            // test multiplies by 16 to read the index back.
            atlas->SetPixel(x, y, {float(col) / 16, float(rowFromTop) / 16, 0, 1});
        }
    atlas->Apply();
    return atlas;
}

// The scene reference is initialised from engine, so engine must stay declared above it.
// LiquidAnim is handed no material: its link to this one is the MeshRenderer on the same object.
// Keeping the atlas and material here lets a test compare them after the water is gone.
struct LiquidScene {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    TexturePtr atlas;
    MaterialPtr material;
    GameObject* water = nullptr;
    LiquidAnim* liquid = nullptr;
    explicit LiquidScene(TexturePtr a = NumberedAtlas()) : atlas(std::move(a)) {
        material = Material::Create("Water", Color::White(), atlas);
        water = scene.CreateObject("Water");
        water->AddComponent<MeshRenderer>(MeshKind::Cylinder, material);
        liquid = water->AddComponent<LiquidAnim>();
    }
};

// Frame k comes from column k % 8 and row k / 8, so frame 10 must carry column 2 and row 1.
TEST(LiquidAnimTest, FramesRunFromTheTopLeftCellRowByRow) {
    LiquidScene s;
    s.engine.Step(0.01f);
    ASSERT_EQ(s.liquid->_animationTexture.size(), 64u);
    for (int k = 0; k < 64; ++k) {
        const TexturePtr& f = s.liquid->_animationTexture[size_t(k)];
        ASSERT_TRUE(f);
        ASSERT_EQ(f->width(), 2);
        Color c = f->GetPixel(1, 1);
        EXPECT_NEAR(c.r * 16, float(k % 8), 0.05f) << k;
        EXPECT_NEAR(c.g * 16, float(k / 8), 0.05f) << k;
    }
    EXPECT_EQ(s.material->mainTexture, s.liquid->_animationTexture[0]);
}

// A frame lasts 0.04 s, or four steps: 255 steps give 63.75, frame 63, and 257 give 64.25, which
// wraps to 0. No check falls on a multiple of four steps, where rounding in the summed time could
// tip the result either way.
TEST(LiquidAnimTest, AdvancesTwentyFiveFramesASecondAndWrapsAfterSixtyFour) {
    LiquidScene s;
    s.liquid->scrollSpeed = {0.5f, 0};
    s.liquid->textureSize = {3, 3};
    s.engine.Step(0.01f);  // starts the clock
    const struct {
        int steps;  // of 0.01 s since the start
        int frame;
    } checks[] = {{3, 0}, {5, 1}, {50, 12}, {255, 63}, {257, 0}, {261, 1}, {515, 0}, {521, 2}};
    // Runs on through all checks, so each step count is measured from the start of the clock and
    // the table must stay in rising order.
    int done = 0;
    for (const auto& c : checks) {
        for (; done < c.steps; ++done) s.engine.Step(0.01f);
        EXPECT_EQ(s.liquid->currentFrame(), c.frame) << c.steps;
        EXPECT_EQ(s.material->mainTexture, s.liquid->_animationTexture[size_t(c.frame)]) << c.steps;
    }
    EXPECT_EQ(s.material->GetTextureScale(Material::kMainTex), Vec2(3, 3));
    // The scroll also counts the step that started the clock, hence the + 1: 0.5 x 5.22 s = 2.61.
    // The offset is not wrapped back below 1.
    EXPECT_NEAR(s.material->GetTextureOffset(Material::kMainTex).x, 0.5f * 0.01f * (521 + 1), 1e-3f);
}

TEST(LiquidAnimTest, FewerFramesThanCellsNeverShowsAFrameThatWasNotCut) {
    LiquidScene s(NumberedAtlas(2, 4));
    s.liquid->AnimTileX = s.liquid->AnimTileY = 2;
    s.liquid->framesCount = 3;
    s.liquid->animSpeedFPS = 10;
    // About 3.9 s at 10 frames a second passes through the three frames some 13 times, and 0.013 s
    // doesn't divide the frame time evenly, so the samples drift across the frame edges.
    for (int i = 0; i < 300; ++i) {
        s.engine.Step(0.013f);
        // Checked with an assertion before the index is used: -1 stands for no frame and would
        // become a huge size_t.
        ASSERT_GE(s.liquid->currentFrame(), 0);
        ASSERT_LT(s.liquid->currentFrame(), 3) << i;
        EXPECT_EQ(s.material->mainTexture, s.liquid->_animationTexture[size_t(s.liquid->currentFrame())]);
    }
}

TEST(LiquidAnimTest, DestroyingItFreesItsFramesAndLeavesTheAtlas) {
    LiquidScene s;
    s.engine.StepFrames(10);
    // Weak pointers watch the frames without keeping them alive. The material has to be given its
    // atlas back, since a frame left in mainTexture would never expire.
    std::vector<std::weak_ptr<Texture2D>> frames(s.liquid->_animationTexture.begin(),
                                                 s.liquid->_animationTexture.end());
    const uint64_t atlasVersion = s.atlas->version();
    Destroy(s.water);
    s.engine.Step(kDt);
    for (size_t k = 0; k < frames.size(); ++k) EXPECT_TRUE(frames[k].expired()) << k;
    EXPECT_EQ(s.material->mainTexture, s.atlas);
    EXPECT_EQ(s.atlas->version(), atlasVersion);
}

TEST(LiquidAnimTest, ZeroTilesCutsEmptyFramesWithoutFailing) {
    LiquidScene s;
    s.liquid->AnimTileX = 0;
    s.engine.StepFrames(5);
    // With no columns there is no frame to show, so the index stays at -1 and the material keeps
    // the whole atlas.
    EXPECT_EQ(s.liquid->currentFrame(), -1);
    EXPECT_EQ(s.material->mainTexture, s.atlas);
}

// Steps of 0.25 s are exact in binary, so 19 of them give 4.75 and the twentieth reaches 5 without
// rounding. The timer is read through a plain pointer and so only while the object lives; the Ref
// reports its removal.
TEST(DestroyMeTest, RemovesItsObjectOnTheFrameFiveSecondsAddUp) {
    Engine engine;
    Scene& scene = engine.NewEmptyScene();
    GameObject* puff = scene.CreateObject("Puff");
    puff->CreateChild("Smoke");
    auto* d = puff->AddComponent<destroyMe>();
    Ref<GameObject> alive(puff);
    engine.StepFrames(19, 0.25f);
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(d->timer, 4.75f);
    engine.Step(0.25f);
    EXPECT_FALSE(alive);
}

}  // namespace

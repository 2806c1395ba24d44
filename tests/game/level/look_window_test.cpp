// The look of the game drawn in a real (offscreen) window, checked by its
// pixels: levels differ in sky and light, the dog reads from the saddle, and
// the armed criminal's colours are nobody else's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/input/screen.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/stick_figure.h"
#include "game/scenes/levels_cast.h"
#include "game/scenes/prefabs.h"
#include "kits/fps/fps_builder.h"
#include "tests/game/level/gameplay_fixture.h"

namespace k9test {
namespace {

using k9::Vec3;

// A colour with channels from 0 to 255 when read from a frame. Distance adds up the three channel
// differences: (10, 20, 30) against (20, 10, 30) gives 20, and black against white gives 765.
struct Rgb {
    int r = 0, g = 0, b = 0;
    int Distance(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// A hidden window together with the last frame read from it, four bytes per pixel. Open has to
// succeed before Grab, and Grab has to run before At or Mean, whose coordinates must lie inside
// that frame.
struct Window {
    k9::platform::SdlPlatform platform;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    bool Open() {
        // Without a display server SDL is pointed at its offscreen driver, which has to happen
        // before the platform opens. The final 0 keeps a driver that the environment has already
        // chosen.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        k9::platform::PlatformConfig config;
        config.window.hidden = true;
        config.window.vsync = false;
        config.audio = false;
        std::string why;
        return platform.Open(config, &why);
    }
    ~Window() {
        if (platform.isOpen()) platform.Close();
        // Screen and viewport sizes are global, so they go back to their defaults for later tests,
        // even if Open failed.
        k9::Screen::Reset();
        k9::Camera::SetViewportSize(k9::Screen::kDefaultWidth, k9::Screen::kDefaultHeight);
    }
    void Grab() { pixels = platform.window().ReadPixels(&width, &height); }
    // y counts from the top.
    Rgb At(int x, int y) const {
        // The buffer starts with the bottom row, so y is flipped: in a frame 720 pixels high, y =
        // 0 reads row 719.
        size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The end coordinates are not included. An empty area leaves n at 0 and gives black instead of
    // a division by zero.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                Rgb c = At(x, y);
                r += c.r, g += c.g, b += c.b;
            }
        return n ? Rgb{int(r / n), int(g / n), int(b / n)} : Rgb{};
    }
};

// The shipped level data, looks included, into the fixture's table.
GameplayOptions ShippedLevel(int level) {
    GameplayOptions o;
    o.level = level;
    o.editTable = [](game::LevelTable& t) {
        k9::Assets::SetRoot(std::filesystem::path(K9_SOURCE_DIR) / "assets");
        t = game::LevelTable::Load();
        // Load replaces the whole table, tuning included, so the short pause has to be set after
        // it. It lets a long shipped objective type out quickly.
        t.tuning.letterPause = 0.001f;
        k9::Assets::ClearOverrides();
    };
    return o;
}

struct RidingFrame {
    Rgb sky, street;
};

// Riding at the start of a level, just after OK: the sky over the street and the lit road.
RidingFrame Ride(int level, Window& w) {
    // Each call builds and drops its own level, so two levels can be drawn one after the other in
    // the same window.
    GameplayFixture f(ShippedLevel(level));
    f.StartPlay();
    f.Step(10);
    w.Grab();
    // Both areas are fixed pixel rectangles, a strip at the top middle and a wider one near the
    // bottom. They need a frame of at least 880 by 700.
    return {w.Mean(560, 0, 720, 40), w.Mean(400, 600, 880, 700)};
}

TEST(LookWindow, TheFirstAndSecondRoundsOpenUnderADifferentSkyAndLight) {
    Window w;
    if (!w.Open()) GTEST_SKIP() << "no OpenGL window here";
    RidingFrame morning = Ride(0, w), dusk = Ride(8, w);
    // The distance sums three channels, so 60 means 20 per channel on average, and the 15 for the
    // street means 5.
    EXPECT_GT(morning.sky.Distance(dusk.sky), 60)
        << "sky " << morning.sky.r << "," << morning.sky.g << "," << morning.sky.b << " vs " << dusk.sky.r << ","
        << dusk.sky.g << "," << dusk.sky.b;
    EXPECT_GT(morning.street.Distance(dusk.street), 15) << "the street is lit alike";
}

// The height is measured by difference: one frame with the dog, one without it, and the span of
// rows in which the two differ.
TEST(LookWindow, TheDogStandsAtLeastFortyPixelsTallAheadOfTheRider) {
    Window w;
    if (!w.Open()) GTEST_SKIP() << "no OpenGL window here";
    GameplayFixture f(ShippedLevel(0));
    f.StartPlay();
    f.Step(10);
    k9::GameObject* dog = f.ui().Players[0].get();
    ASSERT_TRUE(dog && dog->activeSelf());
    // The marker floats above; the dog's own height is what must read.
    dog->FindChild(game::prefabs::kDogMarkerName)->SetActive(false);
    f.Step(1);
    w.Grab();
    // This has to be a copy, because the next Grab replaces w.pixels.
    std::vector<uint8_t> with = w.pixels;
    // Only near the dog's place on screen: the traffic moves between the two frames too.
    const Vec3 seen = k9::Camera::main()->WorldToScreenPoint(dog->transform.position());
    // The z value is the depth in front of the camera; without a positive one the projected x
    // would be meaningless.
    ASSERT_GT(seen.z, 0) << "the dog is behind the camera";
    // A band of up to 180 pixels, clipped to the frame so that the index below stays inside the
    // buffer.
    const int x0 = std::max(0, int(seen.x) - 90), x1 = std::min(w.width, int(seen.x) + 90);
    dog->SetActive(false);
    f.Step(1);
    w.Grab();
    int top = w.height, bottom = -1;
    for (int y = 0; y < w.height; ++y)
        for (int x = x0; x < x1; ++x) {
            // Rows are taken in buffer order, bottom first, so top is really the lower edge on
            // screen. Only the span between the two is used, so the flip does not matter.
            size_t i = (size_t(y) * size_t(w.width) + size_t(x)) * 4;
            if (std::abs(int(with[i]) - int(w.pixels[i])) + std::abs(int(with[i + 1]) - int(w.pixels[i + 1])) > 24) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(bottom, 0) << "the dog is not on screen";
    // Both end rows count, so rows 100 to 139 make 40.
    EXPECT_GE(bottom - top + 1, 40);
}

// One figure of a look in front of a camera; its mean colour over the pixels it covers.
TEST(LookWindow, TheArmedCriminalWearsColoursNoInnocentWears) {
    Window w;
    if (!w.Open()) GTEST_SKIP() << "no OpenGL window here";
    k9::Engine engine;
    k9::Scene& scene = engine.NewEmptyScene("Looks");
    k9::GameObject* cam = scene.CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 1.1f, -3.2f});
    cam->transform.LookAt({0, 1.0f, 0});
    // The even grey backdrop lets meanOf separate the figure from the background by colour alone.
    cam->AddComponent<k9::Camera>()->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    scene.CreateObject("Sun")->AddComponent<k9::Light>()->transform().SetEulerAngles({50, -30, 0});
    k9::GameObject* person = scene.CreateObject("Person");
    person->AddComponent<k9::Animator>()->SetBool("idle", true);
    auto* figure = person->AddComponent<k9::StickFigure>();
    // A shadow would differ from the backdrop and be averaged in with the clothes.
    figure->blobShadow = false;

    // Dresses the one figure anew, draws a frame and averages the pixels that differ from the
    // backdrop. The pixel at (5, 5) stands for the backdrop, so the figure must not reach that
    // corner. If nothing stands out, the result is black.
    auto meanOf = [&](const k9::FigureClothes& clothes) {
        figure->Dress(clothes);
        engine.Step(1 / 60.f);
        w.Grab();
        long r = 0, g = 0, b = 0, n = 0;
        const Rgb bg = w.At(5, 5);
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x) {
                Rgb c = w.At(x, y);
                if (c.Distance(bg) < 12) continue;
                r += c.r, g += c.g, b += c.b, ++n;
            }
        return n ? Rgb{int(r / n), int(g / n), int(b / n)} : Rgb{};
    };
    const Rgb criminal = meanOf(k9::kits::kArmedCriminalClothes);
    using game::levels::Look;
    // Five looks with six variants each give 30 comparisons, and a single close match fails.
    for (Look look : {Look::Civilian, Look::Child, Look::Police, Look::Bystander, Look::Hostage})
        for (int variant = 0; variant < 6; ++variant) {
            Rgb other = meanOf(game::levels::ClothesFor(look, variant));
            EXPECT_GT(criminal.Distance(other), 60) << "look " << int(look) << " variant " << variant;
        }
}

}  // namespace
}  // namespace k9test

// Typing out an objective: each frame draws the text with one more letter.
// The glyph atlas lays the new string out from glyphs already packed (no
// texture upload); the whole-string path it replaced rasterised every prefix
// and uploaded it as a texture of its own, measured here beside it.
// Goal: one more letter <= 0.2 ms of CPU text work, no upload once the glyphs are in.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/platform/font_library.h"
#include "engine/platform/gl_text_cache.h"
#include "engine/platform/sdl_platform.h"

namespace {

const std::string kObjective =
    "A child has been kidnapped downtown. Ride behind your dog to the kidnapper's hideout, then shoot the "
    "kidnapper before he gets away.";
constexpr int kPixels = 30, kWrap = 800;

bool OpenHiddenWindow(k9::platform::SdlPlatform& platform, benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    k9::Log::SetStderr(false);
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    k9::platform::PlatformConfig config;
    config.window.hidden = true;
    config.window.vsync = false;
    config.audio = false;
    std::string why;
    if (platform.Open(config, &why)) return true;
    state.SkipWithError(("no OpenGL window: " + why).c_str());
    return false;
}

void BM_TypeObjectiveLetterAtlas(benchmark::State& state) {
    k9::platform::SdlPlatform platform;
    if (!OpenHiddenWindow(platform, state)) return;
    k9::platform::GlTextCache& texts = platform.renderer().texts();
    texts.Get(kObjective, kPixels, false, kWrap, k9::platform::TextAlign::Left);  // the glyphs go in once
    const int uploadsBefore = texts.stats().uploads;
    size_t letters = 1;
    for (auto _ : state) {
        auto t = texts.Get(kObjective.substr(0, letters), kPixels, false, kWrap, k9::platform::TextAlign::Left);
        benchmark::DoNotOptimize(t.layout);
        if (++letters > kObjective.size()) {
            // Typed out: forget the laid-out prefixes so the next pass lays them out anew.
            state.PauseTiming();
            for (int i = 0; i < k9::platform::GlTextCache::kKeepFrames + 60; ++i) texts.EndFrame();
            letters = 1;
            state.ResumeTiming();
        }
    }
    state.counters["uploads_per_letter"] = double(texts.stats().uploads - uploadsBefore) / double(state.iterations());
    state.counters["atlas_glyphs"] = texts.glyphCount();
    state.counters["atlas_pixels"] = double(texts.atlasPixels());
    platform.Close();
}
BENCHMARK(BM_TypeObjectiveLetterAtlas)->Unit(benchmark::kMicrosecond);

// The path the atlas replaced: SDL2_ttf renders the whole prefix, and it goes up as a texture.
void BM_TypeObjectiveLetterWholeString(benchmark::State& state) {
    k9::platform::SdlPlatform platform;
    if (!OpenHiddenWindow(platform, state)) return;
    k9::platform::FontLibrary& fonts = platform.renderer().fonts();
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t letters = 1;
    int64_t bytes = 0;
    for (auto _ : state) {
        auto image = fonts.Render(kObjective.substr(0, letters), kPixels, false, kWrap, k9::platform::TextAlign::Left);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        bytes += int64_t(image.rgba.size());
        if (++letters > kObjective.size()) letters = 1;
    }
    glFinish();
    glDeleteTextures(1, &texture);
    state.counters["upload_bytes_per_letter"] = double(bytes) / double(state.iterations());
    platform.Close();
}
BENCHMARK(BM_TypeObjectiveLetterWholeString)->Unit(benchmark::kMicrosecond);

}  // namespace

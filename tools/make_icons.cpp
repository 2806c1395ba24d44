// Draws the desktop icons from the game's logo: one PNG per size, laid out as
// the XDG icon theme wants them (OUT/NxN/apps/k9patrol.png).
//   k9_make_icons OUT SIZE...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/png_writer.h"
#include "game/frontend/menu_art.h"

namespace {

// One icon, `size` square, RGBA rows top first: the logo the splash shows, drawn at that size.
std::vector<uint8_t> IconRgba(int size) { return game::frontend::LogoIconRgba(size); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: k9_make_icons OUT SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "k9_make_icons: bad size '%s'\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = out / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!k9::platform::WritePng((dir / "k9patrol.png").string(), size, size, IconRgba(size))) return 1;
    }
    return 0;
}

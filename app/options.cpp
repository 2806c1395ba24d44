/*
 * Turns the command line into an Options value by looking each argument up in one static table,
 * which also supplies the usage text. A table row carries the function that checks and stores its
 * own value, so a new flag needs only a new row and a field. ParseOptions stops at the first
 * problem and hands it back as text. Checks that involve several flags or the list of screens wait
 * until the whole line is read, so the order of flags does not matter.
 */
#include "app/options.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "game/frontend/screen_tour.h"

namespace app {

namespace {

struct Flag {
    const char* name;
    const char* value;  // null for a switch
    const char* help;
    // Stores the value, or returns false to refuse it, which ParseOptions reports as a bad value.
    // A switch gets an empty string and returns the true it has just assigned.
    std::function<bool(Options&, const std::string&)> apply;
};

// Accepts a whole decimal number from lo to hi, both included, and leaves out untouched on
// failure.
bool ParseInt(const std::string& text, int lo, int hi, int& out) {
    // strtol reads empty text as 0 and stops at its terminator, so without this check an empty
    // value would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Text left over after the digits is refused: "12x" stops at the 'x'. A number too big for
    // long comes back clamped to the limit of long, which lies outside the ranges used here, so it
    // fails too.
    if (*end != '\0' || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

const std::vector<Flag>& Flags() {
    // Built on the first call and kept, so ParseOptions can hold a pointer to a row. The order of
    // the rows is the order in the usage text.
    static const std::vector<Flag> flags = {
        {"--headless", nullptr, "no window and no sound device; fixed step of 1/60 s as fast as the machine goes",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) { return ParseInt(v, 0, 1 << 30, o.frames); }},
        {"--data-dir", "DIR", "settings, analytics and log files go here",
         [](Options& o, const std::string& v) { return !v.empty() && (o.dataDir = v, true); }},
        {"--scene", "NAME", "start in that scene instead of the first",
         [](Options& o, const std::string& v) { return !v.empty() && (o.scene = v, true); }},
        {"--assets", "DIR", "load the data assets from this folder",
         [](Options& o, const std::string& v) { return !v.empty() && (o.assetsDir = v, true); }},
        {"--level", "N", "with --scene GamePlay: the level to play, 0 to 14",
         [](Options& o, const std::string& v) { return ParseInt(v, 0, 14, o.level); }},
        {"--character", "C", "with --level: the rider, 0 to 2",
         [](Options& o, const std::string& v) { return ParseInt(v, 0, 2, o.character); }},
        {"--gun", "G", "with --level: the gun, 0 to 4",
         [](Options& o, const std::string& v) { return ParseInt(v, 0, 4, o.gun); }},
        {"--screenshot", "PATH", "write the last rendered frame as PNG before exit",
         [](Options& o, const std::string& v) { return !v.empty() && (o.screenshot = v, true); }},
        {"--pose", "WHAT",
         "with --level: skip the objective and stand for a picture: riding or foot (at the checkpoint)",
         [](Options& o, const std::string& v) { return (v == "riding" || v == "foot") && (o.pose = v, true); }},
        {"--seconds", "S", "stop after S seconds (real time in a window, game time headless)",
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             const double s = std::strtod(v.c_str(), &end);
             // The s > 0 test also refuses empty text, which strtod reads as 0.
             return end && *end == 0 && s > 0 && (o.seconds = s, true);
         }},
        {"--record-audio", "PATH", "also write everything the mixer plays to a WAV file (window front end only)",
         [](Options& o, const std::string& v) { return !v.empty() && (o.recordAudio = v, true); }},
        {"--autoplay", "LEVELS", "the bot plays these levels from the splash on: all, 0-14, 3,5,7",
         [](Options& o, const std::string& v) {
             auto levels = ParseLevelList(v);
             // Tests whether the optional holds a list, not what is in it, so "0" is accepted as
             // the list with level 0.
             return levels && (o.autoplayLevels = *levels, true);
         }},
        {"--autoplay-lose", "KIND", "with --autoplay: lose where the mission allows it: innocent, late or death",
         [](Options& o, const std::string& v) {
             return (v == "innocent" || v == "late" || v == "death") && (o.autoplayLose = v, true);
         }},
        {"--json", nullptr, "with --autoplay: one JSON object per level",
         [](Options& o, const std::string&) { return o.json = true; }},
        {"--seed", "N", "seed every random source, so a run repeats exactly",
         [](Options& o, const std::string& v) {
             // Parsed into a local first: the seed stays unset unless the number is good, and seed
             // 0 remains different from no seed.
             int n = 0;
             return ParseInt(v, 0, 1 << 30, n) && (o.seed = uint32_t(n), true);
         }},
        {"--chaos", nullptr, "with --autoplay: random extra taps, pauses, back presses and garage detours",
         [](Options& o, const std::string&) { return o.chaos = true; }},
        {"--human", nullptr,
         "with --autoplay: play with a person's limits (reaction, hand speed, only what the screen shows)",
         [](Options& o, const std::string&) { return o.human = true; }},
        {"--show", "SCREEN", "stage a front-end screen from a store in memory, then exit; 'list' names them",
         [](Options& o, const std::string& v) { return !v.empty() && (o.show = v, true); }},
        {"--window", "WxH", "open the window this many pixels big instead of the remembered size",
         [](Options& o, const std::string& v) { return ParseWindowSize(v, o.windowWidth, o.windowHeight); }},
        {"--gles", nullptr, "draw on an OpenGL ES 3.0 context instead of OpenGL 3.3 core",
         [](Options& o, const std::string&) { return o.gles = true; }},
        {"--render-scale", "S",
         "the 3D pass's share of the screen's resolution: 0.6 to 1 fixes it, 0 lets it follow the frame time",
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             const float f = std::strtof(v.c_str(), &end);
             // Written as a negated range so that NaN, which fails every comparison, is refused as
             // well. "0" and "0.75" pass, "0.5" does not.
             if (v.empty() || *end != '\0' || !(f == 0 || (f >= 0.6f && f <= 1.0f))) return false;
             o.renderScale = f;
             return true;
         }},
        {"--overdraw", nullptr, "show overdraw: the brighter a pixel of the world, the more layers were shaded there",
         [](Options& o, const std::string&) { return o.overdraw = true; }},
        {"--version", nullptr, "print the version and the commit it was built from",
         [](Options& o, const std::string&) { return o.version = true; }},
        {"--help", nullptr, "show this help", [](Options& o, const std::string&) { return o.help = true; }},
    };
    return flags;
}

}  // namespace

std::string Usage() {
    std::string out = "usage: k9patrol [flags]\n";
    for (auto& f : Flags()) {
        std::string left = f.value ? fmt::format("{} {}", f.name, f.value) : std::string(f.name);
        // The width only pads: "--autoplay-lose KIND" fills the 20 columns exactly, and a longer
        // entry would push its help text out of line.
        out += fmt::format("  {:<20} {}\n", left, f.help);
    }
    return out;
}

// On an error the options hold whatever was read before it, so check error first. A flag given
// twice keeps the later value.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Flag* flag = nullptr;
        for (auto& f : Flags())
            if (a == f.name) flag = &f;
        if (!flag) {
            r.error = fmt::format("unknown flag '{}'", a);
            return r;
        }
        std::string value;
        if (flag->value) {
            if (i + 1 >= args.size()) {
                r.error = fmt::format("{} needs a value ({})", a, flag->value);
                return r;
            }
            // Taken as it stands, even with a leading dash: "--frames -1" reaches ParseInt and is
            // refused for its range, not as an unknown flag.
            value = args[++i];
        }
        if (!flag->apply(r.options, value)) {
            r.error = fmt::format("bad value '{}' for {}", value, a);
            return r;
        }
    }
    const Options& o = r.options;
    // An empty level list can stand for "no --autoplay" because ParseLevelList never returns one.
    if (o.autoplayLevels.empty() && (!o.autoplayLose.empty() || o.json || o.chaos || o.human)) {
        r.error = "--autoplay-lose, --json, --chaos and --human need --autoplay";
        return r;
    }
    if (o.headless && !o.screenshot.empty()) {
        r.error =
            "--screenshot needs a rendered frame and --headless renders none (render offscreen instead: "
            "SDL_VIDEODRIVER=offscreen without --headless)";
        return r;
    }
    // "list" is let through because Main answers it by printing the names.
    if (!o.show.empty() && o.show != "list" && !game::frontend::FindTourScreen(o.show)) {
        std::string names;
        for (const auto& screen : game::frontend::TourScreens()) names += (names.empty() ? "" : ", ") + screen.name;
        r.error = fmt::format("no screen named '{}' (screens: {})", o.show, names);
        return r;
    }
    return r;
}

// Splits at the first 'x'; a second one stays in the height part and makes it fail.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // Both halves go into locals, so a good width with a bad height, as in "1280x", changes
    // neither output.
    if (!ParseInt(text.substr(0, x), 64, 8192, w) || !ParseInt(text.substr(x + 1), 64, 8192, h)) return false;
    width = w;
    height = h;
    return true;
}

std::optional<std::vector<int>> ParseLevelList(const std::string& text) {
    constexpr int kLast = 14;
    // The set sorts the levels and drops repeats: "3,1-3" gives 1, 2, 3.
    std::set<int> levels;
    if (text == "all") {
        for (int i = 0; i <= kLast; ++i) levels.insert(i);
        return std::vector<int>(levels.begin(), levels.end());
    }
    size_t start = 0;
    // The <= lets an empty last part through to ParseInt, which refuses it. After the comma in
    // "3," start is 2, equal to the size; with < the loop would end there and accept the text.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        size_t dash = part.find('-');
        int lo = 0, hi = 0;
        // A single level is a range of one. "0-2" splits at the dash into 0 and 2, "5-3" is
        // refused as reversed, and "-3" fails on the empty text before its dash.
        if (dash == std::string::npos) {
            if (!ParseInt(part, 0, kLast, lo)) return std::nullopt;
            hi = lo;
        } else if (!ParseInt(part.substr(0, dash), 0, kLast, lo) || !ParseInt(part.substr(dash + 1), 0, kLast, hi) ||
                   hi < lo) {
            return std::nullopt;
        }
        for (int i = lo; i <= hi; ++i) levels.insert(i);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (levels.empty()) return std::nullopt;
    return std::vector<int>(levels.begin(), levels.end());
}

}  // namespace app

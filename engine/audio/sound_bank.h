#pragma once
// The game's sound files under the assets' audio/ folder, decoded once when
// first asked for (at scene build or start-up, never on first play) and kept.
// Without a decoder (no sound device: tests, headless runs) no file is read and
// every request gets its synthesised fallback. A file that is missing or does
// not decode writes one error line and falls back the same way.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace k9 {

class SoundBank {
public:
    // Turns a file's bytes into a clip; null with the reason when it cannot.
    using Decoder = std::function<AudioClipPtr(const std::string& name, const std::string& bytes, std::string* error)>;
    static constexpr const char* kFolder = "audio/";

    // Set by the platform while its device is open; an empty one clears it.
    // Changing it forgets every clip decoded so far.
    static void SetDecoder(Decoder decoder);
    static bool hasDecoder();

    // `file` is relative to the audio folder ("shot_pistol.ogg"). The same
    // request again returns the same clip, fallback included.
    static AudioClipPtr Get(const std::string& file, const std::function<AudioClipPtr()>& fallback);
    // Files decoded and requests that fell back so far.
    // Clips by event name ("bike_pedal") for code below the game, such as the
    // kits: the game installs its catalogue of which file and fallback each
    // event has. Null when no catalogue is installed or it lacks the event.
    using Catalog = std::function<AudioClipPtr(std::string_view event)>;
    static void SetCatalog(Catalog catalog);
    static AudioClipPtr Event(std::string_view event);
    // The event's clip, or `fallback` synthesised under the event's name.
    static AudioClipPtr EventOr(std::string_view event, ClipKind fallback);

    static int decodedCount();
    static int fallbackCount();
    static void Clear();

private:
    struct State {
        std::mutex mutex;
        Decoder decoder;
        Catalog catalog;
        std::map<std::string, AudioClipPtr> clips;
        int decoded = 0, fallbacks = 0;
    };
    static State& S();
};

}  // namespace k9

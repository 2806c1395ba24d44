/*
 * Hands out clips by file name, caching whatever the first request produced: a decoded clip, a
 * fallback or null. Event names take a detour through the installed catalogue, which calls back
 * into Get. One non-recursive mutex guards all the state, and Get holds it while reading, decoding
 * and building the fallback, so a decoder or fallback must not call this class.
 */
#include "engine/audio/sound_bank.h"

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace k9 {

SoundBank::State& SoundBank::S() {
    static State* s = new State();  // clips may be asked for by a scene built as the process ends
    return *s;
}

void SoundBank::SetDecoder(Decoder decoder) {
    std::lock_guard lock(S().mutex);
    S().decoder = std::move(decoder);
    // Fallbacks cached while there was no decoder would otherwise keep being returned in place of
    // the real files.
    S().clips.clear();
    S().decoded = S().fallbacks = 0;
}

bool SoundBank::hasDecoder() {
    std::lock_guard lock(S().mutex);
    return bool(S().decoder);
}

AudioClipPtr SoundBank::Get(const std::string& file, const std::function<AudioClipPtr()>& fallback) {
    std::lock_guard lock(S().mutex);
    State& s = S();
    if (auto it = s.clips.find(file); it != s.clips.end()) return it->second;
    AudioClipPtr clip;
    if (s.decoder) {
        const std::string path = std::string(kFolder) + file;
        std::string why;
        if (auto bytes = Assets::LoadBytes(path); !bytes) why = "the file is missing";
        else if (!(clip = s.decoder(file, *bytes, &why)) && why.empty()) why = "it does not decode";
        if (clip) ++s.decoded;
        else
            Log::Error("Sound {} under {} not loaded ({}); the built-in sound plays instead", path,
                       Assets::Root().string(), why);
    }
    if (!clip) {
        clip = fallback ? fallback() : nullptr;
        // Counts files rather than calls, since a repeated request returns from the cache above.
        ++s.fallbacks;
    }
    // Null is cached too, so a bad file is read and reported once, until Clear or SetDecoder.
    s.clips[file] = clip;
    return clip;
}

void SoundBank::SetCatalog(Catalog catalog) {
    std::lock_guard lock(S().mutex);
    S().catalog = std::move(catalog);
}

AudioClipPtr SoundBank::Event(std::string_view event) {
    Catalog catalog;
    {
        std::lock_guard lock(S().mutex);
        catalog = S().catalog;
    }
    return catalog ? catalog(event) : nullptr;  // outside the lock: the catalogue calls Get
}

AudioClipPtr SoundBank::EventOr(std::string_view event, ClipKind fallback) {
    if (AudioClipPtr clip = Event(event)) return clip;
    return AudioClip::Synthesize(fallback, std::string(event));
}

int SoundBank::decodedCount() {
    std::lock_guard lock(S().mutex);
    return S().decoded;
}

int SoundBank::fallbackCount() {
    std::lock_guard lock(S().mutex);
    return S().fallbacks;
}

// The decoder and catalogue stay installed.
void SoundBank::Clear() {
    std::lock_guard lock(S().mutex);
    S().clips.clear();
    S().decoded = S().fallbacks = 0;
}

}  // namespace k9

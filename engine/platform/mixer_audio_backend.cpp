/*
 * Plays each source's main clip and one-shots on a pool of SDL2_mixer channels, and can copy the
 * mix to a WAV file. A start gets a chunk from ChunkFor, takes a mixer channel, then records its
 * owner in mixOwners_, which is indexed by mixer channel. The setters store their value first,
 * then walk that table and recompute volume, pan or pause for the channels still playing. Finished
 * channels keep their old owner entry, so Owns is asked before a remembered mixer channel is
 * halted or changed. Open has to succeed before anything sounds; Close drops the sources, voices
 * and cached chunks.
 */
#include "engine/platform/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/core/log.h"

namespace k9::platform {

namespace {

constexpr int kInitialMixChannels = 32;

// Rounds to the nearest mixer step after clamping: 0.3 gives 38.4, so 38 of 128, and 1.7 gives
// 128.
int ToMixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Bytes go out lowest first whatever the host's order: 44100 (0xAC44) is written as 44 AC 00 00.
void PutU32(std::FILE* f, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void PutU16(std::FILE* f, uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

// The header is 44 bytes long whatever the values, so StopRecording can write it again over the
// first one without touching the samples.
void WriteWavHeader(std::FILE* f, int rate, int channels, uint32_t dataBytes) {
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make 36.
    PutU32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    PutU32(f, 16);
    PutU16(f, 1);  // PCM
    PutU16(f, uint16_t(channels));
    PutU32(f, uint32_t(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(f, uint32_t(rate * channels * 2));
    PutU16(f, uint16_t(channels * 2));
    PutU16(f, 16);
    std::fwrite("data", 1, 4, f);
    PutU32(f, dataBytes);
}

}  // namespace

// The mixed output, copied on the audio thread as it goes to the device.
struct MixerAudioBackend::Recorder {
    std::FILE* file = nullptr;
    std::FILE* cues = nullptr;
    int rate = 44100, channels = 2;
    uint64_t bytes = 0;
    // Guards the file and the byte count, which the audio thread and the callers of the backend
    // both use.
    std::mutex mutex;

    static void Tap(void* self, Uint8* stream, int len) {
        auto* r = static_cast<Recorder*>(self);
        std::lock_guard lock(r->mutex);
        if (!r->file) return;
        // The WAV is little-endian 16-bit, as the device is on this machine.
        r->bytes += std::fwrite(stream, 1, size_t(len), r->file);
    }
};

// The chunk is already in the device's format, so ChunkFor later hands it out without converting
// it.
AudioClipPtr MixerAudioBackend::Decode(const std::string& name, const std::string& bytes, std::string* error) const {
    if (!open_) {
        if (error) *error = "no sound device";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes the mixer close rw itself, on failure too.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return nullptr;
    }
    // Length follows from the device's format: 16-bit stereo is 4 bytes a frame, so 88200 bytes at
    // 44100 Hz last 0.5 s.
    const int frameBytes = (SDL_AUDIO_BITSIZE(deviceFormat_) / 8) * deviceChannels_;
    const double seconds = double(chunk->alen) / double(std::max(1, frameBytes) * std::max(1, deviceRate_));
    if (seconds <= 0) {
        Mix_FreeChunk(chunk);
        if (error) *error = "it holds no sound";
        return nullptr;
    }
    // The clip owns the chunk through this pointer, and the deleter frees it with the last
    // reference; such chunks never enter chunks_.
    std::shared_ptr<const void> data(
        chunk, [](const void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(const_cast<void*>(c))); });
    return std::make_shared<AudioClip>(name, std::move(data), seconds);
}

bool MixerAudioBackend::StartRecording(const std::string& path, std::string* error) {
    if (!open_) {
        if (error) *error = "no sound device";
        return false;
    }
    // Tap writes the device's bytes unchanged under a header that promises 16-bit little-endian
    // samples.
    if (deviceFormat_ != AUDIO_S16LSB) {
        if (error) *error = "the device is not 16-bit little-endian";
        return false;
    }
    // A recording already running is finished first, so its header gets its real size.
    StopRecording();
    auto r = std::make_unique<Recorder>();
    r->file = std::fopen(path.c_str(), "wb");
    if (!r->file) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    // The cue file is optional: if it cannot be opened, the sound is still recorded and Cue does
    // nothing.
    r->cues = std::fopen((path + ".cues").c_str(), "w");
    r->rate = deviceRate_;
    r->channels = deviceChannels_;
    // The size is not known yet, so a 0 holds its place until StopRecording.
    WriteWavHeader(r->file, r->rate, r->channels, 0);
    recorder_ = std::move(r);
    // Hooked up last, because the audio thread may call Tap at once and needs the file open and
    // past its header.
    Mix_SetPostMix(&Recorder::Tap, recorder_.get());
    return true;
}

void MixerAudioBackend::StopRecording() {
    if (!recorder_) return;
    // The hook goes before the recorder does, so the audio thread is not left with a pointer to a
    // destroyed object.
    Mix_SetPostMix(nullptr, nullptr);
    {
        std::lock_guard lock(recorder_->mutex);
        // Back to the start to replace the placeholder header with one carrying the byte count.
        std::fseek(recorder_->file, 0, SEEK_SET);
        WriteWavHeader(recorder_->file, recorder_->rate, recorder_->channels, uint32_t(recorder_->bytes));
        std::fclose(recorder_->file);
        recorder_->file = nullptr;
        if (recorder_->cues) std::fclose(recorder_->cues);
        recorder_->cues = nullptr;
    }
    Log::Info("Recorded {:.1f} s of sound",
              double(recorder_->bytes) / double(recorder_->rate * recorder_->channels * 2));
    recorder_.reset();
}

// Takes the lock because Tap raises the count on the audio thread; 176400 bytes at 44100 Hz stereo
// are 1 s.
double MixerAudioBackend::recordedSeconds() const {
    if (!recorder_) return 0;
    std::lock_guard lock(recorder_->mutex);
    return double(recorder_->bytes) / double(recorder_->rate * recorder_->channels * 2);
}

MixerAudioBackend::MixerAudioBackend() = default;
MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open(std::string* error) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        // Balances the SDL_InitSubSystem above, so a failed Open can be tried again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked for, and the conversions and
    // lengths rely on the real ones.
    Mix_QuerySpec(&freq, &format, &channels);
    deviceRate_ = freq;
    deviceFormat_ = format;
    deviceChannels_ = channels;
    // One entry per mixer channel; the index into this table is the mixer's channel number.
    mixOwners_.assign(size_t(Mix_AllocateChannels(kInitialMixChannels)), MixOwner{});
    open_ = true;
    Log::Info("Sound on {} at {} Hz, {} channels", SDL_GetCurrentAudioDriver(), freq, channels);
    return true;
}

// Recording ends and the channels halt before the chunks are freed, and the mixer closes after
// that. Master volume, global pause and suspension outlive a Close, while the sources' settings do
// not.
void MixerAudioBackend::Close() {
    if (!open_) return;
    StopRecording();
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sources_.clear();
    voices_.clear();
    mixOwners_.clear();
    open_ = false;
}

// Frees cached conversions whose clip is gone. One that still sounds is kept for a later call, as
// freeing it would cut the sound off.
void MixerAudioBackend::DropExpiredChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        // A chunk may only be freed once no mixer channel plays it.
        bool inUse = false;
        for (int m = 0; m < int(mixOwners_.size()) && !inUse; ++m)
            inUse = Mix_Playing(m) && Mix_GetChunk(m) == it->second.chunk;
        if (inUse) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second.chunk);
        it = chunks_.erase(it);
    }
}

// A decoded clip brings its own chunk; a clip with samples is converted on first use and cached.
// Null means there is nothing to play or the conversion failed.
Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    if (clip && clip->decoded()) return static_cast<Mix_Chunk*>(const_cast<void*>(clip->decoded().get()));
    if (!clip || clip->samples().empty()) return nullptr;
    auto it = chunks_.find(clip.get());
    // The key is a bare address that a new clip may get after an old one dies, so a hit counts
    // only while the weak pointer is alive.
    if (it != chunks_.end() && !it->second.clip.expired()) return it->second.chunk;
    DropExpiredChunks();

    // Mono float at the clip's rate, converted once to the device's format.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate(), deviceFormat_, uint8_t(deviceChannels_),
                          deviceRate_) < 0) {
        Log::Warning("Sound '{}' cannot be converted: {}", clip->name(), SDL_GetError());
        return nullptr;
    }
    const size_t inBytes = clip->samples().size() * sizeof(float);
    cvt.len = int(inBytes);
    // SDL converts in place, so the buffer needs room for the largest stage. 1000 mono floats at
    // 22050 Hz are 4000 bytes and become about 8000 as 16-bit stereo at 44100 Hz. It comes from
    // SDL_malloc because Mix_FreeChunk releases it.
    uint8_t* buffer = static_cast<uint8_t*>(SDL_malloc(inBytes * size_t(std::max(1, cvt.len_mult))));
    if (!buffer) return nullptr;
    std::copy_n(reinterpret_cast<const uint8_t*>(clip->samples().data()), inBytes, buffer);
    cvt.buf = buffer;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(buffer);
        return nullptr;
    }
    const Uint32 outLen = cvt.needed ? Uint32(cvt.len_cvt) : Uint32(inBytes);
    // The chunk points at the buffer instead of copying it, so the buffer must not be freed here
    // on success.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, outLen);
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
}

// Returns the mixer channel, or a negative number if the second try fails too. Doubling takes the
// pool from 32 to 64, and sounds already playing go on undisturbed.
int MixerAudioBackend::StartOnFreeMixChannel(Mix_Chunk* chunk, int loops) {
    int mix = Mix_PlayChannel(-1, chunk, loops);
    if (mix < 0) {
        // Every mixer channel is busy: grow the pool and try once more.
        int grown = Mix_AllocateChannels(int(mixOwners_.size()) * 2);
        mixOwners_.resize(size_t(grown));
        mix = Mix_PlayChannel(-1, chunk, loops);
    }
    // Keeps the table long enough for the callers to index it with the result.
    if (mix >= int(mixOwners_.size())) mixOwners_.resize(size_t(mix) + 1);
    return mix;
}

// True while the mixer channel still plays the sound it was started for. A paused channel counts
// as playing, so pausing does not lose ownership.
bool MixerAudioBackend::Owns(int mix, Channel channel, Voice voice) const {
    if (mix < 0 || mix >= int(mixOwners_.size()) || !Mix_Playing(mix)) return false;
    const MixOwner& o = mixOwners_[size_t(mix)];
    return o.channel == channel && o.voice == voice;
}

// Multiplies source volume, spatial gain, the sound's own scale and master: 0.8 * 0.5 * 1 * 0.5 is
// 0.2, mixer volume 26. The main clip (voice 0) takes its scale from the source, a one-shot from
// its owner entry; without a source the result is silence.
void MixerAudioBackend::ApplyVolume(int mix) {
    const MixOwner& o = mixOwners_[size_t(mix)];
    auto it = sources_.find(o.channel);
    float v = 0;
    if (it != sources_.end()) v = it->second.volume * it->second.gain * (o.voice == 0 ? it->second.clipScale : o.scale);
    Mix_Volume(mix, ToMixVolume(v * master_));
}

void MixerAudioBackend::ApplyPan(int mix) {
    const MixOwner& o = mixOwners_[size_t(mix)];
    auto it = sources_.find(o.channel);
    const float pan = it == sources_.end() ? 0.0f : std::clamp(it->second.pan, -1.0f, 1.0f);
    // Centre is both sides at full (SDL2_mixer then drops the effect); a side sound quietens the far ear only.
    const auto left = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(mix, left, right);
}

// Logs the same product ApplyVolume uses, but before it is clamped and rounded, stamped with the
// recording's current length.
void MixerAudioBackend::Cue(const AudioClipPtr& clip, const MixOwner& o) {
    if (!recorder_ || !recorder_->cues || !clip) return;
    auto it = sources_.find(o.channel);
    const Source* s = it == sources_.end() ? nullptr : &it->second;
    const float volume = s ? s->volume * s->gain * (o.voice == 0 ? s->clipScale : o.scale) * master_ : 0.0f;
    std::fprintf(recorder_->cues, "%8.2f %-18s %s volume %.2f pan %+.2f\n", recordedSeconds(), clip->name().c_str(),
                 o.voice == 0 ? "clip    " : "one-shot", double(volume), s ? double(s->pan) : 0.0);
}

void MixerAudioBackend::StartOwned(int mix, const MixOwner& owner) {
    // The owner goes in first, since the three calls below read it to find the source.
    mixOwners_[size_t(mix)] = owner;
    ApplyVolume(mix);
    ApplyPan(mix);  // also clears the pan a previous owner of the mixer channel left
    ApplyPause(mix);
}

// Works the state out afresh from all three flags, so lifting one pause does not resume a sound
// that another still holds.
void MixerAudioBackend::ApplyPause(int mix) {
    const MixOwner& o = mixOwners_[size_t(mix)];
    auto it = sources_.find(o.channel);
    bool paused = suspended_ || globalPause_ || (it != sources_.end() && it->second.paused);
    if (paused) Mix_Pause(mix);
    else Mix_Resume(mix);
}

void MixerAudioBackend::OpenChannel(Channel channel) { sources_[channel] = Source{}; }

void MixerAudioBackend::CloseChannel(Channel channel) {
    if (!open_) {
        sources_.erase(channel);
        return;
    }
    // Voices go first, because finding their channel needs the owner entries that the loop below
    // resets.
    std::erase_if(voices_, [&](auto& v) { return mixOwners_[size_t(v.second)].channel == channel; });
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (mixOwners_[size_t(m)].channel == channel) {
            if (Mix_Playing(m)) Mix_HaltChannel(m);
            mixOwners_[size_t(m)] = MixOwner{};
        }
    sources_.erase(channel);
}

// Volume is stored and the old clip stopped before the new one is looked up, so the old one ends
// even if the new one cannot play. One-shots of the channel go on.
void MixerAudioBackend::Play(Channel channel, const AudioClipPtr& clip, float volume, bool loop) {
    Source& s = sources_[channel];
    s.volume = volume;
    StopClip(channel);
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    s.clipScale = 1;
    // -1 repeats without end, 0 plays once.
    int mix = StartOnFreeMixChannel(chunk, loop ? -1 : 0);
    if (mix < 0) return;
    s.mainMix = mix;
    StartOwned(mix, {channel, 0, 1});
    Cue(clip, mixOwners_[size_t(mix)]);
}

void MixerAudioBackend::StopClip(Channel channel) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    // The clip may have ended and its mixer channel gone to another sound, which a blind halt
    // would cut.
    if (open_ && Owns(it->second.mainMix, channel, 0)) Mix_HaltChannel(it->second.mainMix);
    it->second.mainMix = -1;
}

IAudioBackend::Voice MixerAudioBackend::PlayOneShot(Channel channel, const AudioClipPtr& clip, float volumeScale) {
    // A number is used up even when nothing sounds, so the caller gets a fresh nonzero voice and
    // StopVoice on it does nothing.
    Voice voice = nextVoice_++;
    if (!open_ || !sources_.count(channel)) return voice;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return voice;
    int mix = StartOnFreeMixChannel(chunk, 0);
    if (mix < 0) return voice;
    voices_[voice] = mix;
    StartOwned(mix, {channel, voice, volumeScale});
    Cue(clip, mixOwners_[size_t(mix)]);
    // Forget voices whose mixer channel finished or went to someone else.
    std::erase_if(voices_, [&](auto& v) { return !Owns(v.second, mixOwners_[size_t(v.second)].channel, v.first); });
    return voice;
}

void MixerAudioBackend::StopVoice(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    int mix = it->second;
    if (open_ && Owns(mix, mixOwners_[size_t(mix)].channel, voice)) Mix_HaltChannel(mix);
    voices_.erase(it);
}

// Reaches the main clip and the one-shots alike, each keeping its own scale.
void MixerAudioBackend::SetVolume(Channel channel, float volume) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    it->second.volume = volume;
    if (!open_) return;
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (Mix_Playing(m) && mixOwners_[size_t(m)].channel == channel) ApplyVolume(m);
}

void MixerAudioBackend::SetPaused(Channel channel, bool paused) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    it->second.paused = paused;
    if (!open_) return;
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (Mix_Playing(m) && mixOwners_[size_t(m)].channel == channel) ApplyPause(m);
}

void MixerAudioBackend::SetSpatial(Channel channel, float gain, float pan) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    it->second.gain = gain;
    it->second.pan = pan;
    if (!open_) return;
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (Mix_Playing(m) && mixOwners_[size_t(m)].channel == channel) {
            ApplyVolume(m);
            ApplyPan(m);
        }
}

// Turns the main clip into a voice without interrupting it, so the next Play on the channel does
// not stop it. Returns 0 when no main clip sounds.
IAudioBackend::Voice MixerAudioBackend::DetachClip(Channel channel) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return 0;
    Source& s = it->second;
    const int mix = s.mainMix;
    const float scale = s.clipScale;
    s.mainMix = -1;
    s.clipScale = 1;
    if (!open_ || !Owns(mix, channel, 0)) return 0;
    Voice voice = nextVoice_++;
    mixOwners_[size_t(mix)].voice = voice;
    // ApplyVolume now reads the scale from here instead of the source, so a clip at 0.5 stays at
    // 0.5.
    mixOwners_[size_t(mix)].scale = scale;
    voices_[voice] = mix;
    return voice;
}

void MixerAudioBackend::SetClipScale(Channel channel, float scale) {
    auto it = sources_.find(channel);
    if (it == sources_.end()) return;
    it->second.clipScale = scale;
    if (open_ && Owns(it->second.mainMix, channel, 0)) ApplyVolume(it->second.mainMix);
}

void MixerAudioBackend::SetVoiceScale(Voice voice, float scale) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !open_) return;
    const int mix = it->second;
    if (!Owns(mix, mixOwners_[size_t(mix)].channel, voice)) return;
    mixOwners_[size_t(mix)].scale = scale;
    ApplyVolume(mix);
}

// The clamped value is kept even with the device closed, and sounds started later use it.
void MixerAudioBackend::SetMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (Mix_Playing(m) && mixOwners_[size_t(m)].channel != 0) ApplyVolume(m);
}

void MixerAudioBackend::SetGlobalPause(bool paused) {
    globalPause_ = paused;
    if (!open_) return;
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (Mix_Playing(m) && mixOwners_[size_t(m)].channel != 0) ApplyPause(m);
}

void MixerAudioBackend::SetSuspended(bool suspended) {
    // Set before anything else, as ApplyPause reads it below and for sounds started while
    // suspended.
    suspended_ = suspended;
    if (!open_) return;
    if (suspended) {
        Mix_Pause(-1);
        return;
    }
    // Channel 0 plays what the game's pause does not hold.
    for (int m = 0; m < int(mixOwners_.size()); ++m) {
        if (!Mix_Playing(m)) continue;
        if (mixOwners_[size_t(m)].channel == 0) Mix_Resume(m);
        else ApplyPause(m);
    }
}

// Paused sounds are counted too.
int MixerAudioBackend::SoundingCount(Channel channel) const {
    if (!open_) return 0;
    int n = 0;
    for (int m = 0; m < int(mixOwners_.size()); ++m)
        if (Mix_Playing(m) && mixOwners_[size_t(m)].channel == channel) ++n;
    return n;
}

int MixerAudioBackend::MainClipMixVolume(Channel channel) const {
    auto it = sources_.find(channel);
    if (!open_ || it == sources_.end() || !Owns(it->second.mainMix, channel, 0)) return -1;
    // A volume of -1 asks the mixer for the current value and changes nothing.
    return Mix_Volume(it->second.mainMix, -1);
}

bool MixerAudioBackend::MixerPaused(Channel channel) const {
    auto it = sources_.find(channel);
    if (!open_ || it == sources_.end() || !Owns(it->second.mainMix, channel, 0)) return false;
    return Mix_Paused(it->second.mainMix) != 0;
}

}  // namespace k9::platform

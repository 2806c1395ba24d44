/*
 * Builds short mono sounds sample by sample from sines, simple wave shapes and seeded noise under
 * falling envelopes, and wraps them in clips. Synthesize runs the generator for a kind, scales the
 * result to that kind's peak, fades the ends of clips that are not loops and moves the buffer into
 * a new clip. Generators may therefore overshoot 1, since the final level comes from the peak
 * alone. A clip made from decoded data holds no samples and is given its length.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace k9 {

namespace {

constexpr float kTwoPi = 6.283185307179586f;

// Small fixed-seed generator so every run synthesises the same noise.
class Noise {
public:
    // Xorshift never leaves a state of zero, so a zero seed becomes 1.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

std::vector<float> Silence(float seconds, int rate) {
    return std::vector<float>(size_t(std::max(1.0f, seconds * float(rate))), 0.0f);
}

// Short fade at both ends so no clip starts or stops with a click.
void Fade(std::vector<float>& s, int rate, float seconds = 0.003f) {
    // Capped at half the clip so the two ramps never overlap. At 22050 Hz the default gives 66
    // samples with gains from 0 to 65/66; a one-sample clip gives n = 0 and is left alone.
    size_t n = std::min(s.size() / 2, size_t(seconds * float(rate)));
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    // A silent buffer has no peak to scale from; dividing by zero would turn its samples into NaN.
    if (m <= 0) return;
    for (float& v : s) v *= peak / m;
}

std::vector<float> Tick(int rate) {
    auto s = Silence(0.03f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(rate);
        s[i] = std::sin(kTwoPi * 2400.0f * t) * std::exp(-t * 180.0f);
    }
    return s;
}

std::vector<float> Click(int rate) {
    auto s = Silence(0.05f, rate);
    Noise n(0xC11C);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(rate);
        s[i] = (0.6f * std::sin(kTwoPi * 1100.0f * t) + 0.4f * n.Next()) * std::exp(-t * 90.0f);
    }
    return s;
}

// Two "woof"s: a falling buzzy tone with a breathy edge.
std::vector<float> Bark(int rate) {
    auto s = Silence(0.42f, rate);
    Noise n(0xBA4C);
    const float starts[] = {0.0f, 0.22f};
    for (float start : starts) {
        float phase = 0;
        for (size_t i = size_t(start * float(rate)); i < s.size(); ++i) {
            float t = float(i) / float(rate) - start;
            if (t > 0.17f) break;
            float freq = 420.0f - 1300.0f * t;
            // The pitch falls from 420 Hz to about 199 Hz within a woof, so phase is summed step
            // by step; using freq * t as the phase would make the pitch drop twice as fast.
            phase += kTwoPi * freq / float(rate);
            float saw = std::fmod(phase / kTwoPi, 1.0f) * 2.0f - 1.0f;
            float env = std::min(1.0f, t / 0.01f) * std::exp(-t * 14.0f);
            s[i] += (0.75f * saw + 0.25f * n.Next()) * env;
        }
    }
    return s;
}

std::vector<float> Shot(int rate) {
    auto s = Silence(0.4f, rate);
    Noise n(0x5407);
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(rate);
        float white = n.Next();
        // One-pole low-pass: low moves a quarter of the way to each new noise value. This duller
        // part decays at 9 per second against 40 for the raw noise, so it outlasts the crack.
        low += (white - low) * 0.25f;
        s[i] = (0.7f * white * std::exp(-t * 40.0f)) + 0.5f * low * std::exp(-t * 9.0f) +
               0.5f * std::sin(kTwoPi * 70.0f * t) * std::exp(-t * 22.0f);
    }
    return s;
}

std::vector<float> Blast(int rate) {
    auto s = Silence(1.6f, rate);
    Noise n(0xB1A5);
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(rate);
        low += (n.Next() - low) * 0.05f;
        float env = std::min(1.0f, t / 0.005f) * std::exp(-t * 2.6f);
        // The slide sits inside the phase, so the pitch heard is 45 - 20t, from 45 Hz down to 13
        // Hz at 1.6 s.
        s[i] = (low * 3.0f + 0.6f * std::sin(kTwoPi * (45.0f - 10.0f * t) * t)) * env;
    }
    return s;
}

// Eight beats at 120 bpm over a bass line; every note ends on a zero so the loop is seamless.
std::vector<float> Music(int rate) {
    constexpr float kBeat = 0.5f;
    const float melody[] = {523.25f, 659.25f, 783.99f, 659.25f, 587.33f, 698.46f, 880.0f, 698.46f};
    const float bass[] = {130.81f, 130.81f, 146.83f, 146.83f, 174.61f, 174.61f, 196.0f, 196.0f};
    auto s = Silence(kBeat * 8, rate);
    size_t perBeat = size_t(kBeat * float(rate));
    for (size_t i = 0; i < s.size(); ++i) {
        // The cap matters for odd rates: 22051 Hz gives perBeat 11025 but 88204 samples, so index
        // 88200 would yield beat 8, past the end of the note tables.
        size_t beat = std::min<size_t>(7, i / perBeat);
        float t = float(i - beat * perBeat) / float(rate);
        float env = std::sin(3.14159265f * t / kBeat);  // zero at both ends of the note
        float tri = 2.0f / 3.14159265f * std::asin(std::sin(kTwoPi * melody[beat] * t));
        float square = std::sin(kTwoPi * bass[beat] * t) >= 0 ? 1.0f : -1.0f;
        s[i] = env * (0.55f * tri + 0.2f * square * std::exp(-t * 6.0f));
    }
    return s;
}

// Thirty soft pulses a second: whole cycles, so the loop is seamless.
std::vector<float> Hum(int rate) {
    auto s = Silence(1.0f, rate);
    float low = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(rate);
        float pulse = std::pow(std::max(0.0f, std::sin(kTwoPi * 30.0f * t)), 4.0f);
        low += (pulse - low) * 0.08f;
        s[i] = low + 0.3f * std::sin(kTwoPi * 60.0f * t);
    }
    return s;
}

std::vector<float> Chime(int rate) {
    auto s = Silence(0.8f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / float(rate);
        // The second note counts time from 0.12 s, so its sine starts at zero and joins the first
        // without a jump.
        float second = t > 0.12f ? std::sin(kTwoPi * 1568.0f * (t - 0.12f)) * std::exp(-(t - 0.12f) * 5.0f) : 0.0f;
        s[i] = std::sin(kTwoPi * 1046.5f * t) * std::exp(-t * 6.0f) + second;
    }
    return s;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

// samples_ stays empty and the rate is 0, so length() relies on seconds_; with a null decoded
// pointer it returns 0.
AudioClip::AudioClip(std::string name, std::shared_ptr<const void> decoded, double seconds)
    : name_(std::move(name)), sampleRate_(0), decoded_(std::move(decoded)), seconds_(seconds) {}

const char* AudioClip::KindName(ClipKind kind) {
    switch (kind) {
        case ClipKind::Tick: return "tick";
        case ClipKind::Click: return "click";
        case ClipKind::Bark: return "bark";
        case ClipKind::Shot: return "shot";
        case ClipKind::Blast: return "blast";
        case ClipKind::Music: return "music";
        case ClipKind::Hum: return "hum";
        case ClipKind::Chime: return "chime";
    }
    return "clip";
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(ClipKind kind, int sampleRate) {
    // At 8000 Hz the highest sine used, 2400 Hz, still lies below half the sample rate.
    sampleRate = std::max(8000, sampleRate);
    std::vector<float> s;
    float peak = 0.8f;
    switch (kind) {
        case ClipKind::Tick:
            s = Tick(sampleRate);
            peak = 0.5f;
            break;
        case ClipKind::Click:
            s = Click(sampleRate);
            peak = 0.6f;
            break;
        case ClipKind::Bark: s = Bark(sampleRate); break;
        case ClipKind::Shot:
            s = Shot(sampleRate);
            peak = 0.9f;
            break;
        case ClipKind::Blast:
            s = Blast(sampleRate);
            peak = 0.95f;
            break;
        case ClipKind::Music:
            s = Music(sampleRate);
            peak = 0.5f;
            break;
        case ClipKind::Hum:
            s = Hum(sampleRate);
            peak = 0.3f;
            break;
        case ClipKind::Chime:
            s = Chime(sampleRate);
            peak = 0.5f;
            break;
    }
    // Scaling comes before the fade, which can only lower samples, so peak stays the upper limit.
    Normalize(s, peak);
    // Loops skip the fade because it would be heard as a dip at each repeat.
    if (kind != ClipKind::Music && kind != ClipKind::Hum) Fade(s, sampleRate);
    return std::make_shared<AudioClip>(KindName(kind), std::move(s), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Synthesize(ClipKind kind, std::string name) {
    auto made = Synthesize(kind);
    return std::make_shared<AudioClip>(std::move(name), made->samples(), made->sampleRate());
}

}  // namespace k9

/*
 * Generates and shapes sound as mono float samples at one fixed rate. Oscillators take a phase
 * counted in cycles, envelopes take a time in seconds, and filters are called once per sample
 * because they carry state from one call to the next. Finished pieces are summed with Mix and then
 * scaled or faded as whole buffers.
 */
#pragma once
// Small building blocks for the offline sound generator: oscillators, noise,
// filters and envelopes over mono float buffers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

// Zero or negative lengths still give one sample, so the buffer is never empty; 0.5 s gives 11025.
inline Buffer Silence(float seconds) { return Buffer(size_t(std::max(1.0f, seconds * kRate)), 0.0f); }
inline float TimeOf(size_t i) { return float(i) / float(kRate); }

class Rng {
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
    uint32_t NextU() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Noise() { return float(NextU()) / 2147483648.0f - 1.0f; }  // -1..1
    // Converting to float rounds the largest values up to 2^32, so exactly 1 can come out.
    float Uniform() { return float(NextU()) / 4294967296.0f; }       // 0..1
    // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
    int Pick(int n) { return int(NextU() % uint32_t(n)); }

private:
    uint32_t s_;
};

// One-pole low-pass; cutoff in Hz.
struct LowPass {
    float y = 0, a = 1;
    explicit LowPass(float hz) { Set(hz); }
    // Higher cutoffs bring a closer to 1, where the output follows the input directly; 1000 Hz
    // gives about 0.25.
    void Set(float hz) { a = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float operator()(float x) { return y += a * (x - y); }
};

struct HighPass {
    LowPass lp;
    explicit HighPass(float hz) : lp(hz) {}
    // Takes away what the low-pass keeps. Each call advances that filter, so call it once per
    // sample.
    float operator()(float x) { return x - lp(x); }
};

// Resonant band-pass (biquad, constant peak gain).
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float hz, float q) { Set(hz, q); }
    // Replaces the coefficients but keeps the sample history, so the band can be swept during a
    // sound. q must not be zero.
    void Set(float hz, float q) {
        // The upper limit of 9922.5 Hz stays below half the sample rate, where the filter would
        // break down.
        const float w = kTwoPi * std::clamp(hz, 20.0f, kRate * 0.45f) / kRate;
        const float alpha = std::sin(w) / (2 * q);
        const float a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

inline float Saw(float phase) { return 2.0f * (phase - std::floor(phase)) - 1.0f; }
inline float Square(float phase, float duty) { return (phase - std::floor(phase)) < duty ? 1.0f : -1.0f; }
inline float Pulse(float phase) { return Square(phase, 0.5f); }
// Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
inline float Tri(float phase) { return 1.0f - 4.0f * std::abs(phase - std::floor(phase + 0.5f)); }
inline float Sine(float phase) { return std::sin(kTwoPi * phase); }

// Attack, then exponential decay with the given time constant.
inline float Perc(float t, float attack, float decay) {
    if (t < 0) return 0;
    // An attack of zero never reaches this division, because t is already known not to be
    // negative.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1, release: for notes of known length.
inline float Ahr(float t, float attack, float hold, float release) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1;
    const float r = t - attack - hold;
    return r < release ? 1 - r / release : 0;
}

// Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

inline void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::abs(v));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (m > 0)
        for (float& v : b) v *= peak / m;
}

// Short fades at both ends so nothing starts or stops with a click.
inline void FadeEnds(Buffer& b, float seconds = 0.004f) {
    // Half the length at most, so the two fades do not overlap in short buffers. The default is 88
    // samples.
    const size_t n = std::min(b.size() / 2, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

inline void Mix(Buffer& into, const Buffer& from, float at, float gain = 1.0f) {
    // A negative start is moved to 0, and the target grows when the added sound runs past its end.
    const size_t start = size_t(std::max(0.0f, at) * kRate);
    if (start + from.size() > into.size()) into.resize(start + from.size(), 0.0f);
    for (size_t i = 0; i < from.size(); ++i) into[start + i] += from[i] * gain;
}

// Soft saturation, for loudness without hard clipping.
inline float Soft(float x) { return std::tanh(x); }

}  // namespace soundgen

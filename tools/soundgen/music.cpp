// The three music tracks, composed by rule from fixed seeds: a chord
// progression per section, bass, drums, pads, an arpeggio and a lead whose
// motifs change from section to section, so no track repeats within a minute.
#include "tools/soundgen/effects.h"

namespace soundgen {

namespace {

struct Style {
    const char* name;
    float bpm;
    int root;  // MIDI note of the key
    bool minor;
    int bars;
    std::vector<std::vector<int>> progressions;  // scale degrees, one a bar, 8 bars; one list per section kind
    int bassKind;                                // 0: half notes, 1: root-fifth eighths, 2: driving sixteenths
    int drumKind;                                // 0: soft, 1: backbeat, 2: four on the floor with fills
    float leadBright;
    uint32_t seed;
};

const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

int ScaleNote(const Style& s, int degree) {
    const int* sc = s.minor ? kMinor : kMajor;
    int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int d = degree - oct * 7;
    return s.root + 12 * oct + sc[d];
}

void Voice(Buffer& out, float at, float len, float midi, float gain, float cutoff, float (*wave)(float), float attack,
           float release, float detune = 0) {
    const size_t start = size_t(at * kRate), n = size_t((len + release) * kRate);
    if (start >= out.size()) return;
    LowPass lp(cutoff);
    const float hz = MidiHz(midi);
    float p1 = 0, p2 = 0.37f;
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        const float t = TimeOf(i);
        p1 += hz / kRate;
        p2 += hz * (1 + detune) / kRate;
        const float v = detune != 0 ? 0.5f * (wave(p1) + wave(p2)) : wave(p1);
        out[start + i] += lp(v) * Ahr(t, attack, std::max(0.0f, len - attack), release) * gain;
    }
}

void Kick(Buffer& out, float at, float gain) {
    const size_t start = size_t(at * kRate);
    float ph = 0;
    for (size_t i = 0; i < size_t(0.3f * kRate) && start + i < out.size(); ++i) {
        const float t = TimeOf(i);
        ph += (50 + 120 * std::exp(-t * 35)) / kRate;
        out[start + i] += Sine(ph) * Perc(t, 0.001f, 0.09f) * gain;
    }
}

void Snare(Buffer& out, float at, float gain, Rng& rng) {
    const size_t start = size_t(at * kRate);
    HighPass hp(1500);
    for (size_t i = 0; i < size_t(0.25f * kRate) && start + i < out.size(); ++i) {
        const float t = TimeOf(i);
        out[start + i] +=
            (hp(rng.Noise()) * Perc(t, 0.001f, 0.06f) + Sine(190 * t) * Perc(t, 0.001f, 0.03f) * 0.5f) * gain;
    }
}

void Hat(Buffer& out, float at, float gain, bool open, Rng& rng) {
    const size_t start = size_t(at * kRate);
    HighPass hp(6000);
    const float decay = open ? 0.08f : 0.018f;
    for (size_t i = 0; i < size_t(0.2f * kRate) && start + i < out.size(); ++i) {
        const float t = TimeOf(i);
        out[start + i] += hp(rng.Noise()) * Perc(t, 0.0005f, decay) * gain;
    }
}

Buffer Song(const Style& s) {
    const float beat = 60.0f / s.bpm, bar = 4 * beat;
    Buffer out = Silence(bar * float(s.bars));
    Rng rng(s.seed);
    Rng drumRng(s.seed ^ 0x9E3779B9u);

    // Each section of 8 bars: which progression, and which parts play.
    struct Section {
        int progression;
        bool lead, arp, drums, pad;
        float energy;
    };
    std::vector<Section> plan;
    const int sections = (s.bars + 7) / 8;
    for (int k = 0; k < sections; ++k) {
        switch (k % 5) {
            case 0: plan.push_back({0, false, false, k > 0, true, 0.6f}); break;  // intro / breath
            case 1: plan.push_back({0, true, false, true, true, 0.85f}); break;
            case 2: plan.push_back({1, false, true, true, true, 0.9f}); break;
            case 3: plan.push_back({int(s.progressions.size()) - 1, true, true, true, true, 1.0f}); break;
            default: plan.push_back({1, true, false, true, false, 0.8f}); break;
        }
    }
    plan[0].drums = s.drumKind > 0;  // the menu opens softly; gameplay starts moving

    // A lead motif per section: a rhythm of eighths (true: a note) and steps on the scale.
    for (int bi = 0; bi < s.bars; ++bi) {
        const Section& sec = plan[size_t(bi / 8)];
        const auto& prog = s.progressions[size_t(sec.progression) % s.progressions.size()];
        const int degree = prog[size_t(bi % 8)];
        const float t0 = bi * bar;
        const float e = sec.energy;

        // Pad: the chord held through the bar.
        if (sec.pad)
            for (int k = 0; k < 3; ++k)
                Voice(out, t0, bar * 0.98f, float(ScaleNote(s, degree + 2 * k) + 0), 0.09f * e, 1400, Saw, 0.15f, 0.3f,
                      0.004f);

        // Bass.
        const float bassRoot = float(ScaleNote(s, degree) - 24);
        if (s.bassKind == 0) {
            for (int h = 0; h < 2; ++h)
                Voice(out, t0 + h * 2 * beat, 2 * beat * 0.9f, bassRoot, 0.32f * e, 500, Tri, 0.01f, 0.1f);
        } else if (s.bassKind == 1) {
            for (int q = 0; q < 8; ++q) {
                const float note = q % 4 == 3 ? float(ScaleNote(s, degree + 4) - 24) : bassRoot;
                Voice(out, t0 + q * beat / 2, beat / 2 * 0.7f, note, 0.3f * e, 700, Saw, 0.005f, 0.04f);
            }
        } else {
            for (int q = 0; q < 16; ++q) {
                const float note = q % 8 == 6 ? bassRoot + 12 : bassRoot;
                Voice(out, t0 + q * beat / 4, beat / 4 * 0.6f, note, 0.28f * e, 650 + 300 * (q % 2), Saw, 0.003f,
                      0.03f);
            }
        }

        // Drums.
        if (sec.drums) {
            const bool fill = bi % 8 == 7;
            for (int q = 0; q < 4; ++q) {
                const float t = t0 + q * beat;
                if (s.drumKind == 2 || q % 2 == 0) Kick(out, t, 0.7f);
                if (s.drumKind >= 1 && q % 2 == 1) Snare(out, t, 0.35f, drumRng);
                if (s.drumKind == 0 && q == 2) Kick(out, t, 0.35f);
                for (int h = 0; h < 2; ++h)
                    Hat(out, t + h * beat / 2, s.drumKind == 0 ? 0.08f : 0.14f, h == 1 && q == 3, drumRng);
            }
            if (fill && s.drumKind > 0)
                for (int f = 0; f < 4; ++f) Snare(out, t0 + 3 * beat + f * beat / 4, 0.2f + 0.05f * f, drumRng);
        }

        // Arpeggio: chord tones in sixteenths, up and down.
        if (sec.arp) {
            static const int shape[] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int q = 0; q < 16; ++q)
                Voice(out, t0 + q * beat / 4, beat / 4 * 0.5f, float(ScaleNote(s, degree + shape[q % 8]) + 12),
                      0.07f * e, 2600, Pulse, 0.002f, 0.05f);
        }

        // Lead: a new motif every two bars of a section, built on the chord.
        if (sec.lead) {
            Rng motif(s.seed * 31u + uint32_t(bi / 2) * 977u);
            int step = 0;
            for (int q = 0; q < 8; ++q) {
                const bool play = motif.Uniform() < (q % 2 == 0 ? 0.85f : 0.45f);
                if (!play) continue;
                step += motif.Pick(5) - 2;
                step = std::clamp(step, -2, 6);
                const int tone =
                    q % 2 == 0 ? degree + 2 * (std::abs(step) % 3) : degree + step;  // chord tones on the beat
                const float len = (motif.Uniform() < 0.3f ? beat : beat / 2) * 0.85f;
                Voice(out, t0 + q * beat / 2, len, float(ScaleNote(s, tone) + 12), 0.16f, 1800 + 1500 * s.leadBright,
                      Pulse, 0.01f, 0.12f);
                Voice(out, t0 + q * beat / 2, len, float(ScaleNote(s, tone) + 12), 0.1f, 3000, Tri, 0.01f, 0.12f);
            }
        }
    }
    (void)rng;
    for (float& v : out) v = Soft(v * 1.3f);
    Normalize(out, 0.72f);
    FadeEnds(out, 0.01f);
    return out;
}

}  // namespace

std::vector<Effect> Music() {
    // Menu: calm, major, half-note bass, soft drums from the second section; 90 s.
    Style menu{"music_menu",
               96,
               60,
               false,
               36,
               {{0, 5, 3, 4, 0, 5, 1, 4}, {3, 4, 2, 5, 3, 4, 0, 0}, {5, 3, 0, 4, 5, 3, 4, 4}},
               0,
               0,
               0.2f,
               101};
    // Riding: brisk, major, root-fifth bass and a backbeat; about 70 s.
    Style ride{"music_ride",
               124,
               62,
               false,
               36,
               {{0, 4, 5, 3, 0, 4, 3, 4}, {5, 3, 0, 4, 5, 3, 1, 4}, {3, 0, 4, 5, 3, 0, 4, 4}},
               1,
               1,
               0.6f,
               202};
    // Fighting: tense, minor, driving sixteenth bass, four on the floor; about 69 s.
    Style fight{"music_fight",
                140,
                57,
                true,
                40,
                {{0, 0, 5, 6, 0, 0, 3, 4}, {5, 3, 0, 4, 5, 3, 4, 4}, {0, 6, 5, 4, 3, 5, 6, 4}},
                2,
                2,
                0.8f,
                303};
    std::vector<Effect> out;
    for (const Style* s : {&menu, &ride, &fight}) out.push_back({s->name, Song(*s)});
    return out;
}

}  // namespace soundgen

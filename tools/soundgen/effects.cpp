// The game's sound effects, each a function of fixed seeds.
#include "tools/soundgen/effects.h"

namespace soundgen {

namespace {

// A gunshot: a crack of bright noise, a body of filtered noise and a low thump,
// with a tail that rings out; the parameters make each gun its own.
struct GunShape {
    float crack;    // seconds of the bright attack
    float body;     // decay of the body noise
    // In Hz. Gun halves it again for the tail's low-pass, so 1800 gives a tail filtered at 900,
    // and lowering it darkens both layers.
    float bodyHz;   // where the body sits
    float thumpHz;  // the low punch
    float tail;     // reverberant tail decay
    float length;
    // Each gun has its own, or their noise would follow the same sequence.
    uint32_t seed;
};

// Sums four layers sample by sample, each a source times its own Perc envelope, then drives the
// sum through Soft and sets the level.
Buffer Gun(const GunShape& g) {
    Buffer b = Silence(g.length);
    Rng rng(g.seed);
    LowPass body(g.bodyHz), tailLp(g.bodyHz * 0.5f);
    HighPass crackHp(2500);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Crack and body filter the same noise value, while the tail draws a second one below.
        // Adding or moving a draw changes the noise of the whole shot.
        const float t = TimeOf(i), n = rng.Noise();
        const float crack = crackHp(n) * Perc(t, 0.0005f, g.crack);
        const float bd = body(n) * Perc(t, 0.001f, g.body) * 2.5f;
        // The phase counts cycles and is summed step by step because the pitch moves: the factor
        // falls from 3 to about 1.1 after 50 ms, so 140 Hz goes from 420 to about 154.
        phase += (g.thumpHz * (1.0f + 2.0f * std::exp(-t * 60))) / kRate;
        const float thump = Sine(phase) * Perc(t, 0.001f, 0.035f);
        const float tail = tailLp(rng.Noise()) * Perc(t, 0.01f, g.tail) * 0.9f;
        // The 1.6 sets how hard the sum is driven into Soft, so it changes the sound and not just
        // the level, which Normalize settles afterwards.
        b[i] = Soft(1.6f * (crack + bd + thump + tail));
    }
    Normalize(b, 0.95f);
    FadeEnds(b, 0.002f);
    return b;
}

// A mechanical click: a few sharp ticks of band-passed noise.
Buffer Clicks(const std::vector<std::pair<float, float>>& at, float hz, float length, uint32_t seed) {
    Buffer b = Silence(length);
    Rng rng(seed);
    // Ticks are added, so they may overlap: one at 0.018 starts while the one at 0 is still within
    // its 50 ms. A tick at or past the length adds nothing.
    for (auto [when, loud] : at) {
        // A new filter for each tick, so no ringing carries over from the one before.
        BandPass bp(hz, 6);
        for (size_t i = size_t(when * kRate); i < b.size(); ++i) {
            const float t = TimeOf(i) - when;
            if (t > 0.05f) break;
            b[i] += loud * bp(rng.Noise()) * Perc(t, 0.0003f, 0.006f) * 6;
        }
    }
    Normalize(b, 0.8f);
    FadeEnds(b);
    return b;
}

// A tone with an envelope, optionally sliding.
Buffer Tone(float hz, float toHz, float length, float attack, float decay, float (*wave)(float), float gain = 1) {
    Buffer b = Silence(length);
    float phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = TimeOf(i);
        // Slides in a straight line over the length: 1400 to 1100 in 0.06 s passes 1250 at 0.03 s.
        // Equal ends hold a steady pitch.
        const float f = hz + (toHz - hz) * (t / length);
        phase += f / kRate;
        b[i] = wave(phase) * Perc(t, attack, decay) * gain;
    }
    // Left without scaling or end fades, so callers can mix it at a chosen gain and normalise the
    // finished sum.
    return b;
}

}  // namespace

// Blocks that use noise seed their own generators, so changing one block leaves the others as they
// were. Within a block, sounds that share a generator depend on how many values the earlier ones
// drew.
std::vector<Effect> Effects() {
    std::vector<Effect> out;
    // The name becomes the file name, so it must be unique, or main would write the later sound
    // over the earlier one. A named buffer is copied here and stays usable.
    auto add = [&](const char* name, Buffer b) { out.push_back({name, std::move(b)}); };

    // Guns: the sidearm dry and short, the shotgun wide and deep, the rifles hard with a ring.
    add("shot_sidearm", Gun({0.004f, 0.03f, 1800, 140, 0.10f, 0.45f, 11}));
    add("shot_pistol", Gun({0.005f, 0.04f, 1500, 120, 0.14f, 0.55f, 12}));
    add("shot_shotgun", Gun({0.008f, 0.09f, 700, 70, 0.30f, 1.0f, 13}));
    add("shot_mp5", Gun({0.003f, 0.022f, 2200, 160, 0.07f, 0.30f, 14}));
    add("shot_ak47", Gun({0.006f, 0.05f, 1100, 90, 0.20f, 0.70f, 15}));
    add("shot_m4", Gun({0.005f, 0.04f, 1400, 105, 0.16f, 0.60f, 16}));
    add("shot_enemy", Gun({0.006f, 0.05f, 1000, 85, 0.22f, 0.70f, 17}));
    {  // the baton: a whoosh
        Buffer b = Silence(0.3f);
        Rng rng(18);
        BandPass bp(600, 2);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = TimeOf(i);
            // Half a sine moves the centre from 400 Hz to 2800 at 0.15 s and back, in step with
            // the loudness below. Both 0.3 values must match the buffer's length, or the arc would
            // not close.
            bp.Set(400 + 2400 * std::sin(kPi * t / 0.3f), 1.5f);
            b[i] = bp(rng.Noise()) * std::sin(kPi * t / 0.3f);
        }
        Normalize(b, 0.7f);
        FadeEnds(b);
        add("swing_baton", b);
    }
    add("gun_empty", Clicks({{0, 1.0f}, {0.018f, 0.5f}}, 3200, 0.12f, 19));
    add("gun_reload",
        Clicks({{0, 0.7f}, {0.09f, 0.5f}, {0.42f, 1.0f}, {0.47f, 0.6f}, {0.78f, 0.9f}, {0.83f, 1.0f}}, 2200, 1.0f, 20));

    {  // impacts
        Buffer flesh = Silence(0.22f);
        Rng rng(21);
        LowPass lp(500);
        for (size_t i = 0; i < flesh.size(); ++i) {
            const float t = TimeOf(i);
            flesh[i] = lp(rng.Noise()) * Perc(t, 0.002f, 0.04f) * 3 + Sine(90 * t) * Perc(t, 0.001f, 0.03f);
        }
        Normalize(flesh, 0.8f);
        FadeEnds(flesh);
        add("impact_flesh", flesh);

        Buffer wall = Silence(0.35f);
        HighPass hp(1200);
        BandPass ric(3000, 8);
        for (size_t i = 0; i < wall.size(); ++i) {
            const float t = TimeOf(i), n = rng.Noise();
            // Retuned each sample so the whine drops as it fades: 3800 Hz at the start, 2925 at
            // 0.35 s.
            ric.Set(3800 - 2500 * t, 10);
            wall[i] = hp(n) * Perc(t, 0.0005f, 0.012f) + ric(n) * Perc(t, 0.01f, 0.09f) * 3;
        }
        Normalize(wall, 0.7f);
        FadeEnds(wall);
        add("impact_wall", wall);

        Buffer car = Silence(0.6f);
        for (size_t i = 0; i < car.size(); ++i) {
            const float t = TimeOf(i);
            // Sheet metal: a few inharmonic partials ringing.
            const float ring = Sine(523 * t) + 0.7f * Sine(1187 * t) + 0.5f * Sine(1933 * t) + 0.3f * Sine(2711 * t);
            car[i] = ring * Perc(t, 0.001f, 0.12f) * 0.5f + rng.Noise() * Perc(t, 0.0005f, 0.01f);
        }
        Normalize(car, 0.7f);
        FadeEnds(car);
        add("impact_car", car);
    }

    {  // the bike: pedalling (a chain and a push a turn), freewheel ticks, brake squeal, a bump
        Buffer pedal = Silence(0.8f);  // one loop of two pushes
        Rng rng(22);
        // Each push is half a sine over 0.4 s, near zero at both ends, so the pushes meet each
        // other and the loop's seam without a step.
        for (float at : {0.0f, 0.4f}) {
            LowPass lp(300);
            for (size_t i = size_t(at * kRate); i < pedal.size(); ++i) {
                const float t = TimeOf(i) - at;
                if (t > 0.4f) break;
                pedal[i] += lp(rng.Noise()) * std::sin(kPi * t / 0.4f) * 1.5f;
            }
        }
        // Sixteen links 0.05 s apart fill the 0.8 s exactly: the last is at 0.75 and the next pass
        // starts one at 0.80, so the rhythm runs on over the seam.
        for (int k = 0; k < 16; ++k) {  // chain links
            const float at = k * 0.05f;
            BandPass bp(4200, 5);
            for (size_t i = size_t(at * kRate); i < pedal.size(); ++i) {
                const float t = TimeOf(i) - at;
                if (t > 0.02f) break;
                pedal[i] += bp(rng.Noise()) * Perc(t, 0.0003f, 0.003f) * 1.2f;
            }
        }
        // No FadeEnds on this loop: a fade would dull the link at time 0 and dip at each repeat.
        Normalize(pedal, 0.45f);
        add("bike_pedal", pedal);

        Buffer free = Silence(0.6f);
        for (int k = 0; k < 12; ++k) {
            const float at = k * 0.05f;
            BandPass bp(5200, 8);
            for (size_t i = size_t(at * kRate); i < free.size(); ++i) {
                const float t = TimeOf(i) - at;
                if (t > 0.015f) break;
                free[i] += bp(rng.Noise()) * Perc(t, 0.0002f, 0.002f) * 3;
            }
        }
        Normalize(free, 0.35f);
        add("bike_freewheel", free);

        Buffer brake = Silence(0.7f);
        float ph = 0;
        for (size_t i = 0; i < brake.size(); ++i) {
            const float t = TimeOf(i);
            ph += (2600 + 120 * std::sin(kTwoPi * 7 * t)) / kRate;
            brake[i] = (Saw(ph) * 0.3f + rng.Noise() * 0.25f) * Ahr(t, 0.03f, 0.45f, 0.2f);
        }
        Normalize(brake, 0.5f);
        FadeEnds(brake);
        add("bike_brake", brake);

        Buffer bump = Silence(0.3f);
        LowPass blp(250);
        // Made before the loop from its own seed, so it takes nothing from rng. Its length matches
        // the bump's; the size check below keeps the read in range if one of them changes.
        const Buffer rattle = Clicks({{0.01f, 1}}, 3000, 0.3f, 23);
        for (size_t i = 0; i < bump.size(); ++i) {
            const float t = TimeOf(i);
            bump[i] = blp(rng.Noise()) * Perc(t, 0.001f, 0.05f) * 3 + Sine(60 * t) * Perc(t, 0.001f, 0.06f) +
                      (i < rattle.size() ? rattle[i] * 0.3f : 0.0f);
        }
        Normalize(bump, 0.7f);
        FadeEnds(bump);
        add("bike_bump", bump);
    }

    {  // traffic: engine idles as loops of whole cycles, horns, the bus
        // For the tones to loop without a jump, hz * length must be an even whole number, as the
        // layer at half the pitch needs whole cycles too: 30 Hz over 1 s gives 30 and 15, 18 Hz
        // gives 18 and 9.
        auto engine = [&](float hz, float length, float grit, uint32_t seed) {
            Buffer b = Silence(length);
            Rng r(seed);
            LowPass lp(hz * 6);
            float ph = 0;
            for (size_t i = 0; i < b.size(); ++i) {
                ph += hz / kRate;
                // The sixth power narrows the positive half of the sine to a pulse: 0.5 becomes
                // about 0.016. The clamp must come first, since an even power would turn the
                // negative half into a second pulse.
                const float fire = std::pow(std::max(0.0f, Sine(ph)), 6.0f);  // one combustion a cycle
                b[i] = lp(fire * 2 + r.Noise() * grit) + 0.3f * Sine(ph * 0.5f);
            }
            Normalize(b, 0.5f);
            return b;
        };
        add("car_engine", engine(30, 1.0f, 0.3f, 24));  // 30 Hz: whole cycles in a second, so it loops clean
        add("bus_engine", engine(18, 1.0f, 0.5f, 25));

        Buffer horn = Silence(0.5f);
        float p1 = 0, p2 = 0;
        for (size_t i = 0; i < horn.size(); ++i) {
            const float t = TimeOf(i);
            // The cast keeps this a float division; with two integers the step would be 0 and the
            // phase would never move.
            p1 += 392 / float(kRate);
            p2 += 494 / float(kRate);
            horn[i] = Soft(1.5f * (Square(p1, 0.4f) + Square(p2, 0.4f))) * Ahr(t, 0.01f, 0.4f, 0.08f);
        }
        // Filtering follows Soft so that it also rounds off the harmonics the shaping adds, and
        // precedes Normalize because it changes the level.
        LowPass hl(1800);
        for (float& v : horn) v = hl(v);
        Normalize(horn, 0.6f);
        add("car_horn", horn);

        Buffer busHorn = Silence(0.8f);
        p1 = p2 = 0;
        for (size_t i = 0; i < busHorn.size(); ++i) {
            const float t = TimeOf(i);
            p1 += 220 / float(kRate);
            p2 += 277 / float(kRate);
            busHorn[i] = Soft(1.2f * (Saw(p1) + Saw(p2))) * Ahr(t, 0.02f, 0.65f, 0.1f);
        }
        LowPass bl(1200);
        for (float& v : busHorn) v = bl(v);
        Normalize(busHorn, 0.6f);
        add("bus_horn", busHorn);
    }

    {  // a footstep on pavement
        Buffer step = Silence(0.16f);
        Rng rng(26);
        LowPass lp(900);
        for (size_t i = 0; i < step.size(); ++i) {
            const float t = TimeOf(i);
            step[i] = lp(rng.Noise()) * (Perc(t, 0.001f, 0.018f) + 0.5f * Perc(t - 0.03f, 0.002f, 0.02f));
        }
        Normalize(step, 0.5f);
        FadeEnds(step);
        add("footstep", step);
    }

    {                                 // the dog: two barks, and panting as a loop of breaths
        Buffer bark = Silence(1.6f);  // two barks, then a breath: it loops while the dog runs
        Rng rng(27);
        // Each bark lasts at most 0.2 s, so the second ends at 0.48 and the remaining 1.12 s is
        // the pause before the loop repeats.
        for (float at : {0.0f, 0.28f}) {
            float ph = 0;
            BandPass formant(900, 3);
            for (size_t i = size_t(at * kRate); i < bark.size(); ++i) {
                const float t = TimeOf(i) - at;
                if (t > 0.2f) break;
                const float f = 520 - 900 * t + 60 * std::sin(kTwoPi * 30 * t);
                ph += f / kRate;
                const float src = Saw(ph) * 0.8f + rng.Noise() * 0.35f;
                bark[i] += (formant(src) * 2.5f + src * 0.3f) * Perc(t, 0.008f, 0.06f);
            }
        }
        Normalize(bark, 0.85f);
        FadeEnds(bark);
        add("dog_bark", bark);

        Buffer pant = Silence(1.0f);
        for (int k = 0; k < 4; ++k) {
            const float at = k * 0.25f;
            // Even breaths sit at 1300 Hz and odd ones at 1800. Each takes 0.2 s of its 0.25 s
            // slot and swells from and back to zero, so the loop needs no fade.
            BandPass bp(k % 2 ? 1800 : 1300, 2);
            for (size_t i = size_t(at * kRate); i < pant.size(); ++i) {
                const float t = TimeOf(i) - at;
                if (t > 0.2f) break;
                pant[i] += bp(rng.Noise()) * std::sin(kPi * t / 0.2f);
            }
        }
        Normalize(pant, 0.4f);
        add("dog_pant", pant);
    }

    {                                 // wolves: a howl rising and falling, a growl of rough low noise
        Buffer howl = Silence(6.0f);  // a howl and the quiet after it, looped by the den
        // Shared by howl and growl and not reset between them, like rng, so editing the howl
        // shifts where the growl starts.
        float ph = 0;
        Rng rng(28);
        BandPass formant(700, 4);
        for (size_t i = 0; i < howl.size(); ++i) {
            const float t = TimeOf(i);
            // Rises from 380 Hz to 680 in 0.6 s, then falls to 520 at 2.6 s, where min holds it.
            // Both branches give 680 at 0.6 s, so the pitch does not jump.
            const float contour = t < 0.6f ? 380 + 300 * (t / 0.6f) : 680 - 160 * std::min(1.0f, (t - 0.6f) / 2.0f);
            ph += (contour + 8 * std::sin(kTwoPi * 5.5f * t)) / kRate;
            const float src = Sine(ph) + 0.3f * Sine(2 * ph) + 0.05f * rng.Noise();
            howl[i] = (src + 0.5f * formant(src)) * Ahr(t, 0.25f, 1.6f, 0.7f);
        }
        Normalize(howl, 0.7f);
        FadeEnds(howl);
        add("wolf_howl", howl);

        Buffer growl = Silence(3.0f);
        LowPass lp(350);
        for (size_t i = 0; i < growl.size(); ++i) {
            const float t = TimeOf(i);
            const float am = 0.6f + 0.4f * Square(t * 22, 0.5f);  // the rattle of a growl
            ph += (85 + 10 * std::sin(kTwoPi * 3 * t)) / kRate;
            growl[i] = (lp(rng.Noise()) * 2.5f + Saw(ph) * 0.4f) * am * Ahr(t, 0.1f, 0.8f, 0.3f);  // then quiet
        }
        Normalize(growl, 0.7f);
        FadeEnds(growl);
        add("wolf_growl", growl);
    }

    {  // the bomb: a crack, a deep boom and a rumble of debris
        Buffer b = Silence(3.0f);
        Rng rng(29);
        LowPass lp(180), mid(900);
        float ph = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = TimeOf(i), n = rng.Noise();
            // The boom sinks from 55 Hz to 30 over the first second and stays there; without min
            // it would reach zero at 2.2 s.
            ph += (55 - 25 * std::min(1.0f, t)) / kRate;
            b[i] = Soft(2.0f * (n * Perc(t, 0.0005f, 0.02f) + lp(n) * 6 * Perc(t, 0.003f, 0.7f) +
                                Sine(ph) * Perc(t, 0.002f, 0.5f) + mid(n) * Perc(t, 0.05f, 0.25f)));
            // Debris falling.
            if (t > 0.4f && rng.Uniform() < 0.002f * std::exp(-(t - 0.4f) * 1.5f))
                for (size_t k = 0; k < 200 && i + k < b.size(); ++k)
                    b[i + k] += rng.Noise() * std::exp(-float(k) / 40) * 0.4f;
        }
        Normalize(b, 0.98f);
        FadeEnds(b);
        add("bomb_blast", b);
    }

    {  // a crowd screaming: several voices of varied pitch, each with a vowel formant
        Buffer b = Silence(2.2f);
        Rng rng(30);
        for (int v = 0; v < 6; ++v) {
            // The last voice starts by 0.35 s at the latest. With the longest len of 2.0 it would
            // run past the 2.2 s buffer; the loop's bound cuts it there and FadeEnds softens the
            // cut.
            const float start = 0.05f * v + 0.1f * rng.Uniform(), base = 650 + 450 * rng.Uniform();
            const float len = 1.3f + 0.7f * rng.Uniform(), vib = 5 + 3 * rng.Uniform();
            BandPass f1(900 + 300 * rng.Uniform(), 4), f2(2400 + 500 * rng.Uniform(), 5);
            float ph = 0;
            for (size_t i = size_t(start * kRate); i < b.size(); ++i) {
                const float t = TimeOf(i) - start;
                if (t > len) break;
                // The vibrato moves the pitch 8% either way, while the last factor lets it sag by
                // 15% over the scream: a base of 1000 ends near 850.
                ph += (base * (1 + 0.08f * std::sin(kTwoPi * vib * t)) * (1 - 0.15f * t / len)) / kRate;
                const float src = Saw(ph) + 0.2f * rng.Noise();
                // The three envelope times add up to len, so the voice has faded out when the loop
                // breaks. With len at least 1.3 the hold is never below 0.9 s.
                b[i] += (f1(src) * 2 + f2(src) * 1.5f) * Ahr(t, 0.06f, len - 0.4f, 0.34f) * 0.5f;
            }
        }
        Normalize(b, 0.7f);
        FadeEnds(b);
        add("crowd_scream", b);
    }

    {  // police: a wailing siren loop, and radio chatter of band-limited babble and squelch
        Buffer siren = Silence(2.0f);
        float ph = 0;
        for (size_t i = 0; i < siren.size(); ++i) {
            const float t = TimeOf(i);
            // Runs 750, 1200, 750 Hz over the 2 s. The average of 975 makes 1950 whole cycles, so
            // the phase as well as the pitch meets itself at the seam. A new range or length
            // should keep that product whole.
            const float f = 750 + 450 * (0.5f - 0.5f * std::cos(kTwoPi * t / 2.0f));  // one wail a loop
            ph += f / kRate;
            siren[i] = Soft(1.5f * (Square(ph, 0.5f) * 0.5f + Tri(ph)));
        }
        LowPass sl(2500);
        for (float& v : siren) v = sl(v);
        Normalize(siren, 0.45f);
        add("police_siren", siren);

        Buffer radio = Silence(4.5f);  // a call, then the radio waits
        Rng rng(31);
        BandPass voice(1200, 1.2f);
        float vph = 0;
        for (size_t i = 0; i < radio.size(); ++i) {
            const float t = TimeOf(i);
            const bool talking = t > 0.15f && t < 2.1f;
            // Syllables: a buzzy source at speech pitch, gated a few times a second.
            const float syll = 0.5f + 0.5f * std::sin(kTwoPi * 4.3f * t + 2 * std::sin(kTwoPi * 1.1f * t));
            vph += (140 + 30 * std::sin(kTwoPi * 2.3f * t)) / kRate;
            // Squaring the gate deepens the gaps between syllables: a half-open 0.5 passes only
            // 0.25. Outside the talk the filter is not run and its noise is not drawn.
            float s = talking ? voice(Saw(vph) + 0.4f * rng.Noise()) * syll * syll * 3 : 0;
            s += 0.08f * rng.Noise();                                           // hiss
            if (t < 0.12f || (t > 2.1f && t < 2.25f)) s += 0.6f * rng.Noise();  // squelch at key up and down
            radio[i] = Soft(2 * s);
        }
        Normalize(radio, 0.5f);
        FadeEnds(radio);
        add("police_radio", radio);
    }

    {  // interface
        Buffer click = Tone(1400, 1100, 0.06f, 0.001f, 0.012f, Sine, 1);
        Mix(click, Clicks({{0, 1}}, 4000, 0.06f, 32), 0, 0.3f);
        Normalize(click, 0.5f);
        FadeEnds(click);
        add("ui_click", click);

        Buffer tick = Tone(2400, 2400, 0.03f, 0.0005f, 0.005f, Sine);
        Normalize(tick, 0.35f);
        FadeEnds(tick);
        add("ui_tick", tick);

        // The purchase: a till's two-note chime over coins.
        Buffer buy = Silence(0.9f);
        Mix(buy, Tone(MidiHz(84), MidiHz(84), 0.6f, 0.002f, 0.2f, Sine), 0.0f, 0.6f);
        // Seven semitones above the first note and 0.12 s later; it ends at 0.82 s, inside the
        // 0.9.
        Mix(buy, Tone(MidiHz(91), MidiHz(91), 0.7f, 0.002f, 0.3f, Sine), 0.12f, 0.6f);
        Mix(buy, Clicks({{0.02f, 1}, {0.07f, 0.7f}, {0.1f, 0.9f}, {0.16f, 0.5f}}, 6000, 0.5f, 33), 0, 0.4f);
        Normalize(buy, 0.6f);
        FadeEnds(buy);
        add("purchase", buy);

        Buffer coin = Silence(0.12f);
        Mix(coin, Tone(MidiHz(93), MidiHz(93), 0.12f, 0.001f, 0.03f, Tri), 0, 1);
        Mix(coin, Tone(MidiHz(100), MidiHz(100), 0.08f, 0.001f, 0.02f, Sine), 0.03f, 0.6f);
        Normalize(coin, 0.4f);
        FadeEnds(coin);
        add("coin_tick", coin);

        Buffer star = Silence(0.8f);
        for (int k = 0; k < 4; ++k)
            Mix(star, Tone(MidiHz(88 + 4 * k), MidiHz(88 + 4 * k), 0.5f, 0.002f, 0.15f, Sine), 0.05f * k, 0.5f);
        Normalize(star, 0.55f);
        FadeEnds(star);
        add("star", star);
    }

    {  // stingers: a rising major fanfare, a falling minor phrase
        auto note = [](float midi, float len, float gain) {
            // The extra 0.5 s leaves room for the release: the envelope ends 0.46 s after len.
            Buffer b = Silence(len + 0.5f);
            float p = 0;
            for (size_t i = 0; i < b.size(); ++i) {
                const float t = TimeOf(i);
                p += MidiHz(midi) / kRate;
                b[i] = (Saw(p) * 0.35f + Square(p, 0.3f) * 0.25f + Sine(p) * 0.6f) * Ahr(t, 0.01f, len, 0.45f) * gain;
            }
            LowPass lp(3000);
            for (float& v : b) v = lp(v);
            return b;
        };
        Buffer win = Silence(2.6f);
        // Each row is MIDI note, start and hold in seconds. The last note starts at 0.45 and its
        // envelope ends at 2.11, inside the 2.6.
        const float up[][3] = {{72, 0.0f, 0.14f}, {76, 0.15f, 0.14f}, {79, 0.30f, 0.14f}, {84, 0.45f, 1.2f}};
        for (auto& n : up) Mix(win, note(n[0], n[2], 0.7f), n[1]);
        for (float m : {60.0f, 64.0f, 67.0f}) Mix(win, note(m, 1.5f, 0.35f), 0.45f);
        Normalize(win, 0.75f);
        FadeEnds(win);
        add("mission_complete", win);

        // Over before the failure dialog pauses all sound, two seconds after the failure.
        Buffer lose = Silence(1.95f);
        const float down[][3] = {{67, 0.0f, 0.2f}, {66, 0.25f, 0.2f}, {65, 0.5f, 0.2f}, {64, 0.75f, 0.7f}};
        for (auto& n : down) Mix(lose, note(n[0], n[2], 0.6f), n[1]);
        for (float m : {40.0f, 52.0f}) Mix(lose, note(m, 1.3f, 0.4f), 0.0f);
        // Holds the length to 1.95 s even if a mix has made the buffer longer. It must come before
        // FadeEnds, or the cut would take away the faded end.
        lose.resize(size_t(1.95f * kRate));
        Normalize(lose, 0.7f);
        FadeEnds(lose);
        add("mission_failed", lose);
    }
    return out;
}

}  // namespace soundgen

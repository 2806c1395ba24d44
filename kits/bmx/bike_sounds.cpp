/*
 * Drives three sound players from the bike's speed and controls. Update sets the volumes of two
 * loops, then fires one-shots for hard braking and for sudden speed loss, which it finds by
 * comparing with the speed of the previous frame. AddBikeSounds creates the players under the bike
 * and wires them up.
 */
#include "kits/bmx/bike_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_bank.h"
#include "kits/bmx/bike.h"

namespace k9::kits {

void BikeSounds::Update() {
    Bike* b = bike.get();
    if (!b || Time::deltaTime <= 0) return;
    const float speed = std::abs(b->speed());
    // At least 1, so a zero top speed can't cause a division by zero.
    const float top = std::max(1.0f, b->tuning.topSpeed);
    const RidingCommands& c = b->controls();

    // The loops run all along; their loudness follows the riding.
    const float rolling = std::clamp(speed / top, 0.0f, 1.0f);
    const bool pushing = c.pedal > 0.05f && c.brake < 0.05f;
    // The 0.3 floor keeps pedalling audible from a standstill: 0.5 * 0.3 gives a volume of 0.15.
    if (AudioSource* p = pedal.get()) p->SetVolume(pushing ? pedalVolume * std::max(0.3f, rolling) : 0.0f);
    if (AudioSource* f = freewheel.get()) f->SetVolume(!pushing && speed > 0.5f ? freewheelVolume * rolling : 0.0f);

    AudioSource* fx = effects.get();
    const bool brakingNow = c.brake > 0.5f && speed > 3.0f;
    // Only the change into hard braking squeals; holding the brake doesn't repeat it.
    if (brakingNow && !braking_ && fx && fx->isActiveAndEnabled() && brakeClip) {
        fx->PlayOneShot(brakeClip);
        ++brakes_;
    }
    braking_ = brakingNow;
    // A sudden loss of speed that the brake does not explain: the bike ran into something.
    const float lost = lastSpeed_ - speed;
    // With full brake at 10 m/s^2 and 0.02 s, braking explains 0.2 m/s. A drop from 8 to 5.5
    // leaves 2.3 unexplained, which is over the limit of 2.
    const float braked = c.brake * b->tuning.brakeDeceleration * Time::deltaTime;
    if (lost - braked > kBumpSpeedLoss && (nextBump_ < 0 || Time::time >= nextBump_) && fx &&
        fx->isActiveAndEnabled() && bumpClip) {
        fx->PlayOneShot(bumpClip);
        ++bumps_;
        nextBump_ = Time::time + 0.4;
    }
    lastSpeed_ = speed;
}

BikeSounds* AddBikeSounds(GameObject* root, Bike* bike) {
    auto* sounds = root->AddComponent<BikeSounds>();
    sounds->bike = bike;
    auto loop = [&](const char* name, const char* event) {
        auto* s = root->CreateChild(name)->AddComponent<AudioSource>();
        s->clip = SoundBank::EventOr(event, ClipKind::Hum);
        s->loop = true;
        s->SetVolume(0);
        return s;
    };
    sounds->pedal = loop("Pedal sound", "bike_pedal");
    sounds->freewheel = loop("Freewheel sound", "bike_freewheel");
    auto* fx = root->CreateChild("Bike effects")->AddComponent<AudioSource>();
    fx->playOnAwake = false;
    sounds->effects = fx;
    sounds->brakeClip = SoundBank::EventOr("bike_brake", ClipKind::Click);
    sounds->bumpClip = SoundBank::EventOr("bike_bump", ClipKind::Click);
    return sounds;
}

}  // namespace k9::kits

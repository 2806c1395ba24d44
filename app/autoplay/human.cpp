#include "app/autoplay/human.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_feed.h"
#include "engine/physics/physics.h"

namespace app::autoplay {

namespace {
constexpr k9::Key kKeys[4] = {k9::Key::W, k9::Key::A, k9::Key::S, k9::Key::D};
constexpr float kFullSteer = 0.45f;   // above this the key is held down
constexpr float kNoSteer = 0.08f;     // below this it is left alone
constexpr float kBeatLength = 0.24f;  // s of one tap-and-release for gentle corrections
}  // namespace

void RidingKeys::Hold(int index, bool down) {
    // Only changes are fed: an up and a down fed together would be spread over two frames.
    if (held_[index] == down) return;
    held_[index] = down;
    k9::InputFeed::SetKey(kKeys[index], down);
}

void RidingKeys::Release() {
    for (int i = 0; i < 4; ++i) Hold(i, false);
    beat_ = 0;
}

RideCommand RidingKeys::AsKeys(const RideCommand& c) {
    RideCommand k;
    k.pedal = c.pedal > 0.5f ? 1.0f : 0.0f;
    k.brake = c.brake > 0.25f && c.pedal <= 0.5f ? 1.0f : 0.0f;
    const float s = std::abs(c.steer);
    k.steer = s >= kFullSteer ? 1.0f : s > kNoSteer ? s / kFullSteer : 0.0f;
    if (c.steer < 0) k.steer = -k.steer;
    return k;
}

void RidingKeys::Play(const RideCommand& c, float dt) {
    Hold(0, c.pedal > 0.5f);
    Hold(2, c.brake > 0.25f && c.pedal <= 0.5f);
    const float s = std::abs(c.steer);
    bool press = s >= kFullSteer;
    if (!press && s > kNoSteer) {
        // A tap held for a share of each beat as large as the correction wanted.
        beat_ = std::fmod(beat_ + dt, kBeatLength);
        press = beat_ < kBeatLength * (s / kFullSteer);
    }
    Hold(3, press && c.steer > 0);
    Hold(1, press && c.steer < 0);
}

bool InSight(const k9::Vec3& eye, const k9::Vec3& forward, const k9::Vec3& point, float halfAngleDegrees,
             const k9::GameObject* ignore) {
    k9::Vec3 to = point - eye;
    const float d = glm::length(to);
    if (d < 0.5f) return true;
    to /= d;
    if (glm::dot(to, glm::normalize(forward)) < std::cos(glm::radians(halfAngleDegrees))) return false;
    for (const k9::RaycastHit& h :
         k9::Physics::RaycastAll(eye, to, d - 0.5f, k9::kAllLayers, k9::QueryTriggers::Ignore)) {
        if (!h.collider || h.collider->attachedRigidbody()) continue;
        if (ignore && h.gameObject && (h.gameObject == ignore || h.gameObject->IsChildOf(ignore))) continue;
        return false;
    }
    return true;
}

k9::Vec2 HandTurn(const HumanLimits& limits, k9::Vec2 wanted, float dt, std::mt19937& rng) {
    // Fast from afar, slowing as it closes in, never past the wrist's speed.
    k9::Vec2 turn = wanted * std::min(1.0f, limits.aimGain * dt);
    const float cap = limits.maxTurnSpeed * dt;
    if (glm::length(turn) > cap) turn *= cap / glm::length(turn);
    std::normal_distribution<float> tremor(0.0f, limits.jitter);
    return turn + k9::Vec2(tremor(rng), tremor(rng));
}

}  // namespace app::autoplay

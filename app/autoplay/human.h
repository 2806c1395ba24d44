#pragma once
// The limits of a person at the controls, for the bot's --human mode: what it
// sees reaches its hands a reaction time later, the mouse turns the view no
// faster than a wrist does and never quite steadily, and the bike is ridden
// with the keyboard's all-or-nothing keys. It knows only what the screen
// shows: the dog when it is in view (and its direction from the arrow), the
// targets the minimap marks, walls it can see.
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace app::autoplay {

struct HumanLimits {
    float reaction = 0.25f;       // s from seeing to acting
    float maxTurnSpeed = 240.0f;  // degrees per second the mouse turns the view at most
    float aimGain = 8.0f;         // per second: how quickly the aim closes on what it wants
    float jitter = 0.12f;         // degrees of hand tremor per frame (standard deviation)
    float steadyFor = 0.12f;      // s the crosshair must have sat on the target before the press is decided
    float mapReach = 70.0f;       // metres the minimap shows around the officer
};

// Values as they were `delay` seconds of game time ago; nothing until that long has passed.
template <class T>
class DelayLine {
public:
    void Clear() { samples_.clear(); }
    void Push(double now, const T& value) { samples_.emplace_back(now, value); }
    // The newest value at least `delay` old; false when there is none yet.
    bool At(double now, float delay, T* out) {
        const T* found = nullptr;
        const double due = now - delay + 1e-6;  // frame times carry rounding
        while (samples_.size() > 1 && samples_[1].first <= due) samples_.pop_front();
        if (!samples_.empty() && samples_.front().first <= due) found = &samples_.front().second;
        if (found) *out = *found;
        return found != nullptr;
    }
    // The values not yet `delay` old, oldest first: what the hands are still to do.
    std::vector<T> Pending(double now, float delay) const {
        std::vector<T> out;
        for (const auto& [t, v] : samples_)
            if (t > now - delay + 1e-6) out.push_back(v);
        return out;
    }

private:
    std::deque<std::pair<double, T>> samples_;
};

// What a rider wants from the bike this frame, analog.
struct RideCommand {
    float steer = 0;  // -1 left .. 1 right
    float pedal = 0;  // 0..1
    float brake = 0;  // 0..1
};

// Plays a ride command on W/A/S/D: pedal and brake as held keys, and steering
// held fully or tapped in short beats for a gentle correction.
class RidingKeys {
public:
    // What the bike makes of a command played on the keys, on average.
    static RideCommand AsKeys(const RideCommand& c);
    void Play(const RideCommand& c, float dt);
    void Release();

private:
    void Hold(int index, bool down);
    bool held_[4] = {};  // W, A, S, D
    float beat_ = 0;
};

// Whether a point can be seen from the eye: in front, within the view's half
// angle, and no solid wall between (people and cars do not hide it for good).
bool InSight(const k9::Vec3& eye, const k9::Vec3& forward, const k9::Vec3& point, float halfAngleDegrees,
             const k9::GameObject* ignore = nullptr);

// A turn of the view a hand can make this frame toward `wanted` (degrees yaw, pitch).
k9::Vec2 HandTurn(const HumanLimits& limits, k9::Vec2 wanted, float dt, std::mt19937& rng);

}  // namespace app::autoplay

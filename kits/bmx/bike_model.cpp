#include "kits/bmx/bike_model.h"

#include <algorithm>
#include <cmath>

#include "kits/touch/control_layouts.h"

namespace k9::kits {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 0.017453292519943295f;

float Towards(float cur, float target, float maxDelta) {
    if (std::abs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
}  // namespace

float SteerReach(const BikeTuning& t, float speed) {
    // Lateral acceleration v * yawRate = v^2 tan(steer) / wheelBase, held at the cap.
    float v2 = speed * speed;
    if (v2 < 1e-4f) return t.maxSteerAngle;
    float capped = std::atan(t.maxLateralAccel * t.wheelBase / v2) / kDegToRad;
    return std::min(t.maxSteerAngle, capped);
}

void StepBike(const BikeTuning& t, BikeState& s, const RidingCommands& c, float dt) {
    if (dt <= 0) return;
    float pedal = std::clamp(c.pedal, 0.0f, 1.0f);
    float brake = std::clamp(c.brake, 0.0f, 1.0f);
    float steerIn = std::clamp(c.steer, -1.0f, 1.0f);

    // Pedal force fades as the speed nears the top: the legs can't spin faster.
    float v = s.speed;
    float accel = 0;
    if (pedal > 0 && v >= 0) accel += pedal * t.pedalAcceleration * std::max(0.0f, 1.0f - v / t.topSpeed);
    accel -= t.airDrag * v * std::abs(v);
    if (brake > 0) {
        if (v > 0.05f) {
            accel -= brake * t.brakeDeceleration;
        } else if (pedal == 0) {
            v = Towards(v, -t.reverseSpeed * brake, t.pedalAcceleration * dt);  // walking it back
        }
    }
    if (pedal > 0 && v < 0) accel += t.brakeDeceleration;  // pedalling out of a roll back
    if (pedal == 0 && brake == 0) accel -= (v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f)) * t.rollingResistance;

    float next = v + accel * dt;
    // Braking and resistance bring it to rest, never through zero.
    if (v > 0 && next < 0 && !(pedal == 0 && brake > 0 && v <= 0.05f)) next = 0;
    if (v < 0 && next > 0 && pedal == 0) next = 0;
    s.speed = std::clamp(next, -t.reverseSpeed, t.topSpeed);

    // The command eases toward the input; moving back toward centre (or across it) is quicker.
    bool returning = std::abs(steerIn) < std::abs(s.steerInput) || steerIn * s.steerInput < 0;
    float rampTime = returning ? t.steerReturnTime : t.steerRampTime;
    s.steerInput = rampTime > 0 ? Towards(s.steerInput, steerIn, dt / rampTime) : steerIn;

    // The bars turn at a limited rate; the reach narrows with speed so fast riding stays stable.
    float reach = SteerReach(t, s.speed);
    s.steer = Towards(s.steer, s.steerInput * reach, t.steerRate * dt);
    s.steer = std::clamp(s.steer, -reach, reach);

    // Bicycle kinematics: yaw rate = v * tan(steer) / wheelbase.
    float yawRad = s.speed * std::tan(s.steer * kDegToRad) / t.wheelBase;
    s.yawRate = yawRad / kDegToRad;

    // Balance lean: tan(lean) = v * yawRate / g, into the turn.
    float targetLean = std::atan(s.speed * yawRad / kGravity) / kDegToRad;
    targetLean = std::clamp(targetLean, -t.maxLean, t.maxLean);
    float blend = std::min(1.0f, t.leanRate * dt);
    s.lean += (targetLean - s.lean) * blend;
}

}  // namespace k9::kits

#pragma once
// The riding feel of the bike, free of scene objects: pedalling accelerates
// toward a top speed that gets harder to reach, coasting bleeds speed slowly,
// the brake stops it quickly (and a held brake at a standstill walks it back),
// steering eases in and turns tighter at low speed, and the rider leans into turns.
namespace k9::kits {

struct RidingCommands;

struct BikeTuning {
    float topSpeed = 11.0f;           // m/s
    float pedalAcceleration = 4.5f;   // m/s^2 from rest
    float brakeDeceleration = 10.0f;  // m/s^2
    float rollingResistance = 0.25f;  // m/s^2 while coasting
    float airDrag = 0.006f;           // per metre: v^2 term
    float reverseSpeed = 1.5f;        // walking the bike back
    float wheelBase = 1.05f;          // m
    float maxSteerAngle = 32.0f;      // degrees at walking pace
    // The bars' reach narrows with speed so the turn never pulls more than this
    // sideways: a full press at cruising speed takes a street corner in about a second.
    float maxLateralAccel = 14.0f;  // m/s^2
    float steerRate = 140.0f;       // degrees per second the bars turn
    // A key is all or nothing; the steering it asks for eases in over this long,
    // so a tap changes lane and a hold turns the corner. Letting go centres faster.
    float steerRampTime = 0.3f;     // s from centre to a full press
    float steerReturnTime = 0.12f;  // s from a full press back to centre
    float maxLean = 28.0f;          // degrees
    float leanRate = 6.0f;          // per second, toward the target lean
};

struct BikeState {
    float speed = 0;       // m/s along the heading, negative backwards
    float steerInput = 0;  // the eased steering command, -1..1
    float steer = 0;       // degrees of the bars, + right
    float yawRate = 0;     // degrees per second, + right
    float lean = 0;        // degrees, + leaning right
};

// How far the bars may turn at a speed, in degrees.
float SteerReach(const BikeTuning& tuning, float speed);

// Advances the state by dt seconds under the given controls.
void StepBike(const BikeTuning& tuning, BikeState& state, const RidingCommands& controls, float dt);

}  // namespace k9::kits

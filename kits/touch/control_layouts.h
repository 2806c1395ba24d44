#pragma once
// The two on-screen layouts: riding (steer left/right, pedal, brake) and
// shooting (move stick, look pad, fire, reload, next weapon). Each sits on the
// root of its UI rig; the kits that ride and shoot read the live ones, merged
// with keyboard, mouse and game controller.
#include <vector>

#include "engine/core/core.h"
#include "kits/touch/touch_controls.h"

namespace k9::kits {

struct RidingCommands {
    float steer = 0;  // -1 left .. 1 right
    float pedal = 0;  // 0..1
    float brake = 0;  // 0..1
};

struct ShooterCommands {
    Vec2 move{0, 0};  // -1..1, +y forward
    Vec2 look{0, 0};  // degrees this frame: yaw right, pitch up
    bool fire = false;
    bool reload = false;          // pressed this frame
    bool nextWeapon = false;      // pressed this frame
    bool previousWeapon = false;  // pressed this frame
};

class RidingLayout : public Component {
public:
    Ref<TouchButton> steerLeft, steerRight, pedal, brake;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Released when the layout is hidden or scaled to zero.
    RidingCommands Read() const;
    bool live() const;
    // Layouts switched on, in the order they were.
    static const std::vector<RidingLayout*>& Enabled();
};

class ShootingLayout : public Component {
public:
    Ref<TouchStick> moveStick;
    Ref<TouchLookPad> lookPad;
    Ref<TouchButton> fire, reload, nextWeapon;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    ShooterCommands Read() const;
    bool live() const;
    static const std::vector<ShootingLayout*>& Enabled();
};

// Touch layouts, keyboard, mouse and game controller together.
// Riding: W/S or Up/Down pedal and brake, A/D or Left/Right steer; pad: left
// stick steers, right trigger or A pedals, left trigger brakes (B is back).
RidingCommands ReadRidingCommands();
// On foot: WASD moves, the mouse looks, left button fires, R reloads, Q/E or the
// wheel switch weapons; pad: sticks move and look, right trigger fires, X
// reloads, shoulders switch.
ShooterCommands ReadShooterCommands();

// Mouse look in degrees per pixel of pointer movement.
inline constexpr float kMouseLookDegreesPerPixel = 0.12f;
// Pad look in degrees per second at full stick.
inline constexpr float kPadLookDegreesPerSecond = 150.0f;

}  // namespace k9::kits

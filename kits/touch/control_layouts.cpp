/*
 * Merges keyboard, mouse, gamepad and on-screen layouts into one command struct for riding and one
 * for shooting. Layouts put themselves on a per-type list when enabled and leave it when disabled
 * or destroyed. The two free functions sample the devices first, then add what each listed layout
 * reads, and limit the sums last so that sources can reinforce or cancel each other.
 */
#include "kits/touch/control_layouts.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace k9::kits {

namespace {
// Each component type gets its own list. The pointers do not own anything, so a layout must be
// removed before it dies.
template <class T>
std::vector<T*>& Registry() {
    static std::vector<T*> list;
    return list;
}
// The duplicate check matters because a layout listed twice would have its steer, move and look
// counted twice.
template <class T>
void Add(T* t) {
    auto& l = Registry<T>();
    if (std::find(l.begin(), l.end(), t) == l.end()) l.push_back(t);
}
// Does nothing when the entry is absent, so being disabled and then destroyed is fine.
template <class T>
void Remove(T* t) {
    auto& l = Registry<T>();
    l.erase(std::remove(l.begin(), l.end(), t), l.end());
}
// An unassigned button reads as released, so a layout may leave some out.
bool Held(const Ref<TouchButton>& b) { return b && b->held(); }
bool Pressed(const Ref<TouchButton>& b) { return b && b->pressed(); }
float Axis(float v) { return std::clamp(v, -1.0f, 1.0f); }
}  // namespace

void RidingLayout::OnEnable() { Add(this); }
void RidingLayout::OnDisable() { Remove(this); }
void RidingLayout::OnDestroy() { Remove(this); }
const std::vector<RidingLayout*>& RidingLayout::Enabled() { return Registry<RidingLayout>(); }
// Being listed only means enabled; a layout scaled to zero stays on the list, so this is checked
// at each read.
bool RidingLayout::live() const { return enabled() && ControlIsLive(*gameObject()); }

RidingCommands RidingLayout::Read() const {
    RidingCommands c;
    if (!live()) return c;
    // Holding both arrows cancels out to 0.
    c.steer = (Held(steerRight) ? 1.0f : 0.0f) - (Held(steerLeft) ? 1.0f : 0.0f);
    c.pedal = Held(pedal) ? 1.0f : 0.0f;
    c.brake = Held(brake) ? 1.0f : 0.0f;
    return c;
}

void ShootingLayout::OnEnable() { Add(this); }
void ShootingLayout::OnDisable() { Remove(this); }
void ShootingLayout::OnDestroy() { Remove(this); }
const std::vector<ShootingLayout*>& ShootingLayout::Enabled() { return Registry<ShootingLayout>(); }
bool ShootingLayout::live() const { return enabled() && ControlIsLive(*gameObject()); }

// Leaves previousWeapon false, as the layout has no button for it.
ShooterCommands ShootingLayout::Read() const {
    ShooterCommands c;
    if (!live()) return c;
    if (moveStick) c.move = moveStick->value();
    if (lookPad) c.look = lookPad->delta();
    c.fire = Held(fire);
    c.reload = Pressed(reload);
    c.nextWeapon = Pressed(nextWeapon);
    return c;
}

RidingCommands ReadRidingCommands() {
    RidingCommands c;
    auto key = [](Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); };
    if (key(Key::W, Key::UpArrow)) c.pedal = 1;
    if (key(Key::S, Key::DownArrow)) c.brake = 1;
    if (key(Key::A, Key::LeftArrow)) c.steer -= 1;
    if (key(Key::D, Key::RightArrow)) c.steer += 1;
    if (Input::gamepadConnected()) {
        float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
        if (std::abs(stick) > Input::kStickDeadZone) c.steer += stick;
        // Taking the maximum keeps a half-pulled trigger from weakening a held W.
        c.pedal = std::max({c.pedal, Input::GetGamepadAxis(GamepadAxis::RightTrigger),
                            Input::GetGamepadButton(GamepadButton::A) ? 1.0f : 0.0f});
        // B is the back button (pause), so only the trigger brakes.
        c.brake = std::max(c.brake, Input::GetGamepadAxis(GamepadAxis::LeftTrigger));
    }
    for (const RidingLayout* l : RidingLayout::Enabled()) {
        RidingCommands t = l->Read();
        c.steer += t.steer;
        c.pedal = std::max(c.pedal, t.pedal);
        c.brake = std::max(c.brake, t.brake);
    }
    // Steering was summed, so D plus a stick at 0.6 reaches 1.6 and is cut to 1, while A with the
    // same stick gives -0.4.
    c.steer = Axis(c.steer);
    return c;
}

ShooterCommands ReadShooterCommands() {
    ShooterCommands c;
    if (Input::GetKey(Key::W)) c.move.y += 1;
    if (Input::GetKey(Key::S)) c.move.y -= 1;
    if (Input::GetKey(Key::D)) c.move.x += 1;
    if (Input::GetKey(Key::A)) c.move.x -= 1;
    // Mouse movement is already an amount per frame, so it is not scaled by deltaTime. The pad
    // stick below is a rate and must be: full deflection over a 0.02 s frame turns 3 degrees.
    c.look += Input::mouseDelta() * kMouseLookDegreesPerPixel;
    // A click on the pause button or a dialog is not a shot.
    c.fire = Input::GetMouseButton(kMouseLeft) && !UISystem::PressIsOnClickable(kMousePointerId);
    c.reload = Input::GetKeyDown(Key::R);
    float wheel = Input::mouseScrollDelta().y;
    c.nextWeapon = Input::GetKeyDown(Key::E) || wheel < 0;
    c.previousWeapon = Input::GetKeyDown(Key::Q) || wheel > 0;
    if (Input::gamepadConnected()) {
        auto stick = [](GamepadAxis x, GamepadAxis y) {
            Vec2 v(Input::GetGamepadAxis(x), Input::GetGamepadAxis(y));
            // The dead zone is tested on the length of both axes together; past it the value goes
            // through unscaled.
            return glm::length(v) > Input::kStickDeadZone ? v : Vec2(0, 0);
        };
        c.move += stick(GamepadAxis::LeftX, GamepadAxis::LeftY);
        c.look += stick(GamepadAxis::RightX, GamepadAxis::RightY) * (kPadLookDegreesPerSecond * Time::deltaTime);
        // Turns the analogue trigger into a button; exactly half a pull does not fire yet.
        c.fire = c.fire || Input::GetGamepadAxis(GamepadAxis::RightTrigger) > 0.5f;
        c.reload = c.reload || Input::GetGamepadButtonDown(GamepadButton::X);
        c.nextWeapon = c.nextWeapon || Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
        c.previousWeapon = c.previousWeapon || Input::GetGamepadButtonDown(GamepadButton::LeftShoulder);
    }
    for (const ShootingLayout* l : ShootingLayout::Enabled()) {
        ShooterCommands t = l->Read();
        c.move += t.move;
        c.look += t.look;
        c.fire = c.fire || t.fire;
        c.reload = c.reload || t.reload;
        c.nextWeapon = c.nextWeapon || t.nextWeapon;
    }
    float len = glm::length(c.move);
    // W and D together give length 1.41 and become about (0.71, 0.71). Shorter moves stay as they
    // are, so a half-pushed stick still walks at half strength, and a zero move is never divided.
    if (len > 1) c.move /= len;
    return c;
}

}  // namespace k9::kits

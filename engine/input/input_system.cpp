/*
 * Clears the shared input state on construction and destruction, and latches it in EarlyUpdate.
 */
#include "engine/input/input_system.h"

#include "engine/core/time.h"
#include "engine/input/input.h"

namespace k9 {

InputSystem::InputSystem() { Input::Reset(); }
InputSystem::~InputSystem() { Input::Reset(); }

void InputSystem::EarlyUpdate() { Input::LatchFrame(Time::frameCount); }

}  // namespace k9

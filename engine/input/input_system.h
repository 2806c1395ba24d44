#pragma once
// Latches the fed input at the start of every frame, before physics and
// scripts, so a whole frame sees one consistent input state.
#include "engine/core/engine.h"

namespace k9 {

class InputSystem : public EngineSystem {
public:
    // A new input system starts from nothing held (a fresh engine or test).
    InputSystem();
    ~InputSystem() override;
    void EarlyUpdate() override;
};

}  // namespace k9

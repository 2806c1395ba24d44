#pragma once
// Reads the riding controls (touch layout, keyboard, game controller) every
// frame and hands them to the bike. Lives on the scene object "gameScenario",
// where the riding camera finds it.
#include "engine/core/core.h"
#include "kits/bmx/bike.h"

namespace k9::kits {

inline constexpr const char* kControlHubObjectName = "gameScenario";

class BikeControlHub : public Component {
public:
    Ref<Bike> bike;

    void Update() override;
    const RidingCommands& commands() const { return commands_; }

private:
    RidingCommands commands_;
};

}  // namespace k9::kits

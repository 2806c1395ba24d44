#pragma once
// Sets a level up for a picture without a player: confirms the objective,
// waits while the dog gets going behind the riding camera or puts the officer
// on foot at the checkpoint, then ends the run so the last frame is the shot.
#include <string>

#include "engine/core/engine.h"

namespace app {

class PoseDirector : public k9::EngineSystem {
public:
    explicit PoseDirector(k9::Engine& engine, std::string pose) : engine_(engine), pose_(std::move(pose)) {}
    void PostLateUpdate() override;

private:
    k9::Engine& engine_;
    std::string pose_;
    double start_ = -1;  // game time the level's controller was first seen
    int step_ = 0;
};

}  // namespace app

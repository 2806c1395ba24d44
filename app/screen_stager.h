#pragma once
// Drives the game to one front-end screen for --show: once the screen's scene
// is running it takes the screen's steps a few frames apart, the way a player
// would, and then lets it settle.
#include "engine/core/engine.h"
#include "game/frontend/screen_tour.h"

namespace app {

class ScreenStager : public k9::EngineSystem {
public:
    explicit ScreenStager(const game::frontend::TourScreen& screen) : screen_(screen) {}
    void PostLateUpdate() override;
    // All steps taken and the settle time over.
    bool done() const { return done_; }

private:
    const game::frontend::TourScreen& screen_;
    size_t next_ = 0;
    int frames_ = 0;
    float settled_ = 0;
    bool done_ = false;
};

}  // namespace app

#pragma once
// The front end's screens, each reached the way a player reaches it: the
// screenshot run and the layout test stage every screen from the same list.
// A screen names the scene it starts in and the steps that lead from that
// scene's first frame to it, run in order a few frames apart.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::frontend {

struct TourScreen {
    std::string name;
    std::string scene;
    std::vector<std::function<void(k9::Scene&)>> steps;
    // After the last step, for slides and fades to end; 0 looks at once (the loading
    // screen, which a load soon ends).
    float settleSeconds = 0.4f;
};

// Frames between two steps.
inline constexpr int kTourStepFrames = 4;

const std::vector<TourScreen>& TourScreens();
const TourScreen* FindTourScreen(const std::string& name);

// The store as a player part-way through has it: a few missions won with
// stars, some coins, neither extra rider nor gun bought, the notice accepted
// (except where the screen is the notice).
void PrepareTourStore(const TourScreen& screen);

}  // namespace game::frontend

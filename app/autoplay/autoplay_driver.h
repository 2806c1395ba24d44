#pragma once
// The autoplay bot: plays the chosen levels from the splash on, the way a
// player does, through button clicks, a game controller on the bike and the
// mouse and keys on foot. It reads the screen and the scene to decide (where
// the dog runs, who stands where) but never ends a level or moves anything
// itself. It prints one line (or JSON object) per level and asks the engine to
// quit when the last level is done.
//
// It runs as an engine system: it decides after the frame's scripts and feeds
// the input that the next frame latches, so it works under any frame loop.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/gunner.h"
#include "app/autoplay/level_report.h"
#include "app/autoplay/mission_plan.h"
#include "app/autoplay/rider.h"
#include "app/autoplay/ui_clicker.h"
#include "app/options.h"
#include "engine/core/core.h"

namespace game {
class UIScript;
}

namespace app::autoplay {

// A level with no outcome after this much game time is reported stuck.
inline constexpr double kStuckAfterSeconds = 600.0;

class AutoplayDriver : public k9::EngineSystem {
public:
    // Seeds what the run draws on; construct it before the first scene starts.
    explicit AutoplayDriver(const Options& options, std::FILE* out = stdout);

    void Attach(k9::Engine& engine);
    void Detach(k9::Engine& engine);

    void PostLateUpdate() override;

    bool finished() const { return done_; }
    // 0 when every planned level ended as intended.
    int exitCode() const;
    const std::vector<LevelReport>& reports() const { return reports_; }

private:
    struct LevelRun {
        k9::Ref<game::UIScript> ui;
        double gameSeconds = 0;
        int frames = 0;
        int coinsBefore = 0;
        bool outcomeSeen = false;
        bool success = false;
        bool reported = false;
        bool leaving = false;  // stuck: on the way out through the pause menu
        int leavingFrames = 0;
        bool replay = false;   // the next run is this level again: retry from the dialog
        int dialogFrames = 0;  // with the result dialog open
        int awaitFrames = 0;   // ended, waiting for the result dialog
        int chaosPauseFrames = 0;
    };

    void StepFrontEnd();
    void StepLevel(game::UIScript& ui);
    void PlayLevel(game::UIScript& ui);
    void AfterOutcome(game::UIScript& ui);
    // Where everything stood when a level got stuck, for whoever reads the run.
    void DescribeStuck(game::UIScript& ui) const;
    void Report(const std::string& outcome, double seconds, int frames, int reward);
    void NextRun();
    void Finish();
    void ReleaseAll();
    const PlannedRun* CurrentRun() const { return runIndex_ < runs_.size() ? &runs_[runIndex_] : nullptr; }
    bool Chance(double p) { return chaos_ && std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    std::FILE* out_;
    bool json_ = false;
    bool chaos_ = false;
    bool seeded_ = false;
    LoseKind lose_ = LoseKind::None;
    std::vector<PlannedRun> runs_;
    size_t runIndex_ = 0;
    std::vector<LevelReport> reports_;
    std::mt19937 rng_;

    UiClicker clicker_;
    Rider rider_;
    Gunner gunner_;
    LevelRun level_;
    int frontFrames_ = 0;
    int missionFrames_ = 0;     // the mission panel up without a break
    int awaitLevelFrames_ = 0;  // left to wait for the level after the gun shop's Next
    int stuckRestarts_ = 0;     // of the level in play, since the last win
    bool onFoot_ = false;
    bool garageDetour_ = false;
    bool done_ = false;
    k9::Engine* engine_ = nullptr;
};

// Makes the simulated ad networks draw from the seed (read from the asset root set at start-up).
void SeedAdSandbox(uint32_t seed);

}  // namespace app::autoplay

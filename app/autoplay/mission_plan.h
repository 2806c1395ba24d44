#pragma once
// What the bot means to do in each level: whom it shoots, whom it spares, and
// whether it plays to win or to lose. Each mission says how it is won and lost;
// this turns that into the bot's intent for one run.
#include <string>
#include <vector>

#include "game/missions/mission.h"

namespace app::autoplay {

enum class LoseKind { None, Innocent, Late, Death };

inline LoseKind LoseKindFromName(const std::string& name) {
    if (name == "innocent") return LoseKind::Innocent;
    if (name == "late") return LoseKind::Late;
    if (name == "death") return LoseKind::Death;
    return LoseKind::None;
}

// Whether a lose kind can cost this level, as its mission is written.
inline bool LoseApplies(LoseKind kind, int level) {
    const game::missions::BotPlan plan = game::missions::ForLevel(level).Bot();
    switch (kind) {
        case LoseKind::Innocent: return !plan.carelessTargets.empty();
        case LoseKind::Late: return plan.lostByWaiting;
        case LoseKind::Death: return plan.armedMenShoot;
        case LoseKind::None: return false;
    }
    return false;
}

// How the bot behaves on foot.
enum class FootPlan { Shoot, Idle };

struct LevelIntent {
    std::vector<std::string> targets;  // tags shot at, nearest first; "Flesh" means the armed men
    std::vector<std::string> spared;   // never in the line of fire
    FootPlan foot = FootPlan::Shoot;
    bool expectSuccess = true;
};

inline LevelIntent IntentFor(int level, LoseKind lose) {
    LevelIntent in;
    const game::missions::BotPlan plan = game::missions::ForLevel(level).Bot();
    if (!LoseApplies(lose, level)) {
        in.targets = plan.winTargets;
        in.spared = {"innocent", "police", "wrongGuy"};
        return in;
    }
    in.expectSuccess = false;
    switch (lose) {
        case LoseKind::Innocent: in.targets = plan.carelessTargets; break;
        case LoseKind::Late:
        case LoseKind::Death: in.foot = FootPlan::Idle; break;
        case LoseKind::None: break;
    }
    return in;
}

// One level the bot plays, and whether it means to win it.
struct PlannedRun {
    int level = 0;
    bool expectSuccess = true;
};

// A level lost on purpose is played again to win when a later level needs it unlocked.
inline std::vector<PlannedRun> PlanRuns(const std::vector<int>& levels, LoseKind lose) {
    std::vector<PlannedRun> runs;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = levels[i];
        if (LoseApplies(lose, level)) {
            runs.push_back({level, false});
            if (i + 1 < levels.size()) runs.push_back({level, true});
        } else {
            runs.push_back({level, true});
        }
    }
    return runs;
}

}  // namespace app::autoplay

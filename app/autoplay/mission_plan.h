#pragma once
// What the bot means to do in each level: whom it shoots, whom it spares, and
// whether it plays to win or to lose. Kept free of scene objects so the rules
// of the bot read as a table.
#include <string>
#include <vector>

namespace app::autoplay {

enum class LoseKind { None, Innocent, Late, Death };

inline LoseKind LoseKindFromName(const std::string& name) {
    if (name == "innocent") return LoseKind::Innocent;
    if (name == "late") return LoseKind::Late;
    if (name == "death") return LoseKind::Death;
    return LoseKind::None;
}

// Whether a lose kind can cost this level, as the missions are written.
inline bool LoseApplies(LoseKind kind, int level) {
    switch (kind) {
        case LoseKind::Innocent:  // hostage/police, civilians near armed men, bystanders, park walkers
            return level == 1 || level == 9 || level == 2 || level == 10 || level == 5 || level == 13 || level == 7;
        case LoseKind::Late: return level == 4 || level == 12 || level == 5 || level == 13;
        case LoseKind::Death: return level == 2 || level == 6 || level == 10 || level == 14;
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

inline std::vector<std::string> WinTargets(int level) {
    switch (level % 8) {
        case 2:
        case 6: return {"Flesh"};
        case 4: return {"suicidebomber"};
        case 7: return {"wolves"};
        default: return {"kidnapper"};
    }
}

inline LevelIntent IntentFor(int level, LoseKind lose) {
    LevelIntent in;
    const std::vector<std::string> bystanders = {"innocent", "police", "wrongGuy"};
    if (!LoseApplies(lose, level)) {
        in.targets = WinTargets(level);
        in.spared = bystanders;
        return in;
    }
    in.expectSuccess = false;
    switch (lose) {
        case LoseKind::Innocent:
            // A fellow officer fails the hostage levels at once; elsewhere a civilian or bystander.
            if (level == 1 || level == 9) in.targets = {"police"};
            else if (level == 5 || level == 13) in.targets = {"wrongGuy", "innocent"};
            else in.targets = {"innocent"};
            break;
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

#pragma once
// The missions against the shooter kit's armed men, who wake when the bike
// reaches the checkpoint and fire back. Levels 2 and 10: two robbers among
// civilians, who cheer when both are down; a civilian shot fails the level.
// Levels 6 and 14: a gang of three behind crates, all three dead to win.
#include <vector>

#include "engine/core/core.h"
#include "game/missions/mission.h"

namespace game {

// Publishes the armed men, in the order the win checks read them. The checkpoint wakes them all.
class Level3 : public k9::Component {
public:
    static inline k9::Ref<Level3> instance;

    std::vector<k9::Ref<k9::GameObject>> enemies;

    void Start() override;
};

}  // namespace game

namespace game::missions {

class ArmedMen : public Mission {
public:
    // `count` men, and every one of them must be down to win.
    ArmedMen(int level, int count) : Mission(level), count_(count) {}

    bool WakesArmedEnemies() const override { return true; }
    BotPlan Bot() const override;

protected:
    bool AllDown() const;
    // The men with `hitPoints` each at `spots`, named "<name> 1", "<name> 2"…, under a Level3 on `scriptName`.
    void BuildMen(const Stage& stage, const char* scriptName, const char* name, const std::vector<Spot>& spots,
                  float hitPoints, unsigned seed, unsigned seedStep) const;

private:
    int count_;
};

class ArmedPair final : public ArmedMen {
public:
    explicit ArmedPair(int level) : ArmedMen(level, 2) {}
    Kind kind() const override { return Kind::ArmedPair; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    void OnFleshHit() const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;
};

class Gang final : public ArmedMen {
public:
    explicit Gang(int level) : ArmedMen(level, 3) {}
    Kind kind() const override { return Kind::Gang; }
    void OnFleshHit() const override;
    void Build(const Stage& stage) const override;
};

}  // namespace game::missions

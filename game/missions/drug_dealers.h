#pragma once
// Levels 5 and 13: two drug-dealer gunmen walk toward a group of children,
// among bystanders. Both must be shot before they get there; a bystander or a
// child shot fails the level, and so does a gunman who reaches the children.
#include "engine/core/core.h"
#include "game/missions/mission.h"

namespace game {

// The event script of the gunmen. Sits on "ShootingTrigger", held off until
// the player confirms the objective; the gunmen set off 25 s after that.
// Their paths call TriggerShooting when they open fire and Trigger when they
// reach the children; n = 1 is `mafia`, n = 2 is `kidnapper`.
class MassShooting : public k9::Component {
public:
    static inline int reached = 0;

    k9::Ref<k9::GameObject> mafia;
    k9::Ref<k9::GameObject> kidnapper;
    k9::Ref<k9::GameObject> c1, c2, c3;

    static constexpr float kSetOffDelay = 25.0f;

    void Start() override;
    void EnableSpline();
    void TriggerShooting(int n);
    void Trigger(int n);
    void ChildrenKilling();
};

// Holds the kill count of the missions won by several kills (these dealers,
// and the wolves); a replayed level starts from 0.
class DrugDealers : public k9::Component {
public:
    static inline int killed = 0;

    bool flag = false;

    void Start() override;
};

}  // namespace game

namespace game::missions {

class Dealers final : public Mission {
public:
    using Mission::Mission;
    static constexpr int kGunmen = 2;

    Kind kind() const override { return Kind::DrugDealers; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    const char* HuntedTag() const override;
    void OnObjectiveConfirmed() const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;
};

}  // namespace game::missions

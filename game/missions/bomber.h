#pragma once
// Levels 4 and 12: a suicide bomber walks toward a crowd once the player has
// read the objective. Shooting him wins; if he reaches the crowd the blast
// fails the level.
#include "engine/core/core.h"
#include "game/missions/mission.h"

namespace game {

// The bomber's target. The end of the bomber's path calls BombTrigger: the
// blast, the failure, and the fire 0.7 s later. This object carries the
// blast's audio and, as its first child, the fire.
class BlastBomb : public k9::Component {
public:
    k9::Ref<k9::GameObject> sucideBomber;

    static constexpr float kFireDelay = 0.7f;

    void BombTrigger();
    void EnableFire();
};

// Holds a walker's path follower back until the player has confirmed the
// objective (plus `delay` seconds), so a slow reader of the objective does
// not find the bomber already at his target.
class WalkOnPlay : public k9::Component {
public:
    float delay = 0;

    void Update() override;
    bool released() const { return released_; }

private:
    void Release();
    bool released_ = false;
};

}  // namespace game

namespace game::missions {

class Bomber final : public Mission {
public:
    using Mission::Mission;
    Kind kind() const override { return Kind::Bomber; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    const char* HuntedTag() const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;
};

}  // namespace game::missions

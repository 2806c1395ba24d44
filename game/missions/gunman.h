#pragma once
// Levels 3 and 11: as the bike arrives a gunman shoots a shopkeeper and runs
// off down the street. Shooting him wins; nothing else a shot can do costs the level.
#include "engine/core/core.h"
#include "game/missions/mission.h"

namespace game {

// The event script. This object holds the trigger and the shot's audio; the
// shot rules stop the gunman through `instance`.
class Level4 : public k9::Component {
public:
    static inline k9::Ref<Level4> instance;

    k9::Ref<k9::GameObject> civilian;
    k9::Ref<k9::GameObject> shooter;

    static constexpr float kRunDelay = 0.5f;

    void Start() override;
    void OnTriggerEnter(k9::Collider* other) override;
    void ShooterRun();
    // Bound to the end of the gunman's path.
    void MakeShooterIdle();
};

}  // namespace game

namespace game::missions {

class Gunman final : public Mission {
public:
    using Mission::Mission;
    Kind kind() const override { return Kind::Gunman; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    const char* HuntedTag() const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;
};

}  // namespace game::missions

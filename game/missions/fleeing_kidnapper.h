#pragma once
// Levels 0 and 8: a kidnapper stands with a child down the street from the
// checkpoint and runs when the bike arrives. Shooting him wins; nothing else
// a shot can do costs the level.
#include "engine/core/core.h"
#include "game/missions/mission.h"

namespace game {

// The event script: when the bike rolls into the trigger on this object, the
// kidnapper starts running along his path. The shot rules stop him through `instance`.
class Level1 : public k9::Component {
public:
    static inline k9::Ref<Level1> instance;

    k9::Ref<k9::GameObject> shooter;

    void Start() override;
    void OnTriggerEnter(k9::Collider* other) override;
    // Bound to the end of the kidnapper's path.
    void MakeShooterIdle();
};

}  // namespace game

namespace game::missions {

class FleeingKidnapper final : public Mission {
public:
    using Mission::Mission;
    Kind kind() const override { return Kind::FleeingKidnapper; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    const char* HuntedTag() const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;
};

}  // namespace game::missions

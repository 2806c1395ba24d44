#pragma once
// Levels 1 and 9: a kidnapper holds a civilian in front of him while officers
// stand by. Shooting him frees the hostage and wins; shooting an officer fails
// at once; shooting the hostage makes the officers shoot the kidnapper
// themselves a moment later, and the level is lost.
#include "game/missions/mission.h"

namespace game::missions {

class Hostage final : public Mission {
public:
    using Mission::Mission;

    static constexpr float kPoliceReactionDelay = 1.25f;

    Kind kind() const override { return Kind::Hostage; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    const char* HuntedTag() const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;

    // The officers shoot the kidnapper unless he is down already, and the level fails.
    void OfficersAct() const;
};

}  // namespace game::missions

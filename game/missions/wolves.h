#pragma once
// Level 7: wolves prowl a street among civilians and walkers. Three wolves shot
// win; a civilian shot fails the level. The dog has no one to hunt and keeps
// barking at the checkpoint.
#include "game/missions/mission.h"

namespace game::missions {

class Wolves final : public Mission {
public:
    using Mission::Mission;
    static constexpr int kWolvesToWin = 3;

    Kind kind() const override { return Kind::Wolves; }
    void OnCharacterShot(const CharacterShot& shot) const override;
    void Build(const Stage& stage) const override;
    BotPlan Bot() const override;
};

}  // namespace game::missions

#pragma once
// Where a bullet that strikes a character reaches the mission. The player's
// weapons hand every first cast to HitObject through the kit's hit hook; it
// records the armed men's deaths and hands every hit on a mission character
// to the current mission, whose rules kill, count and end the level. This
// component installs the hook when it wakes, and makes the end of the death
// fade fail the level.
#include "engine/core/core.h"
#include "kits/fps/weapon.h"

namespace k9::kits {
class ScreenFade;
class WeaponManager;
}  // namespace k9::kits

namespace game {

class ShotRules : public k9::Component {
public:
    // Filled by the scene builder; taken from the level controller's on-foot rig when left empty.
    k9::Ref<k9::kits::WeaponManager> weapons;
    k9::Ref<k9::kits::ScreenFade> fade;

    void Awake() override;

    // The game's part of the weapon's hit routine; Handled keeps the kit from
    // drawing impacts on the mission characters.
    static k9::kits::HitResult HitObject(k9::kits::Weapon& weapon, const k9::RaycastHit& hit,
                                         const k9::Vec3& direction);
    // The officers on the scene shoot the kidnapper after the hostage fell.
    static void WorkingOfPolice();
    // The last step of the player's death fade.
    static void PlayerDied();
};

}  // namespace game

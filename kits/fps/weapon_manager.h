#pragma once
// The player's weapons in slot order: two kit slots (sidearm, baton) ahead of
// the shop guns the game hands in, shop gun g in slot g + 2. At start the first slot comes
// from the stored "SelectedGun"; the manager equips it when the weapon there
// is carried, slot 0 otherwise. Only the equipped weapon's object is active.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "kits/fps/weapon.h"

namespace k9::kits {

class WeaponManager : public Component {
public:
    std::vector<Ref<Weapon>> weapons;  // slot order
    int firstSlot = 0;
    bool firstSlotFromSelectedGun = true;  // read "SelectedGun" at start
    Ref<GameObject> aim;                   // shots leave from here along its forward (the camera)

    void Start() override;
    void Update() override;

    // Equips a slot whose weapon is carried; false (and no change) otherwise.
    bool Equip(int slot);
    // Steps to the next / previous carried weapon, wrapping.
    void NextWeapon();
    void PreviousWeapon();
    void Reload();
    // Trigger held from code (touch fire button, tests) until released; automatic
    // guns fire while it is held, the others once per press.
    void SetTrigger(bool held);

    int currentSlot() const { return current_; }
    Weapon* current() const;
    Weapon* weaponAt(int slot) const;
    // Hands the game's hit rules to every weapon this manager holds.
    void SetHitHook(Weapon::HitHook hook);

private:
    void Step(int direction);
    int current_ = -1;
    bool triggerHeld_ = false;
    bool triggerWasHeld_ = false;
};

}  // namespace k9::kits

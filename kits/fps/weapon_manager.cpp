/*
 * Chooses which weapon is active and feeds it the trigger. Start picks the first slot, and Equip
 * is the one place that makes a weapon current and switches the objects on and off. Update reads
 * the commands, applies weapon switches and reload first, and then fires whichever weapon is
 * current after them.
 */
#include "kits/fps/weapon_manager.h"

#include "engine/prefs/prefs.h"
#include "kits/touch/control_layouts.h"

namespace k9::kits {

void WeaponManager::Start() {
    if (firstSlotFromSelectedGun) {
        // With 7 weapons there are 5 shop guns, so stored values 0 to 4 are valid and gun 3 maps
        // to slot 5.
        const int shopGuns = int(weapons.size()) - kKitSlotCount;
        int gun = Prefs::GetInt("SelectedGun");
        if (shopGuns > 0 && (gun < 0 || gun >= shopGuns)) {
            Log::Warning("WeaponManager: stored SelectedGun {} is not a shop gun; using gun 0", gun);
            gun = 0;
        }
        firstSlot = ShopGunSlot(gun);
    }
    Weapon* first = weaponAt(firstSlot);
    if (!(first && first->carried && Equip(firstSlot))) {
        current_ = -1;
        Equip(0);
    }
}

Weapon* WeaponManager::weaponAt(int slot) const {
    if (slot < 0 || slot >= int(weapons.size())) return nullptr;
    return weapons[size_t(slot)].get();
}

Weapon* WeaponManager::current() const { return weaponAt(current_); }

bool WeaponManager::Equip(int slot) {
    Weapon* w = weaponAt(slot);
    if (!w || !w->carried) return false;
    // Equipping the current slot again succeeds without touching the weapon, so a reload under way
    // carries on.
    if (slot == current_) return true;
    if (Weapon* old = current()) {
        old->CancelReload();
        old->gameObject()->SetActive(false);
    }
    // Before the first equip there is no current weapon to switch off, yet several objects may be
    // active, so every other slot is deactivated here.
    for (int i = 0; i < int(weapons.size()); ++i)
        if (Weapon* other = weaponAt(i); other && i != slot) other->gameObject()->SetActive(false);
    current_ = slot;
    w->gameObject()->SetActive(true);
    return true;
}

void WeaponManager::Step(int direction) {
    int n = int(weapons.size());
    if (n == 0) return;
    int from = current_ < 0 ? 0 : current_;
    for (int i = 1; i <= n; ++i) {
        // The second modulo keeps the slot non-negative when stepping back: from slot 0 of 5, -1
        // becomes 4.
        int slot = ((from + direction * i) % n + n) % n;
        Weapon* w = weaponAt(slot);
        if (w && w->carried) {
            Equip(slot);
            return;
        }
    }
}

void WeaponManager::NextWeapon() { Step(+1); }
void WeaponManager::PreviousWeapon() { Step(-1); }

void WeaponManager::Reload() {
    if (Weapon* w = current()) w->StartReload();
}

void WeaponManager::SetTrigger(bool held) { triggerHeld_ = held; }

void WeaponManager::SetHitHook(Weapon::HitHook hook) {
    for (auto& r : weapons)
        if (Weapon* w = r.get()) w->hitHook = hook;
}

void WeaponManager::Update() {
    ShooterCommands cmd = ReadShooterCommands();
    if (cmd.nextWeapon) NextWeapon();
    if (cmd.previousWeapon) PreviousWeapon();
    if (cmd.reload) Reload();
    bool held = triggerHeld_ || cmd.fire;
    bool pressed = held && !triggerWasHeld_;
    // Recorded before the early returns, so a trigger kept down through a weapon switch does not
    // count as a new press for a gun that fires once per press.
    triggerWasHeld_ = held;

    Weapon* w = current();
    if (!w || !held) return;
    if (!w->stats.automatic && !pressed) return;
    Transform& from = aim ? aim->transform : transform();
    w->TryFire(from.position(), from.forward());
}

}  // namespace k9::kits

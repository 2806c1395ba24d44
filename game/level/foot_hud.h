#pragma once
// What the officer on foot sees over the view: a crosshair that turns blue
// over someone to spare and red over a criminal, a hit marker when a shot
// strikes a person, the gun with its magazine and reserve, a bar while
// reloading, the health bar and a red flash when hurt. Shown only on foot.
#include "engine/core/core.h"

namespace k9 {
class Image;
class Text;
}  // namespace k9
namespace k9::kits {
class PlayerHealth;
class WeaponManager;
}  // namespace k9::kits

namespace game {

class FootHud : public k9::Component {
public:
    enum class Aim { Nothing, Spare, Criminal };

    k9::Ref<k9::GameObject> player;  // the on-foot officer
    k9::Ref<k9::GameObject> group;   // everything below, shown while the officer is
    std::vector<k9::Ref<k9::Image>> crosshair;
    std::vector<k9::Ref<k9::Image>> hitMarker;
    k9::Ref<k9::Text> ammoText;
    k9::Ref<k9::GameObject> reloadGroup;
    k9::Ref<k9::Image> reloadBar;
    k9::Ref<k9::Image> healthBar;
    k9::Ref<k9::Image> hurtFlash;

    static constexpr float kHitMarkerTime = 0.25f;
    static constexpr float kHurtFlashTime = 0.45f;
    static constexpr float kAimRange = 120.0f;

    void LateUpdate() override;

    // Who a shot along the ray would strike first, as the crosshair shows it.
    static Aim AimAt(const k9::Vec3& origin, const k9::Vec3& direction, const k9::GameObject* shooter);
    Aim aim() const { return aim_; }
    bool hitMarkerShown() const { return hitLeft_ > 0; }
    bool hurtFlashShown() const { return hurtLeft_ > 0; }

private:
    void Listen(k9::kits::WeaponManager& weapons);
    k9::Ref<k9::kits::WeaponManager> listened_;
    Aim aim_ = Aim::Nothing;
    float hitLeft_ = 0;
    bool hitWasSpared_ = false;
    float hurtLeft_ = 0;
    float lastHealth_ = -1;
};

// Builds the HUD under the level's HUD canvas for the officer `player`.
FootHud* BuildFootHud(k9::GameObject& canvas, k9::GameObject* player);

}  // namespace game

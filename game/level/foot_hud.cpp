/*
 * Builds the on-foot HUD once and then redraws it from the officer's components at the end of each
 * frame. BuildFootHud creates the widgets and stores references to them in a FootHud, whose
 * LateUpdate polls the weapon manager and the health component. Shots arrive by another route:
 * Listen hooks a callback into each weapon, which only starts a timer that LateUpdate later turns
 * into the marker's fade. The crosshair comes from a fresh ray each frame through AimAt.
 */
#include "game/level/foot_hud.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/combat/mission_names.h"
#include "kits/fps/player_health.h"
#include "kits/fps/weapon_manager.h"

namespace game {

using k9::Color;
using k9::GameObject;
using k9::Vec2;

namespace {

constexpr Color kCrossNothing{1, 1, 1, 0.85f};
constexpr Color kCrossSpare{0.35f, 0.75f, 1, 1};
constexpr Color kCrossCriminal{1, 0.3f, 0.22f, 1};

// Spared tags are a narrower test than IsPerson, so callers that need to tell the two apart ask
// this one first.
bool IsSpared(const std::string& tag) { return tag == kTagInnocent || tag == kTagPolice || tag == kTagWrongGuy; }
bool IsPerson(const std::string& tag) { return tag == kTagFlesh || IsCharacterTag(tag); }

k9::Image* Piece(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos, Color color) {
    GameObject* go = parent->CreateChild(name);
    go->AddComponent<k9::RectTransform>()->SetAnchored(anchor, size, pos);
    auto* img = go->AddComponent<k9::Image>();
    img->color = color;
    img->raycastTarget = false;  // the HUD never takes a press meant for the view
    return img;
}

}  // namespace

// Walks the hits in the order RaycastAll returns them and lets the first one that counts decide. A
// wall in front of a criminal therefore gives Nothing, because the loop returns there instead of
// looking further.
FootHud::Aim FootHud::AimAt(const k9::Vec3& origin, const k9::Vec3& direction, const GameObject* shooter) {
    for (const k9::RaycastHit& h : k9::Physics::RaycastAll(origin, direction, kAimRange, k9::layers::kShotMask)) {
        const GameObject* g = h.gameObject;
        // The ray starts at the officer's own view, so the officer's body and anything parented to
        // it are passed over.
        if (!g || (shooter && (g == shooter || g->IsChildOf(shooter)))) continue;
        // A trigger on a person still counts; other triggers are looked through.
        if (h.collider && h.collider->isTrigger && !IsPerson(g->tag))
            continue;  // sensing volumes stop no shot that matters
        if (IsSpared(g->tag)) return Aim::Spare;
        return IsPerson(g->tag) ? Aim::Criminal : Aim::Nothing;
    }
    return Aim::Nothing;
}

void FootHud::Listen(k9::kits::WeaponManager& weapons) {
    // Remembering the manager keeps LateUpdate from hooking the same weapons again every frame; a
    // different manager on the officer leads to a new call.
    listened_ = &weapons;
    // The callbacks are stored in the weapons and can outlive this HUD, so they hold a Ref and
    // check it instead of capturing `this`.
    k9::Ref<FootHud> self(this);
    for (const auto& w : weapons.weapons) {
        if (!w) continue;
        w->strikeListener = [self](GameObject& struck) {
            FootHud* hud = self.get();
            if (!hud || !IsPerson(struck.tag)) return;
            // Each strike restarts the full time, and the latest one decides the colour, even if
            // an earlier marker is still fading.
            hud->hitLeft_ = kHitMarkerTime;
            hud->hitWasSpared_ = IsSpared(struck.tag);
        };
    }
}

void FootHud::LateUpdate() {
    GameObject* officer = player.get();
    const bool onFoot = officer && officer->activeInHierarchy();
    // This component sits on the root, not on the group it hides, so switching the group off does
    // not stop the updates that must switch it on again.
    if (GameObject* g = group.get(); g && g->activeSelf() != onFoot) g->SetActive(onFoot);
    if (!onFoot) return;
    const float dt = k9::Time::deltaTime;

    auto* weapons = officer->GetComponent<k9::kits::WeaponManager>();
    if (weapons && listened_.get() != weapons) Listen(*weapons);
    k9::kits::Weapon* gun = weapons ? weapons->current() : nullptr;

    // Crosshair: what a shot from the view would strike.
    aim_ = Aim::Nothing;
    if (weapons && weapons->aim) {
        const k9::Transform& eye = weapons->aim->transform;
        aim_ = AimAt(eye.position(), eye.forward(), officer);
    }
    const Color cross = aim_ == Aim::Spare ? kCrossSpare : aim_ == Aim::Criminal ? kCrossCriminal : kCrossNothing;
    for (auto& piece : crosshair)
        if (piece) piece->color = cross;

    // The time left is also the opacity: with 0.125 of the 0.25 seconds left, the marker is drawn
    // at alpha 0.5.
    hitLeft_ = std::max(0.0f, hitLeft_ - dt);
    const Color marker = hitWasSpared_ ? kCrossSpare : Color{1, 1, 1, 1};
    for (auto& piece : hitMarker)
        if (piece) piece->color = {marker.r, marker.g, marker.b, hitLeft_ > 0 ? hitLeft_ / kHitMarkerTime : 0.0f};

    if (k9::Text* t = ammoText.get()) {
        if (!gun) t->text.clear();
        else if (gun->stats.magazineSize <= 0) t->text = fmt::format("{}", gun->stats.name);
        else {
            // Negative `ammo` selects the full counts from the stats, for the reserve too. With a
            // magazine of 12, a reserveAmmo of 36 and `ammo` at -1, the label ends in "12/36". A
            // negative reserve prints as "--".
            const int mag = gun->ammo < 0 ? gun->stats.magazineSize : gun->ammo;
            const int reserve = gun->ammo < 0 ? gun->stats.reserveAmmo : gun->reserve;
            t->text = reserve < 0 ? fmt::format("{}  {}/--", gun->stats.name, mag)
                                  : fmt::format("{}  {}/{}", gun->stats.name, mag, reserve);
        }
        // toupper is undefined for negative values other than EOF, so each char goes through
        // unsigned char first.
        for (char& c : t->text) c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    // False without a gun, which is what makes the reloadProgress call below valid.
    const bool reloading = gun && gun->reloading();
    if (GameObject* r = reloadGroup.get(); r && r->activeSelf() != reloading) r->SetActive(reloading);
    if (k9::Image* bar = reloadBar.get()) bar->SetFillAmount(reloading ? gun->reloadProgress() : 0);

    if (auto* health = officer->GetComponent<k9::kits::PlayerHealth>()) {
        // lastHealth_ starts at -1, so the first reading only sets the baseline. After that a drop
        // restarts the flash and healing does not.
        if (lastHealth_ >= 0 && health->health < lastHealth_) hurtLeft_ = kHurtFlashTime;
        lastHealth_ = health->health;
        if (k9::Image* bar = healthBar.get()) {
            const float frac =
                health->maxHealth > 0 ? std::clamp(health->health / health->maxHealth, 0.0f, 1.0f) : 0.0f;
            // The clamp keeps the bar within its ends, and a maxHealth of zero reads as empty
            // instead of dividing by it. The colour turns red at exactly 0.3, so 30 of 100 is
            // already red.
            bar->SetFillAmount(frac);
            bar->color = frac > 0.3f ? Color{0.3f, 0.85f, 0.35f, 1} : Color{0.95f, 0.25f, 0.2f, 1};
        }
    }
    hurtLeft_ = std::max(0.0f, hurtLeft_ - dt);
    // Alpha falls in a straight line from a peak of 0.4: halfway, with 0.225 seconds left, it is
    // 0.2.
    if (k9::Image* flash = hurtFlash.get()) flash->color = {0.85f, 0, 0, 0.4f * hurtLeft_ / kHurtFlashTime};
}

FootHud* BuildFootHud(GameObject& canvas, GameObject* player) {
    GameObject* root = canvas.CreateChild("FootHud");
    root->AddComponent<k9::RectTransform>()->SetStretch();
    auto* hud = root->AddComponent<FootHud>();
    hud->player = player;
    GameObject* group = root->CreateChild("OnFoot");
    group->AddComponent<k9::RectTransform>()->SetStretch();
    hud->group = group;

    // Starts fully transparent; its zero size is replaced by the stretch on the next line, so it
    // covers the whole group.
    k9::Image* flash = Piece(group, "HurtFlash", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.85f, 0, 0, 0});
    flash->GetComponent<k9::RectTransform>()->SetStretch();
    hud->hurtFlash = flash;

    const Vec2 mid{0.5f, 0.5f};
    // Four arms and a centre dot. Each arm is 12 long and centred 13 from the middle, so it spans
    // 7 to 19 and leaves a gap around the dot.
    for (auto [size, pos] :
         {std::pair{Vec2(12, 3), Vec2(-13, 0)}, std::pair{Vec2(12, 3), Vec2(13, 0)},
          std::pair{Vec2(3, 12), Vec2(0, 13)}, std::pair{Vec2(3, 12), Vec2(0, -13)}, std::pair{Vec2(3, 3), Vec2(0, 0)}})
        hud->crosshair.emplace_back(Piece(group, "Crosshair", mid, size, pos, kCrossNothing));
    for (Vec2 pos : {Vec2(-19, 19), Vec2(19, 19), Vec2(-19, -19), Vec2(19, -19)})
        hud->hitMarker.emplace_back(Piece(group, "HitMarker", mid, {6, 6}, pos, {1, 1, 1, 0}));

    // Bottom middle, between the move stick and the fire buttons.
    const Vec2 bottom{0.5f, 0};
    // The backing is 6 larger than the bar in both directions around the same centre, which leaves
    // a border of 3 on each side.
    Piece(group, "HealthBack", bottom, {250, 22}, {-170, 40}, {0, 0, 0, 0.55f});
    k9::Image* health = Piece(group, "HealthBar", bottom, {244, 16}, {-170, 40}, {0.3f, 0.85f, 0.35f, 1});
    hud->healthBar = health;
    k9::Text* healthLabel = group->CreateChild("HealthLabel")->AddComponent<k9::Text>();
    healthLabel->gameObject()->AddComponent<k9::RectTransform>()->SetAnchored(bottom, {250, 30}, {-170, 70});
    healthLabel->text = "HEALTH";
    healthLabel->fontSize = 22;
    healthLabel->alignment = k9::TextAnchor::MiddleLeft;

    Piece(group, "AmmoBack", bottom, {300, 56}, {130, 48}, {0, 0, 0, 0.55f});
    k9::Text* ammo = group->CreateChild("Ammo")->AddComponent<k9::Text>();
    ammo->gameObject()->AddComponent<k9::RectTransform>()->SetAnchored(bottom, {296, 56}, {130, 48});
    ammo->fontSize = 26;
    ammo->bold = true;
    ammo->alignment = k9::TextAnchor::MiddleCenter;
    hud->ammoText = ammo;

    // Label, backing and bar share this parent, so LateUpdate shows or hides them with one switch.
    GameObject* reload = group->CreateChild("Reload");
    reload->AddComponent<k9::RectTransform>()->SetAnchored(mid, {160, 60}, {0, -70});
    Piece(reload, "ReloadBack", mid, {160, 12}, {0, -12}, {0, 0, 0, 0.6f});
    hud->reloadBar = Piece(reload, "ReloadBar", mid, {156, 8}, {0, -12}, {1, 0.85f, 0.3f, 1});
    k9::Text* reloadLabel = reload->CreateChild("ReloadLabel")->AddComponent<k9::Text>();
    reloadLabel->gameObject()->AddComponent<k9::RectTransform>()->SetAnchored(mid, {200, 30}, {0, 12});
    reloadLabel->text = "RELOADING";
    reloadLabel->fontSize = 22;
    reloadLabel->alignment = k9::TextAnchor::MiddleCenter;
    reload->SetActive(false);
    hud->reloadGroup = reload;

    // Hidden until LateUpdate first finds the officer active.
    group->SetActive(false);
    return hud;
}

}  // namespace game

/*
 * Assembles the playable scene in code: the city, the levels, the dogs and officers, touch
 * controls, HUD, dialogs, loading screen, sound, missions and nav mesh. Nearly everything it makes
 * is handed to one UIScript, whose fields the builders fill and which some later builders read
 * back. BuildInParts makes the controller and the city at once and queues the rest on a
 * LoadContext, so loading can be spread out and report progress. The order matters: characters
 * come before the HUD that follows them, and missions before the nav mesh that goes round their
 * places. The two public overloads differ only in where the level table comes from and who runs
 * the queue.
 */
#include "game/scenes/gameplay_scene.h"

#include <cmath>
#include <fmt/format.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/gun_models.h"
#include "game/level/foot_hud.h"
#include "game/level/general.h"
#include "game/level/loading_roller.h"
#include "game/level/pause_keys.h"
#include "game/level/rider_looks.h"
#include "game/level/saved_keys.h"
#include "game/level/shop_guns.h"
#include "game/level/ui_script.h"
#include "game/scenes/city.h"
#include "game/scenes/levels.h"
#include "game/scenes/places.h"
#include "game/scenes/prefabs.h"
#include "game/scenes/prefabs_ui.h"
#include "game/sound/sound_board.h"
#include "game/world/city_nav_mesh.h"
#include "game/world/gameplay_world.h"
#include "game/world/level_atmosphere.h"
#include "kits/bmx/bmx_builder.h"
#include "kits/fps/fps_builder.h"
#include "kits/fps/weapon.h"
#include "kits/fps/weapon_manager.h"
#include "kits/fps/weapon_stats.h"
#include "kits/minimap/minimap_builder.h"
#include "kits/touch/touch_builder.h"

namespace game {

using k9::Color;
using k9::GameObject;
using k9::Material;
using k9::Ref;
using k9::Vec2;
using k9::Vec3;
using prefabs::Palette2D;

namespace {

// Anchor for UI pieces placed from the middle of their parent; the offsets next to it are then
// measured from that centre.
constexpr Vec2 kCentre{0.5f, 0.5f};

// A button action bound to the controller; the controller goes with the scene.
std::function<void()> Action(UIScript* ui, void (UIScript::*method)()) {
    // The closure keeps a Ref rather than the raw pointer and looks it up on each press, so a
    // press that comes after the controller has gone does nothing.
    Ref<UIScript> target(ui);
    return [target, method] {
        if (UIScript* u = target.get()) (u->*method)();
    };
}

// What each character wears and rides. The vectors are indexed by character number and must stay
// the same length; the single materials are shared, and a character is put on by swapping in
// entries from the vectors.
struct Looks {
    std::vector<k9::MaterialPtr> frameAccent, wheelRim;
    std::vector<k9::TexturePtr> body, arms, helmet;
    k9::MaterialPtr bodyMat, armsMat, helmetMat, dark;
};

// Fills every vector in one pass, so entry c of each belongs to character c. It needs at least one
// character, because the shared materials below take entry 0.
Looks MakeLooks() {
    Looks l;
    for (int c = 0; c < keys::kCharacterCount; ++c) {
        const RiderLook& look = RiderLookOf(c);
        l.frameAccent.push_back(Material::Create(fmt::format("BmxFrame{}", c), look.bikeAccent));
        l.wheelRim.push_back(Material::Create(fmt::format("BmxRim{}", c), look.bikeRim));
        l.body.push_back(k9::Texture2D::Solid(look.uniform, fmt::format("Uniform{}", c)));
        l.arms.push_back(k9::Texture2D::Solid(look.shirt, fmt::format("Sleeves{}", c)));
        l.helmet.push_back(k9::Texture2D::Solid(look.helmet, fmt::format("Helmet{}", c)));
    }
    // The shared materials start with character 0's textures. BuildCharacters passes both the
    // materials and the texture lists to the UIScript, so another character's colours can be set
    // without touching the meshes.
    l.bodyMat = Material::Create("RiderBody", Color::White(), l.body[0]);
    l.armsMat = Material::Create("RiderArms", Color::White(), l.arms[0]);
    l.helmetMat = Material::Create("RiderHelmet", Color::White(), l.helmet[0]);
    l.dark = Material::Create("Leather", {0.08f, 0.07f, 0.07f, 1});
    return l;
}

// Where a point of a shop gun's model lies in its weapon object: every gun is
// turned to point ahead (the models point along +x) and drawn at its own size,
// its grip in the palm of the officer's hand.
constexpr Vec3 kPalm{0, -0.024f, -0.044f};  // the middle of the grip, in the weapon's space

// Takes the point relative to the grip, scales it, then turns it so that model +x becomes weapon
// +z and model +z becomes weapon -x. At scale 1, a muzzle 0.5 ahead of the grip gives d = (0.5, 0,
// 0) and lands at (0, -0.024, 0.456); the grip itself lands exactly on kPalm. This is the same
// turn as the -90 degree yaw in GunInHand, so change both together or flashes and hands drift off
// the gun.
Vec3 InHand(int gun, const Vec3& modelPoint) {
    const frontend::GunHold hold = frontend::GunHoldOf(gun);
    const Vec3 d = (modelPoint - hold.grip) * hold.handScale;
    return kPalm + Vec3(-d.z, d.y, d.x);
}

// Places the model's origin, not its grip, at the converted point. Once the yaw and scale are
// applied the grip falls on kPalm whatever the gun's size, which is why position, rotation and
// scale all have to come from the same GunHold.
GameObject* GunInHand(GameObject& weapon, int gun) {
    GameObject* model = frontend::BuildGunModel(&weapon, gun, "Model");
    model->transform.localRotation = k9::QuatFromEuler({0, -90, 0});
    model->transform.localScale = Vec3(frontend::GunHoldOf(gun).handScale);
    model->transform.localPosition = InHand(gun, Vec3(0));
    return model;
}

// Drops GunInHand's return value so that it fits the shopGunModel callback given to
// BuildFpsPlayer.
void ShopGunModel(GameObject& weapon, int gun) { GunInHand(weapon, gun); }

// The kit draws its own sidearm and baton as plain shapes; the officer carries a
// dark service pistol and a black baton held in the same fist.
void ServiceWeaponModels(const k9::kits::FpsPlayerRig& foot) {
    const k9::MaterialPtr black = Material::Flat({0.08f, 0.08f, 0.09f, 1});
    const k9::MaterialPtr steel = Material::Flat({0.2f, 0.21f, 0.23f, 1});
    // Walks only the kit's own slots; the shop guns get their models through ShopGunModel instead.
    // An empty slot is skipped.
    for (int slot = 0; slot < k9::kits::kKitSlotCount; ++slot) {
        k9::kits::Weapon* w = foot.weapons->weaponAt(slot);
        if (!w) continue;
        GameObject& g = *w->gameObject();
        // The kit's plain shape is switched off, not removed, so the component is still there for
        // code that holds it.
        if (auto* plain = g.GetComponent<k9::MeshRenderer>()) plain->SetEnabled(false);
        // The magazine size tells the two kinds apart: a weapon that holds rounds becomes the
        // pistol, and one with none falls through to the baton.
        if (w->stats.magazineSize > 0) {
            // Borrows shop gun 0's model and repaints its four material slots in order. This needs
            // the MeshRenderer to sit on the object BuildGunModel returns, not on a child of it.
            GunInHand(g, 0)->GetComponent<k9::MeshRenderer>()->SetMaterials({steel, steel, black, black});
            // The flash has to move with the new model: it goes to gun 0's muzzle, plus 0.05
            // forward so that it starts just ahead of the barrel.
            if (w->muzzleFlash)
                w->muzzleFlash->transform.localPosition = InHand(0, frontend::GunHoldOf(0).muzzle) + Vec3(0, 0, 0.05f);
            continue;
        }
        // Along the fist's grip, leaning forward: a rubber grip, a steel shaft and its tip.
        const Vec3 axis{0, std::cos(glm::radians(25.0f)), std::sin(glm::radians(25.0f))};
        // The axis above is straight up tilted 25 degrees towards +z, about (0, 0.906, 0.423). It
        // matches the lean given to each cylinder, so parts spaced along it stay in one straight
        // line; changing one angle alone would break the baton apart.
        auto* r = g.CreateChild("Model")->AddComponent<k9::MeshRenderer>();
        const Vec3 lean{25, 0, 0};
        // With a cylinder's y size as its length, the grip spans -0.08 to 0.08 along the axis, the
        // shaft follows from 0.08 to 0.40, and the sphere rounds off the end at 0.40. The short
        // wide disc closes the butt at about -0.09. The 0 or 1 in each part picks black or steel
        // from the list below.
        r->parts = {k9::MeshPart::At(k9::MeshKind::Cylinder, kPalm, {0.034f, 0.16f, 0.034f}, 0, lean),
                    k9::MeshPart::At(k9::MeshKind::Cylinder, kPalm - axis * 0.088f, {0.044f, 0.02f, 0.044f}, 0, lean),
                    k9::MeshPart::At(k9::MeshKind::Cylinder, kPalm + axis * 0.24f, {0.024f, 0.32f, 0.024f}, 1, lean),
                    k9::MeshPart::At(k9::MeshKind::Sphere, kPalm + axis * 0.4f, Vec3(0.032f), 1)};
        r->SetMaterials({black, steel});
    }
}

// A gate over the street where the checkpoint stands, seen from blocks away, so the
// rider knows where the dog is leading; it goes when the checkpoint does.
void CheckpointGate(GameObject* checkpoint) {
    // Static, so the two materials are made on the first call and shared by the gates of all
    // levels.
    static const k9::MaterialPtr kGate = Material::Create("CheckpointGate", {0.25f, 0.95f, 0.4f, 1});
    static const k9::MaterialPtr kBand = Material::Create("CheckpointBand", {0.97f, 0.97f, 0.92f, 1});
    // Half the street is 7, so the posts stand at 7.6 either side. With a width of 0.35 their
    // inner faces are at 7.425, which leaves the whole roadway clear.
    const float half = city::kStreetWidth * 0.5f + 0.6f;
    GameObject* gate = checkpoint->CreateChild("Gate");
    for (float side : {-1.0f, 1.0f}) prefabs::Box(gate, "Post", {side * half, 2.2f, 0}, {0.35f, 4.4f, 0.35f}, kGate);
    // The extra 0.35 brings the bar's ends flush with the outer faces of the posts, 15.55 in all.
    // It spans heights 4.2 to 4.8 and so overlaps the post tops at 4.4, leaving no gap.
    prefabs::Box(gate, "Bar", {0, 4.5f, 0}, {2 * half + 0.35f, 0.6f, 0.3f}, kGate);
    // Slightly deeper than the bar, 0.34 against 0.3, so the band stands 0.02 proud on both faces;
    // at equal depth the surfaces would coincide and flicker.
    prefabs::Box(gate, "Band", {0, 4.5f, 0}, {2 * half - 1.0f, 0.25f, 0.34f}, kBand);
    prefabs::Box(gate, "Line", {0, 0.03f, 0}, {city::kStreetWidth, 0.02f, 0.5f}, kBand);
}

// Level i takes child i under each of three parents, so one index finds its root, its bike start
// and its dog start. The children must therefore be added in table order, and the table must hold
// at least kLevelCount entries.
void BuildLevels(k9::Scene& scene, UIScript& ui, const LevelTable& table) {
    GameObject* levelsParent = scene.CreateObject("LevelsParent");
    GameObject* posParent = scene.CreateObject("posParent");
    GameObject* dogParent = scene.CreateObject("dogParent");
    for (int i = 0; i < keys::kLevelCount; ++i) {
        const LevelEntry& e = table.levels[size_t(i)];
        // Level roots are numbered from 1, as the mission scripts name them.
        GameObject* level = levelsParent->CreateChild(fmt::format("Level ({})", i + 1));
        GameObject* checkpoint = level->CreateChild("DestinationPoint");
        checkpoint->transform.localPosition = e.checkpoint.position;
        checkpoint->transform.localRotation = e.checkpoint.Rotation();
        checkpoint->layer = k9::layers::kIgnoreShots;  // shots pass through the checkpoint zone
        auto* zone = checkpoint->AddComponent<k9::BoxCollider>();
        zone->isTrigger = true;
        // Centred at half its height, the zone reaches from the ground up to 3. It is as wide as
        // the street, so passing beside it between the kerbs is not possible.
        zone->center = {0, 1.5f, 0};
        zone->size = {city::kStreetWidth, 3, 6};
        CheckpointGate(checkpoint);
        // Every level starts switched off, its checkpoint and gate with it; the one being played
        // has to be activated later.
        level->SetActive(false);

        // The start marks hang under their own parents rather than the level root, so they do not
        // depend on whether that level is active.
        GameObject* bikeStart = posParent->CreateChild(fmt::format("BmxPos ({})", i + 1));
        bikeStart->transform.localPosition = e.bikeStart.position;
        bikeStart->transform.localRotation = e.bikeStart.Rotation();
        GameObject* dogStart = dogParent->CreateChild(fmt::format("DogPos ({})", i + 1));
        dogStart->transform.localPosition = e.dogStart.position;
        dogStart->transform.localRotation = e.dogStart.Rotation();
    }
    ui.LevelsParent = levelsParent;
    ui.posParent = posParent;
    ui.dogParent = dogParent;
}

// Builds the dogs, the bike with its rider, the on-foot officer and the riding camera, and stores
// them in the UIScript. It must run before BuildHud, which reads the bike and the on-foot officer
// back from there.
void BuildCharacters(k9::Scene& scene, UIScript& ui, const Looks& looks) {
    for (int c = 0; c < keys::kCharacterCount; ++c) {
        const RiderLook& look = RiderLookOf(c);
        GameObject* dog = prefabs::Dog(scene, kDogNames[c], {look.dogCoat, look.dogMarks});
        // Players and dogChase grow together, so the same character number picks a dog and its
        // chase component.
        ui.Players.emplace_back(dog);
        ui.dogChase.emplace_back(dog->GetComponent<prefabs::DogChasePlaceholder>());
    }

    // The bike from its kit; one bike for every rider, painted at set-up.
    k9::kits::BikeRig bike = k9::kits::BuildBike(scene, {0, 0, 0}, 0, keys::kCharacterCount);
    ui.bicycle = bike.root;
    ui.body = bike.body;
    ui.wheel1 = bike.wheel1;
    ui.wheel2 = bike.wheel2;
    // These lists go by character number, like the dogs, so one bike can be repainted for whoever
    // rides it.
    ui.bmxBodyMat = looks.frameAccent;
    ui.bmxWheelMat = looks.wheelRim;
    bike.rider->GetComponent<k9::StickFigure>()->SetMaterials({looks.bodyMat});
    prefabs::Outfit set1 = prefabs::DressOfficer(bike.rider, "1", looks.helmetMat, looks.dark, true);

    // The on-foot officer, who takes over at the checkpoint; the sleeves are what he sees of himself.
    k9::kits::FpsPlayerRig foot = k9::kits::BuildFpsPlayer(
        scene, {.active = false, .shopGuns = StatsOf(LoadShopGuns()), .shopGunModel = ShopGunModel});
    GameObject* stickman = foot.root;
    ServiceWeaponModels(foot);
    // The shop guns' flashes are set here because ShopGunModel only builds the model. ShopGunSlot
    // turns a gun number into its weapon slot, which is not the same number as the gun.
    for (int gun = 0; gun < keys::kGunCount; ++gun) {
        k9::kits::Weapon* w = foot.weapons->weaponAt(k9::kits::ShopGunSlot(gun));
        if (w && w->muzzleFlash)
            w->muzzleFlash->transform.localPosition = InHand(gun, frontend::GunHoldOf(gun).muzzle) + Vec3(0, 0, 0.05f);
    }
    // Only one gripping hand is made, placed from gun 0. It can serve the other guns because
    // InHand brings every grip to kPalm in its weapon's space; a weapon object placed elsewhere
    // than gun 0's would need its own hand.
    if (k9::kits::Weapon* held = foot.weapons->weaponAt(k9::kits::ShopGunSlot(0)))
        prefabs::FirstPersonHand(foot.cameraPivot, looks.armsMat, held->transform().localPosition + kPalm);
    foot.cameraPivot->AddComponent<prefabs::HeldInView>();
    for (int gun = 0; gun < keys::kGunCount; ++gun) {
        const frontend::GunHold hold = frontend::GunHoldOf(gun);
        k9::kits::Weapon* w = foot.weapons->weaponAt(k9::kits::ShopGunSlot(gun));
        // A support point with y at or below -1 marks a gun held in one hand, and it gets no
        // second hand. Otherwise the hand is attached to the weapon object, so it moves with that
        // gun.
        if (w && hold.support.y > -1) prefabs::SupportHand(w->gameObject(), looks.armsMat, InHand(gun, hold.support));
    }
    prefabs::Outfit set2 = prefabs::DressOfficer(stickman, "2", looks.helmetMat, looks.dark);
    stickman->SetActive(false);
    ui.stickman = stickman;

    // Both officers are dressed with the same helmet material, so one texture change on it reaches
    // the rider and the on-foot officer alike.
    ui.body_mat = looks.bodyMat;
    ui.arms_mat = looks.armsMat;
    ui.helmet_mat = looks.helmetMat;
    ui.body_Tex = looks.body;
    ui.arms_Tex = looks.arms;
    ui.helmet_Tex = looks.helmet;
    ui.helmet1 = set1.helmet, ui.tie1 = set1.tie, ui.belt1 = set1.belt, ui.hat1 = set1.hat;
    ui.helmet2 = set2.helmet, ui.tie2 = set2.tie, ui.belt2 = set2.belt, ui.hat2 = set2.hat;

    // The control hub and the riding camera; the checkpoint hides both with the bike.
    k9::kits::BuildControlHub(scene, bike.bike);
    k9::kits::RidingCameraRig camera = k9::kits::BuildRidingCamera(scene, bike.cameraTargets);
    // Found by name, so this lookup has to stay after the builds that put the object in the scene.
    ui.gs = scene.FindAny("gameScenario");
    ui.cs = camera.root;
}

void BuildControls(k9::Scene& scene, UIScript& ui) {
    // The canvas numbers rise from controls (1) through HUD (2) and dialogs (10) to the loading
    // screen (20), so that each covers the ones before it.
    GameObject* canvas = prefabs::CanvasRoot(scene, UIScript::kSecondCanvasName, 1);
    ui.controls_bmx = k9::kits::BuildRidingLayout(*canvas)->gameObject();
    GameObject* shooting = k9::kits::BuildShootingLayout(*canvas)->gameObject();
    // Both layouts share a canvas, so only one may be active at a time; play starts on the bike
    // with the riding layout showing.
    shooting->SetActive(false);
    ui.controls_shooter = shooting;
}

// Reads ui.bicycle and ui.stickman for the minimap and the foot HUD, so BuildCharacters has to
// have filled them first.
void BuildHud(k9::Scene& scene, UIScript& ui) {
    GameObject* hud = prefabs::CanvasRoot(scene, UIScript::kHudCanvasName, 2);

    // The level's banner ad is a smart banner along the top edge: the top row of the HUD sits below it.
    constexpr float kBannerClearance = 64;
    // Measured from the top edge, the clock's centre is 52 + 64 = 116 down. At 72 high it spans 80
    // to 152, which leaves 16 clear below the banner strip.
    k9::Image* clock =
        prefabs::Panel(hud, "Time", {0.5f, 1}, {220, 72}, {0, -52 - kBannerClearance}, Palette2D::kPanel);
    ui.timeText = prefabs::Label(clock->gameObject(), "TimeText", kCentre, {220, 72}, {0, 0}, "00:00", 42,
                                 k9::TextAnchor::MiddleCenter, true);

    k9::Text* banner =
        prefabs::Label(hud, "LevelText", {0.5f, 0.64f}, {760, 140}, {0, 0}, "", 84, k9::TextAnchor::MiddleCenter, true);
    banner->color = Palette2D::kGold;
    banner->gameObject()->SetActive(false);
    ui.levelText = banner->gameObject();

    // Top left: the minimap takes the top right corner.
    ui.btn_pause = prefabs::TextButton(hud, "Btn_Pause", {0, 1}, {104, 104}, {72, -72 - kBannerClearance}, "II",
                                       Palette2D::kButton, Action(&ui, &UIScript::Btn_Paused))
                       ->gameObject();

    // Follows the bike until the checkpoint hands it the on-foot player; set-up gives it the dog.
    // Top left under the pause button, clear of the weapon button and the look pad on the right
    // and of the move stick below.
    k9::kits::Minimap* map = k9::kits::BuildMinimap(*hud, city::Streets(), ui.bicycle.get(), nullptr);
    ui.minimap = map->gameObject();
    // The offset adds up from the pause button: its bottom edge is 72 + 52 below the clearance,
    // then a gap of 12, then half the map's 220. The centre is thus 310 down and the map's top at
    // 200, just under the button's bottom at 188. Moving or resizing the button means changing
    // this sum too.
    if (auto* rect = map->gameObject()->GetComponent<k9::RectTransform>())
        rect->SetAnchored({0, 1}, {220, 220}, {125, -52 - 72 - 12 - 110 - kBannerClearance});
    // Streets are 50 apart, so from one centre line a radius of 70 still takes in the next
    // parallel street.
    map->worldRadius = 70;

    BuildFootHud(*hud, ui.stickman.get());
}

void BuildDialogs(k9::Scene& scene, UIScript& ui) {
    GameObject* canvas = prefabs::CanvasRoot(scene, "Dialogs", 10);
    // The helper captures by reference, which is fine only because it is used within this
    // function. What a button keeps is the closure from Action, which holds its own Ref.
    auto button = [&](GameObject* parent, const char* name, Vec2 size, Vec2 pos, const char* caption, Color color,
                      void (UIScript::*action)()) {
        return prefabs::TextButton(parent, name, kCentre, size, pos, caption, color, Action(&ui, action));
    };

    GameObject* objective = prefabs::Dialog(canvas, "Objective", {920, 540}, "OBJECTIVE", Palette2D::kGold);
    k9::Text* objText =
        prefabs::Label(objective, "ObjectiveText", kCentre, {820, 300}, {0, 20}, "", 36, k9::TextAnchor::UpperLeft);
    ui.objText = objText->gameObject();
    ui.btn_okay =
        button(objective, "Btn_Ok", {280, 100}, {0, -196}, "OK", Palette2D::kGoButton, &UIScript::BtnOk)->gameObject();
    ui.objective = objective;

    GameObject* pause = prefabs::Dialog(canvas, "Dia_Pause", {620, 560}, "PAUSED", Palette2D::kText);
    button(pause, "Btn_Resume", {440, 100}, {0, 80}, "RESUME", Palette2D::kGoButton, &UIScript::Btn_Resume);
    button(pause, "Btn_Restart", {440, 100}, {0, -40}, "RESTART", Palette2D::kButton, &UIScript::Btn_Restart);
    button(pause, "Btn_MainMenu", {440, 100}, {0, -160}, "MAIN MENU", Palette2D::kBackButton, &UIScript::Btn_MainMenu);
    ui.dia_pause = pause;

    GameObject* success = prefabs::Dialog(canvas, "Dia_Success", {980, 620}, "MISSION COMPLETE", Palette2D::kGold);
    k9::TexturePtr gold = prefabs::StarTexture(Palette2D::kGold);
    k9::TexturePtr empty = prefabs::StarTexture({1, 1, 1, 0.18f});
    for (int i = 0; i < 3; ++i) {
        // The stars sit at x -150, 0 and 150, with the middle one raised by 16 to form a slight
        // arc.
        Vec2 pos{float(i - 1) * 150, 140 + (i == 1 ? 16.0f : 0.0f)};
        prefabs::Panel(success, fmt::format("StarSlot{}", i), kCentre, {124, 124}, pos, Color::White())->texture =
            empty;
        // The gold star lies exactly over its faint slot and is added after it so that it draws on
        // top. Hidden at first, it leaves the slot visible until the star is earned.
        k9::Image* star = prefabs::Panel(success, fmt::format("Star{}", i), kCentre, {124, 124}, pos, Color::White());
        star->texture = gold;
        star->gameObject()->SetActive(false);
        ui.stars.emplace_back(star->gameObject());
    }
    const char* rows[3] = {"REWARD", "BONUS", "TOTAL"};
    k9::Text* values[3];
    for (int i = 0; i < 3; ++i) {
        // Rows go down in steps of 62: 30, -32 and -94. Label and value share y, so they stay on
        // one line.
        float y = 30 - float(i) * 62;
        prefabs::Label(success, fmt::format("{}Label", rows[i]), kCentre, {300, 56}, {-150, y}, rows[i], 36,
                       k9::TextAnchor::MiddleLeft);
        values[i] = prefabs::Label(success, fmt::format("{}Value", rows[i]), kCentre, {300, 56}, {150, y}, "0", 40,
                                   k9::TextAnchor::MiddleRight, true);
        values[i]->color = Palette2D::kGold;
    }
    // The indices follow the order of `rows`; reordering the captions without these lines would
    // put figures under the wrong heading.
    ui.levelRewardText = values[0];
    ui.bonusText = values[1];
    ui.scoreText = values[2];
    // The four buttons are 210 wide with centres 230 apart, which leaves gaps of 20 and keeps the
    // outer edges at 450, inside the dialog's half width of 490.
    button(success, "Btn_MainMenu", {210, 100}, {-345, -230}, "MENU", Palette2D::kBackButton, &UIScript::Btn_MainMenu);
    button(success, "Btn_Garage", {210, 100}, {-115, -230}, "GARAGE", Palette2D::kButton, &UIScript::VehicleSelection);
    button(success, "Btn_Restart", {210, 100}, {115, -230}, "REPLAY", Palette2D::kButton, &UIScript::Btn_Restart);
    button(success, "Btn_Next", {210, 100}, {345, -230}, "NEXT", Palette2D::kGoButton, &UIScript::Btn_Next);
    ui.dia_success = success;

    GameObject* failed = prefabs::Dialog(canvas, "Dia_Failed", {980, 520}, "MISSION FAILED", {1, 0.36f, 0.3f, 1});
    k9::Text* reason =
        prefabs::Label(failed, "Reason", kCentre, {880, 70}, {0, 100}, "", 38, k9::TextAnchor::MiddleCenter, true);
    reason->color = Palette2D::kGold;
    ui.failReasonText = reason;
    prefabs::Label(failed, "Message", kCentre, {860, 120}, {0, 10},
                   "The city still needs you, officer. Try the mission again.", 34);
    button(failed, "Btn_MainMenu", {210, 100}, {-345, -160}, "MENU", Palette2D::kBackButton, &UIScript::Btn_MainMenu);
    button(failed, "Btn_Levels", {210, 100}, {-115, -160}, "LEVELS", Palette2D::kButton, &UIScript::BtnLevels);
    button(failed, "Btn_Garage", {210, 100}, {115, -160}, "GARAGE", Palette2D::kButton, &UIScript::VehicleSelection);
    button(failed, "Btn_Restart", {210, 100}, {345, -160}, "RETRY", Palette2D::kGoButton, &UIScript::Btn_Restart);
    ui.dia_failed = failed;
}

void BuildLoadingScreen(k9::Scene& scene, UIScript& ui, const GameplayTuning& tuning) {
    GameObject* canvas = prefabs::CanvasRoot(scene, "Loading", 20);
    k9::Image* bg = prefabs::Shade(canvas, "LoadingScreenBG", {0.05f, 0.07f, 0.14f, 1});
    GameObject* screen = bg->gameObject();
    auto* title = prefabs::Label(screen, "Title", kCentre, {900, 120}, {0, 90}, "K9 PATROL", 80,
                                 k9::TextAnchor::MiddleCenter, true);
    title->color = Palette2D::kGold;
    prefabs::Label(screen, "Loading", kCentre, {600, 60}, {0, -10}, "LOADING...", 36);
    // Larger than the bar by 12 each way, so an even border of 6 shows round it.
    prefabs::Panel(screen, "BarBack", kCentre, {812, 44}, {0, -80}, {1, 1, 1, 0.15f})->raycastTarget = false;
    k9::Image* bar = prefabs::Panel(screen, "Bar", kCentre, {800, 32}, {0, -80}, Palette2D::kGold);
    bar->raycastTarget = false;
    // Starts empty; LoadingRoller is given the bar below, along with the loading time from the
    // level table.
    bar->SetFillAmount(0);
    auto* roller = screen->AddComponent<LoadingRoller>();
    roller->pBar = bar;
    roller->loadingTime = tuning.loadingTime;
    // Shown while the scene opens; the level controller hides it at start.
    ui.loadingScreenBG = screen;
}

void BuildAudio(k9::Scene& scene) {
    // Both sound objects are named with UIScript's constants, so the script can find them by name;
    // no pointer to them is stored here.
    auto* click = scene.CreateObject(UIScript::kClickSoundName)->AddComponent<k9::AudioSource>();
    sound::Assign(click, sound::Sfx::UiClick);
    click->playOnAwake = false;
    // Silent until the player confirms the objective; the riding track, until the checkpoint.
    auto* music = scene.CreateObject(UIScript::kMusicName)->AddComponent<k9::AudioSource>();
    music->clip = sound::Clip(sound::Sfx::MusicRide);
    music->loop = true;
    music->playOnAwake = true;
    // The source is set to play on awake but is disabled, so the track waits until the component
    // is enabled.
    music->SetEnabled(false);
}

}  // namespace

namespace {

// The build in parts, heaviest first; `table` lives as long as the last part.
void BuildInParts(k9::Scene& scene, std::shared_ptr<const LevelTable> table, k9::LoadContext& ctx) {
    // The controller's object is the last root, so every other object is set up before it.
    GameObject* controller = scene.CreateObject("GameController");
    // Made first because every later part writes into it. The parts hold this reference, so the
    // controller must not be destroyed while any of them is still waiting.
    UIScript& ui = *controller->AddComponent<UIScript>();
    controller->AddComponent<PauseKeys>();

    city::Palette palette = city::Palette::Make();
    GameObject* cityTemplate = scene.CreateObject("Environment_Template");
    city::Build(cityTemplate, palette, places::OpenBlocks());
    // The city stands still: its draws are gathered once, not walked every frame.
    for (k9::Renderer* r : cityTemplate->GetComponentsInChildren<k9::Renderer>(true)) r->isStatic = true;
    // Switched off once built, but still kept in the UIScript: the nav mesh part reads its
    // geometry from there.
    cityTemplate->SetActive(false);
    ui.Environment_Template = cityTemplate;
    std::vector<LevelLook> looks;
    // Looks are passed in level order, so a look's position is its level's index.
    for (const LevelEntry& e : table->levels) looks.push_back(e.look);
    world::BuildAtmosphere(scene, looks,
                           {.litWindow = palette.litWindow, .darkWindow = palette.darkWindow, .lamp = palette.lamp});
    ctx.ReportProgress(0.35f);

    // Queued, not run here. The closure holds scene, ui and ctx by reference, so all three must
    // outlive the queue, while the table is kept alive by a shared pointer copied into each part
    // that uses it.
    ctx.Then([&scene, &ui, &ctx, controller, table] {
        BuildLevels(scene, ui, *table);
        BuildCharacters(scene, ui, MakeLooks());
        BuildControls(scene, ui);
        BuildHud(scene, ui);
        BuildDialogs(scene, ui);
        BuildLoadingScreen(scene, ui, table->tuning);
        BuildAudio(scene);

        // Fills both arrays in table order, so one level index gives the objective text and the
        // reward.
        for (const LevelEntry& e : table->levels) {
            ui.objTextArray.push_back(e.objective);
            ui.scoreArray.push_back(e.reward);
        }
        ui.letterPause = table->tuning.letterPause;
        ui.time = table->tuning.startTime;
        ui.tic = sound::Clip(sound::Sfx::UiTick);
        auto* tick = controller->AddComponent<k9::AudioSource>();
        tick->playOnAwake = false;
        ctx.ReportProgress(0.55f);
    });
    // Traffic, the dogs' chase and the fountain.
    ctx.Then([&scene, &ui, &ctx, table] {
        // Comes after the part above because it works on the scene and the UIScript which that
        // part has filled.
        world::AddWorldToGameplay(scene, ui, *table);
        ctx.ReportProgress(0.7f);
    });
    // Each level's place (market, park, harbour...) and its people, paths, scripts and the shot rules; the
    // direction arrow.
    ctx.Then([&scene, &ui, &ctx, table] {
        // One name per level in table order, so that each place can be matched to its level by
        // position.
        std::vector<std::string> placeNames;
        for (const LevelEntry& e : table->levels) placeNames.push_back(e.place);
        levels::BuildMissions(scene, ui, placeNames);
        ctx.ReportProgress(0.85f);
    });
    // The nav mesh (built here, with the scene) around the buildings and the solid parts of the level's
    // place, so a dog walks round a stadium instead of through it (and the bike behind it into its wall).
    ctx.Then([&scene, &ui, &ctx, controller] {
        // The range is checked before GetChild is called. A level of -1, or one equal to the child
        // count, gives no place, and the mesh is then built from the city alone.
        const int level = General::CurrentLevel;
        if (GameObject* city = ui.Environment_Template.get())
            world::AddNavMeshToScene(scene, *city,
                                     level >= 0 && level < ui.LevelsParent->childCount()
                                         ? places::Find(ui.LevelsParent->GetChild(level))
                                         : nullptr);
        // Asks for the position after the last root, which moves the controller to the end. It
        // must follow every call that adds root objects, or those would end up behind it.
        controller->SetSiblingIndex(int(scene.roots().size()));
        ctx.ReportProgress(1.0f);
    });
}

}  // namespace

// Only the first part runs before this returns; the rest wait in ctx for the caller to run. The
// scene and ctx must therefore stay alive until the queue is done.
void BuildGameplayScene(k9::Scene& scene, k9::LoadContext& ctx) {
    auto table = std::make_shared<const LevelTable>(LevelTable::Load());
    ctx.ReportProgress(0.1f);
    BuildInParts(scene, std::move(table), ctx);
}

// Builds everything before returning. RunAll must be called here because the queued parts refer to
// the local ctx, and the table is copied so that they do not depend on the caller's.
void BuildGameplayScene(k9::Scene& scene, const LevelTable& table) {
    k9::LoadContext ctx;
    BuildInParts(scene, std::make_shared<const LevelTable>(table), ctx);
    ctx.RunAll();
}

}  // namespace game

/*
 * Builds the whole menu in code: the 3D stands and street, one canvas with four panels, a loading
 * screen and the sound players. BuildMenuScene makes the models first, because the panels keep
 * references to them, then the panels, and last the links between panels, which need both ends to
 * exist. Panels and stages start hidden, and a router on the canvas is given three of the panels.
 * Button presses reach the panel controllers through Bind, which checks that the controller still
 * exists. RegisterFrontEndScenes puts the splash and menu builders under their scene names.
 */
#include "game/scenes/menu_scene.h"

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/character_selection_dummy.h"
#include "game/frontend/enable_respective_panel.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/garrage.h"
#include "game/frontend/gun_models.h"
#include "game/frontend/gun_selection.h"
#include "game/frontend/gun_skins.h"
#include "game/frontend/icon_promotions.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/mission_selection.h"
#include "game/frontend/preview_motion.h"
#include "game/frontend/share_app.h"
#include "game/level/level_table.h"
#include "game/level/rider_looks.h"
#include "game/level/saved_keys.h"
#include "game/level/shop_guns.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/prefabs.h"
#include "game/scenes/prefabs_ui.h"
#include "game/scenes/splash_scene.h"
#include "game/sound/sound_board.h"
#include "game/world/fixed_touch_field.h"
#include "game/world/preview_orbit.h"
#include "kits/bmx/bmx_builder.h"
#include "kits/tween/position_tween.h"
#include "kits/tween/rotation_tween.h"

namespace game {

using k9::Color;
using k9::GameObject;
using k9::Material;
using k9::Ref;
using k9::Vec2;
using k9::Vec3;
using prefabs::Palette2D;
using namespace game::frontend;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Color kBuyColor{0.96f, 0.56f, 0.1f, 1};
constexpr Color kLockedShade{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color kBarBack{1, 1, 1, 0.14f};
// Where the shop models stand, in front of the menu camera.
constexpr Vec3 kStandPosition{0, 0, 0};

// Captures a Ref rather than the bare pointer and looks the target up at each press. A button that
// outlives its component then does nothing instead of calling into a destroyed object.
template <class T>
std::function<void()> Bind(T* target, void (T::*method)()) {
    Ref<T> ref(target);
    return [ref, method] {
        if (T* t = ref.get()) (t->*method)();
    };
}

// The same, with an argument fixed when the button is built. It is captured by value, so a loop
// can bind its own counter: the tile named Level (3) carries index 2.
template <class T>
std::function<void()> Bind(T* target, void (T::*method)(int), int arg) {
    Ref<T> ref(target);
    return [ref, method, arg] {
        if (T* t = ref.get()) (t->*method)(arg);
    };
}

// The canvas behind the 3D that holds every panel's background.
GameObject* Backdrops(GameObject* canvas) {
    k9::Scene* scene = canvas->scene();
    // The first panel creates this canvas and later ones find it by name, so there is a single one
    // however many panels are built.
    GameObject* found = scene->FindAny(kMenuBackdropName);
    if (found) return found;
    GameObject* root = prefabs::CanvasRoot(*scene, kMenuBackdropName, -100);
    // An overlay canvas would cover the models. Drawing through the camera lets them stand in
    // front of the backgrounds.
    root->GetComponent<k9::Canvas>()->renderMode = k9::RenderMode::ScreenSpaceCamera;
    return root;
}

// Splits a panel in two: the visible gradient goes on the shared backdrop canvas, and the object
// returned holds the controls. PanelBackdrop on the panel keeps the link between the halves, and
// both start inactive.
GameObject* FullPanel(GameObject* canvas, const char* name, Color top, Color bottom) {
    GameObject* panel = prefabs::Rect(canvas, name, kCentre, prefabs::kReference);
    // Stretching takes over from the reference size given above, so the panel follows the real
    // size of the screen.
    panel->GetComponent<k9::RectTransform>()->SetStretch();
    k9::Image* bg = prefabs::Shade(Backdrops(canvas), fmt::format("{}Backdrop", name), Color::White());
    bg->texture = GradientTexture(top, bottom);
    bg->raycastTarget = false;
    bg->gameObject()->SetActive(false);
    panel->AddComponent<PanelBackdrop>()->backdrop = bg->gameObject();
    // The panel itself takes the presses that miss its buttons, as its background did.
    prefabs::Shade(panel, "Background", Color::Clear());
    panel->SetActive(false);
    return panel;
}

// Every panel keeps this far from the screen's edges.
constexpr float kMargin = 24;
constexpr float kHeaderHeight = 84;
// The lowest a panel's content reaches at the bottom centre: above the banner strip.
constexpr float kAboveBanner = kMenuBannerSize.y + kMenuBannerGap;

// Puts an element's pivot on its anchor, so `offset` is its distance from that edge or corner.
GameObject* Pin(GameObject* go, Vec2 anchor, Vec2 offset) {
    auto* rt = go->GetComponent<k9::RectTransform>();
    // Moving the pivot along with the anchors makes the offset an inset whatever the element's
    // size. With anchor {1, 0} and offset {-24, 24}, the right and bottom edges stay 24 from the
    // screen's, even if the element is made wider.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = offset;
    return go;
}
// Returns the component it was given, so an image or label can be created, pinned and stored in
// one expression.
template <class T>
T* Pin(T* c, Vec2 anchor, Vec2 offset) {
    Pin(c->gameObject(), anchor, offset);
    return c;
}

// A caption that shrinks rather than run into its button's edges.
k9::Text* Caption(k9::Button* button) {
    // The result is null for a button without a text, and callers that use it directly rely on the
    // button having been made with a caption.
    auto* t = button->gameObject()->GetComponentInChildren<k9::Text>(true);
    if (t) t->shrinkToFit = true;
    return t;
}

// The button is created at zero offset and then pinned, so the offset counts from the button's
// edge or corner and not from its centre. The anchor therefore also decides which side of the
// button stays put.
k9::Button* MenuButton(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 offset,
                       const std::string& caption, Color color, std::function<void()> action) {
    k9::Button* b = prefabs::TextButton(parent, name, anchor, size, {0, 0}, caption, color, std::move(action));
    Pin(b->gameObject(), anchor, offset);
    // The caption keeps a margin inside the face.
    auto* rt = Caption(b)->gameObject()->GetComponent<k9::RectTransform>();
    // The margins grow with the button's height: one 100 high leaves 22 at each side and 12 above
    // and below its caption.
    rt->SetStretch({size.y * 0.16f + 6, size.y * 0.12f}, {size.y * 0.16f + 6, size.y * 0.12f});
    return b;
}

// A plus or minus drawn as bars, so the sign is as big as the button.
void SignBars(GameObject* button, Vec2 size, bool plus) {
    // An 80 by 80 button gets bars 36.8 long and 9.6 thick. The upright swaps the two numbers, and
    // both bars ignore raycasts so that they do not take the press from the button under them.
    const float len = size.x * 0.46f, thick = size.y * 0.12f;
    prefabs::Panel(button, "Bar", kCentre, {len, thick}, {0, 0}, Color::White())->raycastTarget = false;
    if (plus) prefabs::Panel(button, "Upright", kCentre, {thick, len}, {0, 0}, Color::White())->raycastTarget = false;
}

k9::Text* Title(GameObject* panel, const char* text) {
    auto* t = prefabs::Label(panel, "Title", {0.5f, 1}, {600, kHeaderHeight}, {0, 0}, text, 64,
                             k9::TextAnchor::MiddleCenter, true);
    // Pinned by its top edge, the title fills the header band from 24 to 108 below the top of the
    // panel, level with the back button.
    Pin(t, {0.5f, 1}, {0, -kMargin});
    t->shrinkToFit = true;
    t->color = Palette2D::kGold;
    return t;
}

k9::Button* BackButton(GameObject* panel, std::function<void()> action) {
    return MenuButton(panel, "Btn_Back", {0, 1}, {190, kHeaderHeight}, {kMargin, -kMargin}, "<  BACK",
                      Palette2D::kBackButton, std::move(action));
}

// The coin counter in the top-right corner of every panel.
k9::Text* CoinCounter(GameObject* panel) {
    // The box is 76 high in an 84-high header, so the extra 4 centres it on the line of the title
    // and the back button.
    k9::Image* box = Pin(prefabs::Panel(panel, "Coins", {1, 1}, {280, 76}, {0, 0}, {0, 0, 0, 0.45f}), {1, 1},
                         {-kMargin, -kMargin - 4});
    prefabs::Panel(box->gameObject(), "CoinIcon", {0, 0.5f}, {58, 58}, {40, 0}, Color::White())->texture =
        CoinTexture();
    auto* label = prefabs::Label(box->gameObject(), "TotalEarning", {0, 0.5f}, {190, 70}, {172, 0}, "0", 42,
                                 k9::TextAnchor::MiddleLeft, true);
    label->shrinkToFit = true;
    label->color = Palette2D::kGold;
    // Under the coins, since coins are what a failed save loses; shown by ShowCoins.
    auto* notice = prefabs::Label(box->gameObject(), frontend::kSaveNoticeName, {0.5f, 0}, {420, 36}, {-70, -22},
                                  "Progress cannot be saved", 24, k9::TextAnchor::MiddleRight, true);
    notice->color = {1.0f, 0.45f, 0.4f, 1.0f};
    notice->gameObject()->SetActive(false);
    return label;
}

// A thin gold frame drawn over a button: four edge bars as children 0..3.
void FrameMarks(GameObject* parent, Vec2 size, float thickness) {
    // The bars lie just inside the given size: for 180 by 60 and a thickness of 6, the top bar is
    // centred 27 above the middle. Call this before adding other children when the bars are to be
    // reached by index, as the gun buttons do.
    const Vec2 half = size * 0.5f;
    prefabs::Panel(parent, "MarkTop", kCentre, {size.x, thickness}, {0, half.y - thickness * 0.5f}, Palette2D::kGold)
        ->raycastTarget = false;
    prefabs::Panel(parent, "MarkBottom", kCentre, {size.x, thickness}, {0, -half.y + thickness * 0.5f},
                   Palette2D::kGold)
        ->raycastTarget = false;
    prefabs::Panel(parent, "MarkLeft", kCentre, {thickness, size.y}, {-half.x + thickness * 0.5f, 0}, Palette2D::kGold)
        ->raycastTarget = false;
    prefabs::Panel(parent, "MarkRight", kCentre, {thickness, size.y}, {half.x - thickness * 0.5f, 0}, Palette2D::kGold)
        ->raycastTarget = false;
}

// A level bar: a dim track with the fill image on top; the fill fraction is the level.
k9::Image* LevelBar(GameObject* parent, const char* name, Vec2 position) {
    // The track is made first so that the fill is drawn over it. It is 10 larger both ways, which
    // leaves a rim of 5 around the fill.
    prefabs::Panel(parent, fmt::format("{}Back", name), kCentre, {330, 46}, position, kBarBack)->raycastTarget = false;
    k9::Image* bar = prefabs::Panel(parent, name, kCentre, {320, 36}, position, {0.3f, 0.85f, 0.45f, 1});
    bar->raycastTarget = false;
    // The bar starts empty; the level is put in later through the returned image.
    bar->SetFillAmount(0);
    return bar;
}

constexpr Vec2 kStatsSize{380, 250};
constexpr float kStatRowStep = 40;

void StatRow(GameObject* parent, int row, const char* caption, float fraction) {
    // Rows count down from the top of a box of the standard height, measured from its middle. Row
    // 0 is at 125 - 84 = 41 and row 3 at -79. Because kStatsSize is used here, a sheet with these
    // rows should keep the default height.
    const float y = kStatsSize.y * 0.5f - 84 - float(row) * kStatRowStep;
    auto* label = prefabs::Label(parent, fmt::format("{}Label", caption), {0, 0.5f}, {150, 34}, {93, y}, caption, 22,
                                 k9::TextAnchor::MiddleLeft, true);
    label->shrinkToFit = true;
    prefabs::Panel(parent, fmt::format("{}Back", caption), {0, 0.5f}, {180, 18}, {270, y}, kBarBack)->raycastTarget =
        false;
    k9::Image* fill =
        prefabs::Panel(parent, fmt::format("{}Fill", caption), {0, 0.5f}, {180, 18}, {270, y}, Palette2D::kGold);
    fill->raycastTarget = false;
    // The fraction is handed over as it comes, so callers keep it between 0 and 1.
    fill->SetFillAmount(fraction);
}

// The stats box on the left, between the header and the bottom row.
GameObject* StatsPanel(GameObject* parent, const std::string& name, const std::string& heading,
                       float height = kStatsSize.y) {
    // The box is held by the middle of its left edge and raised by 16 from the centre line.
    k9::Image* box = Pin(prefabs::Panel(parent, name, {0, 0.5f}, {kStatsSize.x, height}, {0, 0}, {0, 0, 0, 0.45f}),
                         {0, 0.5f}, {kMargin, 16});
    // Boxes that only inform let a drag that ends on them still turn the stand.
    box->raycastTarget = false;
    auto* h = prefabs::Label(box->gameObject(), "Name", {0.5f, 1}, {kStatsSize.x - 30, 48}, {0, -32}, heading, 32,
                             k9::TextAnchor::MiddleCenter, true);
    h->shrinkToFit = true;
    h->color = Palette2D::kGold;
    return box->gameObject();
}

// Pointers to the parts a shop controller drives. The objects live in the scene under the panel;
// the struct only carries them back to the caller, which copies them into its controller.
struct ShopControls {
    k9::Text* price;
    GameObject* buy;
    GameObject* next;
    GameObject* lock;
};

// The bottom of both shops: the arrows either side of the price above the banner strip,
// the buy and next buttons and the padlock in the bottom-right corner.
ShopControls ShopBottom(GameObject* panel, std::function<void()> left, std::function<void()> right,
                        std::function<void()> buy, std::function<void()> next,
                        std::vector<k9::Button*>* arrows = nullptr) {
    ShopControls c{};
    const float rowY = kAboveBanner + 8;
    // The price box is 84 high and the arrows beside it are 100, so raising it by 8 lines up their
    // middles, 50 above the start of the row.
    k9::Image* priceBox =
        Pin(prefabs::Panel(panel, "PriceBox", {0.5f, 0}, {300, 84}, {0, 0}, {0, 0, 0, 0.5f}), {0.5f, 0}, {0, rowY + 8});
    priceBox->raycastTarget = false;
    prefabs::Panel(priceBox->gameObject(), "CoinIcon", {0, 0.5f}, {54, 54}, {42, 0}, Color::White())->texture =
        CoinTexture();
    c.price = prefabs::Label(priceBox->gameObject(), "Price", {0, 0.5f}, {210, 72}, {185, 0}, "NIL", 44,
                             k9::TextAnchor::MiddleLeft, true);
    c.price->shrinkToFit = true;
    k9::Button* l =
        MenuButton(panel, "Btn_Left", {0.5f, 0}, {100, 100}, {-220, rowY}, "<", Palette2D::kButton, std::move(left));
    k9::Button* r =
        MenuButton(panel, "Btn_Right", {0.5f, 0}, {100, 100}, {220, rowY}, ">", Palette2D::kButton, std::move(right));
    // Replaces whatever the vector held. The garage asks for the arrows so that it can hang a
    // second action on them.
    if (arrows) *arrows = {l, r};
    // Buy and next have the same size and the same corner, so one of them has to be hidden at a
    // time. Buy starts hidden below, which leaves next showing until a controller changes that.
    c.buy = MenuButton(panel, "Btn_Buy", {1, 0}, {320, 110}, {-kMargin, kMargin}, "BUY", kBuyColor, std::move(buy))
                ->gameObject();
    c.next = MenuButton(panel, "Btn_Next", {1, 0}, {320, 110}, {-kMargin, kMargin}, "NEXT  >", Palette2D::kGoButton,
                        std::move(next))
                 ->gameObject();
    // The buttons underneath are 110 high, so an offset of 122 above the margin leaves a gap of 12
    // between them and the padlock.
    k9::Image* lock = Pin(prefabs::Panel(panel, "LockPic", {1, 0}, {230, 60}, {0, 0}, {0.6f, 0.1f, 0.1f, 0.9f}), {1, 0},
                          {-kMargin, kMargin + 122});
    lock->raycastTarget = false;
    prefabs::Panel(lock->gameObject(), "Icon", {0, 0.5f}, {44, 44}, {34, 0}, Color::White())->texture = LockTexture();
    prefabs::Label(lock->gameObject(), "Text", {0, 0.5f}, {160, 56}, {140, 0}, "LOCKED", 32,
                   k9::TextAnchor::MiddleCenter, true)
        ->shrinkToFit = true;
    c.lock = lock->gameObject();
    c.buy->SetActive(false);
    c.lock->SetActive(false);
    return c;
}

GameObject* CashDialog(GameObject* panel, std::function<void()> ok) {
    GameObject* dialog = prefabs::Dialog(panel, "CashDialog", {760, 420}, "NOT ENOUGH COINS", {1, 0.45f, 0.3f, 1}, 50);
    prefabs::Label(dialog, "Message", kCentre, {660, 120}, {0, 20},
                   "Win missions or watch a video on the main menu to earn more coins.", 32);
    Caption(prefabs::TextButton(dialog, "Btn_Ok", kCentre, {280, 100}, {0, -130}, "OK", Palette2D::kGoButton,
                                std::move(ok)));
    return dialog;
}

// Changes one material of a part and keeps the others by copying the list, editing the copy and
// setting it back. A null part or one without a mesh renderer is left alone.
void SetSlot(GameObject* part, size_t slot, k9::MaterialPtr material) {
    auto* r = part ? part->GetComponent<k9::MeshRenderer>() : nullptr;
    if (!r) return;
    std::vector<k9::MaterialPtr> list = r->materials();
    // A slot past the end lengthens the list, with null entries in between: writing slot 2 of a
    // one-entry list leaves slot 1 null.
    if (slot >= list.size()) list.resize(slot + 1);
    list[slot] = std::move(material);
    r->SetMaterials(std::move(list));
}

GameObject* Pedestal(GameObject* stage) {
    GameObject* base = stage->CreateChild("Pedestal");
    auto* r = base->AddComponent<k9::MeshRenderer>();
    // The last number picks the material. The lower disc runs from 0 to 0.24 and the upper one
    // from there to 0.30, which is the height the garage's characters are placed at. Change the
    // two together.
    r->parts = {k9::MeshPart::At(k9::MeshKind::Cylinder, {0, 0.12f, 0}, {3.4f, 0.24f, 3.4f}, 0),
                k9::MeshPart::At(k9::MeshKind::Cylinder, {0, 0.27f, 0}, {3.0f, 0.06f, 3.0f}, 1)};
    r->SetMaterials({Material::Create("PedestalBase", {0.12f, 0.14f, 0.2f, 1}),
                     Material::Create("PedestalTop", {0.78f, 0.58f, 0.16f, 1})});
    return base;
}

// ---- 3D: camera, light and the two stands -----------------------------------

void BuildWorld(k9::Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 2.3f, -8.4f};
    cam->transform.LookAt({0, 1.25f, 0});
    auto* camera = cam->AddComponent<k9::Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = {0.05f, 0.07f, 0.14f, 1};
    // Copies the angle set a few lines up, so the field of view has to be assigned before this.
    cam->AddComponent<KeepViewWidth>()->wideFieldOfView = camera->fieldOfView;

    GameObject* sun = scene.CreateObject("Directional Light");
    sun->transform.localRotation = k9::QuatFromEuler({50, -30, 0});
    sun->AddComponent<k9::Light>()->intensity = 1.1f;

    // Drags on the garage and gun shop turn this camera around the stand; at rest it keeps the framing above.
    world::AddPreviewOrbit(scene, cam, kStandPosition + Vec3(0, 1.05f, 0));
}

// The drag area goes just above the panel's background, so every button drawn after it still takes its presses.
world::FixedTouchField* OrbitArea(GameObject* panel) {
    world::FixedTouchField* field = world::AddOrbitTouchArea(panel);
    // Index 0 is the clear background that FullPanel adds first. Setting the index outright gives
    // the same order whether this runs before or after the other controls are made.
    field->gameObject()->SetSiblingIndex(1);
    return field;
}

// What the garage panel needs from the 3D side. Both lists of models, the riders here and the dogs
// inside the component, are indexed by character number.
struct GarageModels {
    GameObject* stage;
    std::vector<Ref<GameObject>> characters;
    CharacterSelectionDummy* dogs;
};

GarageModels BuildGarageStage(k9::Scene& scene) {
    GarageModels m{};
    m.stage = scene.CreateObject("GarageStage");
    m.stage->transform.localPosition = kStandPosition;
    Pedestal(m.stage);

    auto dark = Material::Create("ShowLeather", {0.08f, 0.07f, 0.07f, 1});
    for (int c = 0; c < keys::kCharacterCount; ++c) {
        const RiderLook& look = RiderLookOf(c);
        GameObject* root = m.stage->CreateChild(fmt::format("Character ({})", c));
        // Stands the character on top of the pedestal, whose upper disc ends at 0.3.
        root->transform.localPosition = {0, 0.3f, 0};
        // The turning goes on a child of its own, so the character's root keeps its place and can
        // simply be shown or hidden.
        GameObject* spin = root->CreateChild("Turntable");
        auto* turn = spin->AddComponent<k9::kits::RotationTween>();
        turn->axis = {0, 1, 0};
        turn->degreesPerSecond = 22;
        spin->transform.localRotation = k9::QuatFromEuler({0, 120, 0});

        // The gameplay scene's bike and rider, painted and dressed as this character.
        k9::kits::BikeRig bike = k9::kits::BuildBike(scene, {0, 0, 0}, 0, 0);
        // The driving component and the box collider are switched off because this bike is only
        // for show. The collider may be absent, hence the test.
        bike.bike->SetEnabled(false);
        if (auto* box = bike.collider->GetComponent<k9::BoxCollider>()) box->SetEnabled(false);
        bike.root->name = fmt::format("ShowBike ({})", c);
        // The bike is built at the top of the scene. Moving it under the turntable makes it turn
        // with the stand and disappear with the stage.
        bike.root->SetParent(spin, false);
        bike.root->transform.localScale = Vec3(1.4f);
        // New materials are made for each character, so painting one bike leaves the others as
        // they are. Here slot 2 of the frame takes the accent, and both wheels share a single rim
        // material in their slot 1.
        SetSlot(bike.body, 2, Material::Create(fmt::format("ShowAccent{}", c), look.bikeAccent));
        auto rim = Material::Create(fmt::format("ShowRim{}", c), look.bikeRim);
        SetSlot(bike.wheel1, 1, rim);
        SetSlot(bike.wheel2, 1, rim);
        auto helmet = Material::Create(fmt::format("ShowHelmet{}", c), look.helmet);
        // This replaces the figure's whole material list with the uniform, so it comes before
        // DressOfficer adds the separate pieces of clothing.
        bike.rider->GetComponent<k9::StickFigure>()->SetMaterials(
            {Material::Create(fmt::format("ShowUniform{}", c), look.uniform)});
        prefabs::Outfit outfit = prefabs::DressOfficer(bike.rider, "1", helmet, dark, true);
        // A rider wears either the helmet or the tie, belt and hat, so the two settings must stay
        // opposites.
        outfit.helmet->SetActive(look.wearsHelmet);
        for (GameObject* piece : {outfit.tie, outfit.belt, outfit.hat}) piece->SetActive(!look.wearsHelmet);
        // All the riders start hidden, even within the hidden stage, so showing the stage does not
        // by itself put several of them on one pedestal.
        root->SetActive(false);
        m.characters.emplace_back(root);
    }

    // Each rider's dog sits beside the stand and swaps with the rider.
    GameObject* dogStand = m.stage->CreateChild("DogStand");
    dogStand->transform.localPosition = {2.7f, 0, -0.4f};
    m.dogs = dogStand->AddComponent<CharacterSelectionDummy>();
    for (int c = 0; c < keys::kCharacterCount; ++c) {
        const RiderLook& look = RiderLookOf(c);
        // kDogNames has three entries, so the number of characters cannot go past three without
        // adding names there.
        GameObject* dog = prefabs::Dog(scene, kDogNames[c], {look.dogCoat, look.dogMarks});
        dog->name = fmt::format("{} Preview", kDogNames[c]);
        // Replaces any tag the dog was built with, so that a search by tag does not take the
        // preview for a dog in play.
        dog->tag = "Untagged";
        dog->SetParent(dogStand, false);
        dog->transform.localRotation = k9::QuatFromEuler({0, -140, 0});
        // The dog is built at its street size; the stand shows it as large as before.
        dog->transform.localScale = {0.77f, 0.77f, 0.77f};
        if (GameObject* marker = dog->FindChild(prefabs::kDogMarkerName)) marker->SetActive(false);
        dog->AddComponent<PreviewMotion>()->travel = {0, 0, 3.0f};
        // Added in character order, because the garage later asks for a dog by the rider's number.
        m.dogs->charArr.emplace_back(dog);
    }
    m.stage->SetActive(false);
    return m;
}

struct GunModels {
    GameObject* stage;
    std::vector<Ref<GameObject>> guns;
};

GunModels BuildGunStage(k9::Scene& scene) {
    GunModels m{};
    m.stage = scene.CreateObject("GunStage");
    m.stage->transform.localPosition = kStandPosition;
    Pedestal(m.stage);

    // The gun floats above the pedestal, bobbing; OnDisableTween stills it.
    GameObject* stand = m.stage->CreateChild("GunStand");
    auto* bob = stand->AddComponent<k9::kits::PositionTween>();
    bob->from = {0, 1.45f, 0};
    bob->to = {0, 1.7f, 0};
    bob->duration = 1.4f;
    // Puts the stand at the low end of its travel, so the gun is in place before the tween first
    // runs.
    stand->transform.localPosition = bob->from;

    // One scale per gun number. If a gun is added without a value here, the language fills in 0
    // and its model shrinks to nothing.
    const float scales[keys::kGunCount] = {2.9f, 1.7f, 2.3f, 2.0f, 2.0f};
    for (int g = 0; g < keys::kGunCount; ++g) {
        // Three nested objects share the work: this one is shown or hidden and bobs with the
        // stand, the turntable below it turns, and the model inside carries the scale. Scaling the
        // model alone leaves the other two unaffected.
        GameObject* gun = stand->CreateChild(fmt::format("Gun ({})", g));
        gun->AddComponent<k9::Animator>();
        gun->AddComponent<PreviewMotion>();
        GameObject* spin = gun->CreateChild("Turntable");
        auto* turn = spin->AddComponent<k9::kits::RotationTween>();
        turn->axis = {0, 1, 0};
        turn->degreesPerSecond = 28;
        GameObject* model = BuildGunModel(spin, g, GunDisplayName(g));
        model->transform.localScale = Vec3(scales[g]);
        gun->SetActive(false);
        m.guns.emplace_back(gun);
    }
    m.stage->SetActive(false);
    return m;
}

// The main menu's street: the unit (the officer on the bike and the dog) on the pavement of a
// city street, to the right of the button column. The models come from the same builders as the
// levels', so they look as they do in play.
GameObject* BuildStreet(k9::Scene& scene) {
    GameObject* street = scene.CreateObject("MenuStreet");
    auto asphalt = Material::Create("StreetAsphalt", {0.24f, 0.25f, 0.28f, 1});
    auto pavement = Material::Create("StreetPavement", {0.66f, 0.63f, 0.58f, 1});
    auto paint = Material::Create("StreetPaint", {0.95f, 0.92f, 0.8f, 1});
    auto glass = Material::Create("StreetWindows", {0.55f, 0.7f, 0.85f, 1});
    auto metal = Material::Create("StreetMetal", {0.2f, 0.22f, 0.26f, 1});
    auto lamp = Material::Create("StreetLamp", {1, 0.93f, 0.7f, 1});
    prefabs::Box(street, "Road", {0, -0.05f, -6}, {90, 0.1f, 9}, asphalt);
    // The slab is centred at 0.06 and 0.24 thick, so its top is at 0.18. The bike and the dog are
    // placed at 0.2 to stand on it.
    prefabs::Box(street, "Pavement", {0, 0.06f, 4}, {90, 0.24f, 11}, pavement);
    prefabs::Box(street, "Kerb", {0, 0.1f, -1.45f}, {90, 0.3f, 0.3f},
                 Material::Create("StreetKerb", {0.5f, 0.5f, 0.5f, 1}));
    // Seventeen dashes from x -32 to 32, each 2 long with a gap of 2. Adding 8 to the counter
    // makes the names run from 0 to 16.
    for (int i = -8; i <= 8; ++i)
        prefabs::Box(street, fmt::format("Dash ({})", i + 8), {float(i) * 4, 0.01f, -6.5f}, {2, 0.02f, 0.2f}, paint);

    const struct {
        float x, width, height;
        Color wall;
    } blocks[] = {{-21, 8, 13, {0.62f, 0.42f, 0.34f, 1}},  {-13, 7, 9, {0.8f, 0.72f, 0.55f, 1}},
                  {-6, 6.5f, 15, {0.48f, 0.52f, 0.6f, 1}}, {0.5f, 6, 10, {0.76f, 0.5f, 0.4f, 1}},
                  {7, 7, 12.5f, {0.86f, 0.8f, 0.68f, 1}},  {14, 6, 8, {0.55f, 0.62f, 0.5f, 1}},
                  {21, 8, 14, {0.66f, 0.46f, 0.4f, 1}}};
    // The table's positions and widths are stretched by 1.6 and its heights cut to 0.9: the block
    // at -21, 8 wide and 13 high, stands at -33.6, 12.8 wide and 11.7 high. Names use the whole
    // part of x, so 0.5 becomes Block 0, and a new block needs a whole part of its own to keep its
    // name distinct.
    for (const auto& b : blocks)
        prefabs::Building(street, fmt::format("Block {}", int(b.x)), {b.x * 1.6f, 0.1f, 22},
                          {b.width * 1.6f, b.height * 0.9f, 6},
                          Material::Create(fmt::format("StreetWall {}", int(b.x)), b.wall), glass);
    for (float x : {-5.0f, 8.0f}) {
        prefabs::Box(street, "LampPost", {x, 2.2f, 7.5f}, {0.16f, 4.4f, 0.16f}, metal);
        prefabs::Box(street, "LampHead", {x, 4.45f, 7.2f}, {0.5f, 0.22f, 0.7f}, lamp);
    }
    prefabs::Car(street, "ParkedCar", {9.5f, 0, 6.5f}, 90, Material::Create("StreetCar", {0.75f, 0.12f, 0.12f, 1}),
                 glass, Material::Create("StreetTyre", {0.06f, 0.06f, 0.06f, 1}));

    // The unit stands at the kerb, turned a little toward the camera.
    const RiderLook& look = RiderLookOf(0);
    k9::kits::BikeRig bike = k9::kits::BuildBike(scene, {0, 0, 0}, 0, 0);
    // As in the garage, the bike is here to be looked at, so its driving component and collider
    // are off.
    bike.bike->SetEnabled(false);
    if (auto* box = bike.collider->GetComponent<k9::BoxCollider>()) box->SetEnabled(false);
    bike.root->name = "MenuBike";
    bike.root->SetParent(street, false);
    bike.root->transform.localPosition = {2.6f, 0.2f, 0.2f};
    bike.root->transform.localRotation = k9::QuatFromEuler({0, -120, 0});
    bike.root->transform.localScale = Vec3(1.4f);
    SetSlot(bike.body, 2, Material::Create("MenuBikeAccent", look.bikeAccent));
    bike.rider->GetComponent<k9::StickFigure>()->SetMaterials({Material::Create("MenuUniform", look.uniform)});
    prefabs::Outfit outfit = prefabs::DressOfficer(bike.rider, "menu", Material::Create("MenuHelmet", look.helmet),
                                                   Material::Create("MenuLeather", {0.08f, 0.07f, 0.07f, 1}));
    // The same either-or rule as for the garage's riders: helmet, or tie, belt and hat.
    outfit.helmet->SetActive(look.wearsHelmet);
    for (GameObject* piece : {outfit.tie, outfit.belt, outfit.hat}) piece->SetActive(!look.wearsHelmet);

    GameObject* dog = prefabs::Dog(scene, "MenuDog", {look.dogCoat, look.dogMarks});
    dog->tag = "Untagged";
    dog->SetParent(street, false);
    dog->transform.localPosition = {0.9f, 0.2f, -0.6f};
    dog->transform.localRotation = k9::QuatFromEuler({0, -145, 0});
    // The dog is built at its street size: at the bike's scale it stands as tall beside it as in play.
    dog->transform.localScale = Vec3(1.4f);
    if (GameObject* marker = dog->FindChild(prefabs::kDogMarkerName)) marker->SetActive(false);
    // Makes the dog active inside a street that is about to be hidden, so it appears with the
    // street whatever state it was built in.
    dog->SetActive(true);

    street->SetActive(false);
    return street;
}

// ---- panels -------------------------------------------------------------------

Main_Menu* BuildMainMenu(GameObject* canvas, GameObject* street) {
    GameObject* panel = FullPanel(canvas, kMainMenuPanelName, {0.42f, 0.62f, 0.86f, 1}, {0.86f, 0.78f, 0.62f, 1});
    // The street is built hidden, and handing it to the panel's backdrop is the one link through
    // which it can be shown, so it must be added here.
    panel->GetComponent<PanelBackdrop>()->alsoShown.emplace_back(street);
    auto* menu = panel->AddComponent<Main_Menu>();

    // The logo and the name in the top-left corner, the buttons in a column under them; the
    // officer, the bike and the dog stand in the street to the right.
    Pin(prefabs::Panel(panel, "Badge", {0, 1}, {132, 132}, {0, 0}, Color::White()), {0, 1}, {kMargin, -18})->texture =
        LogoTexture();
    auto* title = Pin(
        prefabs::Label(panel, "Title", {0, 1}, {520, 96}, {0, 0}, "K9 PATROL", 88, k9::TextAnchor::MiddleLeft, true),
        {0, 1}, {170, -22});
    title->shrinkToFit = true;
    title->color = Palette2D::kGold;
    auto* subtitle = Pin(prefabs::Label(panel, "Subtitle", {0, 1}, {520, 38}, {0, 0}, "CITY POLICE DOG UNIT", 28,
                                        k9::TextAnchor::MiddleLeft, true),
                         {0, 1}, {174, -116});
    subtitle->shrinkToFit = true;
    menu->TotalEarning = CoinCounter(panel);

    // Two half-width buttons and the gap fill one column: 184 + 12 + 184 = 380. Change the three
    // together to keep the right edges in line.
    constexpr float kColumn = 380, kHalf = 184, kGap = 12;
    MenuButton(panel, "Btn_Play", {0, 1}, {kColumn, 108}, {kMargin, -176}, "PLAY", Palette2D::kGoButton,
               Bind(menu, &Main_Menu::Play));
    MenuButton(panel, "Btn_Settings", {0, 1}, {kHalf, 68}, {kMargin, -296}, "SETTINGS", Palette2D::kButton,
               Bind(menu, &Main_Menu::Settings));
    MenuButton(panel, "Btn_RateUs", {0, 1}, {kHalf, 68}, {kMargin + kHalf + kGap, -296}, "RATE US", Palette2D::kButton,
               Bind(menu, &Main_Menu::RateUs));
    MenuButton(panel, "Btn_More", {0, 1}, {kHalf, 68}, {kMargin, -376}, "MORE GAMES", Palette2D::kButton,
               Bind(menu, &Main_Menu::More));
    // Built without an action because ShareApp sits on the button itself, so there is nothing to
    // bind until the button exists.
    auto* shareButton = MenuButton(panel, "Btn_Share", {0, 1}, {kHalf, 68}, {kMargin + kHalf + kGap, -376}, "SHARE",
                                   Palette2D::kButton, {});
    auto* share = shareButton->gameObject()->AddComponent<ShareApp>();
    // Removes any listener the empty action left behind. Calling an empty std::function throws, so
    // it must not stay beside the real one.
    shareButton->onClick.RemoveAllListeners();
    shareButton->onClick.AddListener(Bind(share, &ShareApp::shareText));
    MenuButton(panel, "Btn_FreeCoins", {0, 1}, {kColumn, 68}, {kMargin, -456}, "+250 FREE COINS",
               {0.56f, 0.25f, 0.8f, 1}, Bind(menu, &Main_Menu::ShowRewardedAdForCoins));
    k9::Image* notice = Pin(prefabs::Panel(panel, "LinkCopied", {0.5f, 0}, {360, 64}, {0, 0}, {0, 0, 0, 0.75f}),
                            {0.5f, 0}, {0, kAboveBanner + 16});
    prefabs::Label(notice->gameObject(), "Text", kCentre, {340, 60}, {0, 0}, ShareApp::kNoticeText, 32,
                   k9::TextAnchor::MiddleCenter, true)
        ->shrinkToFit = true;
    // ShareApp keeps the notice, which starts hidden. It hangs from the panel rather than the
    // button, so it can sit at the bottom centre of the screen.
    share->notice = notice->gameObject();
    notice->gameObject()->SetActive(false);

    MenuButton(panel, "Btn_Exit", {1, 0}, {200, 80}, {-kMargin, kMargin}, "EXIT", Palette2D::kBackButton,
               Bind(menu, &Main_Menu::Exit));
    MenuButton(panel, "Btn_Privacy", {1, 0}, {200, 56}, {-kMargin, kMargin + 92}, "PRIVACY", {0.25f, 0.3f, 0.42f, 1},
               Bind(menu, &Main_Menu::Privacy));

    // The promotion icon in the bottom-left corner.
    const FrontEndLinks& links = FrontEndLinks::Get();
    k9::Image* promoFrame =
        Pin(prefabs::Panel(panel, "PromotionFrame", {0, 0}, {150, 160}, {0, 0}, Palette2D::kPanelEdge), {0, 0},
            {kMargin, kMargin});
    promoFrame->raycastTarget = false;
    auto* promoCaption = prefabs::Label(promoFrame->gameObject(), "Caption", {0.5f, 1}, {140, 30}, {0, -17}, "MORE FUN",
                                        22, k9::TextAnchor::MiddleCenter, true);
    promoCaption->color = Palette2D::kPanel;
    promoCaption->shrinkToFit = true;
    k9::Image* icon =
        prefabs::Panel(promoFrame->gameObject(), "IconPromotions", {0.5f, 0}, {124, 124}, {0, 67}, Color::White());
    auto* promo = icon->gameObject()->AddComponent<IconPromotions>();
    promo->icon_sprite = icon;
    promo->time_to_change = links.promotionInterval;
    // Pictures and addresses are added in pairs, so one index fits both lists. Adding to one
    // without the other would make a picture open the wrong page.
    for (const Promotion& p : links.promotions) {
        promo->icons.push_back(PromotionTexture(p.art));
        promo->urls.push_back(p.url);
    }
    // The icon carries its own button, and the frame behind it ignores raycasts, so only the
    // picture answers a tap.
    icon->gameObject()->AddComponent<k9::Button>()->onClick.AddListener(Bind(promo, &IconPromotions::urls_btn_clicked));

    GameObject* settings = prefabs::Dialog(panel, "SettingsPanel", {760, 470}, "SETTINGS", Palette2D::kGold, 50);
    // Describes the sound and music rows as data, with pointers to the menu methods that lower and
    // raise each level. The loop below builds both rows from it, so they keep the same layout.
    const struct {
        const char* caption;
        float y;
        void (Main_Menu::*dec)();
        void (Main_Menu::*inc)();
    } levels[] = {{"SOUND", 70, &Main_Menu::DecSound, &Main_Menu::IncSound},
                  {"MUSIC", -40, &Main_Menu::DecMusic, &Main_Menu::IncMusic}};
    for (const auto& l : levels) {
        prefabs::Label(settings, fmt::format("{}Label", l.caption), kCentre, {180, 60}, {-250, l.y}, l.caption, 36,
                       k9::TextAnchor::MiddleLeft, true)
            ->shrinkToFit = true;
        auto* dec = prefabs::TextButton(settings, fmt::format("Btn_Dec{}", l.caption), kCentre, {80, 80}, {-110, l.y},
                                        "", Palette2D::kButton, Bind(menu, l.dec));
        SignBars(dec->gameObject(), {80, 80}, false);
        // Compared through std::string so that the text decides. Comparing two character pointers
        // would compare addresses, which need not match for equal words.
        k9::Image* bar = LevelBar(settings, l.caption == std::string("SOUND") ? "soundB" : "musicB", {100, l.y});
        auto* inc = prefabs::TextButton(settings, fmt::format("Btn_Inc{}", l.caption), kCentre, {80, 80}, {310, l.y},
                                        "", Palette2D::kButton, Bind(menu, l.inc));
        SignBars(inc->gameObject(), {80, 80}, true);
        (l.caption == std::string("SOUND") ? menu->soundB : menu->musicB) = bar;
    }
    Caption(prefabs::TextButton(settings, "Btn_Back", kCentre, {280, 96}, {0, -160}, "BACK", Palette2D::kBackButton,
                                Bind(menu, &Main_Menu::BackFromSettings)));
    menu->settingsPanel = settings;

    GameObject* quit = prefabs::Dialog(panel, "QuitPanel", {680, 380}, "QUIT GAME?", Palette2D::kText, 50);
    prefabs::Label(quit, "Message", kCentre, {600, 80}, {0, 20}, "The city still needs its K9 unit. Leave the patrol?",
                   32);
    Caption(prefabs::TextButton(quit, "Btn_Yes", kCentre, {240, 96}, {-150, -110}, "YES", Palette2D::kBackButton,
                                Bind(menu, &Main_Menu::Quit_Yes)));
    Caption(prefabs::TextButton(quit, "Btn_No", kCentre, {240, 96}, {150, -110}, "NO", Palette2D::kGoButton,
                                Bind(menu, &Main_Menu::Quit_No)));
    menu->quitPanel = quit;
    return menu;
}

MissionSelection* BuildMissionSelection(GameObject* canvas) {
    GameObject* panel = FullPanel(canvas, kMissionSelectionPanelName, {0.1f, 0.36f, 0.4f, 1}, {0.03f, 0.08f, 0.12f, 1});
    auto* ms = panel->AddComponent<MissionSelection>();
    Title(panel, "SELECT MISSION");
    ms->TotalEarning = CoinCounter(panel);
    BackButton(panel, Bind(ms, &MissionSelection::Back));

    // The objective box sits above the banner strip; the tiles fill what is left under the header,
    // centred in it whatever the screen's height.
    constexpr Vec2 kBox{1120, 112};
    // Heights here count from the bottom of a 720-high layout. The header ends at 720 - 24 - 84 -
    // 12 = 600. The middle of the space left is then lowered by 360, because the tiles are placed
    // from the centre, which comes to half of kAboveBanner plus 7.
    const float boxTop = kAboveBanner + 10 + kBox.y;
    const float headerBottom = 720 - kMargin - kHeaderHeight - 12;
    constexpr Vec2 size{200, 118};
    constexpr Vec2 gap{20, 14};
    const float gridMiddle = (boxTop + 12 + headerBottom) * 0.5f - 360;

    const FrontEndLinks& links = FrontEndLinks::Get();
    ms->names = links.missionNames;
    // Added in table order, so an objective is found with the same index as its tile.
    for (const LevelEntry& e : LevelTable::Load().levels) ms->objectives.push_back(e.objective);

    for (int i = 0; i < keys::kLevelCount; ++i) {
        // Five columns, filled left to right from the top row. Index 7 gives column 2, row 1, the
        // middle of the grid; index 14 gives column 4, row 2, which is 440 to the right and 132
        // below.
        const int col = i % 5, row = i / 5;
        Vec2 pos{float(col - 2) * (size.x + gap.x), gridMiddle + float(1 - row) * (size.y + gap.y)};
        GameObject* go = prefabs::Rect(panel, fmt::format("Level ({})", i + 1), kCentre, size, pos);
        auto* face = go->AddComponent<k9::Image>();
        auto* button = go->AddComponent<k9::Button>();
        prefabs::PaintButton(*button, *face, Palette2D::kButton);
        // The tile starts closed: it takes no press, and the lock shade made below is left
        // showing.
        button->interactable = false;
        button->onClick.AddListener(Bind(ms, &MissionSelection::LevelSelected, i));

        // Child 0: the marker, child 1: the number and name, child 2: the lock, child 3: the stars.
        GameObject* marker = prefabs::Rect(go, "Marker", kCentre, size);
        // The frame is 16 larger than the tile and its bars are 8 thick, so it sits just outside
        // the tile with its inner edge on the tile's edge.
        FrameMarks(marker, size + Vec2(16, 16), 8);
        marker->SetActive(false);
        GameObject* number = prefabs::Rect(go, "Number", kCentre, size);
        Pin(prefabs::Label(number, "Value", {0, 1}, {96, 48}, {0, 0}, std::to_string(i + 1), 40,
                           k9::TextAnchor::MiddleLeft, true),
            {0, 1}, {12, -8});
        // With fewer names than levels, the remaining tiles get an empty name and still show their
        // number.
        const std::string name = size_t(i) < links.missionNames.size() ? links.missionNames[size_t(i)] : std::string();
        auto* caption = Pin(prefabs::Label(number, "Name", {0.5f, 0}, {size.x - 20, 28}, {0, 0}, name, 19,
                                           k9::TextAnchor::MiddleCenter, true),
                            {0.5f, 0}, {0, 34});
        caption->shrinkToFit = true;
        k9::Image* lock = prefabs::Panel(go, "Lock", kCentre, size, {0, 0}, kLockedShade);
        // The shade covers the whole tile, so it would swallow the presses meant for the button
        // once the level is open.
        lock->raycastTarget = false;
        Pin(prefabs::Panel(lock->gameObject(), "Icon", {1, 1}, {40, 40}, {0, 0}, Color::White()), {1, 1}, {-10, -10})
            ->texture = LockTexture();
        GameObject* starRow = prefabs::Rect(go, "Stars", {0.5f, 0}, {96, 28}, {0, 20});
        std::vector<k9::Ref<k9::Image>> row3;
        for (int k = 0; k < keys::kMaxStars; ++k) {
            // Star k is placed at (k - 1) * 32, so a row of three sits at -32, 0 and 32 around the
            // middle.
            k9::Image* star = prefabs::Panel(starRow, fmt::format("Star ({})", k), kCentre, {26, 26},
                                             {float(k - 1) * 32, 0}, Color::White());
            star->texture = prefabs::StarTexture(Color::White());
            star->raycastTarget = false;
            row3.emplace_back(star);
        }
        // The stars and the button are added once per tile and in the same order, so both lists
        // share the level index.
        ms->stars.push_back(std::move(row3));
        ms->Buttons.emplace_back(go);
    }

    k9::Image* box = Pin(prefabs::Panel(panel, "Objective", {0.5f, 0}, kBox, {0, 0}, {0, 0, 0, 0.5f}), {0.5f, 0},
                         {0, kAboveBanner + 10});
    box->raycastTarget = false;
    ms->objectiveTitle = Pin(prefabs::Label(box->gameObject(), "Title", {0.5f, 1}, {kBox.x - 40, 34}, {0, 0}, "", 24,
                                            k9::TextAnchor::MiddleLeft, true),
                             {0.5f, 1}, {0, -6});
    ms->objectiveTitle->color = Palette2D::kGold;
    ms->objectiveTitle->shrinkToFit = true;
    ms->objectiveText = Pin(prefabs::Label(box->gameObject(), "Text", {0.5f, 0}, {kBox.x - 40, 64}, {0, 0}, "", 21,
                                           k9::TextAnchor::UpperLeft),
                            {0.5f, 0}, {0, 8});
    return ms;
}

Garrage* BuildGarage(GameObject* canvas, const GarageModels& models) {
    GameObject* panel = FullPanel(canvas, kGaragePanelName, {0.36f, 0.2f, 0.12f, 1}, {0.08f, 0.05f, 0.04f, 1});
    auto* garage = panel->AddComponent<Garrage>();
    OrbitArea(panel);
    Title(panel, "BMX GARAGE");
    garage->TotalEarning = CoinCounter(panel);
    BackButton(panel, Bind(garage, &Garrage::Back));

    // Figures for the sheets alone: they fill the bars below and are not passed to the bike or the
    // dog. Each row belongs to the character of that number.
    const float stats[keys::kCharacterCount][3] = {{0.55f, 0.7f, 0.6f}, {0.75f, 0.6f, 0.8f}, {0.95f, 0.85f, 0.95f}};
    for (int c = 0; c < keys::kCharacterCount; ++c) {
        const RiderLook& look = RiderLookOf(c);
        GameObject* sheet = StatsPanel(panel, fmt::format("Stats ({})", c), fmt::format("{} RIDER", look.name));
        StatRow(sheet, 0, "SPEED", stats[c][0]);
        StatRow(sheet, 1, "CONTROL", stats[c][1]);
        StatRow(sheet, 2, "DOG NOSE", stats[c][2]);
        prefabs::Label(sheet, "Dog", {0.5f, 0}, {kStatsSize.x - 30, 34}, {0, 28},
                       fmt::format("PARTNER: {}", look.dogName), 22, k9::TextAnchor::MiddleCenter)
            ->shrinkToFit = true;
        sheet->SetActive(false);
        garage->statPanels.emplace_back(sheet);
    }

    // The arrows also swap the dog beside the stand to the new rider's.
    Ref<Garrage> g(garage);
    Ref<CharacterSelectionDummy> dogs(models.dogs);
    // Holds both objects as Refs and tests them, because the arrows may be pressed after either is
    // gone. The count is read at the moment of the press, not when the action is made.
    auto swapDog = [g, dogs] {
        if (g && dogs) dogs->ChangeChar(g->count);
    };
    std::vector<k9::Button*> arrows;
    ShopControls controls = ShopBottom(panel, Bind(garage, &Garrage::LeftArrow), Bind(garage, &Garrage::RightArrow),
                                       Bind(garage, &Garrage::Buy), Bind(garage, &Garrage::Next), &arrows);
    // Added after the garage's own action so that it runs second, when the count already stands
    // for the new rider. In the other order the dog would lag one press behind.
    for (k9::Button* arrow : arrows) arrow->onClick.AddListener(swapDog);
    garage->price = controls.price;
    garage->buyBtn = controls.buy;
    garage->nextBtn = controls.next;
    garage->lockPic = controls.lock;
    garage->cashDialog = CashDialog(panel, Bind(garage, &Garrage::Ok));
    // The panel keeps its own copy of the references, so the models struct is not needed once the
    // scene is built.
    garage->characters = models.characters;
    garage->stage = models.stage;
    return garage;
}

GunSelection* BuildGunShop(GameObject* canvas, const GunModels& models) {
    GameObject* panel = FullPanel(canvas, kGunsPanelName, {0.22f, 0.24f, 0.28f, 1}, {0.05f, 0.05f, 0.07f, 1});
    auto* shop = panel->AddComponent<GunSelection>();
    // Kept in a variable because the tap that holds the gun still is added to this same area
    // further down.
    world::FixedTouchField* orbitArea = OrbitArea(panel);
    Title(panel, "GUN SHOP");
    shop->TotalEarning = CoinCounter(panel);
    BackButton(panel, Bind(shop, &GunSelection::Back));

    // Gun buttons under the header: the four frame marks are children 0..3, the name comes after them.
    const Vec2 buttonSize{180, 60};
    for (int g = 0; g < keys::kGunCount; ++g) {
        GameObject* go = prefabs::Rect(panel, fmt::format("GunBtn ({})", g), {0.5f, 1}, buttonSize, {0, 0});
        // Five buttons 196 apart around the centre, from -392 to 392. Each is 180 wide, which
        // leaves gaps of 16, the same distance as between the row and the header.
        Pin(go, {0.5f, 1}, {float(g - 2) * 196, -(kMargin + kHeaderHeight + 16)});
        go->AddComponent<k9::Image>()->color = {0.16f, 0.2f, 0.3f, 1};
        auto* button = go->AddComponent<k9::Button>();
        // One tap goes to two methods with the same gun number, Select_Gun first and ChangeChar
        // after it.
        button->onClick.AddListener(Bind(shop, &GunSelection::Select_Gun, g));
        button->onClick.AddListener(Bind(shop, &GunSelection::ChangeChar, g));
        FrameMarks(go, buttonSize, 6);
        // The frame starts hidden. The indexes hold because the bars were the first children made,
        // so nothing may be added to the button before FrameMarks.
        for (int k = 0; k < 4; ++k) go->GetChild(k)->SetActive(false);
        prefabs::Label(go, "Text", kCentre, buttonSize - Vec2(28, 14), {0, 0}, GunDisplayName(g), 26,
                       k9::TextAnchor::MiddleCenter, true)
            ->shrinkToFit = true;
        shop->gunBtns.emplace_back(go);
    }

    // Tapping (or turning round) the floating gun holds it still for a closer look; the tap shares the
    // drag area so a drag that starts on the gun still turns the camera.
    orbitArea->gameObject()->AddComponent<k9::Button>()->onClick.AddListener(Bind(shop, &GunSelection::OnDisableTween));

    const std::vector<ShopGun> guns = LoadShopGuns();
    for (int g = 0; g < keys::kGunCount; ++g) {
        // Taken by gun number, so the list needs an entry for each gun. The bars below are capped
        // at full: a damage of 30 with one pellet and 9 shots a second reaches 270 and fills the
        // power bar, while a fire rate of 6 fills half of its own.
        const k9::kits::WeaponStats& s = guns[size_t(g)].stats;
        GameObject* sheet = StatsPanel(panel, fmt::format("Stats ({})", g), GunDisplayName(g));
        // Power is damage per second, so it grows with the price as the player expects.
        StatRow(sheet, 0, "POWER", std::min(1.0f, s.damage * float(s.pellets) * s.fireRate / 270.0f));
        StatRow(sheet, 1, "FIRE RATE", std::min(1.0f, s.fireRate / 12.0f));
        StatRow(sheet, 2, "MAGAZINE", std::min(1.0f, float(s.magazineSize) / 30.0f));
        StatRow(sheet, 3, "RANGE", std::min(1.0f, s.range / 90.0f));
        sheet->SetActive(false);
        shop->statPanels.emplace_back(sheet);
    }

    // The skins column on the right, between the gun row and the padlock.
    Pin(prefabs::Label(panel, "SkinsTitle", {1, 0.5f}, {190, 36}, {0, 0}, "SKINS", 28, k9::TextAnchor::MiddleCenter,
                       true),
        {1, 0.5f}, {-kMargin, 150})
        ->color = Palette2D::kGold;
    // These colour the buttons only; the textures put on the guns are collected separately at the
    // end. The order has to match the skin numbers, since the same index picks the name, the
    // swatch and the skin.
    const Color swatches[kGunSkinCount] = {
        {0.3f, 0.32f, 0.36f, 1}, {0.7f, 0.58f, 0.38f, 1}, {0.45f, 0.46f, 0.5f, 1}, {0.92f, 0.72f, 0.2f, 1}};
    for (int s = 0; s < kGunSkinCount; ++s)
        MenuButton(panel, fmt::format("Skin ({})", s), {1, 0.5f}, {190, 56}, {-kMargin, 96 - float(s) * 66},
                   GunSkinName(s), swatches[s], Bind(shop, &GunSelection::GunTextureChange, s));

    ShopControls controls =
        ShopBottom(panel, Bind(shop, &GunSelection::LeftArrow), Bind(shop, &GunSelection::RightArrow),
                   Bind(shop, &GunSelection::Buy), Bind(shop, &GunSelection::Next));
    // ShopBottom gives both shops the same caption. Here it is changed, because the mission's
    // loading screen is reached from this shop.
    controls.next->GetComponentInChildren<k9::Text>(true)->text = "PLAY  >";
    shop->price = controls.price;
    shop->buyBtn = controls.buy;
    shop->nextBtn = controls.next;
    shop->lockPic = controls.lock;
    shop->cashDialog = CashDialog(panel, Bind(shop, &GunSelection::Ok));
    shop->guns = models.guns;
    shop->stage = models.stage;

    // The gun number used here has to agree with the one used for the textures below. Numbers 2
    // and 3 have a second material as well, and each of those needs its own second set of
    // textures.
    shop->m1911_mat = GunMaterial(0);
    shop->shotgun_mat = GunMaterial(1);
    shop->mp5_mat = GunMaterial(2);
    shop->ak47_mat = GunMaterial(3);
    shop->m4_mat = GunMaterial(4);
    shop->mp5grip_mat = GunSecondMaterial(2);
    shop->ak47rec_mat = GunSecondMaterial(3);
    shop->m1911_Tex = GunSkinTextures(0);
    shop->shotgun_Tex = GunSkinTextures(1);
    shop->mp5_Tex = GunSkinTextures(2);
    shop->mp5grip_Tex = GunSecondSkinTextures(2);
    shop->ak47_Tex = GunSkinTextures(3);
    shop->ak47rec_Tex = GunSecondSkinTextures(3);
    shop->m4_Tex = GunSkinTextures(4);
    return shop;
}

void BuildLoadingScreen(k9::Scene& scene, GunSelection& shop) {
    // Order 50 places this canvas above the menu's at 0, so the loading screen covers whichever
    // panel was open.
    GameObject* canvas = prefabs::CanvasRoot(scene, "LoadingCanvas", 50);
    k9::Image* bg = prefabs::Shade(canvas, "LoadingUI", Color::White());
    bg->texture = GradientTexture({0.1f, 0.16f, 0.34f, 1}, {0.03f, 0.04f, 0.1f, 1});
    GameObject* screen = bg->gameObject();
    prefabs::Panel(screen, "Badge", kCentre, {150, 150}, {0, 190}, Color::White())->texture = LogoTexture();
    auto* title = prefabs::Label(screen, "Title", kCentre, {900, 110}, {0, 60}, "K9 PATROL", 84,
                                 k9::TextAnchor::MiddleCenter, true);
    title->color = Palette2D::kGold;
    prefabs::Label(screen, "Loading", kCentre, {600, 60}, {0, -30}, "LOADING MISSION...", 36);
    prefabs::Panel(screen, "BarBack", kCentre, {812, 44}, {0, -100}, kBarBack)->raycastTarget = false;
    // Six smaller than its track on every side and empty at first, so the track shows as a frame
    // that the progress fills.
    k9::Image* bar = prefabs::Panel(screen, "LoadingBar", kCentre, {800, 32}, {0, -100}, Palette2D::kGold);
    bar->raycastTarget = false;
    bar->SetFillAmount(0);
    screen->SetActive(false);
    // The screen stays hidden until the shop, which gets both the screen and the bar, brings it
    // up.
    shop.loadingUI = screen;
    shop.loadingBar = bar;
}

void BuildAudio(k9::Scene& scene) {
    // Both players are made under fixed names, so panels can find them in the scene without being
    // handed a reference.
    auto* click = scene.CreateObject(kClickSoundName)->AddComponent<k9::AudioSource>();
    sound::Assign(click, sound::Sfx::UiClick);
    // The click has to wait for a press, whereas the music below starts with the scene and loops.
    click->playOnAwake = false;
    auto* music = scene.CreateObject(kMusicName)->AddComponent<k9::AudioSource>();
    music->clip = sound::Clip(sound::Sfx::MusicMenu);
    music->loop = true;
    music->playOnAwake = true;
}

}  // namespace

void BuildMenuScene(k9::Scene& scene) {
    BuildWorld(scene);
    BuildAudio(scene);
    GarageModels garageModels = BuildGarageStage(scene);
    GunModels gunModels = BuildGunStage(scene);
    GameObject* street = BuildStreet(scene);

    // Order 0 puts the panels between the backdrops at -100 and the loading screen at 50.
    GameObject* canvas = prefabs::CanvasRoot(scene, kMenuCanvasName, 0);
    Main_Menu* menu = BuildMainMenu(canvas, street);
    MissionSelection* missions = BuildMissionSelection(canvas);
    Garrage* garage = BuildGarage(canvas, garageModels);
    GunSelection* shop = BuildGunShop(canvas, gunModels);
    // Needs the finished shop, because it writes the screen and the bar into it.
    BuildLoadingScreen(scene, *shop);

    // The panels are linked to their neighbours in both directions, for going on and going back.
    // Each link needs an object from another builder, so none could be set while the panels were
    // being made.
    menu->MissionSelectionPanel = missions->gameObject();
    missions->MainMenuPanel = menu->gameObject();
    missions->SelectionPanel = garage->gameObject();
    garage->MissionSelectionPanel = missions->gameObject();
    garage->GunsPanel = shop->gameObject();
    shop->GarragePanel = garage->gameObject();

    // The router goes on after the panels exist; they are all authored hidden.
    auto* router = canvas->AddComponent<EnableRespectivePanel>();
    // The gun shop is not given to the router; it is reached from the garage, which holds the link
    // to it.
    router->MenuPanel = menu->gameObject();
    router->PlayerSelectionPanel = garage->gameObject();
    router->MissionSelectionPanel = missions->gameObject();
}

// Stores one builder per scene name and builds nothing itself. It has to run before either scene
// is asked for by name.
void RegisterFrontEndScenes() {
    k9::SceneManager::Register(game::kSplashSceneName,
                               [](k9::Scene& scene, k9::LoadContext&) { BuildSplashScene(scene); });
    k9::SceneManager::Register(game::kMenuSceneName, [](k9::Scene& scene, k9::LoadContext&) { BuildMenuScene(scene); });
}

}  // namespace game

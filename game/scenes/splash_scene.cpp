/*
 * Lays out the start screen in one pass: camera, click sound, a canvas with the title art, a
 * hidden loading line, and a privacy notice with two buttons. The Splash component is created
 * after the pieces it drives and is handed the notice, its shade and the loading line; the buttons
 * come last because ACCEPT calls back into it. Order on the canvas matters too, since later
 * children lie over earlier ones.
 */
#include "game/scenes/splash_scene.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/mediation/mediation_object.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/menu_art.h"
#include "game/frontend/menu_common.h"
#include "game/frontend/preview_motion.h"
#include "game/frontend/splash.h"
#include "game/scenes/prefabs.h"
#include "game/scenes/prefabs_ui.h"
#include "game/sound/sound_board.h"

namespace game {

using k9::GameObject;
using k9::Vec2;
using prefabs::Palette2D;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

constexpr const char* kPrivacyText =
    "K9 Patrol keeps your progress and settings on this device only. Our ad partners may use "
    "your device's advertising ID to show ads; you can read how in our privacy policy.";

}  // namespace

void BuildSplashScene(k9::Scene& scene, const SplashOptions& options) {
    if (options.createAds) Orvex::CreateMediationObject(scene);

    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<k9::Camera>()->backgroundColor = {0.05f, 0.07f, 0.14f, 1};

    // Created under the shared name constant, so code that looks the click sound up by that name
    // can find it. It must not play on awake, or the scene would open with a click.
    auto* click = scene.CreateObject(frontend::kClickSoundName)->AddComponent<k9::AudioSource>();
    sound::Assign(click, sound::Sfx::UiClick);
    click->playOnAwake = false;

    GameObject* canvas = prefabs::CanvasRoot(scene, "Canvas", 0);
    // White leaves the gradient's own colours untinted.
    k9::Image* bg = prefabs::Shade(canvas, "Background", k9::Color::White());
    bg->texture = frontend::GradientTexture({0.14f, 0.26f, 0.55f, 1}, {0.03f, 0.05f, 0.12f, 1});

    // The pieces stack without overlap, measured from the middle: the badge covers 80 to 260, the
    // title -60 to 80, and the subtitle -122 to -62.
    prefabs::Panel(canvas, "Badge", kCentre, {180, 180}, {0, 170}, k9::Color::White())->texture =
        frontend::LogoTexture();
    auto* title = prefabs::Label(canvas, "Title", kCentre, {1000, 140}, {0, 10}, "K9 PATROL", 120,
                                 k9::TextAnchor::MiddleCenter, true);
    title->color = Palette2D::kGold;
    prefabs::Label(canvas, "Subtitle", kCentre, {1000, 60}, {0, -92}, "CITY POLICE DOG UNIT", 36);

    k9::Text* loading = prefabs::Label(canvas, "LoadingText", kCentre, {600, 70}, {0, -250}, "LOADING...", 44,
                                       k9::TextAnchor::MiddleCenter, true);
    // Hidden through its object, which is also what Splash receives below, so it can be shown by
    // activating that object.
    loading->gameObject()->SetActive(false);

    // Added after the title art and before the notice, so it dims the first and stays beneath the
    // second.
    k9::Image* shade = prefabs::Shade(canvas, "NoticeShade");
    shade->gameObject()->SetActive(false);

    // The notice sits off screen until its animation slides it in.
    GameObject* privacy = prefabs::Rect(canvas, "PrivacyPanel", kCentre, {960, 520});
    privacy->AddComponent<k9::Animator>();
    privacy->AddComponent<frontend::PanelSlide>();
    // As the frame takes no presses, the panel and the shade behind are what stop them.
    prefabs::Panel(privacy, "Frame", kCentre, {972, 532}, {0, 0}, Palette2D::kPanelEdge)->raycastTarget = false;
    prefabs::Panel(privacy, "Panel", kCentre, {960, 520}, {0, 0}, Palette2D::kPanel);
    auto* heading = prefabs::Label(privacy, "Title", kCentre, {880, 80}, {0, 190}, "YOUR PRIVACY", 56,
                                   k9::TextAnchor::MiddleCenter, true);
    heading->color = Palette2D::kGold;
    prefabs::Label(privacy, "Body", kCentre, {840, 200}, {0, 40}, kPrivacyText, 32, k9::TextAnchor::MiddleCenter);

    auto* splash = scene.CreateObject("Splash")->AddComponent<frontend::Splash>();
    splash->privacyPanel = privacy;
    splash->LoadingText = loading->gameObject();
    splash->noticeShade = shade->gameObject();

    // The button's listener holds this reference instead of a bare pointer, and checks it at the
    // press: if the component is gone, ACCEPT does nothing.
    k9::Ref<frontend::Splash> ref(splash);
    // The link is looked up when the button is pressed, not while the scene is built. The two
    // buttons cover -410 to -30 and 30 to 410, leaving 60 between them.
    prefabs::TextButton(privacy, "Btn_Policy", kCentre, {380, 96}, {-220, -170}, "READ POLICY", Palette2D::kButton,
                        [] { frontend::OpenLink(frontend::FrontEndLinks::Get().privacyPolicy); });
    prefabs::TextButton(privacy, "Btn_Close", kCentre, {380, 96}, {220, -170}, "ACCEPT", Palette2D::kGoButton, [ref] {
        if (auto* s = ref.get()) s->Close();
    });
}

}  // namespace game

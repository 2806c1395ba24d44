/*
 * Builds a walled 120 by 120 yard holding a bike, a walker, an armed enemy, both touch layouts and
 * a minimap, all made up front. The walker is built inactive and the shooting layout is switched
 * off, so the yard opens in riding mode. PlaygroundSwitch keeps references to the riding set, the
 * walking set and the enemy, and on the first press of F it turns one set off and the other on.
 * Its references are filled in last, once the objects they point at exist.
 */
#include "game/scenes/kit_playground.h"

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "game/level/shop_guns.h"
#include "kits/bmx/bmx_builder.h"
#include "kits/fps/fps_builder.h"
#include "kits/minimap/minimap_builder.h"
#include "kits/touch/touch_builder.h"

using namespace k9;
using namespace k9::kits;

namespace {

// The position is the centre of the box, so a block stands on the ground when its y is half its
// height: Block1 is 4 high and sits at y 2.
GameObject* Block(Scene& s, const char* name, Vec3 at, Vec3 size, Color c) {
    GameObject* go = s.CreateObject(name);
    go->transform.localPosition = at;
    go->transform.localScale = size;
    go->AddComponent<BoxCollider>();
    go->AddComponent<MeshRenderer>(MeshKind::Box, Material::Flat(c));
    return go;
}

// F swaps between riding and walking, as the checkpoint does in a level.
class PlaygroundSwitch : public Component {
public:
    Ref<GameObject> bike, ridingControls, ridingCamera, walker, shootingControls, enemy;
    Ref<Minimap> minimap;
    bool onFoot = false;

    void Update() override {
        // The swap goes one way. Once onFoot is set the key is ignored, so the steps below run at
        // most once.
        if (onFoot || !Input::GetKeyDown(Key::F)) return;
        onFoot = true;
        Transform& b = bike->transform;
        ridingControls->SetActive(false);
        ridingCamera->SetActive(false);
        bike->SetActive(false);
        // The walker appears 1.2 to the bike's right and takes only its yaw. A bike that is
        // leaning or pitched at that moment would otherwise tip the walker over.
        walker->transform.SetPositionAndRotation(b.position() + b.right() * 1.2f,
                                                 QuatFromEuler({0, b.eulerAngles().y, 0}));
        shootingControls->SetActive(true);
        walker->SetActive(true);
        if (Minimap* m = minimap.get()) m->TrackPlayer(walker.get());
        // The list may hold nulls for parts the enemy does not carry, so each entry is tested
        // before it is enabled.
        for (auto* c :
             std::initializer_list<Component*>{enemy->GetComponent<EnemyAI>(), enemy->GetComponent<CharacterDamage>(),
                                               enemy->GetComponent<EnemyAttack>(), enemy->GetComponent<AudioSource>()})
            if (c) c->SetEnabled(true);
    }
};

}  // namespace

void BuildKitPlayground(Scene& scene) {
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform.SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    GameObject* ground = scene.CreateObject("Ground");
    // Half of its one-unit thickness below zero puts the top face at y 0, the level the walls and
    // blocks are placed from.
    ground->transform.localPosition = {0, -0.5f, 0};
    ground->transform.localScale = {120, 1, 120};
    ground->AddComponent<BoxCollider>();
    ground->AddComponent<MeshRenderer>(MeshKind::Box, Material::Flat({0.35f, 0.45f, 0.3f, 1}));

    const Color wall{0.7f, 0.65f, 0.6f, 1};
    Block(scene, "WallNorth", {0, 1.5f, 60}, {120, 3, 1}, wall);
    Block(scene, "WallSouth", {0, 1.5f, -60}, {120, 3, 1}, wall);
    Block(scene, "WallEast", {60, 1.5f, 0}, {1, 3, 120}, wall);
    Block(scene, "WallWest", {-60, 1.5f, 0}, {1, 3, 120}, wall);
    Block(scene, "Block1", {-15, 2, 15}, {10, 4, 10}, {0.6f, 0.5f, 0.45f, 1});
    Block(scene, "Block2", {18, 2, 5}, {8, 4, 14}, {0.5f, 0.55f, 0.6f, 1});
    Block(scene, "Cover", {0, 0.6f, 32}, {4, 1.2f, 0.6f}, {0.4f, 0.35f, 0.3f, 1});

    BikeRig bike = BuildBike(scene, {0, 0, -40}, 0);
    BuildControlHub(scene, bike.bike);
    RidingCameraRig riding = BuildRidingCamera(scene, bike.cameraTargets);

    GameObject* canvas = scene.CreateObject("UI Canvas");
    canvas->AddComponent<Canvas>();
    RidingLayout* ridingLayout = BuildRidingLayout(*canvas);
    ShootingLayout* shootingLayout = BuildShootingLayout(*canvas);
    shootingLayout->gameObject()->SetActive(false);

    // The walker exists from the start but stays inactive, so the switch and the enemy's target
    // can refer to it before the player gets off the bike.
    FpsPlayerRig walker =
        BuildFpsPlayer(scene, {.active = false, .shopGuns = game::StatsOf(game::LoadShopGuns()), .canvas = canvas});
    walker.health->onDeath.push_back([] { Log::Info("Playground: the player fell"); });

    ArmedEnemyRig enemy = BuildArmedEnemy(scene, {.name = "Enemy", .position = {0, 0, 40}, .yawDegrees = 180});
    enemy.ai->target = walker.root;

    std::vector<StreetSegment> lanes{
        {{-50, -50}, {50, -50}, 10}, {{-50, 50}, {50, 50}, 10}, {{0, -55}, {0, 55}, 10}, {{-50, -50}, {-50, 50}, 10}};
    Minimap* map = BuildMinimap(*canvas, lanes, bike.root, nullptr);

    auto* sw = scene.CreateObject("PlaygroundSwitch")->AddComponent<PlaygroundSwitch>();
    sw->bike = bike.root;
    sw->ridingControls = ridingLayout->gameObject();
    sw->ridingCamera = riding.root;
    sw->walker = walker.root;
    sw->shootingControls = shootingLayout->gameObject();
    sw->enemy = enemy.root;
    sw->minimap = map;
}

#pragma once
// Builders of the shooter kit's scene objects, for the level scenes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/stick_figure.h"
#include "kits/fps/character_damage.h"
#include "kits/fps/enemy_ai.h"
#include "kits/fps/enemy_attack.h"
#include "kits/fps/fps_controller.h"
#include "kits/fps/player_health.h"
#include "kits/fps/screen_fade.h"
#include "kits/fps/weapon_manager.h"

namespace k9 {
class AudioSource;
class Camera;
}  // namespace k9

namespace k9::kits {

struct FpsPlayerOptions {
    Vec3 position{0, 0, 0};
    float yawDegrees = 0;
    bool active = false;  // the on-foot rig is authored hidden until the checkpoint
    // The game's guns, in its shop order, behind the kit's two slots; none leaves only the kit's.
    std::vector<WeaponStats> shopGuns;
    // Builds the look of each shop gun under its weapon object, muzzle along the weapon's forward.
    // The game passes its shop models here so the carried gun wears the skin the player chose;
    // unset, each gun is the kit's plain box.
    std::function<void(GameObject& weapon, int shopGun)> shopGunModel;
    // Where the fade overlay goes: a canvas object; null makes a canvas "FadeCanvas".
    GameObject* canvas = nullptr;
};

struct FpsPlayerRig {
    GameObject* root = nullptr;         // "FPS Player"
    GameObject* cameraPivot = nullptr;  // carries the Camera; shots leave from here
    Camera* camera = nullptr;
    FpsController* controller = nullptr;
    PlayerHealth* health = nullptr;
    WeaponManager* weapons = nullptr;
    ScreenFade* fade = nullptr;
    GameObject* fadeOverlay = nullptr;  // inactive until the player dies
};

// The on-foot player: capsule body, walking and look, health with the death
// sound and the black fade, the weapon manager with the kit's two weapons and the
// shop guns handed in (children
// of the camera pivot named by their stats, only the equipped one active).
FpsPlayerRig BuildFpsPlayer(Scene& scene, const FpsPlayerOptions& options = {});

struct ArmedEnemyOptions {
    std::string name = "Enemy";
    Vec3 position{0, 0, 0};
    float yawDegrees = 180;
    float hitPoints = 100;
    float headMultiplier = 3;
    unsigned seed = 7;             // the attack's miss pattern
    GameObject* parent = nullptr;  // e.g. the level object; scene root when null
};

struct ArmedEnemyRig {
    GameObject* root = nullptr;  // layer 13, with Animator and stick figure
    CharacterDamage* damage = nullptr;
    EnemyAI* ai = nullptr;
    EnemyAttack* attack = nullptr;
    AudioSource* audio = nullptr;        // the gunshot
    std::vector<GameObject*> bodyParts;  // "Head", "Torso", "Legs": tagged "Flesh", layer 13
};

// An armed enemy. Its AI, damage, attack and audio player start switched off;
// the level wakes them in that order when the player arrives.
// Every armed criminal wears this: dark clothes, a red cap and scarf, a gun in hand.
inline constexpr FigureClothes kArmedCriminalClothes{.shirt = {0.09f, 0.09f, 0.1f, 1},
                                                     .skin = {0.85f, 0.68f, 0.54f, 1},
                                                     .legs = {0.17f, 0.17f, 0.19f, 1},
                                                     .hair = {0.86f, 0.06f, 0.06f, 1},
                                                     .accent = {0.92f, 0.08f, 0.08f, 1},
                                                     .gun = true};

ArmedEnemyRig BuildArmedEnemy(Scene& scene, const ArmedEnemyOptions& options = {});

}  // namespace k9::kits

#pragma once
// Which sound every game event makes: the one table from event to file under
// assets/audio/, its built-in fallback and its loudness. Game code plays an
// event through here; the kits ask for theirs by name through the engine's
// sound bank, which this board answers once installed.
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace k9 {
class AudioSource;
class GameObject;
}  // namespace k9

namespace game::sound {

enum class Sfx {
    // Guns: the kit's sidearm and baton, the five shop guns, the criminals' guns.
    ShotSidearm,
    SwingBaton,
    ShotShotgun,
    ShotMp5,
    ShotAk47,
    ShotM4,
    ShotPistol,
    ShotEnemy,
    GunEmpty,
    GunReload,
    ImpactFlesh,
    ImpactWall,
    ImpactCar,
    // The bike.
    BikePedal,
    BikeFreewheel,
    BikeBrake,
    BikeBump,
    // The street.
    CarEngine,
    CarHorn,
    BusEngine,
    BusHorn,
    Footstep,
    CrowdScream,
    PoliceSiren,
    PoliceRadio,
    // Animals and the bomb.
    DogBark,
    DogPant,
    WolfHowl,
    WolfGrowl,
    BombBlast,
    // Interface and outcome.
    UiClick,
    UiTick,
    Purchase,
    CoinTick,
    Star,
    MissionComplete,
    MissionFailed,
    // Music.
    MusicMenu,
    MusicRide,
    MusicFight,
    Count
};

struct SfxInfo {
    Sfx id;
    const char* name;       // the event's name, also the file's name without ".ogg"
    k9::ClipKind fallback;  // synthesised when the file is missing or there is no sound device
    float volume;           // 0..1, as heard beside it
};

const SfxInfo& Info(Sfx sfx);
// The clip of an event, decoded once (a missing file logs once and falls back).
k9::AudioClipPtr Clip(Sfx sfx);
// The event whose name this is ("bike_pedal"); Sfx::Count when none.
Sfx ByName(std::string_view name);
// The shot of a weapon by its stats name ("ak47", "baton").
Sfx ShotOf(std::string_view weaponName);

// Lets the kits find their sounds by name; call once at start-up.
void Install();
// Decodes every file now, so nothing decodes during play.
void Preload();

// A one-shot heard from a place in the world.
void PlayAt(Sfx sfx, const k9::Vec3& at, float volumeScale = 1.0f);
// A one-shot through a source (interface sounds, the player's own).
void PlayOn(k9::AudioSource* source, Sfx sfx, float volumeScale = 1.0f);
// Puts an event's clip, loudness and looping on a source.
void Assign(k9::AudioSource* source, Sfx sfx, bool loop = false);

}  // namespace game::sound

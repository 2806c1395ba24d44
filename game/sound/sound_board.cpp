/*
 * Turns an event id into a clip and a loudness. A constant table indexed by the enum value holds
 * the name, fallback kind and volume; Clip builds the file name from it and asks the engine's
 * sound bank, and the play helpers scale the table volume by the caller's factor. Install gives
 * the bank a lookup by name that ends in the same Clip, so requests by name and by id share one
 * table.
 */
#include "game/sound/sound_board.h"

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sound_bank.h"

namespace game::sound {

namespace {

using k9::ClipKind;

// Rows stand in the order of the enum, because Info uses the enum value as the index:
// Sfx::SwingBaton is 1 and must be the second row. A new event needs its row at the matching
// place, or the events after it get each other's sounds.
constexpr std::array<SfxInfo, size_t(Sfx::Count)> kBoard{{
    {Sfx::ShotSidearm, "shot_sidearm", ClipKind::Shot, 0.8f},
    {Sfx::SwingBaton, "swing_baton", ClipKind::Click, 0.6f},
    {Sfx::ShotShotgun, "shot_shotgun", ClipKind::Shot, 1.0f},
    {Sfx::ShotMp5, "shot_mp5", ClipKind::Shot, 0.7f},
    {Sfx::ShotAk47, "shot_ak47", ClipKind::Shot, 0.9f},
    {Sfx::ShotM4, "shot_m4", ClipKind::Shot, 0.85f},
    {Sfx::ShotPistol, "shot_pistol", ClipKind::Shot, 0.8f},
    {Sfx::ShotEnemy, "shot_enemy", ClipKind::Shot, 1.0f},
    {Sfx::GunEmpty, "gun_empty", ClipKind::Click, 0.7f},
    {Sfx::GunReload, "gun_reload", ClipKind::Click, 0.7f},
    {Sfx::ImpactFlesh, "impact_flesh", ClipKind::Tick, 0.8f},
    {Sfx::ImpactWall, "impact_wall", ClipKind::Tick, 0.6f},
    {Sfx::ImpactCar, "impact_car", ClipKind::Tick, 0.7f},
    {Sfx::BikePedal, "bike_pedal", ClipKind::Hum, 0.5f},
    {Sfx::BikeFreewheel, "bike_freewheel", ClipKind::Tick, 0.4f},
    {Sfx::BikeBrake, "bike_brake", ClipKind::Click, 0.5f},
    {Sfx::BikeBump, "bike_bump", ClipKind::Click, 0.7f},
    {Sfx::CarEngine, "car_engine", ClipKind::Hum, 0.55f},
    {Sfx::CarHorn, "car_horn", ClipKind::Chime, 0.8f},
    {Sfx::BusEngine, "bus_engine", ClipKind::Hum, 0.7f},
    {Sfx::BusHorn, "bus_horn", ClipKind::Chime, 0.9f},
    {Sfx::Footstep, "footstep", ClipKind::Tick, 0.5f},
    {Sfx::CrowdScream, "crowd_scream", ClipKind::Bark, 0.9f},
    {Sfx::PoliceSiren, "police_siren", ClipKind::Hum, 0.5f},
    {Sfx::PoliceRadio, "police_radio", ClipKind::Click, 0.6f},
    {Sfx::DogBark, "dog_bark", ClipKind::Bark, 0.9f},
    {Sfx::DogPant, "dog_pant", ClipKind::Hum, 0.35f},
    {Sfx::WolfHowl, "wolf_howl", ClipKind::Bark, 0.9f},
    {Sfx::WolfGrowl, "wolf_growl", ClipKind::Bark, 0.8f},
    {Sfx::BombBlast, "bomb_blast", ClipKind::Blast, 1.0f},
    {Sfx::UiClick, "ui_click", ClipKind::Click, 0.8f},
    {Sfx::UiTick, "ui_tick", ClipKind::Tick, 0.5f},
    {Sfx::Purchase, "purchase", ClipKind::Chime, 0.8f},
    {Sfx::CoinTick, "coin_tick", ClipKind::Tick, 0.5f},
    {Sfx::Star, "star", ClipKind::Chime, 0.8f},
    {Sfx::MissionComplete, "mission_complete", ClipKind::Chime, 0.9f},
    {Sfx::MissionFailed, "mission_failed", ClipKind::Chime, 0.9f},
    {Sfx::MusicMenu, "music_menu", ClipKind::Music, 1.0f},
    {Sfx::MusicRide, "music_ride", ClipKind::Music, 1.0f},
    {Sfx::MusicFight, "music_fight", ClipKind::Music, 1.0f},
}};

}  // namespace

// at() throws std::out_of_range for Sfx::Count, so callers must pass a real event.
const SfxInfo& Info(Sfx sfx) { return kBoard.at(size_t(sfx)); }

k9::AudioClipPtr Clip(Sfx sfx) {
    // ByName answers Count for an unknown name; stopping here keeps it from reaching Info, which
    // would throw.
    if (sfx == Sfx::Count) return nullptr;
    const SfxInfo& info = Info(sfx);
    // The lambda can hold info by reference because it refers to a row of the static table, not to
    // a local copy.
    return k9::SoundBank::Get(std::string(info.name) + ".ogg",
                              [&info] { return k9::AudioClip::Synthesize(info.fallback, info.name); });
}

Sfx ByName(std::string_view name) {
    for (const SfxInfo& i : kBoard)
        if (name == i.name) return i.id;
    return Sfx::Count;
}

// Names are compared exactly, case included; an unlisted one gets the enemies' shot.
Sfx ShotOf(std::string_view weapon) {
    if (weapon == "baton") return Sfx::SwingBaton;
    if (weapon == "sidearm") return Sfx::ShotSidearm;
    if (weapon == "shotgun") return Sfx::ShotShotgun;
    if (weapon == "mp5") return Sfx::ShotMp5;
    if (weapon == "ak47") return Sfx::ShotAk47;
    if (weapon == "m4") return Sfx::ShotM4;
    if (weapon == "pistol") return Sfx::ShotPistol;
    return Sfx::ShotEnemy;
}

void Install() {
    static_assert(kBoard.size() == size_t(Sfx::Count));
    // An unknown event name ends as a null clip: ByName gives Count and Clip turns that into
    // nullptr.
    k9::SoundBank::SetCatalog([](std::string_view event) { return Clip(ByName(event)); });
}

void Preload() {
    // With no decoder there is no file to decode ahead, so clips are left to be made when first
    // asked for.
    if (!k9::SoundBank::hasDecoder()) return;
    for (const SfxInfo& i : kBoard) Clip(i.id);
}

void PlayAt(Sfx sfx, const k9::Vec3& at, float volumeScale) {
    k9::AudioSystem::Get().PlayClipAtPoint(Clip(sfx), at, Info(sfx).volume * volumeScale);
}

// A null, disabled or inactive source makes this a silent no-op.
void PlayOn(k9::AudioSource* source, Sfx sfx, float volumeScale) {
    if (source && source->isActiveAndEnabled()) source->PlayOneShot(Clip(sfx), Info(sfx).volume * volumeScale);
}

// Replaces what the source had set and makes no play call itself.
void Assign(k9::AudioSource* source, Sfx sfx, bool loop) {
    if (!source) return;
    source->clip = Clip(sfx);
    source->SetVolume(Info(sfx).volume);
    source->loop = loop;
}

}  // namespace game::sound

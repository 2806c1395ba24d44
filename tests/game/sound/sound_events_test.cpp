/*
 * Plays parts of level 0 against the null audio backend and checks which clips were started and
 * which are audible. PlayedCount tells how often a clip was started since the last ClearPlayed,
 * while Heard tells how loud it is now. The first test instead checks the table of events against
 * the shipped audio files and the credits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/assets.h"
#include "game/sound/sound_board.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using namespace k9test;
using game::sound::Sfx;

namespace {

NullAudioBackend& Mixer() { return AudioSystem::Get().nullBackend(); }

// Returns the loudest of several sources playing the clip, or -1 when none is. A clip that plays
// at volume 0 therefore still differs from one that is absent.
float Heard(const std::string& clip) {
    float loudest = -1;
    for (const auto& s : Mixer().Audible())
        if (s.clip == clip) loudest = std::max(loudest, s.volume);
    return loudest;
}

TEST(SoundBoard, EveryEventHasItsShippedFileCreditedAndItsOwnName) {
    const auto root = std::filesystem::path(K9_BINARY_DIR) / "assets";
    std::ifstream in(root / "CREDITS.md");
    std::stringstream credits;
    credits << in.rdbuf();
    std::set<std::string> names;
    for (int i = 0; i < int(Sfx::Count); ++i) {
        const auto& info = game::sound::Info(Sfx(i));
        SCOPED_TRACE(info.name);
        EXPECT_EQ(info.id, Sfx(i)) << "the table is in the order of the events";
        // insert reports false for a name already in the set, which catches two events sharing one
        // file.
        EXPECT_TRUE(names.insert(info.name).second);
        EXPECT_TRUE(std::filesystem::is_regular_file(root / "audio" / (std::string(info.name) + ".ogg")));
        EXPECT_NE(credits.str().find(std::string(info.name) + ".ogg"), std::string::npos) << "credited";
        EXPECT_EQ(game::sound::ByName(info.name), Sfx(i));
        EXPECT_GT(info.volume, 0.0f);
    }
    for (const char* gun : {"baton", "sidearm", "shotgun", "mp5", "ak47", "m4", "pistol"})
        EXPECT_NE(game::sound::ShotOf(gun), Sfx::ShotEnemy) << gun << " has its own shot";
}

// Level 0 played through: each step of it makes its sound, heard through the null mixer.
TEST(SoundEvents, ALevelFromObjectiveToRewardSoundsEachStep) {
    MissionFixture m(0);
    // Forgets what was played while the scene was being built.
    Mixer().ClearPlayed();
    m.StartPlay();
    EXPECT_GT(Mixer().PlayedCount("ui_tick"), 10) << "the objective types out";
    EXPECT_GE(Mixer().PlayedCount("ui_click"), 1) << "OK";
    EXPECT_GT(Heard("music_ride"), 0.0f);

    m.Advance(2.0f);
    // The bike's loops run along, as loud as the riding; the traffic and the dog are heard where they are.
    for (const char* riding : {"bike_pedal", "bike_freewheel", "car_engine", "dog_pant"})
        EXPECT_GE(Heard(riding), 0.0f) << riding;

    m.RideToCheckpoint();
    // Anything above -1 will do, because the track may still be at volume 0 in its first moments.
    EXPECT_GT(Heard("music_fight"), -1.0f) << "the fighting track comes in as the officer gets off";
    m.Advance(3.0f);
    EXPECT_EQ(Heard("music_ride"), -1.0f) << "and the riding one is gone";
    EXPECT_GT(Heard("music_fight"), 0.0f);

    // Cleared right before the shot, so the exact counts below belong to this one shot and the win
    // it brings.
    Mixer().ClearPlayed();
    ASSERT_TRUE(m.FireAt(m.Named("Kidnapper")));
    EXPECT_EQ(Mixer().PlayedCount(game::sound::Info(game::sound::ShotOf(m.Gun().stats.name)).name), 1)
        << "the gun's own shot";
    EXPECT_GE(Mixer().PlayedCount("impact_flesh"), 1);
    EXPECT_EQ(Mixer().PlayedCount("crowd_scream"), 1) << "the street screams at gunfire";
    ASSERT_TRUE(m.Won());
    EXPECT_EQ(Mixer().PlayedCount("mission_complete"), 1);
    EXPECT_EQ(Heard("music_fight"), -1.0f) << "the stinger plays alone";
    m.Advance(3.5f);
    EXPECT_EQ(Mixer().PlayedCount("coin_tick"), 1);
    EXPECT_EQ(Mixer().PlayedCount("star"), 3);
}

TEST(SoundEvents, AFailureStingsBeforeTheDialogPausesAllSound) {
    MissionFixture m(0);
    m.StartPlay();
    Mixer().ClearPlayed();
    m.ui().FailFunction();
    EXPECT_EQ(Mixer().PlayedCount("mission_failed"), 1);
    EXPECT_GT(Heard("mission_failed"), 0.0f);
    EXPECT_EQ(Heard("music_ride"), -1.0f);
    // The small tolerance absorbs rounding in the clip's length.
    EXPECT_LE(game::sound::Clip(Sfx::MissionFailed)->length(), 2.0f + 1e-3f) << "over when the dialog pauses sound";
}

TEST(SoundEvents, AnEmptyGunClicksAndReloadsAudibly) {
    MissionFixture m(0);
    m.StartPlay();
    m.RideToCheckpoint();
    kits::Weapon& gun = m.Gun();
    // An empty magazine with rounds in reserve should give both sounds from one pull: the click
    // and then the reload.
    gun.ammo = 0;
    gun.reserve = 10;
    Mixer().ClearPlayed();
    // Fires straight up from 20 units above the kidnapper, so that he cannot be hit even if a shot
    // did go off.
    gun.TryFire(m.Named("Kidnapper")->transform.position() + Vec3(0, 20, 0), {0, 1, 0});
    EXPECT_EQ(Mixer().PlayedCount("gun_empty"), 1);
    EXPECT_EQ(Mixer().PlayedCount("gun_reload"), 1);
    EXPECT_EQ(Mixer().PlayedCount(game::sound::Info(game::sound::ShotOf(gun.stats.name)).name), 0);
}

}  // namespace

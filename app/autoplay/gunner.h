#pragma once
// The on-foot officer's hands and eyes: picks the nearest living target by the
// level's rule, turns the view onto its body with the mouse, walks closer when
// it is out of reach or behind something, and fires only when the first thing
// along the barrel is that target and no one to be spared stands near the line.
// With human limits it only knows targets the minimap marks or the view
// shows, aims at where it saw them a reaction time ago with a hand's speed
// and tremor, and presses a reaction time after the crosshair sat still on one.
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/human.h"
#include "engine/core/core.h"
#include "engine/input/key.h"

namespace k9::kits {
class WeaponManager;
}

namespace app::autoplay {

// Where a shot goes and where it should go; degrees of (yaw right, pitch up)
// that turn the first onto the second.
k9::Vec2 LookDelta(const k9::Vec3& forward, const k9::Vec3& wanted);

class Gunner {
public:
    // Set for --human; null plays as the plain bot.
    const HumanLimits* human = nullptr;
    void Seed(uint32_t seed) { rng_.seed(seed); }

    void Reset();
    // One frame on foot. targets/spared are the level's tags ("Flesh" names the armed men).
    void Act(k9::GameObject* player, const std::vector<std::string>& targets, const std::vector<std::string>& spared);
    // Lets go of the walking keys and the trigger.
    void Release();
    int shotsFired() const { return shots_; }

private:
    struct Aim {
        k9::GameObject* body = nullptr;   // the object whose collider a shot must strike
        k9::GameObject* owner = nullptr;  // the character it belongs to
        k9::Vec3 point{0};
    };
    // The nearest target standing (or, with `fallen`, lying) whose body can still be struck.
    Aim PickTarget(const k9::Vec3& eye, const std::vector<std::string>& targets, bool fallen) const;
    bool SparedNearLine(const k9::Vec3& eye, const k9::Vec3& dir, float targetDistance, float spread,
                        const std::vector<std::string>& spared) const;
    void Hold(k9::Key key, bool down);
    bool held_[4] = {};  // W, A, S, D as last fed
    bool fireFrame_ = false;
    int shots_ = 0;
    float strafeTime_ = 0;
    float strafeSign_ = 1;
    float walkStuck_ = 0;
    k9::Vec3 lastPosition_{0};
    // Human mode.
    std::mt19937 rng_{1};
    DelayLine<k9::Vec3> seenPoint_;
    DelayLine<bool> decided_;
    const k9::GameObject* seenOwner_ = nullptr;
    double steadySince_ = -1;
};

}  // namespace app::autoplay

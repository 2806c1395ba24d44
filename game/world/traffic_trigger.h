#pragma once
// The volume in front of a car or bus. When the player (on the bike or on
// foot), a police dog or another vehicle comes into it, the vehicle halts and
// its wheels stop; it drives on when the intruder leaves, or, when the
// intruder was another vehicle, 4 s later at the latest, so two vehicles that
// see each other never wait for good.
#include "engine/core/core.h"

namespace k9 {
class Collider;
}

namespace game::world {

inline constexpr const char* kBusTyresTag = "bustyres";
inline constexpr const char* kTrafficTag = "traffic";
inline constexpr const char* kBusTag = "bus";
inline constexpr float kVehicleResumeDelay = 4.0f;

class TrafficTrigger : public k9::Component {
public:
    bool isTriggeredEnter = false;

    void OnTriggerEnter(k9::Collider* other) override;
    void OnTriggerExit(k9::Collider* other) override;
    void ResumeFunction();

    // Whether the object owning a collider makes traffic stop.
    static bool Counts(const k9::GameObject& who);
    static bool IsVehicle(const k9::GameObject& who);

private:
    void Drive(bool on);

    // Seconds a driver waits before sounding the horn again.
    static constexpr double kHornInterval = 4.0;

private:
    double nextHorn_ = -1;
};

}  // namespace game::world

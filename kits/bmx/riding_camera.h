#pragma once
// The riding camera. At start it follows entry "SelectedCharacter" of its
// per-character list of camera targets and takes the control hub from the
// object "gameScenario". It trails the target, pulling back as the bike
// speeds up, and switches between a chase view and a high view. Whatever
// solid stands between the rider and the camera pulls the camera in front of it.
#include <vector>

#include "engine/core/core.h"

namespace k9::kits {

class BikeControlHub;

class RidingCamera : public Component {
public:
    std::vector<Ref<GameObject>> cameraTargets;  // one per character
    Ref<GameObject> target;                      // filled at start
    Ref<BikeControlHub> hub;                     // filled at start

    struct View {
        float distance;
        float height;
        float lookHeight;
    };
    std::vector<View> views{{4.5f, 2.0f, 1.0f}, {9.0f, 6.0f, 0.5f}};
    int view = 0;
    float followSharpness = 6.0f;  // per second
    float speedPullBack = 0.12f;   // extra metres per m/s
    float clearance = 0.35f;       // the camera keeps this far off walls

    void Start() override;
    void LateUpdate() override;
    void NextView() { view = views.empty() ? 0 : (view + 1) % int(views.size()); }
    // Jumps to the follow pose at once (after the bike is placed).
    void Snap();

private:
    Vec3 DesiredPosition(const View& v) const;
    // `wanted`, or the nearest point toward it from the rider that no wall hides.
    Vec3 Unblocked(const Vec3& pivot, const Vec3& wanted) const;
    bool snapped_ = false;
};

}  // namespace k9::kits

#include "kits/bmx/riding_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "kits/bmx/bike_control_hub.h"

namespace k9::kits {

void RidingCamera::Start() {
    int c = Prefs::GetInt("SelectedCharacter");
    if (c < 0 || c >= int(cameraTargets.size())) {
        Log::Warning("RidingCamera: SelectedCharacter {} has no camera target; following target 0", c);
        c = 0;
    }
    if (!cameraTargets.empty()) target = cameraTargets[size_t(c)];
    if (GameObject* g = GameObject::Find(kControlHubObjectName)) hub = g->GetComponent<BikeControlHub>();
    Snap();
}

Vec3 RidingCamera::DesiredPosition(const View& v) const {
    GameObject* t = target.get();
    float speed = 0;
    if (BikeControlHub* h = hub.get(); h && h->bike) speed = std::abs(h->bike->speed());
    Vec3 fwd = t->transform.forward();
    fwd.y = 0;
    if (glm::length(fwd) < 1e-4f) fwd = Vec3(0, 0, 1);
    fwd = glm::normalize(fwd);
    float dist = v.distance + speedPullBack * speed;
    return t->transform.position() - fwd * dist + Vec3(0, v.height, 0);
}

void RidingCamera::Snap() {
    GameObject* t = target.get();
    if (!t || views.empty()) return;
    const View& v = views[size_t(std::clamp(view, 0, int(views.size()) - 1))];
    transform().SetPosition(DesiredPosition(v));
    transform().LookAt(t->transform.position() + Vec3(0, v.lookHeight, 0));
    snapped_ = true;
}

void RidingCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t || views.empty()) return;
    if (Input::GetKeyDown(Key::C) || Input::GetGamepadButtonDown(GamepadButton::Y)) NextView();
    if (!snapped_) return Snap();
    const View& v = views[size_t(std::clamp(view, 0, int(views.size()) - 1))];
    float blend = 1.0f - std::exp(-followSharpness * Time::deltaTime);
    transform().SetPosition(Lerp(transform().position(), DesiredPosition(v), blend));
    transform().LookAt(t->transform.position() + Vec3(0, v.lookHeight, 0));
}

}  // namespace k9::kits

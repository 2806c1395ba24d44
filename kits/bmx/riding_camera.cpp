/*
 * Keeps the camera behind and above the selected character's target, looking at a point over it.
 * Start picks the target, finds the hub and snaps into place; LateUpdate then eases toward the
 * desired position. Both paths pass through Unblocked, which shortens the line from the look point
 * when a solid wall is in the way. Without a target or any views, the camera stays where it is.
 */
#include "kits/bmx/riding_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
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
    // Without a hub or bike the speed counts as zero, leaving the view's plain distance.
    if (BikeControlHub* h = hub.get(); h && h->bike) speed = std::abs(h->bike->speed());
    Vec3 fwd = t->transform.forward();
    fwd.y = 0;
    // A target facing straight up or down has no level direction to normalize, so world z stands
    // in.
    if (glm::length(fwd) < 1e-4f) fwd = Vec3(0, 0, 1);
    fwd = glm::normalize(fwd);
    float dist = v.distance + speedPullBack * speed;
    return t->transform.position() - fwd * dist + Vec3(0, v.height, 0);
}

Vec3 RidingCamera::Unblocked(const Vec3& pivot, const Vec3& wanted) const {
    Vec3 ray = wanted - pivot;
    float length = glm::length(ray);
    if (length < 1e-3f) return wanted;
    Vec3 dir = ray / length;
    GameObject* rider = target.get();
    GameObject* bikeRoot = rider;
    while (bikeRoot && bikeRoot->parent()) bikeRoot = bikeRoot->parent();
    // People, cars and the bike itself move on; only the city's solid walls pull the camera in.
    for (const RaycastHit& h : Physics::RaycastAll(pivot, dir, length + clearance, kAllLayers, QueryTriggers::Ignore)) {
        if (!h.collider || h.collider->attachedRigidbody()) continue;
        if (bikeRoot && h.gameObject && (h.gameObject == bikeRoot || h.gameObject->IsChildOf(bikeRoot))) continue;
        // The first accepted hit decides, so this relies on hits arriving nearest first. The ray
        // runs past the wanted spot by the clearance: with a clearance of 0.3, a wall at 5.1 pulls
        // a camera wanted at 5 in to 4.8.
        float keep = std::max(0.0f, h.distance - clearance);
        return pivot + dir * std::min(keep, length);
    }
    return wanted;
}

void RidingCamera::Snap() {
    GameObject* t = target.get();
    if (!t || views.empty()) return;
    const View& v = views[size_t(std::clamp(view, 0, int(views.size()) - 1))];
    Vec3 pivot = t->transform.position() + Vec3(0, v.lookHeight, 0);
    transform().SetPosition(Unblocked(pivot, DesiredPosition(v)));
    transform().LookAt(t->transform.position() + Vec3(0, v.lookHeight, 0));
    snapped_ = true;
}

void RidingCamera::LateUpdate() {
    GameObject* t = target.get();
    if (!t || views.empty()) return;
    if (Input::GetKeyDown(Key::C) || Input::GetGamepadButtonDown(GamepadButton::Y)) NextView();
    // Still unset if Start had no target or views; the first usable frame then jumps into place
    // instead of gliding there.
    if (!snapped_) return Snap();
    const View& v = views[size_t(std::clamp(view, 0, int(views.size()) - 1))];
    // The exponential makes the easing independent of frame rate: two frames of 0.01 s close the
    // same share of a fixed gap as one of 0.02 s.
    float blend = 1.0f - std::exp(-followSharpness * Time::deltaTime);
    Vec3 pivot = t->transform.position() + Vec3(0, v.lookHeight, 0);
    // Smoothed first, then clipped: easing back out from a wall must not pass through it.
    Vec3 smooth = Lerp(transform().position(), DesiredPosition(v), blend);
    transform().SetPosition(Unblocked(pivot, smooth));
    transform().LookAt(pivot);
}

}  // namespace k9::kits

/*
 * Finds objects outside the city and moves them to the nearest street point. Update checks the
 * watched objects every frame and walks the crowd trees at intervals, and both paths end in
 * Rescue, which does nothing for an object still inside.
 */
#include "game/world/city_bounds.h"

#include "engine/nav/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/scenes/city.h"
#include "kits/bmx/bike.h"

namespace game::world {

namespace {

// The walk stops at the first object with a body or an agent and treats it as one piece, so its
// children are not tested apart. Inactive branches are skipped whole.
void RescueMovers(k9::GameObject& go) {
    if (!go.activeInHierarchy()) return;
    if (go.GetComponent<k9::Rigidbody>() || go.GetComponent<k9::NavMeshAgent>()) {
        CityBounds::Rescue(go);
        return;
    }
    for (const auto& child : go.children()) RescueMovers(*child);
}

}  // namespace

bool CityBounds::Rescue(k9::GameObject& go) {
    const k9::Vec3 at = go.transform.position();
    if (city::InsideCity(at)) return false;
    const k9::Vec3 back = city::NearestStreetPoint(at);
    k9::Log::Info("\"{}\" was outside the city at ({:.1f}, {:.1f}, {:.1f}); put back on the street at ({:.1f}, {:.1f})",
                  go.name, at.x, at.y, at.z, back.x, back.z);
    if (auto* agent = go.GetComponent<k9::NavMeshAgent>(); agent && agent->isActiveAndEnabled()) agent->Warp(back);
    else go.transform.SetPosition(back);
    // Speed kept from the fall or the ride out would carry the object on from its new place.
    if (auto* body = go.GetComponent<k9::Rigidbody>()) body->velocity = k9::Vec3(0);
    if (auto* bike = go.GetComponent<k9::kits::Bike>()) bike->Halt();
    return true;
}

void CityBounds::Update() {
    for (const auto& ref : watched)
        if (k9::GameObject* go = ref.get(); go && go->activeInHierarchy()) Rescue(*go);
    sinceCrowds_ += k9::Time::deltaTime;
    if (sinceCrowds_ < crowdInterval) return;
    sinceCrowds_ = 0;
    for (const auto& ref : crowds)
        if (k9::GameObject* root = ref.get()) RescueMovers(*root);
}

}  // namespace game::world

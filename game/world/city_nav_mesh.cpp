#include "game/world/city_nav_mesh.h"

#include <algorithm>
#include <string_view>

#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"

namespace game::world {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The top face of a box part (streets and pavements are flat boxes scaled to size).
void AddTop(k9::NavMeshInput& in, const k9::GameObject& box) {
    k9::Vec3 centre = box.transform.position();
    k9::Vec3 size = box.transform.lossyScale();
    in.AddQuad(centre + k9::Vec3(0, size.y * 0.5f, 0), size.x, size.z);
}

// `minWidth` grows a thin footprint (a tree trunk, a fence) until it covers the
// middle of a cell of the mesh, or the mesh would not see it at all.
void AddSolids(k9::NavMeshInput& in, const k9::GameObject& go, float minWidth = 0) {
    for (const k9::BoxCollider* box : go.GetComponents<k9::BoxCollider>()) {
        if (box->isTrigger) continue;
        const k9::Vec3 scale = go.transform.lossyScale();
        const k9::Vec3 centre = go.transform.TransformPoint(box->center);
        k9::Vec3 size = box->size * scale;
        size.x = std::max(size.x, minWidth);
        size.z = std::max(size.z, minWidth);
        in.AddBox(centre, size, go.transform.eulerAngles().y);
    }
    for (const auto& child : go.children()) AddSolids(in, *child, minWidth);
}

}  // namespace

k9::NavMeshInput CityNavMeshInput(const k9::GameObject& cityRoot, const k9::GameObject* place) {
    k9::NavMeshInput in;
    if (const k9::GameObject* streets = cityRoot.FindChild("Streets"))
        for (const auto& road : streets->children())
            if (!EndsWith(road->name, "centre")) AddTop(in, *road);  // lane markings lie on the road
    if (const k9::GameObject* blocks = cityRoot.FindChild("Blocks"))
        for (const auto& block : blocks->children())
            if (const k9::GameObject* pavement = block->FindChild("Pavement")) AddTop(in, *pavement);
    for (const char* part : {"Blocks", "Parked", "Edge"})
        if (const k9::GameObject* group = cityRoot.FindChild(part)) AddSolids(in, *group);
    if (place) AddSolids(in, *place, 2 * k9::NavMeshSettings{}.cellSize);
    return in;
}

std::shared_ptr<k9::NavMesh> AddNavMeshToScene(k9::Scene& scene, const k9::GameObject& cityRoot,
                                               const k9::GameObject* place) {
    std::shared_ptr<k9::NavMesh> mesh = k9::NavMesh::GetOrBuild(CityNavMeshInput(cityRoot, place));
    scene.CreateObject(kNavMeshObjectName)->AddComponent<k9::NavMeshHolder>()->mesh = mesh;
    return mesh;
}

}  // namespace game::world

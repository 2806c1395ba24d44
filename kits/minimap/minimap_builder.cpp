#include "kits/minimap/minimap_builder.h"

#include "engine/ui/ui.h"

namespace k9::kits {

namespace {
Image* Child(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos, Color color) {
    GameObject* go = parent->CreateChild(name);
    go->AddComponent<RectTransform>()->SetAnchored(anchor, size, pos);
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return img;
}
}  // namespace

Minimap* BuildMinimap(GameObject& canvas, std::vector<StreetSegment> streets, GameObject* player, GameObject* dog) {
    GameObject* panel = canvas.CreateChild("minimap");
    panel->AddComponent<RectTransform>()->SetAnchored({1, 1}, {220, 220}, {-125, -125});
    GameObject* frame = Child(panel, "MapFrame", {0.5f, 0.5f}, {220, 220}, {0, 0}, {0.1f, 0.12f, 0.15f, 0.8f})->gameObject();
    Child(frame, "Streets", {0.5f, 0.5f}, {210, 210}, {0, 0}, {1, 1, 1, 0});
    Child(frame, "PlayerArrow", {0.5f, 0.5f}, {14, 14}, {0, 0}, {0.2f, 0.6f, 1, 1});
    Child(panel, "DogMarker", {0.5f, 0.5f}, {10, 10}, {0, 0}, {1, 0.8f, 0.1f, 1});
    auto* map = panel->AddComponent<Minimap>();
    map->streets = std::move(streets);
    map->player = player;
    map->dog = dog;
    return map;
}

}  // namespace k9::kits

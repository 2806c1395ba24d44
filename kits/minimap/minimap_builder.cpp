/*
 * Creates the minimap's panel, layers and marks under a canvas, then adds the Minimap component
 * and hands it the references it lays out each frame. Creation order fixes the child indices. The
 * frame and the layers are centred on the panel, so marks under different parents share one
 * coordinate origin.
 */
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
    // The 220 square is centred 125 in from the top right corner, which leaves a gap of 15 to both
    // edges.
    panel->AddComponent<RectTransform>()->SetAnchored({1, 1}, {220, 220}, {-125, -125});
    // The first child, its second child and the panel's second child carry the images
    // the game switches on; the markers drawn over the streets come after.
    GameObject* frame =
        Child(panel, "MapFrame", {0.5f, 0.5f}, {220, 220}, {0, 0}, {0.1f, 0.12f, 0.15f, 0.8f})->gameObject();
    // The layer's own image is fully transparent; only the street rectangles made under it show.
    GameObject* streetLayer = Child(frame, "Streets", {0.5f, 0.5f}, {210, 210}, {0, 0}, {1, 1, 1, 0})->gameObject();
    GameObject* arrow = Child(frame, "PlayerArrow", {0.5f, 0.5f}, {12, 12}, {0, 0}, {0.2f, 0.6f, 1, 1})->gameObject();
    GameObject* dogMark = Child(panel, "DogMarker", {0.5f, 0.5f}, {10, 10}, {0, 0}, {1, 0.8f, 0.1f, 1})->gameObject();
    // Made after the arrow so that the arrow remains the frame's second child.
    GameObject* heading =
        Child(frame, "PlayerHeading", {0.5f, 0.5f}, {6, 6}, {0, 0}, {0.6f, 0.85f, 1, 1})->gameObject();
    GameObject* checkpoint =
        Child(panel, "CheckpointMarker", {0.5f, 0.5f}, {14, 14}, {0, 0}, {0.2f, 1, 0.4f, 1})->gameObject();
    GameObject* targetLayer = Child(panel, "Targets", {0.5f, 0.5f}, {210, 210}, {0, 0}, {1, 1, 1, 0})->gameObject();
    auto* map = panel->AddComponent<Minimap>();
    map->streets = std::move(streets);
    map->player = player;
    map->dog = dog;
    // Minimap draws its street rectangles only while the map does not rotate.
    map->rotateWithPlayer = false;
    // Must match the 210 size of the two layers, since map units are scaled by half of it, 105, to
    // reach their edges.
    map->panelPixels = 210;
    map->streetLayer = streetLayer;
    map->playerMark = arrow;
    map->headingMark = heading;
    map->dogMark = dogMark;
    map->checkpointMark = checkpoint;
    map->targetLayer = targetLayer;
    return map;
}

}  // namespace k9::kits

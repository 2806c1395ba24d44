#pragma once
// A top-down map in a corner of the screen: the city's streets around the
// tracked player, the player's arrow and the dog. It is data for the renderer
// (headless it is data only): `View()` gives what to draw, in map units where
// the panel spans -1..1 on both axes and up is the player's heading (or north).
// Each frame LateUpdate lays the panel's images out from the view: a north-up
// map draws every street as a rectangle, a marker for the player with a dot
// ahead of it, the dog, the checkpoint and the marked targets.
#include <vector>

#include "engine/core/core.h"

namespace k9::kits {

struct StreetSegment {
    Vec2 a{0, 0};  // world x, z
    Vec2 b{0, 0};
    float width = 8;
};

struct MinimapView {
    struct Line {
        Vec2 a, b;
        float width;  // map units
    };
    std::vector<Line> streets;
    Vec2 player{0, 0};
    float playerHeading = 0;  // degrees on the map, 0 = up
    bool hasPlayer = false;
    Vec2 dog{0, 0};
    bool dogVisible = false;  // inside the panel
    Vec2 checkpoint{0, 0};
    bool checkpointVisible = false;
    std::vector<Vec2> targets;  // those inside the panel
};

class Minimap : public Component {
public:
    std::vector<StreetSegment> streets;
    Ref<GameObject> player;  // tracked: the bike at first, the on-foot player later
    Ref<GameObject> dog;
    Ref<GameObject> checkpoint;            // shown while active
    std::vector<Ref<GameObject>> targets;  // shown while active
    float worldRadius = 60;                // world units from the centre to the panel's edge
    bool rotateWithPlayer = true;

    // The images LateUpdate places; the builder makes them.
    Ref<GameObject> streetLayer;  // street rectangles are made under it as needed
    Ref<GameObject> playerMark, headingMark, dogMark, checkpointMark;
    Ref<GameObject> targetLayer;  // target dots are made under it as needed
    Color streetColor{0.55f, 0.57f, 0.62f, 1};
    Color targetColor{1, 0.25f, 0.2f, 1};
    float panelPixels = 200;  // the side of the square the map fills

    void LateUpdate() override;

    // The minimap is the object this component sits on.
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    bool shown() const { return gameObject()->activeInHierarchy(); }
    void TrackPlayer(GameObject* newPlayer) { player = newPlayer; }

    MinimapView View() const;
    // World x, z to map units for the current player pose.
    Vec2 ToMap(Vec2 worldXZ) const;
};

}  // namespace k9::kits

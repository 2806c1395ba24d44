#include <gtest/gtest.h>

#include "kits/minimap/minimap.h"

using namespace k9;
using namespace k9::kits;

namespace {

TEST(MinimapTest, DrawsStreetsAndDogAroundTheTrackedPlayerHeadingUp) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    GameObject* bike = s.CreateObject("bicycle");
    GameObject* walker = s.CreateObject("FPS Player");
    GameObject* dog = s.CreateObject("DobermannLP");
    auto* map = s.CreateObject("minimap")->AddComponent<Minimap>();
    map->worldRadius = 50;
    map->player = bike;
    map->dog = dog;
    map->streets = {{{-500, 0}, {500, 0}, 10}, {{400, -10}, {400, 10}, 10}};

    walker->transform.localPosition = {0, 0, 20};
    walker->transform.SetEulerAngles({0, 90, 0});  // facing +x
    dog->transform.localPosition = {25, 0, 20};    // 25 ahead of the walker
    map->TrackPlayer(walker);

    MinimapView v = map->View();
    ASSERT_TRUE(v.hasPlayer);
    ASSERT_EQ(v.streets.size(), 1u);  // the far street lies off the panel
    // The east-west street runs up the panel, 20 units to the player's right.
    EXPECT_NEAR(v.streets[0].a.x, 0.4f, 1e-4f);
    EXPECT_NEAR(v.streets[0].b.x, 0.4f, 1e-4f);
    EXPECT_NEAR(std::abs(v.streets[0].a.y), 1.0f, 1e-4f);  // clipped to the panel edge
    ASSERT_TRUE(v.dogVisible);
    EXPECT_NEAR(v.dog.x, 0.0f, 1e-4f);
    EXPECT_NEAR(v.dog.y, 0.5f, 1e-4f);

    map->Hide();
    EXPECT_FALSE(map->shown());
    map->Show();
    EXPECT_TRUE(map->shown());
}

}  // namespace

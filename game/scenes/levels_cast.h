#pragma once
// The people, animals and paths the missions are made of. A scripted target
// carries what the shot rules expect: its tag, an animation controller, a
// capsule (a box for wolves), a PersonState, a death sound that stays off
// until it falls, and an inactive first child that shows where it fell.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/stick_figure.h"
#include "kits/spline/spline_follower.h"

namespace game::levels {

enum class Look { Civilian, Child, Police, Criminal, Bomber, Bystander, Hostage };

struct TargetOptions {
    std::string name;
    std::string tag;
    k9::Vec3 position{0, 0, 0};
    k9::Vec3 facing{0, 0, 1};  // world direction it looks in
    Look look = Look::Civilian;
    int variant = 0;  // varies the clothes within a look
};

// The colours of a look; criminals all wear the armed criminal's.
k9::FigureClothes ClothesFor(Look look, int variant);
inline constexpr k9::Color kWolfCoat{0.46f, 0.46f, 0.48f, 1};

k9::GameObject* Target(k9::GameObject* parent, const TargetOptions& options);
k9::GameObject* Wolf(k9::GameObject* parent, const std::string& name, const k9::Vec3& position, const k9::Vec3& facing);

// A path through world points (the level roots sit at the origin), drawn
// straight between them so walkers keep to the streets.
k9::kits::SplinePath* Path(k9::GameObject* parent, const std::string& name, std::vector<k9::Vec3> points,
                           bool closed = false);
// Puts a character on a path; `enabled` false holds it until a script sets it off.
k9::kits::SplineFollower* Walk(k9::GameObject* character, k9::kits::SplinePath* path, float speed, bool enabled,
                               k9::kits::PathLoop loop = k9::kits::PathLoop::Once);

// A solid crate to hide behind.
k9::GameObject* Crate(k9::GameObject* parent, const std::string& name, const k9::Vec3& position, const k9::Vec3& size);

}  // namespace game::levels

#pragma once
// Small builders for the things the gameplay scene is made of: people as stick
// figures, the dogs, cars, buses and buildings with solid walls (the bike and
// the on-foot player come from their kits). They
// only create objects and set fields, so a scene can be built on the loader's
// worker thread.
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "game/world/destination_point.h"

namespace k9 {
class AudioSource;
}

namespace game::prefabs {

// Stands in for the dog's chase behaviour until the dog's AI is in the tree:
// held off until the level controller wakes it, beside the bark player that
// the outcome steps silence.
class DogChasePlaceholder : public k9::Component {
public:
    k9::Ref<k9::AudioSource> bark;
};

// Keeps the guns and hands under the on-foot camera in view on a narrow screen:
// they sit at the lower right of a wide one, and slide toward the middle as the
// screen's aspect falls below 3:2 (on a tall phone they would be off its edge).
class HeldInView : public k9::Component {
public:
    void LateUpdate() override;

private:
    std::vector<std::pair<k9::Ref<k9::GameObject>, float>> held_;  // each piece and its x on a wide screen
    float applied_ = -1;
};

// The shared clips, synthesised once per process.

// A box-shaped part drawn with one material; `size` is the full extent.
k9::GameObject* Box(k9::GameObject* parent, std::string name, const k9::Vec3& center, const k9::Vec3& size,
                    k9::MaterialPtr material);

// A stick-figure person with an animation controller, standing on its origin.
k9::GameObject* Person(k9::GameObject* parent, std::string name, k9::MaterialPtr body, k9::MaterialPtr head);

// The police dog's collar, and the marker over it while the officer rides.
inline constexpr k9::Color kDogCollar{1.0f, 0.82f, 0.05f, 1};
inline constexpr const char* kDogMarkerName = DestinationPoint::kDogMarkerName;

struct DogLook {
    k9::Color coat;
    k9::Color marks;
};
// A dog, authored hidden: stick-figure body, animation controller, a bark
// player that stays off until the dog stands at a goal, and the chase
// behaviour, switched off.
k9::GameObject* Dog(k9::Scene& scene, std::string name, const DogLook& look);

// One of the two outfit sets of a rider: helmet, tie, belt, hat on a person.
struct Outfit {
    k9::GameObject* helmet = nullptr;
    k9::GameObject* tie = nullptr;
    k9::GameObject* belt = nullptr;
    k9::GameObject* hat = nullptr;
};
// `seated`: for the rider on the bike, leaning over the bars.
Outfit DressOfficer(k9::GameObject* person, const std::string& suffix, k9::MaterialPtr helmet, k9::MaterialPtr dark,
                    bool seated = false);

// What the officer on foot sees of himself: a sleeve and a hand closed round
// the grip of the gun held at the camera's lower right; `grip` is the middle
// of the grip in the camera's space.
k9::GameObject* FirstPersonHand(k9::GameObject* cameraPivot, k9::MaterialPtr sleeve, const k9::Vec3& grip);
// The left hand under a long gun's fore-end at `at` (in `gun`'s space), its sleeve running to the lower left.
k9::GameObject* SupportHand(k9::GameObject* gun, k9::MaterialPtr sleeve, const k9::Vec3& at);

k9::GameObject* Car(k9::GameObject* parent, std::string name, const k9::Vec3& position, float yaw,
                    k9::MaterialPtr paint, k9::MaterialPtr glass, k9::MaterialPtr tyre);
k9::GameObject* Bus(k9::GameObject* parent, std::string name, const k9::Vec3& position, float yaw,
                    k9::MaterialPtr paint, k9::MaterialPtr glass, k9::MaterialPtr tyre);
// A block of a building standing on `base`, `size` wide, deep and high, with rows of windows.
k9::GameObject* Building(k9::GameObject* parent, std::string name, const k9::Vec3& base, const k9::Vec3& size,
                         k9::MaterialPtr wall, k9::MaterialPtr window);

}  // namespace game::prefabs

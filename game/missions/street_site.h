#pragma once
// The building blocks every mission's content is made of: the street around
// its checkpoint, walks along the city's streets, crowds and strollers, the
// trigger the bike rolls into, and sounds switched on later.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "game/scenes/city.h"
#include "game/scenes/levels_cast.h"
#include "game/sound/sound_board.h"

namespace k9 {
class AudioSource;
}

namespace game::missions {

using levels::Look;

// The middle of a pavement, measured from the middle of its street.
inline constexpr float kPavement = city::kStreetWidth * 0.5f + city::kPavementWidth * 0.5f;

// The street a mission plays out on: from the checkpoint `along` the street
// toward the open end, `side` across it.
struct Site {
    k9::Vec3 cp{0};
    k9::Vec3 along{0, 0, 1};
    k9::Vec3 side{1, 0, 0};
    k9::Vec3 At(float a, float s) const { return cp + along * a + side * s; }
};

// The site of a checkpoint; turns the checkpoint to face down its street.
Site MakeSite(k9::GameObject* checkpoint);

// A walk along the streets from `start` heading `dir`, turning toward the
// middle of the city at the outer intersections.
std::vector<k9::Vec3> StreetRoute(k9::Vec3 start, k9::Vec3 dir, float length);
// The same walk, ending at `end` instead of starting there.
std::vector<k9::Vec3> RouteTo(k9::Vec3 end, k9::Vec3 awayDir, float length);
// Adds a waypoint `before` metres ahead of the end of the last leg; returns its index.
int InsertBeforeEnd(std::vector<k9::Vec3>& points, float before);
std::vector<k9::Vec3> Loop(k9::Vec3 centre, float halfX, float halfZ);

// A call of `method` on `component` that does nothing once the component is gone.
template <class T, class M, class... A>
std::function<void()> Bind(T* component, M method, A... args) {
    k9::Ref<T> ref(component);
    return [ref, method, args...] {
        if (T* c = ref.get()) (c->*method)(args...);
    };
}

// People placed by offsets along and across the street.
struct Spot {
    float along, across;
};

// People who must not be shot (or who just stand there), facing the checkpoint unless `lookAt` is given.
void Crowd(k9::GameObject* root, const Site& site, const std::string& prefix, const char* tag, Look look,
           std::initializer_list<Spot> spots, int firstVariant = 0, k9::Vec3 lookAt = k9::Vec3(NAN));
// Strollers that walk a loop for the whole level.
void Strollers(k9::GameObject* root, const Site& site, const std::string& prefix, const char* tag,
               std::initializer_list<Spot> centres, float speed);

// A trigger box on the street around the checkpoint, so the bike sets it off
// a little before it reaches the checkpoint from either end.
k9::GameObject* ArrivalTrigger(k9::GameObject* root, const Site& site, const char* name);

// A sound on `g`; one not `enabled` sounds at once when switched on later.
k9::AudioSource* Sound(k9::GameObject* g, sound::Sfx sfx, bool loop = false, bool enabled = true);

}  // namespace game::missions

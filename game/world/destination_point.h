#pragma once
// The level's checkpoint. When the bike rolls in, riding ends: the bike and
// its controls go, the on-foot officer stands here with the shooting controls
// and the minimap, and in the armed-enemy levels the enemies wake. It fires
// once. Its object is named "DestinationPoint"; the dog runs to it.
#include "engine/core/core.h"

namespace game {

class DestinationPoint : public k9::Component {
public:
    static constexpr const char* kObjectName = "DestinationPoint";
    // The marker over each dog while riding; arriving takes it down.
    static constexpr const char* kDogMarkerName = "DogMarker";
    // Seconds the riding music takes to give way to the fighting music.
    static constexpr float kMusicCrossFade = 2.5f;

    void OnTriggerEnter(k9::Collider* other) override;

    // What the bike's arrival does; public so a picture can be set up at the checkpoint.
    void Arrive();
};

}  // namespace game

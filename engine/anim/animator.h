#pragma once
// Animation controller of a character: named bool parameters that scripts set
// ("idle", "walk", "run", "die", "shoot", ...) and the pose code reads. A
// parameter never set reads false.
#include <string>
#include <unordered_map>

#include "engine/core/component.h"

namespace k9 {

class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    // A trigger is a bool that stays set until ResetTrigger or ConsumeTrigger.
    void SetTrigger(const std::string& name) { SetBool(name, true); }
    void ResetTrigger(const std::string& name) { SetBool(name, false); }
    bool ConsumeTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }

    // Game time at which the parameter last changed its value: 0 when never set,
    // long ago when set while its scene was still being built.
    double ChangedAt(const std::string& name) const;
    // Seconds of game time the parameter has held its current value.
    double TimeInState(const std::string& name) const;

    // Playback rate of the pose clock; 0 freezes the character.
    float speed = 1.0f;

private:
    struct Param {
        bool value = false;
        double changedAt = 0;
    };
    std::unordered_map<std::string, Param> params_;
};

}  // namespace k9

#include "engine/anim/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace k9 {

void Animator::SetBool(const std::string& name, bool value) {
    auto [it, added] = params_.try_emplace(name);
    if (added || it->second.value != value) {
        // A scene still being built (maybe on the loader's thread) has no clock yet:
        // what it authors counts as having always been so.
        GameObject* go = gameObject();
        bool live = go && go->scene() && go->scene()->live();
        it->second.changedAt = live ? Time::time : -1e9;
    }
    it->second.value = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second.value;
}

bool Animator::ConsumeTrigger(const std::string& name) {
    if (!GetBool(name)) return false;
    SetBool(name, false);
    return true;
}

double Animator::ChangedAt(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0 : it->second.changedAt;
}

double Animator::TimeInState(const std::string& name) const { return Time::time - ChangedAt(name); }

}  // namespace k9

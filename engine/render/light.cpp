/*
 * Keeps the enabled lights and environments in the order they were enabled, so main() of each type
 * returns the one enabled longest. A component joins its list once and leaves it in OnDisable or,
 * at the latest, in its destructor.
 */
#include "engine/render/light.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace k9 {

Light* Light::main() { return enabled_.empty() ? nullptr : enabled_.front(); }

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() {
    RenderSystem::Get();
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Light::OnDisable() { std::erase(enabled_, this); }

// Erasing an absent pointer does nothing, so this may follow OnDisable.
Light::~Light() { std::erase(enabled_, this); }

Environment* Environment::main() { return enabled_.empty() ? nullptr : enabled_.front(); }

void Environment::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Environment::OnDisable() { std::erase(enabled_, this); }

Environment::~Environment() { std::erase(enabled_, this); }

}  // namespace k9

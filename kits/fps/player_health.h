#pragma once
// Health of the on-foot player. When it runs out the player dies once: the
// death sound plays, movement and weapons stop, and the screen fades to black
// over 1.2 s; the fade's final hook is where the game ends the level.
#include <functional>
#include <vector>

#include "engine/core/core.h"

namespace k9 {
class AudioSource;
}

namespace k9::kits {

class ScreenFade;

class PlayerHealth : public Component {
public:
    float maxHealth = 100;
    float health = 100;
    Ref<AudioSource> deathSound;
    Ref<ScreenFade> fade;
    Color fadeColor = Color::Black();
    float fadeLength = 1.2f;
    std::vector<std::function<void()>> onDeath;

    void ApplyDamage(float amount);
    void Heal(float amount);
    bool dead() const { return dead_; }

private:
    void Die();
    bool dead_ = false;
};

}  // namespace k9::kits

/*
 * Counts damage down to zero, then hides the prop once and ignores later hits.
 */
#include "kits/fps/destructible_prop.h"

namespace k9::kits {

void DestructibleProp::ApplyDamage(float amount) {
    if (broken_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints > 0) return;
    broken_ = true;
    gameObject()->SetActive(false);
}

}  // namespace k9::kits

/*
 * Starts at picture 0 each time it is enabled, then a coroutine picks a random one after each
 * wait, with `Show` changing index, picture and link together.
 */
#include "game/frontend/icon_promotions.h"

#include "engine/ui/image.h"
#include "game/frontend/front_end_links.h"

namespace game::frontend {

void IconPromotions::OnEnable() {
    Show(0);
    if (!icons.empty()) StartCoroutine(Switching());
}

void IconPromotions::OnDisable() { StopAllCoroutines(); }

void IconPromotions::Show(int k) {
    current_ = k;
    if (icon_sprite && k < int(icons.size())) icon_sprite->texture = icons[size_t(k)];
    if (k < int(urls.size())) current_url = urls[size_t(k)];
    else k9::Log::Warning("Promotion picture {} has no link", k);
}

k9::Coroutine IconPromotions::Switching() {
    while (true) {
        co_await k9::WaitForSecondsRealtime{time_to_change};
        // Both bounds are inclusive, hence the minus 1. `OnEnable` starts this loop only when
        // there are icons, as an empty list would give the invalid range 0 to -1. The same picture
        // can come up twice running.
        std::uniform_int_distribution<int> pick(0, int(icons.size()) - 1);
        Show(pick(rng_));
    }
}

void IconPromotions::urls_btn_clicked() { OpenLink(current_url); }

}  // namespace game::frontend

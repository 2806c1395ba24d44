#pragma once
// A promotion icon: shows one of its pictures, switches to a random one every
// time_to_change seconds of real time (a stopped game clock does not stop it),
// and opens the link of the picture on screen when pressed.
#include <random>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/texture.h"

namespace k9 {
class Image;
}

namespace game::frontend {

class IconPromotions : public k9::Component {
public:
    float time_to_change = 4.0f;
    k9::Ref<k9::Image> icon_sprite;
    std::vector<k9::TexturePtr> icons;
    std::vector<std::string> urls;  // urls[k] belongs to icons[k]
    std::string current_url;

    void OnEnable() override;
    void OnDisable() override;

    void urls_btn_clicked();

    int currentIndex() const { return current_; }
    // Fixed picks for tests.
    void Seed(uint32_t seed) { rng_.seed(seed); }

private:
    void Show(int k);
    k9::Coroutine Switching();

    int current_ = 0;
    std::mt19937 rng_{std::random_device{}()};
};

}  // namespace game::frontend

#pragma once
// A stand-alone preview switcher: plays the shop's preview swap over its own
// models. The garage uses it for the companion dogs beside the bike stand.
#include <vector>

#include "engine/core/core.h"

namespace game::frontend {

class CharacterSelectionDummy : public k9::Component {
public:
    std::vector<k9::Ref<k9::GameObject>> charArr;
    int current = 0;
    int prev = 0;

    static constexpr float kSwapDelay = 0.5f;

    void Start() override;
    void ChangeChar(int n);
    void Fun();

private:
    k9::GameObject* At(int i) const;
};

}  // namespace game::frontend

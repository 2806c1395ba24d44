/*
 * Carries a level from its typed objective into play and reads back the analytics events recorded
 * on the way. StartPlay relies on FinishTyping, because the click is made only once OK is
 * interactable. The event queries scan a global list that the fixture's constructor empties.
 */
#include "tests/game/level/gameplay_fixture.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"

namespace k9test {

void GameplayFixture::FinishTyping() {
    // The bound turns an objective that never finishes into a test failure rather than an endless
    // loop.
    for (int i = 0; i < 100000; ++i) {
        auto* ok = ui().btn_okay->GetComponent<k9::Button>();
        if (ok->interactable) return;
        Step();
    }
    ADD_FAILURE() << "the objective never finished typing";
}

void GameplayFixture::StartPlay() {
    FinishTyping();
    ASSERT_TRUE(ui().btn_okay->GetComponent<k9::Button>()->Click());
}

int GameplayFixture::Events(const std::string& name) const {
    int n = 0;
    for (auto& e : k9::Analytics::Events()) n += e.name == name;
    return n;
}

int GameplayFixture::LastEventLevel(const std::string& name) const {
    // Stays -1 if no such event carries a "gameplay" value; otherwise later events overwrite
    // earlier ones.
    int level = -1;
    for (auto& e : k9::Analytics::Events())
        if (e.name == name)
            for (auto& [k, v] : e.values)
                if (k == "gameplay") level = v;
    return level;
}

}  // namespace k9test

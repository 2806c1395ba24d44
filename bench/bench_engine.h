#pragma once
// What the game benchmarks share: an engine with the input and UI systems the
// game's scenes expect, and a level brought to the moment worth measuring.
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"
#include "game/level/general.h"
#include "game/level/ui_script.h"
#include "game/scenes/build_list.h"
#include "game/scenes/gameplay_scene.h"

namespace bench {

struct BenchEngine {
    k9::Engine engine;
    k9::InputSystem input;
    k9::UISystem ui;
    BenchEngine() {
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
    }
    ~BenchEngine() {
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
    }
};

// The level opened, its objective's OK pressed, and the game run on for a while:
// traffic moving, the dog leading, walkers out.
inline void PlayLevelFor(k9::Engine& engine, int level, float secondsAfterOk) {
    game::RegisterScenes();
    game::General::CurrentLevel = level;
    engine.StartScene(game::kGameplaySceneName);
    engine.Advance(0.5f);
    if (auto* controller = game::UIScript::instance.get()) controller->BtnOk();
    engine.Advance(secondsAfterOk);
}

}  // namespace bench

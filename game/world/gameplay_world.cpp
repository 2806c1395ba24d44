/*
 * Gives a built gameplay scene its dog AI, traffic, bounds and fountain, working on objects
 * UIScript already holds. The level table supplies the points traffic should start away from. The
 * traffic root then joins the levels' parent as a crowd for CityBounds.
 */
#include "game/world/gameplay_world.h"

#include "game/level/ui_script.h"
#include "game/world/animal_ai.h"
#include "game/world/city_bounds.h"
#include "game/world/fountain.h"
#include "game/world/traffic.h"

namespace game::world {

std::vector<k9::Vec3> KeepClearPoints(const LevelTable& table) {
    std::vector<k9::Vec3> out;
    for (const LevelEntry& e : table.levels)
        for (const Placement* p : {&e.bikeStart, &e.dogStart, &e.checkpoint}) out.push_back(p->position);
    return out;
}

void AddWorldToGameplay(k9::Scene& scene, UIScript& ui, const LevelTable& table, const DogTuning& dogs) {
    // An empty dog slot still gets a null entry, so dogChase[i] matches Players[i].
    ui.dogChase.clear();
    for (const k9::Ref<k9::GameObject>& dog : ui.Players)
        ui.dogChase.emplace_back(dog ? AddAnimalAI(dog.get(), ui.bicycle.get(), dogs) : nullptr);

    // Built before the bounds, whose crowds list needs the traffic root.
    k9::GameObject* traffic = BuildTraffic(scene, CityTrafficLoops(), KeepClearPoints(table));
    auto* bounds = scene.CreateObject("CityBounds")->AddComponent<CityBounds>();
    for (const auto& go : {ui.bicycle, ui.stickman}) bounds->watched.push_back(go);
    for (const auto& dog : ui.Players) bounds->watched.push_back(dog);
    bounds->crowds = {k9::Ref<k9::GameObject>(ui.LevelsParent.get()), k9::Ref<k9::GameObject>(traffic)};
    BuildFountain(scene, kCityFountainPosition);
    AddPartnerDogToLevel(ui.LevelsParent.get(), ui.bicycle.get());
}

}  // namespace game::world

/*
 * Turns a level's look into light settings and material colours. BuildAtmosphere puts the sun, the
 * air and the component on one object, since Apply finds the other two through GetComponent. Awake
 * picks the look by General::CurrentLevel, so that must be set before the scene wakes. The
 * materials are shared, so a colour set here shows wherever they are used.
 */
#include "game/world/level_atmosphere.h"

#include "game/level/general.h"

namespace game::world {

void ApplyLook(const LevelLook& look, k9::Light& sun, k9::Environment& air) {
    sun.color = look.sunColor;
    sun.intensity = look.sunIntensity;
    sun.transform().SetRotation(k9::LookRotation(glm::normalize(look.sunDirection)));
    k9::Atmosphere& a = air.atmosphere;
    a.skyTop = look.skyTop;
    a.skyHorizon = look.skyHorizon;
    a.fogColor = look.fogColor;
    a.fogStart = look.fogStart;
    a.fogEnd = look.fogEnd;
    a.ambient = look.ambient;
    // The moon is no disc of light; a low sun is a big one.
    a.sunDisc = look.time == "night" ? 0.0f : 1.0f;
}

void LevelAtmosphere::Apply(const LevelLook& look) {
    auto* sun = GetComponent<k9::Light>();
    auto* air = GetComponent<k9::Environment>();
    if (sun && air) ApplyLook(look, *sun, *air);
    // Both outcomes write a colour, so going from a night look back to a day one restores the
    // stored day colours.
    const bool glow = look.streetLights;
    // Colours above one stay bright whatever the light: the lamps and windows light themselves.
    if (materials.litWindow)
        materials.litWindow->color = glow ? k9::Color{2.2f, 1.75f, 0.9f, 1} : materials.litWindowDay;
    if (materials.darkWindow)
        materials.darkWindow->color = glow ? k9::Color{0.1f, 0.12f, 0.18f, 1} : materials.darkWindowDay;
    if (materials.lamp) materials.lamp->color = glow ? k9::Color{3.0f, 2.6f, 1.6f, 1} : materials.lampDay;
}

void LevelAtmosphere::Awake() {
    const int level = General::CurrentLevel;
    // An index outside the list keeps the look BuildAtmosphere applied.
    if (level >= 0 && level < int(looks.size())) Apply(looks[size_t(level)]);
}

LevelAtmosphere* BuildAtmosphere(k9::Scene& scene, const std::vector<LevelLook>& looks,
                                 const NightMaterials& materials) {
    k9::GameObject* sky = scene.CreateObject("Sky");
    sky->AddComponent<k9::Light>();
    sky->AddComponent<k9::Environment>();
    auto* atmosphere = sky->AddComponent<LevelAtmosphere>();
    atmosphere->looks = looks;
    atmosphere->materials = materials;
    if (!looks.empty()) atmosphere->Apply(looks.front());
    return atmosphere;
}

}  // namespace game::world

#pragma once
// The sun: a directional light shining along its object's +z.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace k9 {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;

    // The first enabled light, or null (the renderer then uses a default sun).
    static Light* main();
    Vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    static inline std::vector<Light*> enabled_;
};

// The air of a scene: a sky gradient behind the world and distance fog that
// fades far things into the horizon. Scenes without one keep the plain clear
// colour and no fog.
struct Atmosphere {
    Color skyTop{0.25f, 0.45f, 0.8f, 1};
    Color skyHorizon{0.7f, 0.8f, 0.9f, 1};
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogStart = 60.0f;  // metres from the eye where fog begins
    float fogEnd = 260.0f;   // and where it hides everything
    Color ambient{0.38f, 0.40f, 0.45f, 1};
    // How big the sun's disc is in the sky (0 hides it, as at night).
    float sunDisc = 1.0f;
};

class Environment : public Component {
public:
    Atmosphere atmosphere;

    // The first enabled one, or null.
    static Environment* main();

    void OnEnable() override;
    void OnDisable() override;
    ~Environment() override;

private:
    static inline std::vector<Environment*> enabled_;
};

// Scene-wide lighting that belongs to no object.
struct RenderSettings {
    static inline Color ambientLight{0.38f, 0.40f, 0.45f, 1};
    // Used when the scene has no enabled light: from above, slightly ahead and to the side.
    static inline Vec3 defaultLightDirection{-0.3f, -1.0f, 0.45f};
    // Nothing further than this from the camera is drawn (0: as far as the
    // camera's far plane); a scene with fog sets it where the fog hides all.
    static inline float drawDistance = 0;
};

}  // namespace k9

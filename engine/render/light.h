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

#pragma once
// The scene "AdTest": the test panel with a button for every controller
// operation, an icon ad, a native ad frame and the console log.
namespace k9 {
class Scene;
}

namespace Orvex {

inline constexpr const char* kAdTestSceneName = "AdTest";

// Creates the controller too when none exists yet (the scene started directly).
void BuildAdTestScene(k9::Scene& scene);

}  // namespace Orvex

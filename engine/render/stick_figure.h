#pragma once
// A character drawn as a stick figure: limbs as thin cylinders, joints and
// head as spheres, posed every frame from the Animator on its object (or a
// parent). Material slot 0, when set, dresses the body and slot 1 the head;
// otherwise the colours below are used.
#include "engine/anim/stick_pose.h"
#include "engine/render/renderer.h"

namespace k9 {

class Animator;

class StickFigure : public Renderer {
public:
    StickBody body = StickBody::Biped;
    Color bodyColor{0.12f, 0.12f, 0.14f, 1};
    Color headColor{0.93f, 0.78f, 0.64f, 1};
    float scale = 1.0f;  // on top of the object's own scale
    // Seconds added to the pose clock; by default derived from the object so a crowd is not in step.
    float phase = -1.0f;

    const Animator* animator() const;
    // The pose this frame, in the figure's own space (before `scale`).
    StickPose CurrentPose() const;
    MaterialPtr bodyMaterial() const;
    MaterialPtr headMaterial() const;

    void Collect(DrawCollector& out) const override;
};

}  // namespace k9

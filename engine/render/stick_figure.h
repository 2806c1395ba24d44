#pragma once
// A character drawn from its stick pose with volume, posed every frame from
// the Animator on its object (or a parent). A person gets a rounded torso,
// hips, limbs of two thicknesses, hands, shoes, a head with hair (or a cap)
// and an optional scarf; a four-legged animal a rounded body, a neck, a head
// with snout and ears, paws, a tail and an optional collar. Every figure
// casts a soft round shadow under its feet.
//
// Material slots, each optional (the colours below stand in):
//   0 body (shirt or coat)  1 head (skin or marks)  2 legs (trousers)
//   3 hair or cap            4 accent (scarf or collar)
#include "engine/anim/stick_pose.h"
#include "engine/render/renderer.h"

namespace k9 {

class Animator;

// A person's colours in one place, so a look can be handed around.
struct FigureClothes {
    Color shirt{0.12f, 0.12f, 0.14f, 1};
    Color skin{0.93f, 0.78f, 0.64f, 1};
    Color legs{0, 0, 0, 0};
    Color hair{0.2f, 0.13f, 0.08f, 1};
    Color accent{0, 0, 0, 0};
    bool gun = false;
};

class StickFigure : public Renderer {
public:
    StickBody body = StickBody::Biped;
    Color bodyColor{0.12f, 0.12f, 0.14f, 1};
    Color headColor{0.93f, 0.78f, 0.64f, 1};
    // Alpha 0: the legs wear the body's colour.
    Color legsColor{0, 0, 0, 0};
    // Alpha 0: no hair (an animal's ears take the head's colour).
    Color hairColor{0.2f, 0.13f, 0.08f, 1};
    // Alpha 0: no scarf or collar.
    Color accentColor{0, 0, 0, 0};
    float scale = 1.0f;  // on top of the object's own scale
    // Seconds added to the pose clock; by default derived from the object so a crowd is not in step.
    float phase = -1.0f;
    bool blobShadow = true;
    // A dark pistol in the right hand, drawn along the forearm.
    bool holdsGun = false;

    // Sets the colours above (and the gun) from one look; material slots still win.
    void Dress(const FigureClothes& clothes);

    const Animator* animator() const;
    // The pose this frame, in the figure's own space (before `scale`).
    StickPose CurrentPose() const;
    MaterialPtr bodyMaterial() const;
    MaterialPtr headMaterial() const;
    // The material of a slot, else a flat one of `fallback`; null when the fallback is clear.
    MaterialPtr SlotMaterial(int slot, const Color& fallback) const;

    void Collect(DrawCollector& out) const override;

    static constexpr int kLegsSlot = 2, kHairSlot = 3, kAccentSlot = 4;
};

}  // namespace k9

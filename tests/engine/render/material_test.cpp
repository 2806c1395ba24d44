/*
 * Pins down how materials are shared and when they are copied. A renderer hands out its list by
 * value but the materials in it by shared pointer, so replacing a slot needs the list given back,
 * while changing a material shows on every renderer that holds it. The later tests cover named
 * texture and colour slots, and the identity that keeps materials in separate batches.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

using namespace k9;

namespace {

std::vector<MaterialPtr> Mats(std::initializer_list<const char*> names) {
    std::vector<MaterialPtr> out;
    for (const char* n : names) out.push_back(Material::Create(n));
    return out;
}

// The bike is dressed by copying its lists, changing one slot and giving them back.
TEST(RendererMaterials, ListIsACopyUntilGivenBack) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    auto* frame = s.CreateObject("body")->AddComponent<MeshRenderer>();
    auto* wheel1 = s.CreateObject("wheel1")->AddComponent<MeshRenderer>();
    auto* wheel2 = s.CreateObject("wheel2")->AddComponent<MeshRenderer>();
    frame->SetMaterials(Mats({"chrome", "seat", "paint"}));
    auto tyre = Material::Create("tyre");
    wheel1->SetMaterials({tyre, Material::Create("rim")});
    wheel2->SetMaterials({tyre, Material::Create("rim")});
    auto red = Material::Create("red paint");
    auto redRim = Material::Create("red rim");

    // These are copies of the lists, so the writes below touch no renderer until SetMaterials is
    // called.
    auto frameList = frame->materials();
    auto w1 = wheel1->materials();
    auto w2 = wheel2->materials();
    frameList[2] = red;
    w1[1] = redRim;
    w2[1] = redRim;
    EXPECT_EQ(frame->MaterialAt(2)->name, "paint");  // not yet given back
    EXPECT_EQ(wheel1->MaterialAt(1)->name, "rim");

    frame->SetMaterials(frameList);
    wheel1->SetMaterials(w1);
    wheel2->SetMaterials(w2);
    EXPECT_EQ(frame->MaterialAt(2), red);
    EXPECT_EQ(frame->MaterialAt(0)->name, "chrome");
    EXPECT_EQ(wheel1->MaterialAt(1), redRim);
    EXPECT_EQ(wheel2->MaterialAt(1), redRim);
    // Slot 0 was never changed, so it still holds the very tyre that both wheels were given.
    EXPECT_EQ(wheel2->material(), tyre);
    // The list has three slots, and an index past its end gives null instead of failing.
    EXPECT_EQ(frame->MaterialAt(3), nullptr);
}

TEST(RendererMaterials, SlotZeroIsSharedBetweenRenderers) {
    Engine engine;
    Scene& s = engine.NewEmptyScene();
    auto shirt = Material::Create("body_mat");
    auto* a = s.CreateObject("rider")->AddComponent<MeshRenderer>(MeshKind::Capsule, shirt);
    auto* b = s.CreateObject("preview")->AddComponent<MeshRenderer>(MeshKind::Capsule, shirt);
    auto tex = Texture2D::Solid(Color{0, 0, 1, 1}, "police");
    // Writes through to the one shirt object, which is why b sees the texture without being
    // touched.
    a->material()->mainTexture = tex;
    EXPECT_EQ(b->material()->mainTexture, tex);
}

TEST(Material, NamedSlotsMapToTheMainTextureAndColour) {
    Material m("liquid");
    auto atlas = std::make_shared<Texture2D>(64, 64, "atlas");
    m.SetTexture(Material::kMainTex, atlas);
    m.SetTextureScale("_MainTex", Vec2(2, 3));
    m.SetTextureOffset("_MainTex", Vec2(0.25f, 0.5f));
    m.SetColor("_Color", Color{1, 0, 0, 1});
    EXPECT_EQ(m.mainTexture, atlas);
    EXPECT_EQ(m.mainTextureScale, Vec2(2, 3));
    EXPECT_EQ(m.mainTextureOffset, Vec2(0.25f, 0.5f));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(m.color, (Color{1, 0, 0, 1}));

    // Other slots are kept apart from the main one.
    auto bump = std::make_shared<Texture2D>(4, 4);
    m.SetTexture("_BumpMap", bump);
    m.SetTextureScale("_BumpMap", Vec2(5, 5));
    EXPECT_EQ(m.GetTexture("_BumpMap"), bump);
    EXPECT_EQ(m.GetTexture("_MainTex"), atlas);
    EXPECT_EQ(m.mainTextureScale, Vec2(2, 3));
    // A slot that was never set reports a neutral scale of 1 and no texture.
    EXPECT_EQ(m.GetTextureScale("_Missing"), Vec2(1, 1));
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
}

TEST(Material, CopyLooksTheSameButBatchesApart) {
    auto a = Material::Create("gun", Color{0.5f, 0.5f, 0.5f, 1});
    a->mainTextureOffset = Vec2(0.1f, 0);
    Material b(*a);
    EXPECT_EQ(b.color, a->color);
    EXPECT_EQ(b.mainTextureOffset, a->mainTextureOffset);
    // The copy gets an id of its own, so equal looks do not merge the two materials.
    EXPECT_NE(b.id(), a->id());
    // Pointers are compared here: asking for the same flat colour twice returns the same object,
    // so such draws can share a batch.
    EXPECT_EQ(Material::Flat(Color{1, 0, 0, 1}), Material::Flat(Color{1, 0, 0, 1}));
    EXPECT_NE(Material::Flat(Color{1, 0, 0, 1}), Material::Flat(Color{0, 1, 0, 1}));
}

}  // namespace

/*
 * Builds the five guns from boxes, cylinders and a sphere. BuildGunModel adds a child with a mesh
 * renderer, takes its part list from Build and binds the materials the parts refer to by slot. The
 * guns share one frame: x runs along the barrel toward the muzzle, y is up and z is across.
 * GunHoldOf keeps its own points in that frame, so a change of shape in Build has to be carried
 * over there by hand.
 */
#include "game/frontend/gun_models.h"

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "game/frontend/gun_skins.h"

namespace game::frontend {

using k9::MeshKind;
using k9::MeshPart;
using k9::Vec3;

namespace {

// Material slots: these numbers index the list given to SetMaterials in BuildGunModel, so the two
// orders must agree.
constexpr int kBody = 0, kSecond = 1, kMetal = 2, kGrip = 3;
// Cylinders stand along y; turned a quarter about z they lie along the barrel.
const Vec3 kAlongX{0, 0, 90};

// Collects one gun's parts. Each method appends to `out` and returns the same object, so calls can
// be chained; a shape with no method here, such as a sphere, is pushed into `out` directly.
class Parts {
public:
    // A box in the side view (x along the barrel, y up), `tilt` degrees about z.
    Parts& Box(float x, float y, float len, float tall, float thick, int slot, float tilt = 0) {
        out.push_back(MeshPart::At(MeshKind::Box, {x, y, 0}, {len, tall, thick}, slot, {0, 0, tilt}));
        return *this;
    }
    // The same, off the middle toward the gun's right (+z) or left.
    Parts& SideBox(float x, float y, float z, float len, float tall, float thick, int slot) {
        // z is the centre of the box. The shotgun's side plate, 0.006 thick at z 0.052, runs from
        // 0.049 to 0.055: it sinks 0.001 into the receiver, whose face is at 0.05, and stands
        // 0.005 proud of it.
        out.push_back(MeshPart::At(MeshKind::Box, {x, y, z}, {len, tall, thick}, slot));
        return *this;
    }
    Parts& Tube(float x, float y, float diameter, float length, int slot, float z = 0) {
        // The length goes in the middle of the size because the cylinder's axis is y until kAlongX
        // turns it.
        out.push_back(MeshPart::At(MeshKind::Cylinder, {x, y, z}, {diameter, length, diameter}, slot, kAlongX));
        return *this;
    }
    // A magazine that curves forward: `count` pieces from the top (x, y) down, the
    // first leaning `from` degrees forward and the last `to`.
    Parts& Magazine(float x, float y, float width, float thick, float piece, int count, float from, float to) {
        // x and y act as a cursor: they start at the top, and each piece moves them one `piece`
        // along its own lean, so the next begins where this one ended.
        for (int i = 0; i < count; ++i) {
            // Spreads the lean evenly: 4 pieces from 6 to 26 degrees get 6, 12.7, 19.3 and 26. The
            // max keeps a single piece from dividing by zero and leaves it at `from`.
            const float a = from + (to - from) * float(i) / float(std::max(1, count - 1));
            const float r = glm::radians(a);
            // An angle of 0 points straight down and a positive one swings toward the muzzle; the
            // box below is turned by the same angle, so it lies along this direction.
            const Vec3 dir{std::sin(r), -std::cos(r), 0};
            const Vec3 c = Vec3(x, y, 0) + dir * (piece * 0.5f);
            // Each box is 8% longer than its step, 0.1296 for a piece of 0.12, so neighbours
            // overlap and the change of angle opens no gap between them.
            out.push_back(MeshPart::At(MeshKind::Box, c, {width, piece * 1.08f, thick}, kMetal, {0, 0, a}));
            x += dir.x * piece;
            y += dir.y * piece;
        }
        return *this;
    }
    std::vector<MeshPart> out;
};

// Each gun from the side: the silhouette a player knows it by.
std::vector<MeshPart> Build(int gun) {
    Parts p;
    // Numbers outside 1 to 4, 0 included, give the pistol; GunHoldOf falls back the same way.
    switch (gun) {
        case 1:  // pump shotgun: barrel over the magazine tube, a ribbed pump, a long straight stock
            p.Tube(0.45f, 0.12f, 0.075f, 1.3f, kMetal)
                .Tube(0.33f, 0.035f, 0.07f, 0.98f, kMetal)
                .Box(0.47f, 0.035f, 0.4f, 0.12f, 0.11f, kBody);
            // Five ribs, at 0.31, 0.39, 0.47, 0.55 and 0.63. Each is 0.005 taller and thicker than
            // the pump box, so it shows on the surface instead of vanishing inside.
            for (float x = 0.31f; x < 0.64f; x += 0.08f) p.Box(x, 0.035f, 0.018f, 0.125f, 0.115f, kMetal);
            p.Box(-0.3f, 0.08f, 0.44f, 0.18f, 0.1f, kBody)
                .SideBox(-0.27f, 0.11f, 0.052f, 0.16f, 0.05f, 0.006f, kMetal)
                .Box(-0.34f, -0.035f, 0.16f, 0.022f, 0.05f, kMetal)
                .Box(-0.27f, -0.01f, 0.022f, 0.06f, 0.05f, kMetal)
                .Box(-0.33f, 0.0f, 0.02f, 0.06f, 0.03f, kMetal, 10)
                .Box(-0.62f, 0.01f, 0.32f, 0.12f, 0.09f, kBody, 8)
                .Box(-0.92f, -0.04f, 0.34f, 0.17f, 0.09f, kBody, 8)
                .Box(-1.12f, -0.08f, 0.12f, 0.23f, 0.092f, kBody, 8)
                .Box(-1.19f, -0.09f, 0.03f, 0.24f, 0.096f, kGrip, 8);
            p.out.push_back(MeshPart::At(MeshKind::Sphere, {1.08f, 0.17f, 0}, Vec3(0.03f), kMetal));
            break;
        case 2:  // mp5: round receiver, slim handguard, cocking tube, drum and hooded sights,
                 // a thin curved magazine and a sliding stock on two rods
            p.Tube(0.05f, 0.11f, 0.15f, 0.76f, kBody)
                .Box(0.05f, 0.05f, 0.76f, 0.1f, 0.12f, kBody)
                .Box(0.57f, 0.07f, 0.32f, 0.13f, 0.13f, kBody)
                .Box(0.57f, 0.0f, 0.28f, 0.03f, 0.1f, kBody)
                .Tube(0.55f, 0.2f, 0.05f, 0.46f, kMetal)
                .Tube(0.82f, 0.1f, 0.05f, 0.22f, kMetal)
                .Tube(0.95f, 0.1f, 0.07f, 0.06f, kMetal)
                .Box(0.74f, 0.24f, 0.05f, 0.06f, 0.05f, kMetal)
                .SideBox(0.74f, 0.27f, 0.045f, 0.04f, 0.12f, 0.015f, kMetal)
                .SideBox(0.74f, 0.27f, -0.045f, 0.04f, 0.12f, 0.015f, kMetal)
                .Box(0.74f, 0.33f, 0.04f, 0.015f, 0.105f, kMetal)
                .Box(-0.22f, 0.2f, 0.08f, 0.05f, 0.06f, kMetal);
            p.out.push_back(MeshPart::At(MeshKind::Cylinder, {-0.22f, 0.26f, 0}, {0.1f, 0.06f, 0.1f}, kMetal, kAlongX));
            p.Box(0.22f, -0.02f, 0.13f, 0.08f, 0.08f, kBody)
                .Magazine(0.22f, -0.04f, 0.09f, 0.05f, 0.12f, 4, 6, 26)
                .Box(-0.04f, -0.02f, 0.32f, 0.07f, 0.1f, kSecond)
                .Box(-0.14f, -0.15f, 0.12f, 0.26f, 0.09f, kSecond, -15)
                .Box(0.02f, -0.1f, 0.15f, 0.02f, 0.05f, kMetal)
                .Box(0.07f, -0.07f, 0.02f, 0.06f, 0.05f, kMetal)
                .Box(0.02f, -0.06f, 0.02f, 0.05f, 0.03f, kMetal, 10)
                .Tube(-0.55f, 0.13f, 0.025f, 0.46f, kMetal, 0.045f)
                .Tube(-0.55f, 0.13f, 0.025f, 0.46f, kMetal, -0.045f)
                .Box(-0.79f, 0.07f, 0.05f, 0.24f, 0.12f, kGrip);
            break;
        case 3:  // ak47: wooden furniture, the gas tube over the barrel, a tall front sight and the
                 // strongly curved magazine
            p.Box(0, 0.06f, 0.62f, 0.15f, 0.11f, kSecond)
                .Box(0, 0.15f, 0.58f, 0.045f, 0.1f, kSecond)
                .Box(0.36f, 0.17f, 0.1f, 0.06f, 0.08f, kMetal)
                .SideBox(0.06f, 0.1f, 0.058f, 0.3f, 0.03f, 0.01f, kMetal)
                .Box(0.56f, 0.04f, 0.36f, 0.12f, 0.12f, kBody)
                .Box(0.53f, 0.15f, 0.3f, 0.07f, 0.09f, kBody)
                .Box(0.75f, 0.12f, 0.06f, 0.11f, 0.07f, kMetal)
                .Tube(0.87f, 0.08f, 0.045f, 0.36f, kMetal)
                .Box(0.98f, 0.15f, 0.04f, 0.15f, 0.05f, kMetal)
                .Tube(1.07f, 0.08f, 0.055f, 0.08f, kMetal)
                .Magazine(0.17f, -0.02f, 0.13f, 0.07f, 0.1f, 5, 12, 44)
                .Box(-0.14f, -0.14f, 0.1f, 0.24f, 0.085f, kBody, -18)
                .Box(-0.01f, -0.04f, 0.18f, 0.02f, 0.05f, kMetal)
                .Box(0.01f, -0.01f, 0.02f, 0.05f, 0.03f, kMetal, 10)
                .Box(-0.55f, 0.0f, 0.56f, 0.12f, 0.08f, kBody, 10)
                .Box(-0.78f, -0.06f, 0.2f, 0.19f, 0.085f, kBody, 10)
                .Box(-0.88f, -0.08f, 0.03f, 0.2f, 0.09f, kMetal, 10);
            break;
        case 4:  // m4: flat top with its rail, round handguard, the triangle front sight, a
                 // straight magazine, the buffer tube and a sliding stock
            p.Box(0, 0.12f, 0.5f, 0.1f, 0.1f, kBody)
                .Box(-0.02f, 0.03f, 0.42f, 0.09f, 0.09f, kBody)
                .Box(0.14f, -0.04f, 0.13f, 0.1f, 0.09f, kBody)
                .Box(0, 0.185f, 0.5f, 0.03f, 0.07f, kMetal);
            // Seven teeth, from -0.22 to 0.17; the next, at 0.235, is past the limit. They all
            // stay on the rail, which spans -0.25 to 0.25.
            for (float x = -0.22f; x <= 0.23f; x += 0.065f) p.Box(x, 0.205f, 0.025f, 0.02f, 0.075f, kMetal);
            p.Box(-0.2f, 0.24f, 0.06f, 0.07f, 0.05f, kMetal)
                .Box(-0.27f, 0.17f, 0.06f, 0.03f, 0.09f, kMetal)
                .SideBox(0.05f, 0.12f, 0.051f, 0.12f, 0.04f, 0.006f, kMetal)
                .Tube(0.45f, 0.11f, 0.13f, 0.4f, kBody)
                .Box(0.63f, 0.11f, 0.05f, 0.07f, 0.06f, kMetal)
                .Box(0.63f, 0.23f, 0.03f, 0.18f, 0.03f, kMetal)
                .Box(0.6f, 0.2f, 0.03f, 0.14f, 0.03f, kMetal, 25)
                .Tube(0.77f, 0.1f, 0.04f, 0.3f, kMetal)
                .Tube(0.94f, 0.1f, 0.055f, 0.08f, kMetal)
                .Magazine(0.15f, -0.08f, 0.12f, 0.07f, 0.11f, 3, 4, 12)
                .Box(-0.14f, -0.1f, 0.09f, 0.22f, 0.08f, kGrip, -22)
                .Box(-0.02f, -0.045f, 0.15f, 0.02f, 0.05f, kMetal)
                .Box(0, -0.01f, 0.02f, 0.05f, 0.03f, kMetal, 10)
                .Tube(-0.45f, 0.1f, 0.07f, 0.42f, kMetal)
                .Box(-0.6f, 0.07f, 0.26f, 0.1f, 0.08f, kGrip)
                .Box(-0.62f, -0.02f, 0.18f, 0.08f, 0.07f, kGrip, -15)
                .Box(-0.74f, 0.02f, 0.04f, 0.21f, 0.085f, kGrip);
            break;
        default:  // m1911 pistol: slide with rear serrations and sights, hammer, guard, raked grip
            p.Box(0.05f, 0.165f, 0.82f, 0.15f, 0.1f, kBody)
                .Box(0.0f, 0.06f, 0.6f, 0.07f, 0.09f, kBody)
                .Tube(0.465f, 0.15f, 0.07f, 0.03f, kMetal)
                .Box(-0.22f, -0.14f, 0.19f, 0.36f, 0.1f, kBody, -12)
                .SideBox(-0.22f, -0.13f, 0.052f, 0.13f, 0.24f, 0.01f, kGrip)
                .SideBox(-0.22f, -0.13f, -0.052f, 0.13f, 0.24f, 0.01f, kGrip)
                .Box(-0.26f, -0.325f, 0.2f, 0.03f, 0.1f, kMetal, -12)
                .Box(-0.36f, 0.05f, 0.1f, 0.04f, 0.09f, kBody, 20)
                .Box(-0.385f, 0.22f, 0.05f, 0.06f, 0.04f, kMetal, -30)
                .Box(-0.3f, 0.255f, 0.05f, 0.03f, 0.09f, kMetal)
                .Box(0.42f, 0.25f, 0.03f, 0.03f, 0.03f, kMetal)
                .Box(0.0f, -0.04f, 0.2f, 0.025f, 0.05f, kMetal)
                .Box(0.095f, -0.005f, 0.025f, 0.07f, 0.05f, kMetal)
                .Box(-0.02f, 0.0f, 0.025f, 0.06f, 0.035f, kMetal, 8)
                .SideBox(0.02f, 0.1f, 0.052f, 0.14f, 0.025f, 0.01f, kMetal);
            // Four serrations, from -0.3 to -0.195. At 0.104 thick against the slide's 0.1, they
            // stand out 0.002 on each side.
            for (int i = 0; i < 4; ++i) p.Box(-0.3f + float(i) * 0.035f, 0.165f, 0.012f, 0.12f, 0.104f, kMetal);
            break;
    }
    return p.out;
}

}  // namespace

// These points follow the shapes in Build. The second is the barrel's front end: the ak47's last
// tube is centred at 1.07 and 0.08 long, so 1.07 + 0.04 = 1.11. The last is the centre of the pump
// or handguard, such as (0.47, 0.035) for the shotgun; the pistol has none and leaves that member
// at its default.
GunHold GunHoldOf(int gun) {
    switch (gun) {
        case 1: return {{-0.58f, 0.03f, 0}, {1.1f, 0.12f, 0}, 0.36f, {0.47f, 0.035f, 0}};
        case 2: return {{-0.14f, -0.13f, 0}, {0.98f, 0.1f, 0}, 0.3f, {0.57f, 0.07f, 0}};
        case 3: return {{-0.14f, -0.12f, 0}, {1.11f, 0.08f, 0}, 0.34f, {0.56f, 0.04f, 0}};
        case 4: return {{-0.14f, -0.09f, 0}, {0.98f, 0.1f, 0}, 0.34f, {0.45f, 0.11f, 0}};
        default: return {{-0.22f, -0.12f, 0}, {0.48f, 0.165f, 0}, 0.2f};
    }
}

k9::GameObject* BuildGunModel(k9::GameObject* parent, int gun, std::string name) {
    k9::GameObject* go = parent->CreateChild(std::move(name));
    auto* r = go->AddComponent<k9::MeshRenderer>();
    r->parts = Build(gun);
    k9::MaterialPtr first = GunMaterial(gun);
    k9::MaterialPtr second = GunSecondMaterial(gun);
    // Grip panels, stocks and butt pads: black polymer on every skin.
    static const k9::MaterialPtr kPolymer = k9::Material::Flat({0.09f, 0.09f, 0.1f, 1});
    // The order is that of the slots: body, second, metal, grip. A gun without a second material
    // repeats the first, so its kSecond parts still have one. kPolymer is created once and shared
    // by all the models.
    r->SetMaterials({first, second ? second : first, GunMetalMaterial(), kPolymer});
    return go;
}

}  // namespace game::frontend

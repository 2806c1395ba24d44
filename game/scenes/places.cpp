/*
 * Turns a place name into an enum value and builds that place's scenery near a checkpoint, as one
 * object under the level root. Build derives an origin and a sideways direction from the Where it
 * is given, picks one builder function, and has Frame turn the root so that the builder can work
 * in fixed local coordinates. The builders only fill the Kit they are handed: visible parts go in
 * through Add, colliders through Solid. Kit gathers colours along the way, so Finish has to run
 * after the last Add. The root carries kPlaceTag, which is how Find gets it back later, and a
 * named child marks the point to look at.
 */
#include "game/scenes/places.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/scenes/city.h"
#include "game/scenes/prefabs.h"
#include "game/world/fountain.h"

namespace game::places {

using k9::Color;
using k9::GameObject;
using k9::Material;
using k9::MaterialPtr;
using k9::MeshKind;
using k9::MeshPart;
using k9::Vec3;

namespace {

// FromName compares against these spellings exactly, so case matters. A new place needs an entry
// here and a case in Build's switch. It also has to join OnOpenBlock or Build's edge test if it is
// not a front, because Build treats whatever matches neither as a front against a building.
const std::pair<const char*, Place> kNames[] = {
    {"market", Place::Market},   {"plaza", Place::Plaza},     {"playground", Place::Playground},
    {"park", Place::Park},       {"stadium", Place::Stadium}, {"warehouses", Place::Warehouses},
    {"harbour", Place::Harbour}, {"factory", Place::Factory}, {"busstation", Place::BusStation},
    {"shop", Place::Shop},       {"bank", Place::Bank},       {"cafe", Place::Cafe},
};

// One renderer for a whole place: parts in place-local space, materials by colour.
class Kit {
public:
    // The kit holds plain pointers to the child and its renderer and destroys neither, so both
    // stay in the scene tree when the kit goes out of scope at the end of Build.
    Kit(GameObject* root, const char* name) {
        go_ = root->CreateChild(name);
        r_ = go_->AddComponent<k9::MeshRenderer>();
    }
    // `at` is in the place's frame: x across (toward its side), z along.
    void Add(MeshKind mesh, const Vec3& at, const Vec3& size, const Color& c, float yaw = 0, float roll = 0) {
        // Here `at` is the middle of the mesh, whereas Solid takes the middle of the bottom face.
        // A hedge drawn at y 0.6 and 0.9 tall spans 0.15 to 1.05, so its collider is placed at y
        // 0.15. Yaw and roll are in degrees. The part records only a slot number; the material
        // behind it does not exist until Finish.
        r_->parts.push_back(MeshPart::At(mesh, at, size, Slot(c), {0, yaw, roll}));
        mats_.clear();
    }
    void Finish() {
        // The list follows the order of colours_, because each part already stores its index into
        // that order. Sorting or filtering the colours here would repaint the parts. A colour
        // first used after this call would get a slot number with no material behind it.
        std::vector<MaterialPtr> list;
        for (const Color& c : colours_) list.push_back(Material::Flat(c));
        r_->SetMaterials(std::move(list));
    }
    // A solid box the physics sees (people, bullets, the on-foot officer).
    void Solid(const Vec3& at, const Vec3& size) {
        // The box is lifted by half its height so that it stands on `at`. It takes no rotation of
        // its own, so for a part drawn with a yaw the caller has to give the extents as they lie
        // after the turn.
        GameObject* s = go_->CreateChild("Solid");
        s->transform.localPosition = at + Vec3(0, size.y * 0.5f, 0);
        auto* box = s->AddComponent<k9::BoxCollider>();
        box->size = size;
    }
    GameObject* object() const { return go_; }

private:
    // Gives equal colours one shared slot, so a place needs only as many materials as it has
    // distinct colours. The comparison is exact: two shades that differ slightly in one component
    // take two slots. The linear search suits the handful of colours a place uses.
    int Slot(const Color& c) {
        for (size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == c) return int(i);
        colours_.push_back(c);
        return int(colours_.size()) - 1;
    }
    GameObject* go_;
    k9::MeshRenderer* r_;
    std::vector<Color> colours_;
    std::vector<MaterialPtr> mats_;
};

// The place's frame: origin, x toward `side`, z along the street.
GameObject* Frame(GameObject* levelRoot, const char* name, const Vec3& origin, const Vec3& side) {
    // `side` should be a horizontal unit vector. For side (1, 0, 0) the cross product with up is
    // (0, 0, 1), which leaves the frame unturned; for side (0, 0, 1) it is (-1, 0, 0), and the
    // frame's x axis then runs along world z. A vertical side would make the product zero and
    // leave no direction to face.
    GameObject* g = levelRoot->CreateChild(name);
    g->transform.SetPosition(origin);
    // +x of the frame points at `side`: the object faces along side x up.
    g->transform.SetRotation(k9::LookRotation(glm::cross(side, Vec3(0, 1, 0))));
    return g;
}

// Colours used by several builders. Since Slot matches by value, repeated use of one of these
// within a place adds no further material.
constexpr Color kStone{0.74f, 0.7f, 0.62f, 1}, kGrass{0.32f, 0.56f, 0.26f, 1}, kTrunk{0.36f, 0.25f, 0.16f, 1},
    kLeaf{0.2f, 0.46f, 0.18f, 1}, kLeaf2{0.3f, 0.55f, 0.22f, 1}, kWood{0.55f, 0.36f, 0.2f, 1},
    kMetal{0.3f, 0.32f, 0.35f, 1}, kWater{0.16f, 0.38f, 0.62f, 1}, kConcrete{0.58f, 0.58f, 0.56f, 1},
    kWhite{0.92f, 0.92f, 0.9f, 1};

void Tree(Kit& k, const Vec3& at, float tall) {
    k.Add(MeshKind::LowCylinder, at + Vec3(0, tall * 0.5f, 0), {0.3f, tall, 0.3f}, kTrunk);
    k.Add(MeshKind::LowSphere, at + Vec3(0, tall + 1, 0), {3.2f, 2.8f, 3.2f}, kLeaf);
    k.Add(MeshKind::LowSphere, at + Vec3(0.5f, tall + 2, 0.2f), {2, 1.8f, 2}, kLeaf2);
    k.Solid(at, {0.4f, tall, 0.4f});
}

// The seat's long side lies along x at yaw 0, so a yaw of 90 sets the bench parallel to the
// street. Only the two visible parts are added, with no collider.
void Bench(Kit& k, const Vec3& at, float yaw) {
    k.Add(MeshKind::Box, at + Vec3(0, 0.5f, 0), {1.8f, 0.08f, 0.5f}, kWood, yaw);
    k.Add(MeshKind::Box, at + Vec3(0, 0.28f, 0), {1.6f, 0.5f, 0.35f}, kMetal, yaw);
}

// The open block beside the street: x spans 0..30 from its near edge, z +-15.
void Market(Kit& k) {
    k.Add(MeshKind::Box, {15, 0.17f, 0}, {30, 0.04f, 30}, {0.72f, 0.58f, 0.44f, 1});
    const Color awnings[] = {
        {0.95f, 0.3f, 0.2f, 1}, {0.2f, 0.55f, 0.9f, 1}, {0.98f, 0.82f, 0.2f, 1}, {0.3f, 0.75f, 0.4f, 1}};
    const Color produce[] = {
        {0.9f, 0.5f, 0.1f, 1}, {0.4f, 0.75f, 0.2f, 1}, {0.85f, 0.15f, 0.2f, 1}, {0.95f, 0.85f, 0.3f, 1}};
    // Counts stalls across both rows to pick their colours. With four stalls to a row and four
    // colours, the second row (n 4 to 7) repeats the first, so stalls at the same z match.
    int n = 0;
    for (float x : {6.0f, 16.0f})
        for (float z : {-10.0f, -4.0f, 2.0f, 8.0f}) {
            const Vec3 c{x, 0, z};
            k.Add(MeshKind::Box, c + Vec3(0, 0.9f, 0), {3.2f, 0.1f, 1.6f}, kWood);
            k.Add(MeshKind::Box, c + Vec3(0, 1.05f, 0), {2.8f, 0.2f, 1.3f}, produce[n % 4]);
            for (float sx : {-1.5f, 1.5f})
                for (float sz : {-0.8f, 0.8f})
                    k.Add(MeshKind::Cylinder, c + Vec3(sx, 1.25f, sz), {0.07f, 2.5f, 0.07f}, kMetal);
            k.Add(MeshKind::Box, c + Vec3(0, 2.55f, 0), {3.6f, 0.12f, 2.2f}, awnings[n % 4], 0, 6);
            // The collider stops at counter height, 1.0, so shots and sight lines pass between the
            // posts below the awning at 2.55.
            k.Solid(c, {3.2f, 1.0f, 1.6f});
            ++n;
        }
    k.Add(MeshKind::Cylinder, {26, 0.5f, 0}, {3, 1, 3}, kStone);
    Tree(k, {26, 1, 0}, 2.5f);
}

void Plaza(Kit& k) {
    k.Add(MeshKind::Box, {15, 0.17f, 0}, {30, 0.04f, 30}, {0.8f, 0.76f, 0.68f, 1});
    // A statue on a plinth in the middle, flower beds and benches around it.
    k.Add(MeshKind::Box, {15, 1, 0}, {2.6f, 2, 2.6f}, kStone);
    k.Add(MeshKind::Capsule, {15, 3.4f, 0}, {0.8f, 1.4f, 0.8f}, {0.45f, 0.55f, 0.45f, 1});
    k.Add(MeshKind::LowSphere, {15, 5.1f, 0}, {0.7f, 0.7f, 0.7f}, {0.45f, 0.55f, 0.45f, 1});
    // One box covers the plinth and the statue up to y 5, at the plinth's full width.
    k.Solid({15, 0, 0}, {2.6f, 5, 2.6f});
    for (int i = 0; i < 4; ++i) {
        // Quarter turns starting at about 45 degrees put the beds on the diagonals. The first lies
        // at 15 + 8 * 0.707 = 20.66 across and 5.66 along, which keeps the straight approaches to
        // the statue free.
        float a = float(i) * 1.5708f + 0.785f;
        Vec3 c{15 + std::cos(a) * 8, 0, std::sin(a) * 8};
        k.Add(MeshKind::Cylinder, c + Vec3(0, 0.3f, 0), {3, 0.6f, 3}, kStone);
        k.Add(MeshKind::LowSphere, c + Vec3(0, 0.7f, 0), {2.6f, 0.8f, 2.6f},
              i % 2 ? Color{0.9f, 0.35f, 0.5f, 1} : Color{0.95f, 0.8f, 0.2f, 1});
        k.Solid(c, {2.4f, 0.6f, 2.4f});
        // The benches sit on the same diagonals as the beds but closer in, at radius 4.5 instead
        // of 8. Taking the yaw as 90 minus the angle turns the seat across the radius: at 45
        // degrees the yaw is 45 and the long side runs along (0.707, 0, -0.707), square to the
        // line from the statue.
        Bench(k, {15 + std::cos(a) * 4.5f, 0.17f, std::sin(a) * 4.5f}, glm::degrees(-a) + 90);
    }
    for (float z : {-12.0f, 12.0f}) Tree(k, {26, 0.17f, z}, 3.5f);
}

void Playground(Kit& k) {
    k.Add(MeshKind::Box, {10, 0.18f, 0}, {18, 0.04f, 28}, {0.75f, 0.32f, 0.25f, 1});
    k.Add(MeshKind::Box, {24, 0.18f, 0}, {10, 0.04f, 28}, kGrass);
    // A school along the back of the yard.
    k.Add(MeshKind::Box, {27, 4, 0}, {5, 8, 26}, {0.86f, 0.72f, 0.48f, 1});
    // The school's front face is at x 24.5, so these window bands, 0.1 thick and centred at 24.45,
    // lie just in front of it. Sunk any deeper they would vanish into the wall.
    for (int f = 0; f < 2; ++f)
        k.Add(MeshKind::Box, {24.45f, 2.4f + float(f) * 3.4f, 0}, {0.1f, 1.3f, 22}, {0.4f, 0.55f, 0.7f, 1});
    k.Add(MeshKind::Box, {24.4f, 7, 0}, {0.2f, 1.2f, 6}, {0.15f, 0.35f, 0.75f, 1});
    k.Solid({27, 0, 0}, {5, 8, 26});
    // Swings, a slide and a sandpit.
    for (float z : {-9.0f, -5.0f}) {
        k.Add(MeshKind::Cylinder, {6, 1.3f, z}, {0.12f, 2.6f, 0.12f}, {0.9f, 0.2f, 0.2f, 1});
        k.Add(MeshKind::Cylinder, {10, 1.3f, z}, {0.12f, 2.6f, 0.12f}, {0.9f, 0.2f, 0.2f, 1});
    }
    k.Add(MeshKind::Box, {8, 2.6f, -7}, {4.4f, 0.14f, 4.2f}, {0.9f, 0.2f, 0.2f, 1});
    for (float x : {7.0f, 9.0f}) k.Add(MeshKind::Box, {x, 0.6f, -7}, {0.6f, 0.06f, 0.3f}, {0.2f, 0.2f, 0.2f, 1});
    k.Add(MeshKind::Box, {8, 1.5f, 6}, {1.2f, 0.1f, 5}, {0.2f, 0.6f, 0.9f, 1}, 0, 0);
    k.Add(MeshKind::Box, {8, 1.3f, 5.8f}, {1.1f, 0.12f, 4.6f}, {0.98f, 0.8f, 0.15f, 1});
    k.Add(MeshKind::Box, {8, 1.4f, 3.2f}, {1.2f, 2.8f, 0.2f}, {0.2f, 0.6f, 0.9f, 1});
    k.Add(MeshKind::Box, {16, 0.3f, 8}, {4, 0.25f, 4}, {0.9f, 0.82f, 0.55f, 1});
    // A low fence between yard and pavement, open at the gate in the middle.
    for (float s : {-1.0f, 1.0f}) {
        // Mirrored by s, the posts run from 3 to 13 on both sides. The rail and its collider are
        // 10.5 long around 8, so they cover 2.75 to 13.25 and leave a gate 5.5 wide around z 0.
        // The rail and the collider must keep the same length, or the visible gate and the
        // passable one would differ.
        for (float z = 3; z <= 13; z += 2) k.Add(MeshKind::Box, {0.4f, 0.6f, s * z}, {0.08f, 1.0f, 0.08f}, kWhite);
        k.Add(MeshKind::Box, {0.4f, 0.95f, s * 8}, {0.06f, 0.08f, 10.5f}, kWhite);
        k.Solid({0.4f, 0, s * 8}, {0.1f, 1.0f, 10.5f});
    }
}

void Park(Kit& k) {
    k.Add(MeshKind::Box, {15, 0.18f, 0}, {30, 0.04f, 30}, kGrass);
    // The paths lie 0.02 above the grass. On the same level the two surfaces would flicker against
    // each other.
    k.Add(MeshKind::Box, {15, 0.2f, 0}, {3, 0.04f, 30}, {0.78f, 0.7f, 0.55f, 1});
    k.Add(MeshKind::Box, {15, 0.2f, 0}, {30, 0.04f, 3}, {0.78f, 0.7f, 0.55f, 1});
    // The fountain at the crossing of the paths, blocked as it looks.
    k.Add(MeshKind::Cylinder, {15, 0.45f, 0}, {7, 0.5f, 7}, kStone);
    k.Add(MeshKind::Cylinder, {15, 0.72f, 0}, {6.2f, 0.04f, 6.2f}, kWater);
    k.Add(MeshKind::Cylinder, {15, 1.5f, 0}, {0.6f, 2.2f, 0.6f}, kStone);
    k.Add(MeshKind::Cylinder, {15, 2.6f, 0}, {2, 0.2f, 2}, kStone);
    k.Add(MeshKind::LowSphere, {15, 3.2f, 0}, {0.9f, 1.3f, 0.9f}, {0.7f, 0.85f, 1.0f, 1});
    k.Solid({15, 0, 0}, {6.4f, 1, 6.4f});
    const Vec3 trees[] = {{5, 0, -10}, {9, 0, -6}, {6, 0, 8},   {10, 0, 11}, {22, 0, -10},
                          {25, 0, -5}, {21, 0, 7}, {26, 0, 10}, {4, 0, 2}};
    // The trunk heights cycle through 3, 3.7 and 4.4 by index, so the planting looks uneven yet
    // comes out the same on every build.
    for (size_t i = 0; i < std::size(trees); ++i) Tree(k, trees[i] + Vec3(0, 0.2f, 0), 3 + float(i % 3) * 0.7f);
    for (float z : {-5.0f, 5.0f}) Bench(k, {12, 0.2f, z}, 90);
    // Hedges at the pavement.
    for (float z : {-9.0f, 9.0f}) {
        // Each hedge is 10 long around z 9 or -9, so the pair leaves the middle open from -4 to 4
        // for the path that meets the street.
        k.Add(MeshKind::Box, {0.8f, 0.6f, z}, {1.0f, 0.9f, 10}, {0.18f, 0.4f, 0.16f, 1});
        k.Solid({0.8f, 0.15f, z}, {1.0f, 0.9f, 10});
    }
}

void Stadium(Kit& k) {
    k.Add(MeshKind::Box, {15, 0.18f, 0}, {30, 0.04f, 30}, kConcrete);
    // The bowl, its gate toward the street with the club's colours over it, floodlights at the corners.
    k.Add(MeshKind::Cylinder, {17, 6, 0}, {26, 12, 28}, {0.72f, 0.72f, 0.76f, 1});
    k.Add(MeshKind::Cylinder, {17, 12.3f, 0}, {27, 0.6f, 29}, {0.15f, 0.35f, 0.75f, 1});
    k.Add(MeshKind::Box, {4.1f, 2.4f, 0}, {0.3f, 4.8f, 8}, {0.12f, 0.12f, 0.14f, 1});
    k.Add(MeshKind::Box, {4.0f, 5.6f, 0}, {0.5f, 1.4f, 10}, {0.9f, 0.15f, 0.2f, 1});
    for (float z : {-4.6f, 4.6f}) k.Add(MeshKind::Box, {4.3f, 2.5f, z}, {1, 5, 1}, kStone);
    // The gate lit from above and a lamp on each pillar, so it reads at night too.
    k.Add(MeshKind::Box, {3.85f, 4.75f, 0}, {0.1f, 0.25f, 8}, {2.4f, 2.3f, 2.0f, 1});
    for (float z : {-4.6f, 4.6f}) k.Add(MeshKind::Box, {3.75f, 3.6f, z}, {0.15f, 0.5f, 0.5f}, {2.6f, 2.4f, 1.8f, 1});
    // A box cannot follow the round bowl, so it is kept smaller: 22 by 24 against the drawn 26 by
    // 28. The front of the collider is therefore at x 6, two behind the bowl's foremost point at x
    // 4.
    k.Solid({17, 0, 0}, {22, 12, 24});
    for (float x : {3.0f, 29.0f})
        for (float z : {-14.0f, 14.0f}) {
            k.Add(MeshKind::Cylinder, {x, 9, z}, {0.4f, 18, 0.4f}, kMetal);
            k.Add(MeshKind::Box, {x, 18.5f, z}, {2.4f, 1.4f, 0.4f}, {3.0f, 2.9f, 2.4f, 1});
        }
}

void Warehouses(Kit& k) {
    k.Add(MeshKind::Box, {15, 0.18f, 0}, {30, 0.04f, 30}, {0.45f, 0.45f, 0.44f, 1});
    for (float z : {-8.0f, 8.0f}) {
        k.Add(MeshKind::Box, {18, 3.5f, z}, {18, 7, 12},
              z < 0 ? Color{0.55f, 0.42f, 0.32f, 1} : Color{0.45f, 0.5f, 0.55f, 1});
        k.Add(MeshKind::Box, {18, 7.3f, z}, {18.4f, 0.6f, 12.4f}, {0.3f, 0.3f, 0.32f, 1});
        k.Add(MeshKind::Box, {8.95f, 2.4f, z}, {0.1f, 4.6f, 5}, {0.62f, 0.62f, 0.6f, 1});
        k.Add(MeshKind::Box, {8.9f, 5.6f, z}, {0.12f, 0.9f, 7}, {0.95f, 0.75f, 0.1f, 1});
        k.Solid({18, 0, z}, {18, 7, 12});
    }
    for (int i = 0; i < 5; ++i) {
        // Alternate crates step sideways, giving x 3.5 and 5.1 in turn, while z advances by 5.5
        // from -12 to 10. The y of 0.18 sets both the drawn crate and its collider on the yard's
        // surface.
        Vec3 c{3.5f + float(i % 2) * 1.6f, 0.18f, -12 + float(i) * 5.5f};
        k.Add(MeshKind::Box, c + Vec3(0, 0.6f, 0), {1.2f, 1.2f, 1.2f}, {0.55f, 0.4f, 0.22f, 1});
        k.Solid(c, {1.2f, 1.2f, 1.2f});
    }
    // A chain fence along the pavement with a gap for the gate.
    for (float z : {-10.0f, 10.0f}) k.Add(MeshKind::Box, {0.5f, 1.1f, z}, {0.05f, 2.2f, 9}, {0.5f, 0.52f, 0.55f, 1});
}

// Past the city's east edge: the quay along the edge street, the water beyond it.
void Harbour(Kit& k) {
    // Edge places begin at the outer side of the edge street, with x growing away from the city.
    // The quay covers x 3 to 15 and the water starts where it ends.
    k.Add(MeshKind::Box, {9, 0.1f, 0}, {12, 0.2f, 90}, kConcrete);
    k.Add(MeshKind::Box, {60, 0.02f, 0}, {90, 0.02f, 160}, kWater);
    k.Add(MeshKind::Box, {15.1f, 0.25f, 0}, {0.3f, 0.3f, 90}, {0.9f, 0.75f, 0.1f, 1});
    // This collider is 3 high, although the yellow kerb drawn beside it rises only to 0.4. It
    // works as an invisible wall along the full 90 of the quay and keeps anyone from stepping onto
    // the water.
    k.Solid({15.3f, 0, 0}, {0.4f, 3, 90});
    for (float z = -40; z <= 40; z += 8)
        k.Add(MeshKind::Cylinder, {14.4f, 0.45f, z}, {0.4f, 0.5f, 0.4f}, {0.15f, 0.15f, 0.15f, 1});
    // Two dock cranes leaning over the water.
    for (float z : {-18.0f, 14.0f}) {
        const Color paint = z < 0 ? Color{0.9f, 0.7f, 0.1f, 1} : Color{0.8f, 0.2f, 0.15f, 1};
        for (float x : {8.0f, 13.0f})
            for (float dz : {-2.5f, 2.5f}) k.Add(MeshKind::Box, {x, 7, z + dz}, {0.5f, 14, 0.5f}, paint);
        k.Add(MeshKind::Box, {10.5f, 14.5f, z}, {6, 1.6f, 6}, paint);
        // The boom is 26 long around x 20, so it reaches from 7, behind the landward legs, to 33,
        // well beyond the quay's edge at 15. The cable at x 28 hangs from its outer part.
        k.Add(MeshKind::Box, {20, 16, z}, {26, 0.9f, 1.2f}, paint);
        k.Add(MeshKind::Box, {9.5f, 15.2f, z + 2.4f}, {2.6f, 2, 1.4f}, kWhite);
        k.Add(MeshKind::Box, {28, 10, z}, {0.06f, 11, 0.06f}, {0.1f, 0.1f, 0.1f, 1});
    }
    // Containers waiting on the quay, and a moored ship.
    const Color boxes[] = {
        {0.2f, 0.45f, 0.75f, 1}, {0.8f, 0.3f, 0.15f, 1}, {0.25f, 0.6f, 0.35f, 1}, {0.85f, 0.8f, 0.75f, 1}};
    for (int i = 0; i < 6; ++i) {
        Vec3 c{6 + float(i % 2) * 3.0f, 0.2f, -34 + float(i) * 4.5f};
        // The mesh is 2.4 by 6 and turned by 90 degrees, so its long side lies along x. The
        // collider is not turned, which is why its extents are written the other way round, 6
        // along x and 2.4 along z.
        k.Add(MeshKind::Box, c + Vec3(0, 1.3f, 0), {2.4f, 2.6f, 6}, boxes[i % 4], 90);
        k.Solid(c, {6, 2.6f, 2.4f});
        // The first and the fourth container carry a second one. Its centre is at 2.6 + 1.3 = 3.9,
        // exactly on top of the lower box, and the shifted colour index keeps the two from
        // matching.
        if (i % 3 == 0) k.Add(MeshKind::Box, c + Vec3(0, 3.9f, 0), {2.4f, 2.6f, 6}, boxes[(i + 1) % 4], 90);
    }
    k.Add(MeshKind::Box, {24, 2, 30}, {10, 4, 40}, {0.2f, 0.25f, 0.35f, 1});
    k.Add(MeshKind::Box, {24, 6, 40}, {8, 4, 10}, kWhite);
}

void Factory(Kit& k) {
    k.Add(MeshKind::Box, {14, 0.1f, 0}, {22, 0.2f, 46}, {0.5f, 0.49f, 0.47f, 1});
    // A hall with a saw-tooth roof, a brick chimney with a red band, pipes and drums.
    k.Add(MeshKind::Box, {18, 4, 0}, {12, 8, 30}, {0.62f, 0.34f, 0.26f, 1});
    for (float z = -12; z <= 12; z += 6)
        k.Add(MeshKind::Box, {18, 8.8f, z}, {12, 0.2f, 6.4f}, {0.35f, 0.35f, 0.38f, 1}, 0, 0);
    // The upright glass strips share the 6-unit spacing of the roof panels above, shifted by 2.6
    // so that each stands near the far edge of its panel. Both loops have to keep the same start
    // and step.
    for (float z = -12; z <= 12; z += 6)
        k.Add(MeshKind::Box, {18, 8.8f, z + 2.6f}, {12, 1.8f, 0.15f}, {0.55f, 0.7f, 0.8f, 1});
    k.Add(MeshKind::Box, {11.95f, 2.6f, -6}, {0.1f, 5, 6}, {0.5f, 0.5f, 0.5f, 1});
    k.Solid({18, 0, 0}, {12, 8, 30});
    k.Add(MeshKind::Cylinder, {22, 11, 18}, {2.4f, 22, 2.4f}, {0.58f, 0.3f, 0.24f, 1});
    k.Add(MeshKind::Cylinder, {22, 19.5f, 18}, {2.5f, 1.2f, 2.5f}, {0.9f, 0.9f, 0.88f, 1});
    k.Solid({22, 0, 18}, {2.4f, 22, 2.4f});
    k.Add(MeshKind::Cylinder, {12, 6.5f, 8}, {0.5f, 0.5f, 14}, {0.7f, 0.7f, 0.72f, 1}, 0, 0);
    // Integer division makes two rows of three drums. An odd row length makes the alternating
    // colours form a chequerboard: orange, blue, orange, then blue, orange, blue.
    for (int i = 0; i < 6; ++i)
        k.Add(MeshKind::Cylinder, {7 + float(i % 3) * 0.9f, 0.65f, -16 + float(i / 3) * 0.9f}, {0.8f, 1, 0.8f},
              i % 2 ? Color{0.2f, 0.35f, 0.6f, 1} : Color{0.9f, 0.5f, 0.1f, 1});
    for (float z : {-22.5f, 22.5f}) k.Add(MeshKind::Box, {14, 1.1f, z}, {22, 2.2f, 0.08f}, {0.5f, 0.52f, 0.55f, 1});
}

void BusStation(Kit& k) {
    k.Add(MeshKind::Box, {7, 0.1f, 0}, {8, 0.2f, 44}, kConcrete);
    // A long canopy over the platform, benches under it, a timetable board.
    k.Add(MeshKind::Box, {6, 3.6f, 0}, {6, 0.2f, 36}, {0.2f, 0.45f, 0.3f, 1});
    for (float z = -16; z <= 16; z += 8) k.Add(MeshKind::Cylinder, {8.5f, 1.8f, z}, {0.2f, 3.6f, 0.2f}, kMetal);
    // The benches start at -12 while the posts above start at -16, both in steps of 8, so each
    // bench lands midway between two posts.
    for (float z = -12; z <= 12; z += 8) Bench(k, {7.5f, 0.2f, z}, 90);
    k.Add(MeshKind::Box, {9.6f, 2, 4}, {0.15f, 1.4f, 2.4f}, {0.1f, 0.1f, 0.12f, 1});
    k.Add(MeshKind::Box, {9.5f, 2.1f, 4}, {0.06f, 1.1f, 2.1f}, {2.0f, 1.6f, 0.4f, 1});
    k.Add(MeshKind::Box, {10, 4.5f, 0}, {0.3f, 1.2f, 10}, {0.98f, 0.8f, 0.15f, 1});
    k.Add(MeshKind::Box, {11, 4, 0}, {2, 8, 44}, {0.75f, 0.7f, 0.6f, 1});
    k.Solid({11, 0, 0}, {2, 8, 44});
    // Seen over the city wall: a lit strip along the canopy's edge and a tall sign at each end.
    k.Add(MeshKind::Box, {3.05f, 3.5f, 0}, {0.12f, 0.12f, 36}, {2.2f, 2.1f, 1.8f, 1});
    for (float z : {-19.0f, 19.0f}) {
        k.Add(MeshKind::Cylinder, {4, 3.5f, z}, {0.25f, 7, 0.25f}, kMetal);
        k.Add(MeshKind::Box, {4, 7.6f, z}, {0.3f, 2.2f, 2.2f}, {0.15f, 0.5f, 0.3f, 1});
        // The lit face is centred at x 3.82 and 0.06 thick, so it sits flush on the side of the
        // sign that looks back toward the street, where x is smaller.
        k.Add(MeshKind::Box, {3.82f, 7.6f, z}, {0.06f, 1.2f, 1.6f}, {2.0f, 1.9f, 0.6f, 1});
    }
}

// Against the building face along the street: x 0 is the face, negative toward the street.
void ShopFront(Kit& k) {
    k.Add(MeshKind::Box, {-0.05f, 1.5f, 0}, {0.1f, 2.6f, 7}, {0.25f, 0.35f, 0.45f, 1});
    k.Add(MeshKind::Box, {-1.0f, 3.1f, 0}, {2.0f, 0.15f, 7.4f}, {0.15f, 0.6f, 0.3f, 1}, 0, -8);
    k.Add(MeshKind::Box, {-0.15f, 4.0f, 0}, {0.2f, 1.0f, 6}, {0.98f, 0.85f, 0.2f, 1});
    // The crates are 1.2 long at z -2, 0 and 2, so together they run from -2.6 to 2.6. The single
    // collider, 5.2 long, covers them and the gaps between them.
    for (int i = 0; i < 3; ++i)
        k.Add(MeshKind::Box, {-0.8f, 0.46f, -2 + float(i) * 2}, {0.9f, 0.6f, 1.2f},
              i == 1 ? Color{0.9f, 0.5f, 0.1f, 1} : Color{0.4f, 0.75f, 0.2f, 1});
    k.Solid({-0.8f, 0, 0}, {0.9f, 0.9f, 5.2f});
}

void BankFront(Kit& k) {
    k.Add(MeshKind::Box, {-0.1f, 3.5f, 0}, {0.2f, 7, 14}, {0.92f, 0.9f, 0.84f, 1});
    // Five columns, from -5.6 to 5.6. The bound is 5.7 rather than 5.6 because adding 2.8
    // repeatedly in floating point may end slightly above 5.6, which would drop the last column.
    for (float z = -5.6f; z <= 5.7f; z += 2.8f) k.Add(MeshKind::Cylinder, {-1.2f, 3.4f, z}, {0.7f, 6.4f, 0.7f}, kWhite);
    k.Add(MeshKind::Box, {-1.2f, 6.9f, 0}, {2.6f, 0.8f, 14}, kWhite);
    k.Add(MeshKind::Box, {-1.2f, 7.7f, 0}, {2.4f, 0.8f, 10}, kWhite, 0, 0);
    k.Add(MeshKind::Box, {-2.3f, 7.0f, 0}, {0.1f, 0.5f, 5}, {0.95f, 0.75f, 0.15f, 1});
    for (int s = 0; s < 3; ++s)
        k.Add(MeshKind::Box, {-1.6f - float(s) * 0.4f, 0.1f + float(s) * 0.12f, 0}, {0.4f, 0.24f, 13 - float(s)},
              kStone);
    k.Add(MeshKind::Box, {-0.25f, 1.6f, 0}, {0.1f, 3, 2.4f}, {0.3f, 0.2f, 0.1f, 1});
    // Only the wall behind the columns is solid: a solid colonnade stopped every shot at the
    // robbers in front of the bank, and the mission could not be won.
    k.Solid({-0.1f, 0, 0}, {0.2f, 7, 14});
}

void CafeFront(Kit& k) {
    k.Add(MeshKind::Box, {-0.05f, 1.5f, 0}, {0.1f, 2.6f, 8}, {0.3f, 0.25f, 0.2f, 1});
    k.Add(MeshKind::Box, {-1.2f, 3.0f, 0}, {2.4f, 0.15f, 8.4f}, {0.85f, 0.25f, 0.35f, 1}, 0, -8);
    k.Add(MeshKind::Box, {-0.15f, 3.9f, 0}, {0.2f, 0.8f, 5}, {0.95f, 0.92f, 0.85f, 1});
    for (float z : {-2.5f, 0.5f, 3.5f}) {
        k.Add(MeshKind::Cylinder, {-2.0f, 0.75f, z}, {0.9f, 0.06f, 0.9f}, kWhite);
        k.Add(MeshKind::Cylinder, {-2.0f, 0.4f, z}, {0.08f, 0.75f, 0.08f}, kMetal);
        k.Add(MeshKind::Cylinder, {-2.0f, 1.5f, z}, {0.05f, 1.6f, 0.05f}, kMetal);
        k.Add(MeshKind::Cylinder, {-2.0f, 2.3f, z}, {2.0f, 0.12f, 2.0f}, {0.95f, 0.85f, 0.6f, 1});
        for (float dz : {-0.65f, 0.65f}) k.Add(MeshKind::Box, {-2.0f, 0.45f, z + dz}, {0.4f, 0.06f, 0.4f}, kWood);
        // The collider reaches 0.78, the top of the table, so the parasol above and the seats
        // beside it block nothing.
        k.Solid({-2.0f, 0, z}, {0.9f, 0.78f, 0.9f});
    }
}

}  // namespace

// An unlisted name and an empty one both give Place::None; KnownName is what tells the two apart.
Place FromName(const std::string& name) {
    for (auto& [n, p] : kNames)
        if (name == n) return p;
    return Place::None;
}

// An empty name counts as known because it means that no place is wanted. A misspelt one is
// neither empty nor in the table, so a caller can report it.
bool KnownName(const std::string& name) { return name.empty() || FromName(name) != Place::None; }

// These places fill a whole block, so Build has to find an open block beside the checkpoint for
// them. Fronts and edge places skip that search.
bool OnOpenBlock(Place place) {
    return place == Place::Market || place == Place::Plaza || place == Place::Playground || place == Place::Park ||
           place == Place::Stadium || place == Place::Warehouses;
}

const std::vector<int>& OpenBlocks() {
    // The market, plaza, playground, park, stadium and warehouse blocks.
    static const std::vector<int> blocks{10, 6, 4, 13, 7, 3};
    return blocks;
}

GameObject* Build(GameObject* levelRoot, Place place, const Where& w) {
    if (place == Place::None) return nullptr;
    const float kerbToKerb = city::kStreetPitch - city::kStreetWidth;
    const float nearEdge = city::kStreetWidth * 0.5f + city::kPavementWidth;  // from the street's centre line
    // Squares and yards: the open block beside the street, whichever side it is on.
    auto openBeside = [&](Vec3& origin, Vec3& side) {
        // The w.side direction is tried first, so it wins when the blocks on both sides are open.
        // Both out-parameters stay untouched until a block has been accepted.
        for (float s : {1.0f, -1.0f}) {
            // Half a street pitch sideways from the street's centre line reaches the middle of the
            // neighbouring block. The 20 along the street moves the probe into the stretch ahead,
            // away from the checkpoint itself.
            Vec3 c = w.cp + w.along * 20.0f + w.side * s * (city::kStreetPitch * 0.5f);
            // Rounding down matters just outside the city. A quotient of -0.3 becomes -1 and is
            // rejected below, whereas a plain conversion to int would cut it to 0 and accept the
            // first block.
            int bx = int(std::floor((c.x + city::kCityHalfExtent) / city::kStreetPitch));
            int bz = int(std::floor((c.z + city::kCityHalfExtent) / city::kStreetPitch));
            if (bx < 0 || bz < 0 || bx >= city::kBlocksPerAxis || bz >= city::kBlocksPerAxis) continue;
            const auto& open = OpenBlocks();
            if (std::find(open.begin(), open.end(), bx * city::kBlocksPerAxis + bz) == open.end()) continue;
            const Vec3 centre = city::BlockCentre(bx, bz);
            side = w.side * s;
            // The block's near edge, level with its centre along the street.
            origin = centre - side * (kerbToKerb * 0.5f - city::kPavementWidth);
            origin.y = 0;
            return true;
        }
        return false;
    };
    Vec3 origin = w.cp, side = w.side;
    const char* name = "Place";
    void (*build)(Kit&) = nullptr;
    // Only the builder and the object's name are chosen here. The builder runs at the end, once
    // the frame exists, so a failed block search leaves no half-built object in the level.
    switch (place) {
        case Place::Market: build = Market, name = "Market square"; break;
        case Place::Plaza: build = Plaza, name = "Plaza"; break;
        case Place::Playground: build = Playground, name = "School yard"; break;
        case Place::Park: build = Park, name = "Park"; break;
        case Place::Stadium: build = Stadium, name = "Stadium"; break;
        case Place::Warehouses: build = Warehouses, name = "Warehouses"; break;
        case Place::Harbour: build = Harbour, name = "Harbour"; break;
        case Place::Factory: build = Factory, name = "Factory yard"; break;
        case Place::BusStation: build = BusStation, name = "Bus station"; break;
        case Place::Shop: build = ShopFront, name = "Shop front"; break;
        case Place::Bank: build = BankFront, name = "Bank"; break;
        case Place::Cafe: build = CafeFront, name = "Cafe"; break;
        case Place::None: return nullptr;
    }
    const bool block = OnOpenBlock(place);
    const bool edge = place == Place::Harbour || place == Place::Factory || place == Place::BusStation;
    if (block) {
        if (!openBeside(origin, side)) {
            k9::Log::Error("No open block beside the checkpoint at ({}, {}) for the {}", w.cp.x, w.cp.z, name);
            return nullptr;
        }
    } else if (edge) {
        // Outward from the city, level with the stretch of street the mission plays on.
        side = std::abs(w.cp.x) > std::abs(w.cp.z) ? Vec3(w.cp.x > 0 ? 1.0f : -1.0f, 0, 0)
                                                   : Vec3(0, 0, w.cp.z > 0 ? 1.0f : -1.0f);
        origin = w.cp - side * glm::dot(w.cp, side) + side * (city::kCityHalfExtent + city::kStreetWidth * 0.5f) +
                 w.along * 20.0f;
    } else {
        // Fronts: on the side the mission's victims stand, at the building line.
        side = -w.side;
        origin = w.cp + w.along * 15.0f + side * (nearEdge + 0.75f);
    }
    GameObject* root = Frame(levelRoot, name, origin, side);
    // Find depends on this tag, and it must sit on the root itself because Find does not look any
    // deeper.
    root->tag = kPlaceTag;
    // Where the eye goes to see it: the middle of a square, the front of a shop.
    root->CreateChild(kPlaceCentreName)->transform.localPosition = block  ? Vec3(15, 2, 0)
                                                                   : edge ? Vec3(12, 2, 0)
                                                                          : Vec3(0, 2, 0);
    // The kit's steps have to stay in this order: the renderer is created, the builder adds the
    // parts, and Finish then supplies the materials their slots refer to.
    Kit kit(root, "Model");
    build(kit);
    kit.Finish();
    return root;
}

GameObject* Find(GameObject* levelRoot) {
    // Checks direct children only and returns the first one tagged, so with two places under one
    // root the later one is not reached. A null levelRoot ends the loop at once and gives nullptr.
    for (int i = 0; levelRoot && i < levelRoot->childCount(); ++i)
        if (levelRoot->GetChild(i)->tag == kPlaceTag) return levelRoot->GetChild(i);
    return nullptr;
}

}  // namespace game::places

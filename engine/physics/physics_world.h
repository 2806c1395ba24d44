#pragma once
// The physics system of the running engine: the registry of enabled
// colliders and bodies, the broad phase, the per-frame trigger pass and the
// body step. One exists per process; it joins whichever engine is current.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/pair_lists.h"
#include "engine/physics/spatial_grid.h"
#include "engine/physics/world_shape.h"

namespace k9 {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
struct ObjectHandle;
struct RaycastHit;
enum class QueryTriggers;

class PhysicsWorld final : public EngineSystem {
public:
    // The world, joined to Engine::Current() if it is not already.
    static PhysicsWorld& Get();

    // Sync poses -> move bodies -> find overlaps -> report enters and exits.
    void PhysicsUpdate() override;
    void OnSceneUnloading(Scene& scene) override;

    void Register(Collider* c);
    // Ends every overlap of the collider at once, reporting the exits.
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);

    // Re-reads every pose; a trigger flag changed since is reported at the next step.
    void SyncTransforms();

    size_t colliderCount() const { return grid_.size(); }
    size_t overlapCount() const { return standingCount_; }
    // Candidate pairs kept from step to step (pairs of padded boxes that meet).
    size_t candidateCount() const { return candidateEntries_ / 2; }
    // Bytes held for pairs: the candidate lists and the step's scratch.
    size_t pairBytes() const;

    bool Raycast(const Vec3& origin, const Vec3& dir, float radius, float maxDistance, uint32_t mask, QueryTriggers q,
                 RaycastHit* hit);
    void RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers q,
                    std::vector<RaycastHit>& out);
    void OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers q, bool firstOnly,
                       std::vector<Collider*>& out);
    Vec3 MoveAndSlide(const Collider* self, const Vec3& start, float radius, float height, const Vec3& delta,
                      uint32_t mask);

private:
    // A collider's box in the grid is padded by this much, so a collider that
    // drifts a little keeps its place and its candidate pairs.
    static constexpr float kPad = 0.5f;
    // A candidate entry: the partner's slot, and on the owner's side the pair's state.
    static constexpr uint32_t kSlotMask = (1u << 29) - 1;
    static constexpr uint32_t kOwns = 1u << 29;      // this side reports the pair
    static constexpr uint32_t kPending = 1u << 30;   // entered, enter not yet reported
    static constexpr uint32_t kStanding = 1u << 31;  // the shapes overlap

    struct Record {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        const Transform* transform = nullptr;
        Rigidbody* body = nullptr;
        uint32_t generation = 0;
        bool live = false;
        bool trigger = false;
        uint8_t form = 0;      // Form: how its shape is read
        bool filed = false;    // the grid holds it with its tag as it is
        bool round = false;    // filed as a ball
        bool recheck = false;  // in recheck_: its candidates are looked for again
        WorldShape shape;
        Bounds padded;  // its box in the grid
    };
    // The shape of a plain ball by slot, packed for the candidate pass; radius < 0 for any other.
    struct Ball {
        Vec3 center;
        float radius = -1;
    };
    struct Event {
        bool enter;
        uint32_t ownerSlot, ownerGen, otherSlot;
        Collider* owner;
        Collider* other;
        std::shared_ptr<ObjectHandle> ownerHandle, otherHandle;
    };

    // A plain sphere or box collider on an object without a parent is read
    // straight from its transform: no virtual call, no walk up the parents.
    enum Form : uint8_t { kGeneral, kPlainSphere, kPlainBox };

    PhysicsWorld() = default;
    static SpatialGrid::Tag TagOf(const Record& r);
    void Refresh(uint32_t slot);
    void RefreshInline(uint32_t slot);
    void SyncFresh();
    void ResolveBodies();
    void StepBodies(float dt);
    void FindPairs();
    // The grid's box of a collider whose shape box is `box`: kept while the box stays inside.
    void Pad(uint32_t slot, const Bounds& box);
    void MarkRecheck(uint32_t slot);
    // Finds the candidates of the colliders marked again; pairs of those that part are left.
    void Recheck(std::vector<uint64_t>& leaves);
    // Index in `slot`'s list of the entry for `other`, or where it would go.
    uint32_t FindIn(uint32_t slot, uint32_t other) const;
    bool Touch(uint32_t a, uint32_t b) const;
    // The owner's entry for the pair, or null.
    uint32_t* EntryOf(uint32_t owner, uint32_t other);
    // The state bits of the pair of a and b wherever they are kept.
    uint32_t StateOf(uint32_t a, uint32_t aEntry);
    void DetachPairs(uint32_t slot, std::vector<Event>& exits);
    void Dispatch(std::vector<Event>& events);
    void Deliver(Collider* self, Collider* other, bool enter, const std::shared_ptr<ObjectHandle>& selfHandle,
                 const std::shared_ptr<ObjectHandle>& otherHandle);
    Event MakeEvent(bool enter, uint32_t owner, uint32_t other);
    bool Accepts(const Record& r, uint32_t mask, QueryTriggers q) const;
    void FillHit(const Record& r, const SweepHit& s, RaycastHit& out) const;

    std::vector<Record> records_;
    std::vector<uint32_t> freeSlots_;  // a min-heap
    std::vector<uint32_t> fresh_;      // registered since the last sync
    std::vector<Rigidbody*> bodies_;
    bool bodiesChanged_ = false;
    SpatialGrid grid_;
    std::vector<Event> events_, batch_;
    std::vector<uint32_t> scratch_;
    std::vector<Ball> balls_;
    // By slot: the colliders whose padded boxes meet this one's and that may
    // pair with it, in slot order (kSlotMask bits), with the flags above.
    PairLists near_;
    std::vector<uint32_t> recheck_;           // colliders whose padded box or tag changed
    std::vector<uint32_t> found_;             // scratch of Recheck
    std::vector<uint64_t> changes_, leaves_;  // pair keys of this step
    size_t standingCount_ = 0;
    size_t candidateEntries_ = 0;  // over all near lists
    Scene* unloading_ = nullptr;
};

}  // namespace k9

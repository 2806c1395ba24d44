#pragma once
// The physics system of the running engine: the registry of enabled
// colliders and bodies, the broad phase, the per-frame trigger pass and the
// body step. One exists per process; it joins whichever engine is current.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/pair_table.h"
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
    size_t overlapCount() const { return pairs_.size(); }

    bool Raycast(const Vec3& origin, const Vec3& dir, float radius, float maxDistance, uint32_t mask, QueryTriggers q,
                 RaycastHit* hit);
    void RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers q,
                    std::vector<RaycastHit>& out);
    void OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers q, bool firstOnly,
                       std::vector<Collider*>& out);
    Vec3 MoveAndSlide(const Collider* self, const Vec3& start, float radius, float height, const Vec3& delta,
                      uint32_t mask);

private:
    struct Record {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        const Transform* transform = nullptr;
        Rigidbody* body = nullptr;
        uint32_t generation = 0;
        bool live = false;
        bool trigger = false;
        uint8_t form = 0;  // Form: how its shape is read
        bool filed = false;  // the grid holds it with its tag as it is
        WorldShape shape;
        std::vector<uint32_t> owned;   // others of the pairs this trigger reports, in slot order
        std::vector<uint32_t> owners;  // triggers that hold a pair with this one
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
    // Pair keys in order, by owner then other.
    void SortKeys(std::vector<uint64_t>& keys);
    void DetachPairs(uint32_t slot, std::vector<Event>& exits);
    void Dispatch(std::vector<Event>& events);
    void Deliver(Collider* self, Collider* other, bool enter, const std::shared_ptr<ObjectHandle>& selfHandle,
                 const std::shared_ptr<ObjectHandle>& otherHandle);
    Event MakeEvent(bool enter, uint32_t owner, uint32_t other);
    bool Accepts(const Record& r, uint32_t mask, QueryTriggers q) const;
    void FillHit(const Record& r, const SweepHit& s, RaycastHit& out) const;

    std::vector<Record> records_;
    std::vector<uint32_t> freeSlots_;  // a min-heap
    std::vector<uint32_t> fresh_;  // registered since the last sync
    std::vector<Rigidbody*> bodies_;
    bool bodiesChanged_ = false;
    SpatialGrid grid_;
    std::vector<Event> events_, batch_;
    std::vector<uint32_t> scratch_;
    PairTable pairs_;
    uint32_t pass_ = 0;                  // FindPairs calls so far
    std::vector<uint64_t> found_, entered_, left_;  // pair keys of this step
    std::vector<uint64_t> changes_;   // leaves and enters of this step, in key order
    std::vector<uint64_t> standing_;  // keys of the pairs the last step found, in order
    bool standingStale_ = true;       // pairs ended since: read them from pairs_
    std::vector<uint32_t> counts_;
    std::vector<uint64_t> scratch64_;
    Scene* unloading_ = nullptr;
};

}  // namespace k9

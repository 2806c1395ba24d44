#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace k9 {

namespace {

constexpr uint32_t kNone = ~0u;
// A mover or body never advances more than this share of its thickness
// between two contact checks, so it cannot pass through a thin wall.
constexpr float kStepShare = 0.5f;
constexpr int kMaxSubsteps = 4096;
constexpr int kBodySubsteps = 256;
constexpr int kResolvePasses = 4;

bool Leaving(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (g->destroyRequested()) return true;
    return false;
}

float Thickness(const WorldShape& s) {
    if (s.kind != WorldShape::Kind::Box) return s.radius;
    return std::min(s.halfExtents.x, std::min(s.halfExtents.y, s.halfExtents.z));
}

bool Inside(const Bounds& box, const Bounds& outer) {
    return box.min.x >= outer.min.x && box.min.y >= outer.min.y && box.min.z >= outer.min.z &&
           box.max.x <= outer.max.x && box.max.y <= outer.max.y && box.max.z <= outer.max.z;
}

// A scratch vector that once held far more than it does now gives the room back.
template <class T>
void Trim(std::vector<T>& v, size_t used) {
    if (v.capacity() > 8 * used + 1024) {
        std::vector<T> smaller;
        smaller.reserve(2 * used);
        smaller.assign(v.begin(), v.end());
        v.swap(smaller);
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: colliders may still switch off while statics are torn down.
    static PhysicsWorld* world = new PhysicsWorld();
    if (Engine* e = Engine::Current()) e->AddSystem(world);
    return *world;
}

// ---- registry -------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->slot_ >= 0) return;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        // Lowest first, so a scene built afresh reports in the order it was made.
        std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.collider = c;
    r.object = c->gameObject();
    r.transform = &c->transform();
    Rigidbody* body = c->attachedRigidbody();
    r.body = body && body->registered_ ? body : nullptr;
    r.live = true;
    r.trigger = c->isTrigger;
    r.form = typeid(*c) == typeid(SphereCollider) ? kPlainSphere
             : typeid(*c) == typeid(BoxCollider)  ? kPlainBox
                                                  : kGeneral;
    r.filed = false;
    if (balls_.size() < records_.size()) {
        balls_.resize(records_.size());
        near_.Resize(records_.size());
    }
    near_.Clear(slot);
    c->slot_ = int(slot);
    Refresh(slot);
    // Scripts often size and place a collider right after adding it; the next query re-reads it.
    fresh_.push_back(slot);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->slot_ < 0) return;
    uint32_t slot = uint32_t(c->slot_);
    std::vector<Event> exits;
    DetachPairs(slot, exits);
    grid_.Remove(slot);
    Record& r = records_[slot];
    r.live = false;
    r.collider = nullptr;
    r.object = nullptr;
    r.transform = nullptr;
    r.body = nullptr;
    r.filed = false;
    balls_[slot].radius = -1;
    ++r.generation;
    freeSlots_.push_back(slot);
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    c->slot_ = -1;
    Dispatch(exits);
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->registered_) return;
    b->registered_ = true;
    bodies_.push_back(b);
    bodiesChanged_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (!b->registered_) return;
    b->registered_ = false;
    std::erase(bodies_, b);
    for (auto& r : records_)
        if (r.body == b) {
            r.body = nullptr;
            r.filed = false;
        }
    bodiesChanged_ = true;
}

void PhysicsWorld::ResolveBodies() {
    for (auto& r : records_) {
        if (!r.live) continue;
        Rigidbody* body = r.collider->attachedRigidbody();
        Rigidbody* now = body && body->registered_ ? body : nullptr;
        if (now != r.body) r.filed = false;
        r.body = now;
    }
    bodiesChanged_ = false;
}

// ---- poses ----------------------------------------------------------------

SpatialGrid::Tag PhysicsWorld::TagOf(const Record& r) {
    return {r.object, r.body, r.trigger, r.shape.kind == WorldShape::Kind::Sphere};
}

void PhysicsWorld::Refresh(uint32_t slot) { RefreshInline(slot); }

// Inlined into the step's loop over every collider: a call apiece costs.
[[gnu::always_inline]] inline void PhysicsWorld::RefreshInline(uint32_t slot) {
    Record& r = records_[slot];
    Bounds box;
    if (r.form == kPlainSphere && !r.object->parent()) {
        // As SphereCollider::ShapeAt at the local pose, which is the world pose here.
        const Transform& t = *r.transform;
        const auto& c = *static_cast<const SphereCollider*>(r.collider);
        const Vec3 s = glm::abs(t.localScale);
        const float radius = c.radius * std::max(s.x, std::max(s.y, s.z));
        const Vec3 center = t.localPosition + t.localRotation * (t.localScale * c.center);
        r.shape.kind = WorldShape::Kind::Sphere;
        r.shape.center = r.shape.p0 = r.shape.p1 = center;
        r.shape.radius = radius;
        box = {center - Vec3(radius), center + Vec3(radius)};
    } else if (r.form == kPlainBox && !r.object->parent()) {
        const Transform& t = *r.transform;
        const auto& c = *static_cast<const BoxCollider*>(r.collider);
        r.shape = WorldShape::Box(t.localPosition + t.localRotation * (t.localScale * c.center),
                                  glm::mat3_cast(t.localRotation), glm::abs(t.localScale * c.size) * 0.5f);
        box = r.shape.bounds();
    } else {
        r.shape = r.collider->ShapeAt(WorldPoseOf(*r.transform));
        box = r.shape.bounds();
    }
    balls_[slot] = r.shape.kind == WorldShape::Kind::Sphere ? Ball{r.shape.center, r.shape.radius} : Ball{};
    Pad(slot, box);
}

// A box that stays inside its padded box leaves the grid and the candidates
// as they are; one that leaves it is padded afresh and its candidates are
// looked for again at the next pair pass.
void PhysicsWorld::Pad(uint32_t slot, const Bounds& box) {
    Record& r = records_[slot];
    const bool round = r.shape.kind == WorldShape::Kind::Sphere;
    const bool tagKept = r.filed && round == r.round;
    if (tagKept && Inside(box, r.padded)) return;
    r.padded = box.Expanded(kPad);
    if (tagKept) {
        grid_.Move(slot, r.padded);
    } else {
        r.round = round;
        grid_.Update(slot, r.padded, TagOf(r));
        r.filed = true;
    }
    MarkRecheck(slot);
}

void PhysicsWorld::MarkRecheck(uint32_t slot) {
    Record& r = records_[slot];
    if (r.recheck) return;
    r.recheck = true;
    recheck_.push_back(slot);
}

void PhysicsWorld::SyncFresh() {
    if (bodiesChanged_) ResolveBodies();
    for (uint32_t slot : fresh_)
        if (records_[slot].live) Refresh(slot);
    fresh_.clear();
}

void PhysicsWorld::SyncTransforms() {
    if (bodiesChanged_) ResolveBodies();
    // Every collider is read again: a transform does not tell when it moves.
    // Colliders and transforms lie all over the heap, so they are fetched a
    // few slots ahead and their misses overlap.
    constexpr uint32_t kAhead = 8;
    const uint32_t count = uint32_t(records_.size());
    for (uint32_t slot = 0; slot < count; ++slot) {
        // The records themselves twice as far ahead, so their pointers are there to follow.
        if (slot + 2 * kAhead < count) {
            const char* rec = reinterpret_cast<const char*>(&records_[slot + 2 * kAhead]);
            __builtin_prefetch(rec);
            __builtin_prefetch(rec + 64);
            __builtin_prefetch(rec + 127, 1);
        }
        if (slot + kAhead < count && records_[slot + kAhead].live) {
            // What is read of the collider (its flag and sizes) and of the
            // transform (its pose and the parent link just past it).
            const Record& ahead = records_[slot + kAhead];
            const char* c = reinterpret_cast<const char*>(ahead.collider);
            const char* t = reinterpret_cast<const char*>(ahead.transform);
            __builtin_prefetch(&ahead.collider->isTrigger);
            __builtin_prefetch(c + sizeof(SphereCollider) - 1);
            __builtin_prefetch(t);
            __builtin_prefetch(t + 63);
            if (ahead.form == kGeneral) __builtin_prefetch(c);
        }
        Record& r = records_[slot];
        if (!r.live) continue;
        if (r.trigger != r.collider->isTrigger) {
            // Who reports a pair depends on the flag, so its pairs start over.
            DetachPairs(slot, events_);
            r.trigger = r.collider->isTrigger;
            r.filed = false;
        }
        RefreshInline(slot);
    }
    fresh_.clear();
    grid_.Compact();
}

// ---- the step -------------------------------------------------------------

void PhysicsWorld::PhysicsUpdate() {
    SyncTransforms();
    if (!bodies_.empty() && Time::deltaTime > 0) StepBodies(Time::deltaTime);
    FindPairs();
    // Swapped, not moved: both keep their capacity from frame to frame.
    batch_.swap(events_);
    Dispatch(batch_);
}

void PhysicsWorld::StepBodies(float dt) {
    for (Rigidbody* b : bodies_) b->slots_.clear();
    for (uint32_t slot = 0; slot < records_.size(); ++slot) {
        Record& r = records_[slot];
        if (r.live && r.body && !r.collider->isTrigger) r.body->slots_.push_back(slot);
    }
    for (Rigidbody* b : bodies_) {
        Vec3 force = b->force_, torque = b->torque_;
        b->force_ = b->torque_ = Vec3(0);
        if (b->isKinematic) continue;
        Transform& tr = b->transform();
        Vec3 v = b->velocity + force / std::max(b->mass, 1e-6f) * dt;
        if (b->useGravity) v += Physics::gravity * dt;
        if (b->drag > 0) v *= 1.0f / (1.0f + b->drag * dt);
        if (b->freezeRotation) {
            b->angularVelocity = Vec3(0);
        } else {
            Vec3 w = b->angularVelocity + torque / b->InertiaEstimate() * dt;
            if (b->angularDrag > 0) w *= 1.0f / (1.0f + b->angularDrag * dt);
            b->angularVelocity = w;
            float angle = glm::length(w) * dt;
            if (angle > 1e-7f) tr.SetRotation(glm::normalize(glm::angleAxis(angle, glm::normalize(w)) * tr.rotation()));
        }
        Vec3 move = v * dt;
        if (b->slots_.empty()) {
            tr.Translate(move);
            b->velocity = v;
            continue;
        }
        auto reshape = [&] {
            for (uint32_t s : b->slots_) records_[s].shape = records_[s].collider->worldShape();
        };
        reshape();
        float thin = INFINITY;
        for (uint32_t s : b->slots_) thin = std::min(thin, Thickness(records_[s].shape));
        float stepLen = std::max(kStepShare * thin, 1e-3f);
        int steps = std::clamp(int(std::ceil(glm::length(move) / stepLen)), 1, kBodySubsteps);
        for (int k = 0; k < steps; ++k) {
            tr.Translate(move / float(steps));
            reshape();
            for (int pass = 0; pass < kResolvePasses; ++pass) {
                bool pushed = false;
                for (uint32_t s : b->slots_) {
                    scratch_.clear();
                    grid_.Query(records_[s].shape.bounds(), [&](uint32_t o) {
                        const Record& q = records_[o];
                        if (q.body != b && !q.collider->isTrigger) scratch_.push_back(o);
                    });
                    for (uint32_t o : scratch_) {
                        Contact c;
                        if (!Penetration(records_[s].shape, records_[o].shape, c)) continue;
                        tr.Translate(c.normal * c.depth);
                        reshape();
                        float vn = glm::dot(v, c.normal);
                        if (vn < 0) v -= c.normal * vn;
                        pushed = true;
                    }
                }
                if (!pushed) break;
            }
        }
        b->velocity = v;
        for (uint32_t s : b->slots_) Pad(s, records_[s].shape.bounds());
    }
}

// Each pair is held by one trigger: the trigger when the other is solid, the
// lower slot when both are triggers. Changes are reported by owner slot, then
// by partner slot, so the same scene reports in the same order.
//
// The pairs that may overlap are kept from step to step: those whose padded
// boxes meet. Only a collider whose box left its padded box, or whose tag
// changed, asks the grid for its candidates again; every candidate is then
// tested on the exact shapes.
void PhysicsWorld::FindPairs() {
    constexpr uint64_t kLeave = 1ull << 63;
    leaves_.clear();
    Recheck(leaves_);
    changes_.clear();
    const uint32_t count = uint32_t(records_.size());
    for (uint32_t s = 0; s < count; ++s) {
        // Only an owner's entries carry kOwns, so the record need not be read.
        for (uint32_t& e : near_.Of(s)) {
            if (!(e & kOwns)) continue;
            const uint32_t o = e & kSlotMask;
            const bool now = Touch(s, o);
            if (now == ((e & kStanding) != 0)) continue;
            const uint64_t key = (uint64_t(s) << 32) | o;
            if (now) {
                e |= kStanding | kPending;
                ++standingCount_;
                changes_.push_back(key);
            } else {
                const bool pending = (e & kPending) != 0;
                e &= ~(kStanding | kPending);
                --standingCount_;
                if (!pending) changes_.push_back(key | kLeave);
            }
        }
    }
    // The pass went in key order; the pairs that parted in Recheck join in.
    if (!leaves_.empty()) {
        std::sort(leaves_.begin(), leaves_.end());
        const size_t mid = changes_.size();
        changes_.insert(changes_.end(), leaves_.begin(), leaves_.end());
        std::inplace_merge(changes_.begin(), changes_.begin() + ptrdiff_t(mid), changes_.end(),
                           [](uint64_t a, uint64_t b) { return (a & ~kLeave) < (b & ~kLeave); });
    }
    for (uint64_t k : changes_) {
        const uint64_t key = k & ~kLeave;
        events_.push_back(MakeEvent((k & kLeave) == 0, uint32_t(key >> 32), uint32_t(key)));
    }
    Trim(changes_, changes_.size());
    Trim(leaves_, leaves_.size());
}

inline bool PhysicsWorld::Touch(uint32_t a, uint32_t b) const {
    const Ball& x = balls_[a];
    const Ball& y = balls_[b];
    if (x.radius >= 0 && y.radius >= 0) {
        const Vec3 d = x.center - y.center;
        const float r = x.radius + y.radius;
        return glm::dot(d, d) < r * r;
    }
    return Overlaps(records_[a].shape, records_[b].shape);
}

void PhysicsWorld::Recheck(std::vector<uint64_t>& leaves) {
    if (recheck_.empty()) return;
    // Slot order, so a scene built afresh finds its candidates alike every time.
    std::sort(recheck_.begin(), recheck_.end());
    std::vector<uint32_t> merged;
    for (uint32_t s : recheck_) {
        Record& r = records_[s];
        r.recheck = false;
        if (!r.live || !r.filed) continue;
        found_.clear();
        grid_.Query(r.padded, [&](uint32_t o) {
            if (o == s) return;
            const Record& q = records_[o];
            if (!(r.trigger || q.trigger) || q.object == r.object || (r.body && r.body == q.body)) return;
            found_.push_back(o);
        });
        std::sort(found_.begin(), found_.end());
        // The old list against the new: kept entries keep their state.
        merged.clear();
        size_t i = 0, j = 0;
        const size_t ni = near_.size(s), nj = found_.size();
        while (i < ni || j < nj) {
            const uint32_t was = i < ni ? near_.At(s, uint32_t(i)) & kSlotMask : ~0u;
            const uint32_t is = j < nj ? found_[j] : ~0u;
            if (was == is) {
                merged.push_back(near_.At(s, uint32_t(i)));
                ++i;
                ++j;
            } else if (was < is) {
                // Their padded boxes parted: a pair standing between them ends.
                const uint32_t mine = near_.At(s, uint32_t(i++));
                const uint32_t state = StateOf(s, mine);
                const uint32_t at = FindIn(was, s);
                if (at < near_.size(was) && (near_.At(was, at) & kSlotMask) == s) near_.Erase(was, at);
                candidateEntries_ -= 2;
                if (state & kStanding) {
                    --standingCount_;
                    if (!(state & kPending)) {
                        const bool iOwn = (mine & kOwns) != 0;
                        leaves.push_back((uint64_t(iOwn ? s : was) << 32) | (iOwn ? was : s) | (1ull << 63));
                    }
                }
            } else {
                const Record& q = records_[is];
                const bool iOwn = r.trigger && (!q.trigger || s < is);
                merged.push_back(is | (iOwn ? kOwns : 0));
                near_.Insert(is, FindIn(is, s), s | (iOwn ? 0 : kOwns));
                candidateEntries_ += 2;
                ++j;
            }
        }
        near_.Assign(s, merged.data(), merged.data() + merged.size());
    }
    Trim(found_, found_.size());
    Trim(recheck_, recheck_.size());
    recheck_.clear();
}

uint32_t PhysicsWorld::FindIn(uint32_t slot, uint32_t other) const {
    const auto list = near_.Of(slot);
    return uint32_t(std::lower_bound(list.begin(), list.end(), other,
                                     [](uint32_t e, uint32_t o) { return (e & kSlotMask) < o; }) -
                    list.begin());
}

uint32_t* PhysicsWorld::EntryOf(uint32_t owner, uint32_t other) {
    const uint32_t at = FindIn(owner, other);
    if (at >= near_.size(owner)) return nullptr;
    uint32_t& e = near_.Of(owner)[at];
    return (e & kSlotMask) == other && (e & kOwns) ? &e : nullptr;
}

uint32_t PhysicsWorld::StateOf(uint32_t a, uint32_t aEntry) {
    if (aEntry & kOwns) return aEntry;
    const uint32_t* e = EntryOf(aEntry & kSlotMask, a);
    return e ? *e : 0;
}

void PhysicsWorld::DetachPairs(uint32_t slot, std::vector<Event>& exits) {
    Record& r = records_[slot];
    // The pairs it reports first, then those reported by the others, each in slot order.
    for (bool owned : {true, false})
        for (uint32_t e : near_.Of(slot)) {
            if (((e & kOwns) != 0) != owned) continue;
            const uint32_t o = e & kSlotMask;
            const uint32_t state = StateOf(slot, e);
            if (!(state & kStanding)) continue;
            --standingCount_;
            if (!(state & kPending)) exits.push_back(owned ? MakeEvent(false, slot, o) : MakeEvent(false, o, slot));
        }
    for (uint32_t e : near_.Of(slot)) {
        const uint32_t other = e & kSlotMask, at = FindIn(other, slot);
        if (at < near_.size(other) && (near_.At(other, at) & kSlotMask) == slot) near_.Erase(other, at);
    }
    candidateEntries_ -= 2 * size_t(near_.size(slot));
    near_.Clear(slot);
    // Still in the world (its trigger flag changed): its candidates are found again.
    if (r.live) MarkRecheck(slot);
}

size_t PhysicsWorld::pairBytes() const {
    size_t bytes = (found_.capacity() + recheck_.capacity()) * sizeof(uint32_t) +
                   (changes_.capacity() + leaves_.capacity()) * sizeof(uint64_t);
    bytes += near_.Bytes();
    return bytes;
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(bool enter, uint32_t owner, uint32_t other) {
    const Record& a = records_[owner];
    const Record& b = records_[other];
    return Event{enter, owner, a.generation, other, a.collider, b.collider, a.collider->Handle(), b.collider->Handle()};
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
    // An enter counts only while its pair still stands: a callback may have
    // ended it already, and then neither the enter nor an exit is reported.
    auto pendingPair = [&](const Event& e) -> uint32_t* {
        if (e.ownerSlot >= records_.size()) return nullptr;
        const Record& r = records_[e.ownerSlot];
        if (!r.live || r.generation != e.ownerGen) return nullptr;
        uint32_t* entry = EntryOf(e.ownerSlot, e.otherSlot);
        return entry && (*entry & kStanding) ? entry : nullptr;
    };
    // The colliders, their objects and components lie all over: fetched a few
    // events ahead, reading only through handles that say they still stand.
    auto objectOf = [](const Collider* c, const std::shared_ptr<ObjectHandle>& h) -> const GameObject* {
        return h->ptr ? c->gameObject() : nullptr;
    };
    for (size_t i = 0; i < events.size(); ++i) {
        if (i + 4 < events.size()) {
            const Event& f = events[i + 4];
            __builtin_prefetch(f.owner);
            __builtin_prefetch(f.other);
            __builtin_prefetch(f.ownerHandle.get());
            __builtin_prefetch(f.otherHandle.get());
        }
        if (i + 2 < events.size()) {
            const Event& f = events[i + 2];
            for (const GameObject* g : {objectOf(f.owner, f.ownerHandle), objectOf(f.other, f.otherHandle)})
                if (g) {
                    __builtin_prefetch(&g->transform);
                    __builtin_prefetch(&g->components());
                }
            if (f.enter && f.ownerSlot < records_.size()) {
                __builtin_prefetch(&records_[f.ownerSlot]);
                __builtin_prefetch(near_.Of(f.ownerSlot).data());
            }
        }
        if (i + 1 < events.size()) {
            const Event& f = events[i + 1];
            for (const GameObject* g : {objectOf(f.owner, f.ownerHandle), objectOf(f.other, f.otherHandle)})
                if (g)
                    for (const auto& c : g->components()) __builtin_prefetch(c.get());
        }
        Event e = std::move(events[i]);
        if (e.enter) {
            uint32_t* p = pendingPair(e);
            if (!p || !(*p & kPending)) continue;
            *p &= ~kPending;
            Deliver(e.owner, e.other, true, e.ownerHandle, e.otherHandle);
            if (!pendingPair(e)) continue;
            Deliver(e.other, e.owner, true, e.otherHandle, e.ownerHandle);
        } else {
            Deliver(e.owner, e.other, false, e.ownerHandle, e.otherHandle);
            Deliver(e.other, e.owner, false, e.otherHandle, e.ownerHandle);
        }
    }
    events.clear();
}

// Every component of the object hears it, enabled or not; an inactive object,
// one on its way out and one of a scene being unloaded hear nothing.
void PhysicsWorld::Deliver(Collider* self, Collider* other, bool enter, const std::shared_ptr<ObjectHandle>& selfHandle,
                           const std::shared_ptr<ObjectHandle>& otherHandle) {
    if (!selfHandle->ptr || !otherHandle->ptr) return;
    GameObject* go = self->gameObject();
    if (!go || !go->activeInHierarchy() || (unloading_ && go->scene() == unloading_) || Leaving(go)) return;
    for (size_t i = 0; i < go->components().size(); ++i) {
        if (!selfHandle->ptr || !otherHandle->ptr || !go->activeInHierarchy()) return;
        Component* c = go->components()[i].get();
        if (c->EngineState().destroyed) continue;
        if (enter) c->OnTriggerEnter(other);
        else c->OnTriggerExit(other);
    }
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    // The scene's own objects are told nothing as it goes; what stays (objects
    // kept across loads) hears the exits now, while both sides exist.
    std::vector<Event> exits;
    for (uint32_t slot = 0; slot < records_.size(); ++slot)
        if (records_[slot].live && records_[slot].object->scene() == &scene) DetachPairs(slot, exits);
    Scene* outer = unloading_;
    unloading_ = &scene;
    Dispatch(exits);
    unloading_ = outer;
}

// ---- queries --------------------------------------------------------------

bool PhysicsWorld::Accepts(const Record& r, uint32_t mask, QueryTriggers q) const {
    if (q == QueryTriggers::Ignore && r.collider->isTrigger) return false;
    return LayerMask::Contains(mask, r.object->layer);
}

void PhysicsWorld::FillHit(const Record& r, const SweepHit& s, RaycastHit& out) const {
    out.collider = r.collider;
    out.point = s.point;
    out.normal = s.normal;
    out.distance = s.distance;
    out.rigidbody = r.collider->attachedRigidbody();
    out.transform = &r.object->transform;
    out.gameObject = r.object;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float radius, float maxDistance, uint32_t mask,
                           QueryTriggers q, RaycastHit* hit) {
    SyncFresh();
    float len = glm::length(dir);
    if (!(len > 1e-9f) || !(maxDistance >= 0) || radius < 0) return false;
    Vec3 d = dir / len;
    float maxT = maxDistance;
    uint32_t best = kNone;
    SweepHit bestHit;
    grid_.Cast(origin, d, radius, maxT, [&](uint32_t id) {
        const Record& r = records_[id];
        if (!Accepts(r, mask, q)) return;
        SweepHit h;
        if (SweepBall(r.shape, origin, d, radius, maxT, h) && (best == kNone || h.distance < maxT)) {
            best = id;
            bestHit = h;
            maxT = h.distance;
        }
    });
    if (best == kNone) return false;
    if (hit) FillHit(records_[best], bestHit, *hit);
    return true;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers q,
                              std::vector<RaycastHit>& out) {
    SyncFresh();
    out.clear();
    float len = glm::length(dir);
    if (!(len > 1e-9f) || !(maxDistance >= 0)) return;
    Vec3 d = dir / len;
    float maxT = maxDistance;
    std::vector<std::pair<SweepHit, uint32_t>> found;
    grid_.Cast(origin, d, 0.0f, maxT, [&](uint32_t id) {
        const Record& r = records_[id];
        SweepHit h;
        if (Accepts(r, mask, q) && SweepBall(r.shape, origin, d, 0.0f, maxT, h)) found.push_back({h, id});
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance : a.second < b.second;
    });
    out.resize(found.size());
    for (size_t i = 0; i < found.size(); ++i) FillHit(records_[found[i].second], found[i].first, out[i]);
}

void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers q, bool firstOnly,
                                 std::vector<Collider*>& out) {
    SyncFresh();
    out.clear();
    WorldShape ball = WorldShape::Sphere(center, std::max(radius, 0.0f));
    std::vector<uint32_t> found;
    grid_.Query(ball.bounds(), [&](uint32_t id) {
        if (firstOnly && !found.empty()) return;
        const Record& r = records_[id];
        if (Accepts(r, mask, q) && Overlaps(ball, r.shape)) found.push_back(id);
    });
    std::sort(found.begin(), found.end());
    for (uint32_t id : found) out.push_back(records_[id].collider);
}

Vec3 PhysicsWorld::MoveAndSlide(const Collider* self, const Vec3& start, float radius, float height, const Vec3& delta,
                                uint32_t mask) {
    SyncFresh();
    radius = std::max(radius, 1e-3f);
    const float half = std::max(0.0f, 0.5f * height - radius);
    const Vec3 up(0, 1, 0);
    auto shapeAt = [&](const Vec3& p) {
        return half > 0 ? WorldShape::Capsule(p - up * half, p + up * half, radius) : WorldShape::Sphere(p, radius);
    };
    GameObject* selfObject = self ? self->gameObject() : nullptr;
    Rigidbody* selfBody = self ? self->attachedRigidbody() : nullptr;

    Bounds sweep = shapeAt(start).bounds();
    sweep.Encapsulate(shapeAt(start + delta).bounds());
    std::vector<uint32_t> obstacles;
    grid_.Query(sweep.Expanded(0.01f), [&](uint32_t id) {
        const Record& r = records_[id];
        if (r.collider == self || r.collider->isTrigger || !LayerMask::Contains(mask, r.object->layer)) return;
        if (selfObject && r.object->IsChildOf(selfObject)) return;
        if (selfBody && r.collider->attachedRigidbody() == selfBody) return;
        obstacles.push_back(id);
    });
    if (obstacles.empty()) return start + delta;
    std::sort(obstacles.begin(), obstacles.end());

    Vec3 pos = start;
    Vec3 remaining = delta;
    // Out of every obstacle, and no further into the walls just met.
    auto resolve = [&] {
        for (int pass = 0; pass < kResolvePasses; ++pass) {
            bool pushed = false;
            for (uint32_t id : obstacles) {
                Contact c;
                if (!Penetration(shapeAt(pos), records_[id].shape, c) || c.depth <= 0) continue;
                pos += c.normal * c.depth;
                float into = glm::dot(remaining, c.normal);
                if (into < 0) remaining -= c.normal * into;
                pushed = true;
            }
            if (!pushed) break;
        }
    };
    resolve();
    float stepLen = std::max(kStepShare * radius, glm::length(delta) / float(kMaxSubsteps));
    for (int i = 0; i < kMaxSubsteps; ++i) {
        float len = glm::length(remaining);
        if (len < 1e-6f) break;
        Vec3 move = remaining * (std::min(len, stepLen) / len);
        pos += move;
        remaining -= move;
        resolve();
    }
    return pos;
}

}  // namespace k9

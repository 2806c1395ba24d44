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

void RemoveOne(std::vector<uint32_t>& v, uint32_t value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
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
    r.form = typeid(*c) == typeid(SphereCollider) ? kPlainSphere : typeid(*c) == typeid(BoxCollider) ? kPlainBox : kGeneral;
    r.filed = false;
    r.owned.clear();
    r.owners.clear();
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
        r.shape = WorldShape::Box(t.localPosition + t.localRotation * (t.localScale * c.center), glm::mat3_cast(t.localRotation),
                                  glm::abs(t.localScale * c.size) * 0.5f);
        box = r.shape.bounds();
    } else {
        r.shape = r.collider->ShapeAt(WorldPoseOf(*r.transform));
        box = r.shape.bounds();
    }
    // A plain collider's tag changes only with its trigger flag or body,
    // which clear `filed`; another's shape kind might change, so the grid is
    // given its whole tag.
    if (r.filed && r.form != kGeneral) {
        grid_.Move(slot, box);
    } else {
        grid_.Update(slot, box, TagOf(r));
        r.filed = true;
    }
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
        for (uint32_t s : b->slots_) {
            grid_.Update(s, records_[s].shape.bounds(), TagOf(records_[s]));
            records_[s].filed = true;
        }
    }
}

// Each pair is held by one trigger: the trigger when the other is solid, the
// lower slot when both are triggers. Changes are reported by owner slot, then
// by partner slot, so the same scene reports in the same order.
void PhysicsWorld::FindPairs() {
    const uint32_t pass = ++pass_;
    found_.clear();
    entered_.clear();
    left_.clear();
    // Pairs their boxes settle come as keys; the rest are looked at closer.
    grid_.ForEachPair(found_, [&](uint32_t a, bool aTrigger, uint32_t b, bool bTrigger, bool settled) {
        uint32_t owner = aTrigger && bTrigger ? std::min(a, b) : (aTrigger ? a : b);
        uint32_t other = owner == a ? b : a;
        if (settled || Overlaps(records_[owner].shape, records_[other].shape)) found_.push_back(PairTable::KeyOf(owner, other));
    });
    // In key order, the found pairs are set against those that stood at the last step.
    SortKeys(found_);
    if (standingStale_) {
        standing_.clear();
        pairs_.ForEach([&](const PairTable::Pair& p) { standing_.push_back(p.key); });
        std::sort(standing_.begin(), standing_.end());
        standingStale_ = false;
    }
    {
        size_t i = 0, j = 0;
        const size_t ni = standing_.size(), nj = found_.size();
        while (i < ni && j < nj) {
            const uint64_t was = standing_[i], is = found_[j];
            if (was == is) {
                ++i;
                ++j;
            } else if (was < is) {
                left_.push_back(was);
                ++i;
            } else {
                entered_.push_back(is);
                ++j;
            }
        }
        left_.insert(left_.end(), standing_.begin() + ptrdiff_t(i), standing_.end());
        entered_.insert(entered_.end(), found_.begin() + ptrdiff_t(j), found_.end());
        standing_.swap(found_);
    }
    if (entered_.empty() && left_.empty()) return;

    // Leaves and enters in one list in key order, the top bit marking a leave.
    constexpr uint64_t kLeave = 1ull << 63;
    changes_.clear();
    {
        size_t i = 0, j = 0;
        while (i < left_.size() || j < entered_.size()) {
            const bool leave = j == entered_.size() || (i < left_.size() && left_[i] < entered_[j]);
            changes_.push_back(leave ? left_[i++] | kLeave : entered_[j++]);
        }
    }
    // The records, their lists, the pair slots and the colliders' handles lie
    // all over: each is fetched a few changes before it is used.
    const size_t n = changes_.size();
    auto slots = [&](size_t k) { return std::pair{uint32_t((changes_[k] & ~kLeave) >> 32), uint32_t(changes_[k])}; };
    for (size_t k = 0; k < n; ++k) {
        if (k + 8 < n) {
            const auto [o, t] = slots(k + 8);
            __builtin_prefetch(&records_[o]);
            __builtin_prefetch(&records_[o].owned);
            __builtin_prefetch(&records_[t]);
            __builtin_prefetch(&records_[t].owners);
            pairs_.Prefetch(changes_[k + 8] & ~kLeave);
        }
        if (k + 4 < n) {
            const auto [o, t] = slots(k + 4);
            __builtin_prefetch(records_[o].owned.data());
            __builtin_prefetch(records_[t].owners.data());
            __builtin_prefetch(records_[o].collider);
            __builtin_prefetch(records_[t].collider);
        }
        if (k + 2 < n) {
            const auto [o, t] = slots(k + 2);
            __builtin_prefetch(records_[o].collider->Handle().get());
            __builtin_prefetch(records_[t].collider->Handle().get());
        }
        const bool leave = (changes_[k] & kLeave) != 0;
        const auto [owner, other] = slots(k);
        Record& r = records_[owner];
        if (leave) {
            RemoveOne(records_[other].owners, owner);
            r.owned.erase(std::lower_bound(r.owned.begin(), r.owned.end(), other));
            if (!pairs_.Find(owner, other)->pending) events_.push_back(MakeEvent(false, owner, other));
            pairs_.Erase(owner, other);
        } else {
            records_[other].owners.push_back(owner);
            r.owned.insert(std::upper_bound(r.owned.begin(), r.owned.end(), other), other);
            pairs_.Insert(owner, other, pass);
            events_.push_back(MakeEvent(true, owner, other));
        }
    }
}

// Least significant half first, each by counting: no branch on the keys.
// Both halves are counted in one read.
void PhysicsWorld::SortKeys(std::vector<uint64_t>& keys) {
    const size_t n = keys.size(), slots = records_.size();
    if (n < 2) return;
    counts_.assign(2 * (slots + 1), 0);
    uint32_t* low = counts_.data();
    uint32_t* high = low + slots + 1;
    for (uint64_t k : keys) {
        ++low[uint32_t(k) + 1];
        ++high[uint32_t(k >> 32) + 1];
    }
    for (size_t s = 1; s <= slots; ++s) {
        low[s] += low[s - 1];
        high[s] += high[s - 1];
    }
    scratch64_.resize(n);
    for (uint64_t k : keys) scratch64_[low[uint32_t(k)]++] = k;
    for (uint64_t k : scratch64_) keys[high[uint32_t(k >> 32)]++] = k;
}

void PhysicsWorld::DetachPairs(uint32_t slot, std::vector<Event>& exits) {
    standingStale_ = true;
    Record& r = records_[slot];
    for (uint32_t other : r.owned) {
        RemoveOne(records_[other].owners, slot);
        if (PairTable::Pair* p = pairs_.Find(slot, other)) {
            if (!p->pending) exits.push_back(MakeEvent(false, slot, other));
            pairs_.Erase(slot, other);
        }
    }
    r.owned.clear();
    std::vector<uint32_t> owners;
    owners.swap(r.owners);
    for (uint32_t o : owners) {
        auto& list = records_[o].owned;
        auto it = std::lower_bound(list.begin(), list.end(), slot);
        if (it == list.end() || *it != slot) continue;
        list.erase(it);
        if (PairTable::Pair* p = pairs_.Find(o, slot)) {
            if (!p->pending) exits.push_back(MakeEvent(false, o, slot));
            pairs_.Erase(o, slot);
        }
    }
}

PhysicsWorld::Event PhysicsWorld::MakeEvent(bool enter, uint32_t owner, uint32_t other) {
    const Record& a = records_[owner];
    const Record& b = records_[other];
    return Event{enter, owner, a.generation, other, a.collider, b.collider, a.collider->Handle(), b.collider->Handle()};
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
    // An enter counts only while its pair still stands: a callback may have
    // ended it already, and then neither the enter nor an exit is reported.
    auto pendingPair = [&](const Event& e) -> PairTable::Pair* {
        if (e.ownerSlot >= records_.size()) return nullptr;
        const Record& r = records_[e.ownerSlot];
        if (!r.live || r.generation != e.ownerGen) return nullptr;
        return pairs_.Find(e.ownerSlot, e.otherSlot);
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
                pairs_.Prefetch(PairTable::KeyOf(f.ownerSlot, f.otherSlot));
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
            PairTable::Pair* p = pendingPair(e);
            if (!p || !p->pending) continue;
            p->pending = false;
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
        if (enter)
            c->OnTriggerEnter(other);
        else
            c->OnTriggerExit(other);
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

#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

size_t PhysicsWorld::overlapCount() const {
    size_t n = 0;
    for (auto& r : records_) n += r.owned.size();
    return n;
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
    Rigidbody* body = c->attachedRigidbody();
    r.body = body && body->registered_ ? body : nullptr;
    r.live = true;
    r.trigger = c->isTrigger;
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
        if (r.body == b) r.body = nullptr;
    bodiesChanged_ = true;
}

void PhysicsWorld::ResolveBodies() {
    for (auto& r : records_) {
        if (!r.live) continue;
        Rigidbody* body = r.collider->attachedRigidbody();
        r.body = body && body->registered_ ? body : nullptr;
    }
    bodiesChanged_ = false;
}

// ---- poses ----------------------------------------------------------------

SpatialGrid::Tag PhysicsWorld::TagOf(const Record& r) {
    return {r.object, r.body, r.trigger, r.shape.kind == WorldShape::Kind::Sphere};
}

void PhysicsWorld::Refresh(uint32_t slot) {
    Record& r = records_[slot];
    r.shape = r.collider->worldShape();
    grid_.Update(slot, r.shape.bounds(), TagOf(r));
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
    for (uint32_t slot = 0; slot < records_.size(); ++slot) {
        Record& r = records_[slot];
        if (!r.live) continue;
        if (r.trigger != r.collider->isTrigger) {
            // Who reports a pair depends on the flag, so its pairs start over.
            DetachPairs(slot, events_);
            r.trigger = r.collider->isTrigger;
        }
        Refresh(slot);
    }
    fresh_.clear();
    grid_.Rebuild();
}

// ---- the step -------------------------------------------------------------

void PhysicsWorld::PhysicsUpdate() {
    SyncTransforms();
    if (!bodies_.empty() && Time::deltaTime > 0) StepBodies(Time::deltaTime);
    FindPairs();
    std::vector<Event> batch;
    batch.swap(events_);
    Dispatch(batch);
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
        for (uint32_t s : b->slots_) grid_.Update(s, records_[s].shape.bounds(), TagOf(records_[s]));
    }
}

// Each pair is held by one trigger: the trigger when the other is solid, the
// lower slot when both are triggers. Triggers go in slot order and their
// partners in slot order, so the same scene reports in the same order.
void PhysicsWorld::FindPairs() {
    found_.clear();
    grid_.ForEachPair([&](uint32_t a, bool aTrigger, uint32_t b, bool bTrigger, bool settled) {
        uint32_t owner = aTrigger && bTrigger ? std::min(a, b) : (aTrigger ? a : b);
        uint32_t other = owner == a ? b : a;
        if (settled || Overlaps(records_[owner].shape, records_[other].shape)) found_.push_back({owner, other});
    });
    // Group by owner (counting sort), each group by partner.
    groupStart_.assign(records_.size() + 1, 0);
    for (auto& f : found_) ++groupStart_[f.first + 1];
    for (size_t i = 1; i < groupStart_.size(); ++i) groupStart_[i] += groupStart_[i - 1];
    groupFill_.assign(groupStart_.begin(), groupStart_.end() - 1);
    grouped_.resize(found_.size());
    for (auto& f : found_) grouped_[groupFill_[f.first]++] = f.second;

    for (uint32_t slot = 0; slot < records_.size(); ++slot) {
        Record& r = records_[slot];
        uint32_t* first = grouped_.data() + groupStart_[slot];
        uint32_t* last = grouped_.data() + groupStart_[slot + 1];
        if (r.owned.empty() && first == last) continue;
        std::sort(first, last);
        scratchPairs_.clear();
        size_t i = 0;
        uint32_t* j = first;
        while (i < r.owned.size() || j != last) {
            if (j == last || (i < r.owned.size() && r.owned[i].other < *j)) {
                uint32_t gone = r.owned[i].other;
                RemoveOne(records_[gone].owners, slot);
                if (!r.owned[i].pending) events_.push_back(MakeEvent(false, slot, gone));
                ++i;
            } else if (i == r.owned.size() || *j < r.owned[i].other) {
                uint32_t added = *j;
                scratchPairs_.push_back({added, true});
                records_[added].owners.push_back(slot);
                events_.push_back(MakeEvent(true, slot, added));
                ++j;
            } else {
                scratchPairs_.push_back(r.owned[i]);
                ++i;
                ++j;
            }
        }
        r.owned.swap(scratchPairs_);
    }
}

void PhysicsWorld::DetachPairs(uint32_t slot, std::vector<Event>& exits) {
    Record& r = records_[slot];
    for (const Pair& p : r.owned) {
        RemoveOne(records_[p.other].owners, slot);
        if (!p.pending) exits.push_back(MakeEvent(false, slot, p.other));
    }
    r.owned.clear();
    std::vector<uint32_t> owners;
    owners.swap(r.owners);
    for (uint32_t o : owners) {
        auto& list = records_[o].owned;
        auto it = std::find_if(list.begin(), list.end(), [&](const Pair& p) { return p.other == slot; });
        if (it == list.end()) continue;
        if (!it->pending) exits.push_back(MakeEvent(false, o, slot));
        list.erase(it);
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
    auto pendingPair = [&](const Event& e) -> Pair* {
        if (e.ownerSlot >= records_.size()) return nullptr;
        Record& r = records_[e.ownerSlot];
        if (!r.live || r.generation != e.ownerGen) return nullptr;
        auto it = std::find_if(r.owned.begin(), r.owned.end(), [&](const Pair& p) { return p.other == e.otherSlot; });
        return it == r.owned.end() ? nullptr : &*it;
    };
    for (size_t i = 0; i < events.size(); ++i) {
        Event e = std::move(events[i]);
        if (e.enter) {
            Pair* p = pendingPair(e);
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

#pragma once
// The shared "triggers" workload: n trigger spheres of radius 1 m spread
// evenly over a 200 m x 200 m plane at y = 0; every frame one loop moves each
// by a random step in [-0.1, 0.1] m in x and z, kept on the plane, and every
// enter and exit heard by a sphere counts one event. Seeded: the same seed
// gives the same events.
//
//   k9::Engine engine;
//   bench::TriggersWorkload w(engine, 10000);
//   w.Frame();  // one 1/60 s engine frame, moves included
//   w.events(); // enters + exits so far
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace bench {

class TriggersWorkload {
public:
    static constexpr float kHalfPlane = 100.0f;
    static constexpr float kRadius = 1.0f;
    static constexpr float kMaxStep = 0.1f;
    static constexpr float kFrame = 1.0f / 60.0f;

    TriggersWorkload(k9::Engine& engine, int n, uint32_t seed = 12345) : engine_(engine) {
        k9::Scene& scene = engine.NewEmptyScene("triggers");
        std::mt19937 rng(seed);
        auto* mover = scene.CreateObject("mover")->AddComponent<Wander>();
        mover->rng.seed(seed ^ 0x9E3779B9u);
        for (int i = 0; i < n; ++i) {
            k9::GameObject* go = scene.CreateObject("sphere");
            go->transform.localPosition = {Uniform(rng) * kHalfPlane, 0, Uniform(rng) * kHalfPlane};
            auto* c = go->AddComponent<k9::SphereCollider>();
            c->radius = kRadius;
            c->isTrigger = true;
            go->AddComponent<Tally>()->events = &events_;
            mover->spheres.push_back(&go->transform);
        }
    }

    void Frame() { engine_.Step(kFrame); }
    long events() const { return events_; }
    size_t overlaps() const { return k9::PhysicsWorld::Get().overlapCount(); }

private:
    // Uniform in [-1, 1), the same on every standard library.
    static float Uniform(std::mt19937& rng) { return float(rng() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

    class Tally : public k9::Component {
    public:
        long* events = nullptr;
        void OnTriggerEnter(k9::Collider*) override { ++*events; }
        void OnTriggerExit(k9::Collider*) override { ++*events; }
    };

    class Wander : public k9::Component {
    public:
        std::vector<k9::Transform*> spheres;
        std::mt19937 rng;
        void Update() override {
            for (k9::Transform* t : spheres) {
                k9::Vec3& p = t->localPosition;
                p.x = std::clamp(p.x + Uniform(rng) * kMaxStep, -kHalfPlane, kHalfPlane);
                p.z = std::clamp(p.z + Uniform(rng) * kMaxStep, -kHalfPlane, kHalfPlane);
            }
        }
    };

    k9::Engine& engine_;
    long events_ = 0;
};

}  // namespace bench

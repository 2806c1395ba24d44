/*
 * Gives each test an engine with one empty scene, builders that put a named object with one
 * collider into it, and a component that writes trigger callbacks to a shared log. A test places
 * shapes, attaches journals with Listen, runs frames with Step, and compares what Take returns.
 */
#pragma once
// Small scenes for the physics tests: shapes placed by hand and a journal of
// trigger callbacks as "receiver+other" (enter) and "receiver-other" (exit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace k9::testing {

class TriggerJournal : public Component {
public:
    std::vector<std::string>* log = nullptr;
    // Runs after the line is logged, so whatever the hook switches off or destroys shows up later
    // in the log than the enter itself.
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) override {
        if (log) log->push_back(name() + "+" + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override {
        if (log) log->push_back(name() + "-" + other->gameObject()->name);
    }
};

struct PhysicsFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, which reports exits as it tears down
    Engine engine;
    // Bound once, after engine is built, as the declaration order requires. A reference cannot be
    // re-seated, so it does not follow a later NewEmptyScene.
    Scene& scene = engine.NewEmptyScene();

    GameObject* Place(const std::string& name, const Vec3& at) {
        GameObject* go = scene.CreateObject(name);
        go->transform.localPosition = at;
        return go;
    }
    TriggerJournal* Listen(GameObject* go) {
        auto* j = go->AddComponent<TriggerJournal>();
        j->log = &log;
        return j;
    }
    SphereCollider* Sphere(const std::string& name, const Vec3& at, float radius, bool trigger = false) {
        GameObject* go = Place(name, at);
        // The collider is added first and sized afterwards, so it exists for a moment with its
        // default shape.
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    BoxCollider* Box(const std::string& name, const Vec3& at, const Vec3& size, bool trigger = false) {
        GameObject* go = Place(name, at);
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    CapsuleCollider* Capsule(const std::string& name, const Vec3& at, float radius, float height,
                             bool trigger = false) {
        GameObject* go = Place(name, at);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->isTrigger = trigger;
        return c;
    }
    void Step(int frames = 1) { engine.StepFrames(frames); }
    // Empties the log as it reads it, so each call yields only the lines since the last one, in
    // order.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace k9::testing

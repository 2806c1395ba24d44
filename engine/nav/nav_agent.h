#pragma once
// A navigation agent: give it a speed and a destination and it walks there
// over the navigation mesh (DetourCrowd; in the browser, its WebAssembly build).
// Without a mesh it walks straight, so a scene that failed to build its mesh still plays.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav_mesh.h"

namespace k9 {

class NavCrowd;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 360.0f;  // degrees per second while turning to face its way
    float stoppingDistance = 0.1f;
    float radius = 0.4f;
    float height = 1.8f;
    bool updateRotation = true;
    bool isStopped = false;

    bool SetDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    Vec3 velocity() const { return velocity_; }
    float remainingDistance() const;
    // Moves the agent at once, as after a teleport.
    void Warp(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The navigation system's bookkeeping of this agent.
    friend class NavSystem;
    int crowdIndex = -1;
    bool destinationDirty = false;
    float appliedSpeed = -1;
    Vec3 lastWritten{0};
    Vec3 lastCrowdPos{0};
    Vec3 velocity_{0};

    Vec3 destination_{0};
    bool hasDestination_ = false;
};

// Steps every agent once a frame, before the scripts' updates.
class NavSystem : public EngineSystem {
public:
    static NavSystem& Get();
    ~NavSystem() override;

    // The mesh of the running scene; agents move on it from the next frame.
    void SetNavMesh(std::shared_ptr<NavMesh> mesh);
    const std::shared_ptr<NavMesh>& navMesh() const { return mesh_; }

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void PhysicsUpdate() override;
    void OnSceneUnloading(Scene&) override;
    size_t agentCount() const { return agents_.size(); }

private:
    NavSystem() = default;
    void RebuildCrowd();
    void AddToCrowd(NavMeshAgent* a);
    void StepStraight(NavMeshAgent* a, float dt);
    void Face(NavMeshAgent* a, const Vec3& velocity, float dt);

    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
};

// Holds the scene's navigation mesh and hands it to the navigation system when the scene starts.
class NavMeshHolder : public Component {
public:
    std::shared_ptr<NavMesh> mesh;
    void Awake() override { NavSystem::Get().SetNavMesh(mesh); }
};

}  // namespace k9

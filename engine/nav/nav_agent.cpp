#include "engine/nav/nav_agent.h"

#if K9_HAS_DETOUR
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#endif

#include <algorithm>
#include <cmath>

namespace k9 {

namespace {
constexpr int kMaxAgents = 64;
constexpr float kTeleportDistance = 0.05f;
}  // namespace

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Scripts set their goal every frame; only a real change asks for a new path.
    if (hasDestination_ && glm::distance(target, destination_) < 1e-3f) return true;
    destination_ = target;
    hasDestination_ = true;
    destinationDirty = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    Vec3 d = destination_ - transform().position();
    d.y = 0;
    return glm::length(d);
}

void NavMeshAgent::Warp(const Vec3& position) {
    transform().SetPosition(position);
    lastWritten = position + Vec3(1e3f);  // the system re-places the agent
}

void NavMeshAgent::OnEnable() {
    lastWritten = transform().position();
    NavSystem::Get().Register(this);
}

void NavMeshAgent::OnDisable() { NavSystem::Get().Unregister(this); }

NavSystem& NavSystem::Get() {
    // One for the process; a new engine (tests make many) gets it added too, and
    // every engine clears it when its last scene unloads.
    static NavSystem* instance = new NavSystem();
    if (Engine* e = Engine::Current()) e->AddSystem(instance);
    return *instance;
}

NavSystem::~NavSystem() {
#if K9_HAS_DETOUR
    if (crowd_) dtFreeCrowd(crowd_);
#endif
}

void NavSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    RebuildCrowd();
}

void NavSystem::RebuildCrowd() {
    for (auto* a : agents_) a->crowdIndex = -1;
#if K9_HAS_DETOUR
    if (crowd_) dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    if (!mesh_) return;
    crowd_ = dtAllocCrowd();
    if (!crowd_->init(kMaxAgents, 1.0f, mesh_->detourMesh())) {
        Log::Error("Navigation: the agent crowd could not be set up; agents walk straight");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    crowd_->getEditableFilter(0)->setIncludeFlags(0xffff);
    for (auto* a : agents_) AddToCrowd(a);
#endif
}

void NavSystem::AddToCrowd([[maybe_unused]] NavMeshAgent* a) {
    if (!crowd_) return;
#if K9_HAS_DETOUR
    Vec3 p = a->transform().position();
    Vec3 onMesh;
    if (!mesh_->SamplePosition(p, onMesh, {4, 8, 4})) onMesh = p;
    dtCrowdAgentParams ap{};
    ap.radius = a->radius;
    ap.height = a->height;
    ap.maxAcceleration = a->acceleration;
    ap.maxSpeed = a->isStopped ? 0 : std::max(0.0f, a->speed);
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    ap.separationWeight = 1.0f;
    a->crowdIndex = crowd_->addAgent(&onMesh.x, &ap);
    a->appliedSpeed = ap.maxSpeed;
    a->lastWritten = a->transform().position();
    a->lastCrowdPos = onMesh;
    if (a->crowdIndex >= 0) {
        const float* np = crowd_->getAgent(a->crowdIndex)->npos;
        a->lastCrowdPos = Vec3(np[0], np[1], np[2]);
    }
    if (a->crowdIndex < 0) Log::Warning("Navigation: no room for agent '{}'; it walks straight", a->name());
    a->destinationDirty = a->hasDestination();
#endif
}

void NavSystem::Register(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) != agents_.end()) return;
    agents_.push_back(a);
    AddToCrowd(a);
}

void NavSystem::Unregister(NavMeshAgent* a) {
#if K9_HAS_DETOUR
    if (crowd_ && a->crowdIndex >= 0) crowd_->removeAgent(a->crowdIndex);
#endif
    a->crowdIndex = -1;
    std::erase(agents_, a);
}

void NavSystem::OnSceneUnloading(Scene&) {
    // Agents unregister in OnDisable; the next scene brings its own mesh.
    mesh_.reset();
    RebuildCrowd();
}

void NavSystem::Face(NavMeshAgent* a, const Vec3& v, float dt) {
    if (!a->updateRotation) return;
    Vec3 flat(v.x, 0, v.z);
    if (glm::length(flat) < 0.05f) return;
    Quat target = LookRotation(flat);
    Quat cur = a->transform().rotation();
    float angle = glm::degrees(glm::angle(glm::inverse(cur) * target));
    float t = angle > 1e-3f ? std::min(1.0f, a->angularSpeed * dt / angle) : 1.0f;
    a->transform().SetRotation(glm::slerp(cur, target, t));
}

void NavSystem::StepStraight(NavMeshAgent* a, float dt) {
    Vec3 p = a->transform().position();
    if (!a->hasDestination() || a->isStopped) {
        a->velocity_ = Vec3(0);
        return;
    }
    Vec3 d = a->destination() - p;
    d.y = 0;
    float dist = glm::length(d);
    if (dist <= a->stoppingDistance || dist < 1e-4f) {
        a->velocity_ = Vec3(0);
        return;
    }
    float step = std::min(dist, std::max(0.0f, a->speed) * dt);
    Vec3 v = d / dist * (dt > 0 ? step / dt : 0.0f);
    a->velocity_ = v;
    a->transform().SetPosition(p + d / dist * step);
    Face(a, v, dt);
}

void NavSystem::PhysicsUpdate() {
    float dt = Time::deltaTime;
    if (!crowd_) {
        for (auto* a : agents_) StepStraight(a, dt);
        return;
    }
#if K9_HAS_DETOUR
    const float ext[3] = {2, 4, 2};
    for (auto* a : agents_) {
        if (a->crowdIndex < 0) continue;
        // Moved by a script (placed at a start point): put it back on the mesh there.
        if (glm::distance(a->transform().position(), a->lastWritten) > kTeleportDistance) {
            crowd_->removeAgent(a->crowdIndex);
            AddToCrowd(a);
            if (a->crowdIndex < 0) continue;
        }
        float wanted = a->isStopped ? 0.0f : std::max(0.0f, a->speed);
        if (wanted != a->appliedSpeed) {
            dtCrowdAgentParams ap = crowd_->getAgent(a->crowdIndex)->params;
            ap.maxSpeed = wanted;
            crowd_->updateAgentParameters(a->crowdIndex, &ap);
            a->appliedSpeed = wanted;
        }
        if (a->destinationDirty) {
            a->destinationDirty = false;
            dtPolyRef ref = 0;
            float nearest[3];
            const dtQueryFilter* filter = crowd_->getFilter(0);
            Vec3 target = a->destination();
            mesh_->query()->findNearestPoly(&target.x, ext, filter, &ref, nearest);
            if (ref) crowd_->requestMoveTarget(a->crowdIndex, ref, nearest);
        }
    }
    if (dt > 0) crowd_->update(dt, nullptr);
    for (auto* a : agents_) {
        if (a->crowdIndex < 0) {
            StepStraight(a, dt);
            continue;
        }
        const dtCrowdAgent* ca = crowd_->getAgent(a->crowdIndex);
        Vec3 p(ca->npos[0], ca->npos[1], ca->npos[2]);
        Vec3 v(ca->vel[0], ca->vel[1], ca->vel[2]);
        // Within stopping distance the agent holds still instead of circling its goal.
        if (a->hasDestination() && a->remainingDistance() <= a->stoppingDistance) v = Vec3(0);
        a->velocity_ = v;
        // The object moves by what the crowd moved, so a placed agent stays exactly
        // where it was put until it walks.
        Vec3 moved = p - a->lastCrowdPos;
        a->lastCrowdPos = p;
        Vec3 next = a->transform().position() + moved;
        a->transform().SetPosition(next);
        a->lastWritten = next;
        Face(a, v, dt);
    }
#endif
}

}  // namespace k9

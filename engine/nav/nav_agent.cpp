/*
 * Moves agents towards their destinations, through a Detour crowd where one could be set up and in
 * a straight line otherwise. Agents register with NavSystem when enabled and merely record what
 * they want; PhysicsUpdate passes changes to the crowd, advances it, then carries the results back
 * to the transforms. Two records per agent hold this together: lastWritten reveals a transform
 * moved by other code, and lastCrowdPos gives the crowd's movement since the last step. Crowd
 * indices belong to one crowd, so a new mesh means adding each agent again.
 */
#include "engine/nav/nav_agent.h"

#if K9_HAS_DETOUR
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#elif defined(__EMSCRIPTEN__)
#include "engine/nav/page_nav.h"
#endif

#include <algorithm>
#include <cmath>

namespace k9 {

namespace {
constexpr int kMaxAgents = 64;
// A transform further than this from lastWritten counts as placed by other code. Smaller shifts
// are kept as an offset from the crowd position.
constexpr float kTeleportDistance = 0.05f;
}  // namespace

// The browser build passes the address of radius alone for the whole set, so the order of these
// floats matters.
struct NavAgentParams {
    float radius, height, maxAcceleration, maxSpeed, collisionQueryRange, pathOptimizationRange, separationWeight;
};

// The agent crowd: DetourCrowd linked in, or in the browser the page's WebAssembly build of it.
class NavCrowd {
public:
    static std::unique_ptr<NavCrowd> Create(const NavMesh& mesh, int maxAgents, float maxRadius);
    ~NavCrowd();
    // The agent's index, or -1 when the crowd is full.
    int Add(const Vec3& position, const NavAgentParams& params);
    void Remove(int index);
    void SetMaxSpeed(int index, float speed);
    // Heads for the point of the mesh nearest to target (within extents); stays put when there is none.
    void MoveTo(int index, const Vec3& target, const Vec3& extents);
    void Update(float dt);
    Vec3 Position(int index) const;
    Vec3 Velocity(int index) const;

private:
#if K9_HAS_DETOUR
    explicit NavCrowd(const NavMesh& mesh) : mesh_(mesh) {}
    const NavMesh& mesh_;  // its query finds the agents' targets
    dtCrowd* crowd_ = nullptr;
#else
    explicit NavCrowd(const NavMesh&) {}
    int crowd_ = 0;
#endif
};

#if K9_HAS_DETOUR
std::unique_ptr<NavCrowd> NavCrowd::Create(const NavMesh& mesh, int maxAgents, float maxRadius) {
    std::unique_ptr<NavCrowd> c(new NavCrowd(mesh));
    c->crowd_ = dtAllocCrowd();
    // On failure the unique_ptr frees the crowd allocated above.
    if (!c->crowd_->init(maxAgents, maxRadius, mesh.detourMesh())) return nullptr;
    c->crowd_->getEditableFilter(0)->setIncludeFlags(0xffff);
    return c;
}

NavCrowd::~NavCrowd() {
    if (crowd_) dtFreeCrowd(crowd_);
}

int NavCrowd::Add(const Vec3& position, const NavAgentParams& p) {
    // Zeroing leaves the filter type at 0, the same filter that Create opens and MoveTo searches
    // with.
    dtCrowdAgentParams ap{};
    ap.radius = p.radius;
    ap.height = p.height;
    ap.maxAcceleration = p.maxAcceleration;
    ap.maxSpeed = p.maxSpeed;
    ap.collisionQueryRange = p.collisionQueryRange;
    ap.pathOptimizationRange = p.pathOptimizationRange;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    ap.separationWeight = p.separationWeight;
    return crowd_->addAgent(&position.x, &ap);
}

void NavCrowd::Remove(int index) { crowd_->removeAgent(index); }

void NavCrowd::SetMaxSpeed(int index, float speed) {
    // The update replaces the whole parameter set, so the current one is copied and one field
    // changed.
    dtCrowdAgentParams ap = crowd_->getAgent(index)->params;
    ap.maxSpeed = speed;
    crowd_->updateAgentParameters(index, &ap);
}

void NavCrowd::MoveTo(int index, const Vec3& target, const Vec3& extents) {
    dtPolyRef ref = 0;
    float nearest[3];
    mesh_.query()->findNearestPoly(&target.x, &extents.x, crowd_->getFilter(0), &ref, nearest);
    if (ref) crowd_->requestMoveTarget(index, ref, nearest);
}

void NavCrowd::Update(float dt) { crowd_->update(dt, nullptr); }

Vec3 NavCrowd::Position(int index) const {
    const float* p = crowd_->getAgent(index)->npos;
    return {p[0], p[1], p[2]};
}

Vec3 NavCrowd::Velocity(int index) const {
    const float* v = crowd_->getAgent(index)->vel;
    return {v[0], v[1], v[2]};
}

#else
std::unique_ptr<NavCrowd> NavCrowd::Create(const NavMesh& mesh, int maxAgents, float maxRadius) {
    if (!mesh.pageMesh()) return nullptr;
    std::unique_ptr<NavCrowd> c(new NavCrowd(mesh));
    c->crowd_ = k9nav_crowd_new(mesh.pageMesh(), maxAgents, maxRadius);
    if (!c->crowd_) return nullptr;
    return c;
}

NavCrowd::~NavCrowd() {
    if (crowd_) k9nav_crowd_free(crowd_);
}

int NavCrowd::Add(const Vec3& position, const NavAgentParams& p) {
    return k9nav_crowd_add(crowd_, &position.x, &p.radius);
}

void NavCrowd::Remove(int index) { k9nav_crowd_remove(crowd_, index); }
void NavCrowd::SetMaxSpeed(int index, float speed) { k9nav_crowd_speed(crowd_, index, speed); }

void NavCrowd::MoveTo(int index, const Vec3& target, const Vec3& extents) {
    k9nav_crowd_move(crowd_, index, &target.x, &extents.x);
}

void NavCrowd::Update(float dt) { k9nav_crowd_update(crowd_, dt); }

Vec3 NavCrowd::Position(int index) const {
    float s[6];
    k9nav_crowd_agent(crowd_, index, s);
    return {s[0], s[1], s[2]};
}

Vec3 NavCrowd::Velocity(int index) const {
    float s[6];
    k9nav_crowd_agent(crowd_, index, s);
    return {s[3], s[4], s[5]};
}
#endif

// Only records the goal; PhysicsUpdate requests the path. True does not mean the target is
// reachable. Small drifts add up against the stored goal: in steps of 0.0004, the third call is
// 0.0012 away and counts as new.
bool NavMeshAgent::SetDestination(const Vec3& target) {
    // Scripts set their goal every frame; only a real change asks for a new path.
    if (hasDestination_ && glm::distance(target, destination_) < 1e-3f) return true;
    destination_ = target;
    hasDestination_ = true;
    destinationDirty = true;
    return true;
}

// Straight distance on the ground plane, not path length: a goal just behind a wall, or on the
// floor above, reads as near.
float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    Vec3 d = destination_ - transform().position();
    d.y = 0;
    return glm::length(d);
}

void NavMeshAgent::Warp(const Vec3& position) {
    transform().SetPosition(position);
    // Even a tiny warp must exceed kTeleportDistance, hence the offset of 1000 on each axis.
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

// Defined here because destroying crowd_ needs the complete NavCrowd type.
NavSystem::~NavSystem() = default;

void NavSystem::SetNavMesh(std::shared_ptr<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    RebuildCrowd();
}

// Old indices mean nothing in a new crowd, so they are cleared first. Without a mesh or crowd they
// stay -1 and the agents walk straight.
void NavSystem::RebuildCrowd() {
    for (auto* a : agents_) a->crowdIndex = -1;
    crowd_.reset();
    if (!mesh_) return;
    crowd_ = NavCrowd::Create(*mesh_, kMaxAgents, 1.0f);
    if (!crowd_) {
        Log::Error("Navigation: the agent crowd could not be set up; agents walk straight");
        return;
    }
    for (auto* a : agents_) AddToCrowd(a);
}

void NavSystem::AddToCrowd(NavMeshAgent* a) {
    if (!crowd_) return;
    Vec3 p = a->transform().position();
    Vec3 onMesh;
    // An agent too far from the mesh is offered at its own position.
    if (!mesh_->SamplePosition(p, onMesh, {4, 8, 4})) onMesh = p;
    NavAgentParams ap{};
    ap.radius = a->radius;
    ap.height = a->height;
    ap.maxAcceleration = a->acceleration;
    ap.maxSpeed = a->isStopped ? 0 : std::max(0.0f, a->speed);
    // A radius of 0.5 gives a range of 6 here and 15 below.
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.separationWeight = 1.0f;
    a->crowdIndex = crowd_->Add(onMesh, ap);
    a->appliedSpeed = ap.maxSpeed;
    a->lastWritten = a->transform().position();
    a->lastCrowdPos = onMesh;
    // The crowd may place the agent elsewhere than asked; starting from its own answer keeps the
    // first step from jumping.
    if (a->crowdIndex >= 0) a->lastCrowdPos = crowd_->Position(a->crowdIndex);
    if (a->crowdIndex < 0) Log::Warning("Navigation: no room for agent '{}'; it walks straight", a->name());
    // A new crowd entry has no target, so an existing destination must be requested again.
    a->destinationDirty = a->hasDestination();
}

void NavSystem::Register(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) != agents_.end()) return;
    agents_.push_back(a);
    AddToCrowd(a);
}

void NavSystem::Unregister(NavMeshAgent* a) {
    if (crowd_ && a->crowdIndex >= 0) crowd_->Remove(a->crowdIndex);
    a->crowdIndex = -1;
    std::erase(agents_, a);
}

void NavSystem::OnSceneUnloading(Scene&) {
    // Agents unregister in OnDisable; the next scene brings its own mesh.
    mesh_.reset();
    RebuildCrowd();
}

// Turns the agent towards its horizontal velocity by at most angularSpeed degrees a second.
void NavSystem::Face(NavMeshAgent* a, const Vec3& v, float dt) {
    if (!a->updateRotation) return;
    Vec3 flat(v.x, 0, v.z);
    if (glm::length(flat) < 0.05f) return;
    Quat target = LookRotation(flat);
    Quat cur = a->transform().rotation();
    float angle = glm::degrees(glm::angle(glm::inverse(cur) * target));
    // With 90 degrees to go, 120 per second and dt 0.05, t is 6 / 90, about 0.067. A tiny angle
    // takes t = 1 and avoids the division.
    float t = angle > 1e-3f ? std::min(1.0f, a->angularSpeed * dt / angle) : 1.0f;
    a->transform().SetRotation(glm::slerp(cur, target, t));
}

// Ignores the mesh and obstacles, and keeps the agent's height.
void NavSystem::StepStraight(NavMeshAgent* a, float dt) {
    Vec3 p = a->transform().position();
    if (!a->hasDestination() || a->isStopped) {
        a->velocity_ = Vec3(0);
        return;
    }
    Vec3 d = a->destination() - p;
    d.y = 0;
    float dist = glm::length(d);
    // The second test guards the division by dist when stoppingDistance is 0.
    if (dist <= a->stoppingDistance || dist < 1e-4f) {
        a->velocity_ = Vec3(0);
        return;
    }
    // The cap prevents overshooting: at speed 3.5 and dt 0.1 the step would be 0.35, but with 0.2
    // left it is 0.2 and the velocity 2.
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
    const Vec3 ext{2, 4, 2};
    for (auto* a : agents_) {
        if (a->crowdIndex < 0) continue;
        // Moved by a script (placed at a start point): put it back on the mesh there.
        if (glm::distance(a->transform().position(), a->lastWritten) > kTeleportDistance) {
            // Removing first frees a slot, so the agent can return even to a full crowd.
            crowd_->Remove(a->crowdIndex);
            AddToCrowd(a);
            if (a->crowdIndex < 0) continue;
        }
        float wanted = a->isStopped ? 0.0f : std::max(0.0f, a->speed);
        if (wanted != a->appliedSpeed) {
            crowd_->SetMaxSpeed(a->crowdIndex, wanted);
            a->appliedSpeed = wanted;
        }
        if (a->destinationDirty) {
            a->destinationDirty = false;
            crowd_->MoveTo(a->crowdIndex, a->destination(), ext);
        }
    }
    // With time stopped the crowd is not advanced, and agents read back the same positions.
    if (dt > 0) crowd_->Update(dt);
    for (auto* a : agents_) {
        if (a->crowdIndex < 0) {
            StepStraight(a, dt);
            continue;
        }
        Vec3 p = crowd_->Position(a->crowdIndex);
        Vec3 v = crowd_->Velocity(a->crowdIndex);
        // Within stopping distance the agent holds still instead of circling its goal.
        if (a->hasDestination() && a->remainingDistance() <= a->stoppingDistance) v = Vec3(0);
        a->velocity_ = v;
        // The object moves by what the crowd moved, so a placed agent stays exactly
        // where it was put until it walks.
        Vec3 moved = p - a->lastCrowdPos;
        a->lastCrowdPos = p;
        Vec3 next = a->transform().position() + moved;
        a->transform().SetPosition(next);
        // Must match what was just written, or the next step would take this movement for a
        // placement.
        a->lastWritten = next;
        Face(a, v, dt);
    }
}

}  // namespace k9

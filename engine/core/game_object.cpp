/*
 * Keeps the object tree and tells the engine when parts of it become active or inactive. A parent
 * owns its children and components, a scene owns its roots, and the raw pointers handed out are
 * only borrowed. Changes to the tree end in RefreshActiveInHierarchy or AttachComponent, which
 * call engine hooks only if the object is in a live scene. Copies are therefore built outside any
 * scene and come to life when they are added to one. Destroy marks and queues; the engine frees
 * the object later in the frame.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace k9 {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Components go before children so that nothing sees a half-torn tree.
    components_.clear();
    children_.clear();
}

GameObject* GameObject::Create(Scene& scene, std::string name) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    scene.AddRoot(std::move(go));
    return raw;
}

GameObject* GameObject::CreateChild(std::string childName) {
    auto go = std::make_unique<GameObject>(std::move(childName));
    GameObject* raw = go.get();
    AdoptChild(std::move(go));
    return raw;
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    // The pointer is kept because child is empty after the move. Parent, scene and list entry are
    // all set before the refresh, since its callbacks may look at any of them.
    GameObject* raw = child.get();
    if (index < 0 || index >= int(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
    raw->RefreshActiveInHierarchy();
}

// Returns null if the object is not a direct child. scene_ is left as it was, and SetParent relies
// on that.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

// An object with neither parent nor scene gets 0.
int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots() : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->MutableRoots();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // Clamped after the removal, so the size is the last valid place. Among three siblings, index
    // 5 becomes 2, the end. A root must belong to a scene.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

// An object counts as a child of itself, so SetParent also refuses to put an object under itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '{}' cannot go under its own child '{}'", name, newParent->name);
        return;
    }
    // World values depend on the old parent chain, so they are read before detaching.
    Vec3 pos = transform.position();
    Quat rot = transform.rotation();
    Vec3 scale = transform.lossyScale();
    std::unique_ptr<GameObject> self = parent_ ? parent_->DetachChild(this) : scene_->DetachRoot(this);
    if (!self) return;
    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        // Reached only when the object had a parent, so it came from DetachChild and scene_ still
        // names its scene.
        Scene* s = scene_;
        s->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        transform.SetPosition(pos);
        transform.SetRotation(rot);
        Vec3 ps = newParent ? newParent->transform.lossyScale() : Vec3(1);
        // A world scale of 4 under a parent scale of 2 gives a local scale of 2. Where the
        // parent's scale is 0 the division is skipped and the world value is used.
        transform.localScale = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                    ps.z != 0 ? scale.z / ps.z : scale.z);
    }
}

GameObject* GameObject::FindChild(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& c : children_) {
        if (c->name == head) {
            if (slash == std::string::npos) return c.get();
            // A failed deeper search goes on with the next sibling of the same name. With two
            // children named Arm, "Arm/Hand" is found even if only the second has a Hand. Inactive
            // children are found too.
            if (GameObject* deeper = c->FindChild(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Uses the parent's stored result, so parents must be refreshed before their children. An
    // object with activeSelf_ true under an inactive parent stays inactive.
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    bool was = activeInHierarchy_;
    activeInHierarchy_ = now;
    (void)was;
    Engine* engine = Engine::Current();
    // The hooks are idempotent, so a subtree joining a live scene is brought up to date too.
    if (engine && engine->IsLive(this)) {
        if (now) engine->ObjectBecameActive(this);
        else engine->ObjectBecameInactive(this);
    }
    // Children follow; indexes because callbacks may add children.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before the engine is told, because ComponentAttached reads the owner through
    // gameObject(). Outside a live scene, Awake waits for a later refresh.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    Engine* engine = Engine::Current();
    if (engine && engine->IsLive(this)) engine->ComponentAttached(raw);
}

void GameObject::MarkDeadRecursive() {
    for (auto& c : components_) c->MarkDead();
    for (auto& ch : children_) ch->MarkDeadRecursive();
    MarkDead();
}

// Visits each object before its children, the active scene before the persistent one. A true
// result from fn ends the whole search, while an object with a pending Destroy is passed over with
// its subtree.
void ForEachLiveObject(const std::function<bool(GameObject*)>& fn) {
    Engine* engine = Engine::Current();
    if (!engine) return;
    std::function<bool(GameObject*)> walk = [&](GameObject* g) {
        if (g->destroyRequested()) return false;
        if (fn(g)) return true;
        for (size_t i = 0; i < g->children().size(); ++i)
            if (walk(g->children()[i].get())) return true;
        return false;
    };
    engine->ForEachLiveScene([&](Scene& s) {
        for (size_t i = 0; i < s.roots().size(); ++i)
            if (walk(s.roots()[i].get())) return true;
        return false;
    });
}

// Returns the first match in walking order and ignores inactive objects.
GameObject* GameObject::Find(const std::string& n) {
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject* g) {
        if (g->activeInHierarchy() && g->name == n) found = g;
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    GameObject* found = nullptr;
    ForEachLiveObject([&](GameObject* g) {
        if (g->activeInHierarchy() && g->tag == t) found = g;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    std::vector<GameObject*> out;
    ForEachLiveObject([&](GameObject* g) {
        if (g->activeInHierarchy() && g->tag == t) out.push_back(g);
        return false;
    });
    return out;
}

namespace {

// Makes the new handles for the whole tree before anything is copied, so a reference to an object
// that is cloned later can already be resolved.
void CollectHandles(const GameObject& src, detail::CloneMap& map) {
    map.handles.emplace(src.Handle().get(), std::make_shared<ObjectHandle>());
    for (auto& c : src.components()) map.handles.emplace(c->Handle().get(), std::make_shared<ObjectHandle>());
    for (auto& ch : src.children()) CollectHandles(*ch, map);
}

std::unique_ptr<GameObject> CloneTree(const GameObject& src, detail::CloneMap& map);

}  // namespace

static std::unique_ptr<GameObject> CloneNode(const GameObject& src, detail::CloneMap& map) {
    auto go = std::make_unique<GameObject>(src.name);
    // The new object takes the handle that references into the template now point to.
    auto it = map.handles.find(src.Handle().get());
    if (it != map.handles.end()) go->AdoptHandleForClone(it->second);
    go->tag = src.tag;
    go->layer = src.layer;
    go->transform.localPosition = src.transform.localPosition;
    go->transform.localRotation = src.transform.localRotation;
    go->transform.localScale = src.transform.localScale;
    return go;
}

namespace {

std::unique_ptr<GameObject> CloneTree(const GameObject& src, detail::CloneMap& map) {
    auto go = CloneNode(src, map);
    if (!src.activeSelf()) go->SetActive(false);  // not live yet: no callbacks
    for (auto& c : src.components()) {
        std::unique_ptr<Component> copy = c->Clone();
        if (!copy) {
            Log::Error("Instantiate: a component of '{}' cannot be copied; it is left out", src.name);
            continue;
        }
        // Flags such as awoken and started, and the update list indexes, must not carry over from
        // the original, or the copy would miss its own set-up.
        copy->EngineState() = Component::State{};
        // Attached later, when the copy joins its scene, so that set-up runs once.
        go->AttachComponent(std::move(copy));
    }
    for (auto& ch : src.children()) go->AdoptChild(CloneTree(*ch, map));
    return go;
}

std::unique_ptr<GameObject> CloneWhole(const GameObject& original) {
    detail::CloneMap map;
    CollectHandles(original, map);
    // The previous map is put back afterwards, so a clone made during another does not disturb it.
    // The map is out of use again before the copy joins a scene and its callbacks run.
    detail::CloneMap* prev = detail::ActiveCloneMap();
    detail::ActiveCloneMap() = &map;
    auto copy = CloneTree(original, map);
    detail::ActiveCloneMap() = prev;
    return copy;
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject& original, Scene& scene) {
    auto copy = CloneWhole(original);
    GameObject* raw = copy.get();
    // A root has no parent, so the original's world place becomes the local one. An original at
    // local (1,0,0) under an unrotated, unscaled parent at (10,0,0) gives a copy at (11,0,0).
    copy->transform.localPosition = original.transform.position();
    copy->transform.localRotation = original.transform.rotation();
    scene.AddRoot(std::move(copy));
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject& original, Scene& scene, const Vec3& position,
                                    const Quat& rotation) {
    GameObject* go = Instantiate(original, scene);
    go->transform.localPosition = position;
    go->transform.localRotation = rotation;
    return go;
}

GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
    if (!parent) return nullptr;
    auto copy = CloneWhole(original);
    GameObject* raw = copy.get();
    // The local transform is kept, so the copy sits relative to the new parent as the original did
    // to its own.
    parent->AdoptChild(std::move(copy));
    return raw;
}

void Destroy(GameObject* object) {
    if (!object || object->destroyRequested()) return;
    // The mark makes searches skip the object at once and a second Destroy do nothing. Pointers to
    // it stay valid until the engine works through its queue.
    object->MarkDestroyRequested();
    if (Engine* e = Engine::Current()) e->QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->EngineState().destroyed) return;
    // From now on Enable and the pending Start refuse this component, though its memory stays
    // until the queue is processed.
    component->EngineState().destroyed = true;
    if (Engine* e = Engine::Current()) e->QueueDestroy(component);
}

void Destroy(GameObject* object, float seconds) {
    if (!object) return;
    Engine* e = Engine::Current();
    if (!e) return;
    if (seconds <= 0) {
        Destroy(object);
        return;
    }
    // The timer belongs to the object itself, so it dies with it.
    Ref<GameObject> target(object);
    // The delay is in game time, so it stands still while timeScale is 0.
    e->AddTimer(object, seconds, [target] {
        if (target) Destroy(target.get());
    });
}

void DontDestroyOnLoad(GameObject* object) {
    Engine* e = Engine::Current();
    if (!e || !object) return;
    while (object->parent()) object = object->parent();
    // Only roots can change scene, so the climb above moves the whole tree that holds the object.
    // The object must be in a scene.
    if (object->scene() == &e->persistentScene()) return;
    std::unique_ptr<GameObject> self = object->scene()->DetachRoot(object);
    if (self) e->persistentScene().AddRoot(std::move(self));
}

}  // namespace k9

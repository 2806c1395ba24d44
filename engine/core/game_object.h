#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children
// and components. Objects belong to their scene; removal (Destroy) takes
// effect at the end of the frame and takes the children with it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace k9 {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    // Root object in a scene, or a child when parent is given.
    static GameObject* Create(Scene& scene, std::string name);
    GameObject* CreateChild(std::string childName);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    int childCount() const { return int(children_.size()); }
    GameObject* GetChild(int index) const { return children_.at(size_t(index)).get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this object under newParent (null: scene root), keeping its world pose when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Child by name, with '/' for deeper levels ("Body/Arm").
    GameObject* FindChild(const std::string& path) const;
    bool IsChildOf(const GameObject* ancestor) const;

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Searches of the running scenes; active objects only.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType();

    // Copy of a template tree with its components; references inside the tree
    // point at the copies. Lands under parent, or at the root of the given scene.
    static GameObject* Instantiate(const GameObject& original, Scene& scene);
    static GameObject* Instantiate(const GameObject& original, GameObject* parent);
    static GameObject* Instantiate(const GameObject& original, Scene& scene, const Vec3& position,
                                   const Quat& rotation);

    bool destroyRequested() const { return destroyRequested_; }

    // Engine internals.
    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void MarkDestroyRequested() { destroyRequested_ = true; }
    void MarkDeadRecursive();

private:
    friend class Scene;
    friend class Engine;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Visits every object of the running scenes (active or not) until fn returns true.
void ForEachLiveObject(const std::function<bool(GameObject*)>& fn);

// Removal at the end of the frame (objects and components).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Removal after `seconds` of game time.
void Destroy(GameObject* object, float seconds);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    if constexpr (std::is_copy_constructible_v<T>) {
        static_cast<Component*>(raw)->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
    }
    AttachComponent(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (auto& ch : children_) {
        ch->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType() {
    T* found = nullptr;
    ForEachLiveObject([&](GameObject* g) {
        if (!g->activeInHierarchy()) return false;
        for (auto& c : g->components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace k9

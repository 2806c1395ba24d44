#pragma once
// Base of everything that lives in a scene, and the weak reference to it.
// A Ref tests false once its target has been removed; statics such as a
// controller's `instance` hold Refs, never raw pointers.
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace k9 {

class Object;

struct ObjectHandle {
    Object* ptr = nullptr;
};

namespace detail {
// While a template tree is being copied, references that point into the
// template are redirected to the matching copies.
struct CloneMap {
    std::unordered_map<const ObjectHandle*, std::shared_ptr<ObjectHandle>> handles;
};
CloneMap*& ActiveCloneMap();

inline std::shared_ptr<ObjectHandle> RemapHandle(const std::shared_ptr<ObjectHandle>& h) {
    CloneMap* map = ActiveCloneMap();
    if (!map || !h) return h;
    auto it = map->handles.find(h.get());
    return it == map->handles.end() ? h : it->second;
}
}  // namespace detail

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
    uint64_t InstanceId() const { return instanceId_; }
    bool Alive() const { return handle_->ptr != nullptr; }
    // Template copies: take over the handle that references into the template were pointed at.
    void AdoptHandleForClone(std::shared_ptr<ObjectHandle> h) {
        handle_ = std::move(h);
        handle_->ptr = this;
    }

protected:
    // Called by the engine when the object is removed: every Ref to it goes false.
    void MarkDead() { handle_->ptr = nullptr; }
    friend class GameObject;
    friend class Engine;

private:
    std::shared_ptr<ObjectHandle> handle_;
    uint64_t instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->Handle() : nullptr) {}
    Ref(T& target) : handle_(target.Handle()) {}
    Ref(const Ref& other) : handle_(detail::RemapHandle(other.handle_)) {}
    Ref(Ref&& other) noexcept = default;
    Ref& operator=(const Ref& other) = default;
    Ref& operator=(Ref&& other) noexcept = default;

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(detail::RemapHandle(other.RawHandle())) {}

    T* get() const {
        if (!handle_ || !handle_->ptr) return nullptr;
        return static_cast<T*>(handle_->ptr);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    const std::shared_ptr<ObjectHandle>& RawHandle() const { return handle_; }
    void Reset() { handle_.reset(); }

private:
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace k9

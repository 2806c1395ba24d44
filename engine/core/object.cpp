#include "engine/core/object.h"

#include <atomic>

namespace k9 {

namespace detail {
CloneMap*& ActiveCloneMap() {
    static thread_local CloneMap* map = nullptr;
    return map;
}
}  // namespace detail

static std::atomic<uint64_t> nextInstanceId{1};

Object::Object() : handle_(std::make_shared<ObjectHandle>()), instanceId_(nextInstanceId++) { handle_->ptr = this; }

Object::Object(const Object& other) : instanceId_(nextInstanceId++) {
    // A copy made while cloning a template takes the handle that references into
    // the template were already pointed at.
    if (detail::CloneMap* map = detail::ActiveCloneMap()) {
        auto it = map->handles.find(other.handle_.get());
        if (it != map->handles.end()) handle_ = it->second;
    }
    if (!handle_) handle_ = std::make_shared<ObjectHandle>();
    handle_->ptr = this;
}

Object::~Object() {
    if (handle_->ptr == this) handle_->ptr = nullptr;
}

}  // namespace k9

/*
 * Maps full names to factories behind one mutex, so types can be registered, looked up and created
 * from several threads.
 */
#include "engine/core/type_registry.h"

#include <map>
#include <mutex>

namespace k9 {

namespace {
struct Table {
    std::mutex mutex;
    std::map<std::string, TypeRegistry::Factory> factories;
};
// Made on first use, so registrations during static initialisation work in whatever order they
// run.
Table& TheTable() {
    static Table t;
    return t;
}
}  // namespace

void TypeRegistry::Register(const std::string& fullName, Factory factory) {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    // A repeated name replaces the earlier factory.
    t.factories[fullName] = std::move(factory);
}

bool TypeRegistry::Exists(const std::string& fullName) {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    return t.factories.count(fullName) != 0;
}

std::unique_ptr<Reflectable> TypeRegistry::Create(const std::string& fullName) {
    Factory f;
    {
        auto& t = TheTable();
        std::lock_guard lock(t.mutex);
        auto it = t.factories.find(fullName);
        if (it == t.factories.end()) return nullptr;
        // Copied out so the factory runs without the lock, and a constructor may use the registry
        // itself.
        f = it->second;
    }
    return f();
}

std::vector<std::string> TypeRegistry::Names() {
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::vector<std::string> out;
    for (auto& [k, v] : t.factories) out.push_back(k);
    return out;
}

}  // namespace k9

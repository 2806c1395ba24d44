#pragma once
// Lookup of a class by its dotted full name and creation through its
// parameterless constructor (the ad layer creates adapters this way).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace k9 {

// Base for classes that can be created by name.
class Reflectable {
public:
    virtual ~Reflectable() = default;
};

class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Reflectable>()>;

    static void Register(const std::string& fullName, Factory factory);
    template <class T>
    static void Register(const std::string& fullName) {
        Register(fullName, [] { return std::unique_ptr<Reflectable>(std::make_unique<T>()); });
    }
    static bool Exists(const std::string& fullName);
    static std::unique_ptr<Reflectable> Create(const std::string& fullName);
    template <class T>
    static std::unique_ptr<T> CreateAs(const std::string& fullName) {
        auto obj = Create(fullName);
        if (auto* t = dynamic_cast<T*>(obj.get())) {
            obj.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }
    static std::vector<std::string> Names();
};

// Registers T under a dotted name at static-initialisation time.
template <class T>
struct RegisterType {
    explicit RegisterType(const char* fullName) { TypeRegistry::Register<T>(fullName); }
};

}  // namespace k9

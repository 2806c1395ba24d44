#pragma once
// Class lookup by dotted full name on the engine's type registry.
#include <memory>
#include <string>

#include "engine/core/type_registry.h"

namespace Orvex {

class Validator {
public:
    static bool validateScript(const std::string& _namespace, const std::string& _classname);

    // A new instance of the class, or null when no such class is part of the build.
    template <class T>
    static std::unique_ptr<T> validateScript(const std::string& _namespace, const std::string& _classname) {
        return k9::TypeRegistry::CreateAs<T>(FullName(_namespace, _classname));
    }
    template <class T>
    static std::unique_ptr<T> validateScript(const std::string& _classname) {
        return k9::TypeRegistry::CreateAs<T>(_classname);
    }

    static std::string FullName(const std::string& _namespace, const std::string& _classname);
};

}  // namespace Orvex

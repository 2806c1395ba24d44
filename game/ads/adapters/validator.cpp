/*
 * Tells whether a class is registered, using its namespace and class name joined by a dot as the
 * key.
 */
#include "game/ads/adapters/validator.h"

#include <fmt/format.h>

namespace Orvex {

std::string Validator::FullName(const std::string& _namespace, const std::string& _classname) {
    return fmt::format("{0}.{1}", _namespace, _classname);
}

bool Validator::validateScript(const std::string& _namespace, const std::string& _classname) {
    return k9::TypeRegistry::Exists(FullName(_namespace, _classname));
}

}  // namespace Orvex

/*
 * Screens JSON text for nesting depth and pulls range-checked numbers out of parsed JSON. The
 * field readers share one path: look the key up, hand the value to NumberIn or IntegerIn, and on
 * an empty result report through Bad, which also raises the error count. The float and int
 * overloads go through the double and int64_t ones, then narrow.
 */
#include "engine/core/json_fields.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace k9 {

bool JsonTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it still count as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes and "[[[" stops at its third bracket.
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<double> NumberIn(const nlohmann::json& v, double lo, double hi) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // NaN compares false with both bounds, so the finite test has to catch it.
    if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
    return d;
}

std::optional<int64_t> IntegerIn(const nlohmann::json& v, int64_t lo, int64_t hi) {
    // Unsigned goes first: nlohmann's is_number_integer is also true for unsigned values, and one
    // above the int64_t maximum would wrap negative if read as signed.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        const auto i = int64_t(u);
        return i >= lo && i <= hi ? std::optional(i) : std::nullopt;
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        return i >= lo && i <= hi ? std::optional(i) : std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 passes as 3, while 3.5 differs from its floor and is refused.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(lo) || d > double(hi)) return std::nullopt;
        return int64_t(d);
    }
    return std::nullopt;
}

void JsonFields::Bad(std::string_view where, std::string_view field, std::string_view expected) {
    ++errors_;
    Log::Error("{}: \"{}{}{}\" must be {}; using the built-in value", file_, where, where.empty() ? "" : ".", field,
               expected);
}

void JsonFields::BadRoot(std::string_view expected) {
    ++errors_;
    Log::Error("{}: the top level must be {}; using the built-in values", file_, expected);
}

bool JsonFields::Number(const nlohmann::json& obj, const char* key, double lo, double hi, double& out,
                        std::string_view where) {
    // A non-object is treated like an absent field: false, with nothing logged or counted.
    if (!obj.is_object()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (auto v = NumberIn(*it, lo, hi)) {
        out = *v;
        return true;
    }
    Bad(where, key, fmt::format("a number from {} to {}", lo, hi));
    return false;
}

bool JsonFields::Number(const nlohmann::json& obj, const char* key, float lo, float hi, float& out,
                        std::string_view where) {
    double d = out;
    if (!Number(obj, key, double(lo), double(hi), d, where)) return false;
    // lo and hi began as floats, so rounding d to float cannot carry it past either.
    out = float(d);
    return true;
}

bool JsonFields::Integer(const nlohmann::json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out,
                         std::string_view where) {
    if (!obj.is_object()) return false;
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    if (auto v = IntegerIn(*it, lo, hi)) {
        out = *v;
        return true;
    }
    Bad(where, key, fmt::format("a whole number from {} to {}", lo, hi));
    return false;
}

bool JsonFields::Integer(const nlohmann::json& obj, const char* key, int lo, int hi, int& out, std::string_view where) {
    int64_t v = out;
    if (!Integer(obj, key, int64_t(lo), int64_t(hi), v, where)) return false;
    out = int(v);
    return true;
}

}  // namespace k9

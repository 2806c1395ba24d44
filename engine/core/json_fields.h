#pragma once
// Reading outside JSON without trusting it. Nothing here throws: a value of the
// wrong type or out of range is named (file and field) in one error line and
// the caller keeps its built-in value. An absent field is not an error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace k9 {

// Nesting accepted in a data file: far above what any of ours needs, far below
// what would exhaust the stack in a recursive copy or dump.
inline constexpr int kMaxJsonDepth = 64;

// Whether text nests arrays and objects deeper than maxDepth (strings skipped).
// Iterative, so it is safe on any input.
bool JsonTooDeep(std::string_view text, int maxDepth = kMaxJsonDepth);

// A finite number in [lo, hi]; nothing for any other value.
std::optional<double> NumberIn(const nlohmann::json& v, double lo, double hi);
// An integer in [lo, hi] (a float with no fraction counts); nothing otherwise.
std::optional<int64_t> IntegerIn(const nlohmann::json& v, int64_t lo, int64_t hi);

// Reads fields of one file, naming the file and the field in every complaint.
class JsonFields {
public:
    explicit JsonFields(std::string file) : file_(std::move(file)) {}

    // Each returns true when obj[key] was present and good (out is set), false
    // when it was absent (silent) or bad (logged; out keeps its value).
    // where prefixes the field in messages ("admob" gives "admob.fillRate").
    bool Number(const nlohmann::json& obj, const char* key, double lo, double hi, double& out,
                std::string_view where = {});
    bool Number(const nlohmann::json& obj, const char* key, float lo, float hi, float& out,
                std::string_view where = {});
    bool Integer(const nlohmann::json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out,
                 std::string_view where = {});
    bool Integer(const nlohmann::json& obj, const char* key, int lo, int hi, int& out, std::string_view where = {});

    // Logs that field (under where) is unusable and what it should be.
    void Bad(std::string_view where, std::string_view field, std::string_view expected);
    // Logs that the whole document is not what it should be.
    void BadRoot(std::string_view expected);
    const std::string& file() const { return file_; }
    int errors() const { return errors_; }

private:
    std::string file_;
    int errors_ = 0;
};

}  // namespace k9

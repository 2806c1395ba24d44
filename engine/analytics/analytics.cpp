/*
 * Keeps one process-wide list of events and, while a file is open, appends each new event to it as
 * a JSON line. CustomEvent stores the event before it writes, so a failed write loses nothing from
 * memory. After such a failure the file is closed, and later events stay in memory until Open is
 * called again.
 */
#include "engine/analytics/analytics.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"

namespace k9 {
namespace {

constexpr const char* kFileName = "events.jsonl";

struct State {
    std::vector<AnalyticsEvent> events;
    std::FILE* file = nullptr;
    std::filesystem::path path;
};

// Built on first use, so no caller depends on the order in which static objects are set up.
State& Get() {
    static State state;
    return state;
}

std::string UtcTime() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ToLine(const AnalyticsEvent& event) {
    // Ordered so a line reads event, values, time when someone greps the file.
    nlohmann::ordered_json line;
    line["event"] = event.name;
    // Set even when there are no values, so the line still holds an empty object under this key.
    line["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.values) line["values"][key] = value;
    line["time"] = UtcTime();
    // Names come from game data; a stray byte must not throw or break the line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

}  // namespace

void Analytics::Open(const std::filesystem::path& dataDir) {
    Close();
    State& s = Get();
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
    // Append mode keeps the lines of earlier sessions.
    s.file = ec ? nullptr : std::fopen(file.string().c_str(), "a");
    if (!s.file) {
        Log::Warning("Analytics: cannot open {} ({}); events stay in memory", file.string(),
                     ec ? ec.message() : std::generic_category().message(errno));
        return;
    }
    s.path = file;
}

// Leaves the stored events alone; calling it with no file open does no harm.
void Analytics::Close() {
    State& s = Get();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.path.clear();
}

void Analytics::CustomEvent(const std::string& name, std::vector<std::pair<std::string, int>> values) {
    State& s = Get();
    s.events.push_back({name, std::move(values)});
    if (!s.file) return;
    // Read back from the list, since values has been moved into it.
    const std::string line = ToLine(s.events.back());
    // Flushed per line: a killed game keeps every event it already sent.
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
        Log::Warning("Analytics: cannot write {} ({}); events stay in memory", s.path.string(),
                     std::generic_category().message(errno));
        // Comes after the warning because it clears the path printed there.
        Close();
    }
}

const std::vector<AnalyticsEvent>& Analytics::Events() { return Get().events; }

void Analytics::ClearEvents() { Get().events.clear(); }

}  // namespace k9

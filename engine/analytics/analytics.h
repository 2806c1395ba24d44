#pragma once
// Game events for balancing: kept in memory for the session and, once Open
// has been called, appended one JSON line each to DATA_DIR/events.jsonl.
// Main thread only.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace k9 {

struct AnalyticsEvent {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

class Analytics {
public:
    // Appends to dataDir/events.jsonl; a file that cannot be opened leaves
    // events in memory only, with one warning.
    static void Open(const std::filesystem::path& dataDir);
    static void Close();
    static void CustomEvent(const std::string& name, std::vector<std::pair<std::string, int>> values = {});
    // Every event sent in this process, oldest first.
    static const std::vector<AnalyticsEvent>& Events();
    static void ClearEvents();
};

}  // namespace k9

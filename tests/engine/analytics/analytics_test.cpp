/*
 * Checks that analytics events are kept in memory and also appended to events.jsonl, one JSON
 * object per line. The tests send events through the static Analytics interface, close it or kill
 * the process, then read the file back and compare it with what was sent. Because that interface
 * holds one state for the whole process, the fixture closes and clears it around each test and
 * gives each its own folder.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace k9 {
namespace {
namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, int>>;

std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Seconds since the epoch for "2026-12-23T11:01:02Z", or -1 when malformed.
long long ParseUtc(const std::string& text) {
    std::tm utc{};
    char zone = 0;
    // The length check refuses trailing text, which sscanf would ignore; all seven conversions
    // must succeed, the zone letter included.
    if (text.size() != 20 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                    &utc.tm_min, &utc.tm_sec, &zone) != 7 ||
        zone != 'Z')
        return -1;
    // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. timegm then
    // reads the fields as UTC, where mktime would apply the local zone.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return static_cast<long long>(timegm(&utc));
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::Close();
        Analytics::ClearEvents();
        std::string pattern = (fs::temp_directory_path() / "k9-analytics-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so pattern is the folder's path only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        Analytics::Close();
        Analytics::ClearEvents();
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "events.jsonl"; }

    fs::path dir_;
};

struct Sent {
    std::string name;
    Values values;
    std::string nameInFile;  // invalid UTF-8 is replaced, not dropped
};

// The samples cover negative and largest int values, an event without values, and characters JSON
// must escape. The lone byte 0xff is not valid UTF-8: the file holds U+FFFD (ef bf bd) in its
// place, while the event in memory keeps the raw name.
const std::vector<Sent> kSent = {
    {"LevelStart", {{"gameplay", 3}}, "LevelStart"},
    {"Bark", {}, "Bark"},
    {"LevelEnd", {{"score", -5}, {"seconds", 120}, {"max", 2147483647}}, "LevelEnd"},
    {"Quote\"and\\slash", {{"with space", 1}}, "Quote\"and\\slash"},
    {"Bad\xff", {{"k", 1}}, "Bad\xef\xbf\xbd"},
};

TEST_F(AnalyticsTest, EventsAreKeptAndAppendedAsJsonLinesInOrder) {
    LogCapture log;
    Analytics::Open(dir_);
    for (size_t i = 0; i < 3; ++i) Analytics::CustomEvent(kSent[i].name, kSent[i].values);
    // Reopening appends rather than truncating.
    Analytics::Close();
    Analytics::Open(dir_);
    for (size_t i = 3; i < kSent.size(); ++i) Analytics::CustomEvent(kSent[i].name, kSent[i].values);
    Analytics::Close();
    const long long now = static_cast<long long>(std::time(nullptr));

    // Close and the second Open do not clear the list in memory, so it holds events from both
    // sessions.
    const std::vector<AnalyticsEvent>& events = Analytics::Events();
    ASSERT_EQ(events.size(), kSent.size());
    const std::vector<std::string> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), kSent.size());
    for (size_t i = 0; i < kSent.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(events[i].name, kSent[i].name);
        EXPECT_EQ(events[i].values, kSent[i].values);

        // With exceptions off, a bad line parses to a discarded value, which the is_object check
        // then reports.
        const nlohmann::json line = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(line.is_object());
        EXPECT_EQ(line.size(), 3u);
        EXPECT_EQ(line.value("event", ""), kSent[i].nameInFile);
        ASSERT_TRUE(line["values"].is_object());
        EXPECT_EQ(line["values"].size(), kSent[i].values.size());
        // No sample value is 0, so the fallback of 0 exposes a missing key.
        for (const auto& [key, value] : kSent[i].values) EXPECT_EQ(line["values"].value(key, 0), value) << key;
        const long long time = ParseUtc(line.value("time", ""));
        // A malformed time comes back as -1 and fails here as well.
        EXPECT_NEAR(static_cast<double>(time), static_cast<double>(now), 60.0);
    }
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
}

TEST_F(AnalyticsTest, KilledGameKeepsEverySentEvent) {
    constexpr int kEvents = 50;
    // Flushed before the fork so that the child does not inherit a copy of pending stdio output.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        Analytics::Open(dir_);
        for (int i = 0; i < kEvents; ++i) Analytics::CustomEvent("Tick", {{"n", i}});
        // SIGKILL allows no destructors and no flushing, so a line survives only if CustomEvent
        // had already passed it to the system. The _exit below keeps the child from running on
        // into the test code should raise fail.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const std::vector<std::string> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), static_cast<size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) {
        const nlohmann::json line = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(line.is_object()) << lines[i];
        // The fallback is -1 because 0 is the first event's real value.
        EXPECT_EQ(line["values"].value("n", -1), i);
    }
}

TEST_F(AnalyticsTest, UnopenableFileKeepsEventsInMemoryWithOneWarning) {
    { std::ofstream(dir_ / "file") << "x"; }
    LogCapture log;
    // "file" is a regular file, so no folder can be made beneath it and opening must fail.
    Analytics::Open(dir_ / "file" / "data");
    Analytics::CustomEvent("LevelStart", {{"gameplay", 1}});
    Analytics::CustomEvent("LevelEnd");
    Analytics::Close();

    ASSERT_EQ(Analytics::Events().size(), 2u);
    EXPECT_EQ(Analytics::Events()[1].name, "LevelEnd");
    const std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    // Two events were sent after the failed Open, yet only one warning may appear, and it must
    // name the path.
    ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(log.Texts());
    EXPECT_NE(warnings[0].find((dir_ / "file" / "data" / "events.jsonl").string()), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Without Open nothing is written anywhere, and clearing forgets the session.
    Analytics::CustomEvent("Offline");
    EXPECT_EQ(Analytics::Events().back().name, "Offline");
    Analytics::ClearEvents();
    EXPECT_TRUE(Analytics::Events().empty());
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
}  // namespace k9

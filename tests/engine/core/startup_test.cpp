/*
 * Checks that start-up phases are logged in a single line, in order, and that ParallelFor calls
 * its body once per index and has finished when it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/startup_timeline.h"
#include "engine/core/threads.h"

namespace k9::testing {
namespace {

TEST(StartupTimeline, LogsItsPhasesOnceAtTheFirstFrame) {
    LogCapture log;
    StartupTimeline::Mark("settings");
    StartupTimeline::Mark("window");
    StartupTimeline::FirstFrame();
    StartupTimeline::Mark("sound device");  // after the first frame: not part of it
    StartupTimeline::FirstFrame();
    int lines = 0;
    for (const std::string& text : log.Texts(LogLevel::Info)) {
        if (text.rfind("Start-up:", 0) != 0) continue;
        ++lines;
        // A missing "loading", "settings" or "window" gives npos, the largest size_t, which breaks
        // the chain of comparisons below.
        const size_t loading = text.find("loading "), settings = text.find("settings "),
                     window = text.find("window "), first = text.find("; first frame at ");
        EXPECT_LT(loading, settings) << text;
        EXPECT_LT(settings, window) << text;
        EXPECT_LT(window, first) << text;
        EXPECT_EQ(text.find("sound device"), std::string::npos) << text;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_GT(StartupTimeline::MillisecondsSinceStart(), 0);
}

TEST(ParallelFor, RunsEveryIndexOnce) {
    for (int count : {0, 1, 2, 7, 1000}) {
        // The counters are atomic because the body may run on several threads at once; they start
        // at zero. With a count of 0 the vector is empty and a single call would index past its
        // end.
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        ParallelFor(count, [&](int i) { runs[size_t(i)].fetch_add(1); });
        for (int i = 0; i < count; ++i) EXPECT_EQ(runs[size_t(i)].load(), 1) << "index " << i << " of " << count;
    }
}

}  // namespace
}  // namespace k9::testing

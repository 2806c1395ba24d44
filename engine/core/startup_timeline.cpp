#include "engine/core/startup_timeline.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "engine/core/log.h"

namespace k9 {

namespace {

using Clock = std::chrono::steady_clock;

// Time from the process's start to now (library loading and relocation, and
// whatever ran before the first mark), in ms; 0 where the system does not say.
double LoadingMs() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Field 22 of /proc/self/stat is the start in ticks since boot; CLOCK_BOOTTIME counts from the same boot.
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return 0;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = nullptr;
    for (const char* c = buf; *c; ++c)
        if (*c == ')') p = c;  // the name may hold spaces and parentheses
    if (!p) return 0;
    unsigned long long start = 0;
    int field = 2;
    for (++p; *p && field < 22; ++p)
        if (*p == ' ') ++field;
    if (std::sscanf(p, "%llu", &start) != 1) return 0;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = double(sysconf(_SC_CLK_TCK));
    const double ms = (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(start) / ticks) * 1000.0;
    return ms > 0 && ms < 60'000 ? ms : 0;
#else
    return 0;
#endif
}

struct Timeline {
    std::mutex mutex;
    Clock::time_point origin = Clock::now();
    double loadingMs = LoadingMs();
    double lastMs = 0;
    std::vector<std::pair<std::string, double>> phases;
    bool logged = false;

    double Now() const { return loadingMs + std::chrono::duration<double, std::milli>(Clock::now() - origin).count(); }
};

// Made at the first mark: the time before it is counted from the process's start.
Timeline& TheTimeline() {
    static Timeline t;
    return t;
}

}  // namespace

void StartupTimeline::Mark(const char* name) {
    Timeline& t = TheTimeline();
    std::lock_guard lock(t.mutex);
    if (t.logged) return;
    if (t.phases.empty()) t.phases.emplace_back("loading", t.loadingMs), t.lastMs = t.loadingMs;
    const double now = t.Now();
    t.phases.emplace_back(name, now - t.lastMs);
    t.lastMs = now;
}

double StartupTimeline::MillisecondsSinceStart() { return TheTimeline().Now(); }

std::string StartupTimeline::Line() {
    Timeline& t = TheTimeline();
    std::lock_guard lock(t.mutex);
    std::string line = "Start-up:";
    for (size_t i = 0; i < t.phases.size(); ++i)
        line += fmt::format("{} {} {:.0f} ms", i ? "," : "", t.phases[i].first, t.phases[i].second);
    line += fmt::format("; first frame at {:.0f} ms", t.Now());
    return line;
}

void StartupTimeline::FirstFrame() {
    {
        Timeline& t = TheTimeline();
        std::lock_guard lock(t.mutex);
        if (t.logged) return;
    }
    Mark("first frame");
    std::string line = Line();
    {
        Timeline& t = TheTimeline();
        std::lock_guard lock(t.mutex);
        if (t.logged) return;
        t.logged = true;
    }
    Log::InfoText(std::move(line));
}

}  // namespace k9

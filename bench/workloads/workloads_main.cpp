// Frame-cost workloads shared with a peer engine: each runs headless at a fixed
// 1/60 s step, 60 warm-up frames, then 600 measured frames, and prints
//   workload N frames median_us p99_us mean_us events_per_frame rss_kb
// Every case runs in its own child process so its peak memory is its own.
//
//   k9_workloads                       every workload at 1,000 and 10,000
//   k9_workloads triggers 30000        one workload at the sizes given
//   k9_workloads all 1000 100000       every workload at the sizes given
//
// The timers case prints two lines: "timers" over the 600 measured frames, and
// "timers-pending" over every frame from the start in which calls were still
// pending (its mean is the workload file's mean).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/workloads/frame_stats.h"
#include "bench/workloads/workloads.h"
#include "engine/core/core.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmup = 60;
constexpr int kMeasured = 600;

class Mover : public k9::Component {
public:
    float acc = 0;
    void Update() override {
        acc += k9::Time::deltaTime;
        transform().localPosition.x += 0.001f;
    }
};

void RunUpdates(int n) {
    k9::Engine engine;
    k9::Scene& s = engine.NewEmptyScene("updates");
    for (int i = 0; i < n; ++i) s.CreateObject("o")->AddComponent<Mover>();
    std::vector<double> us;
    for (int f = 0; f < kWarmup + kMeasured; ++f) {
        auto t0 = Clock::now();
        engine.Step(kStep);
        double d = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (f >= kWarmup) us.push_back(d);
    }
    bench::PrintLine("updates", n, kMeasured, bench::Summarise(us), 0);
}

class Counter : public k9::Component {
public:
    static inline long calls = 0;
    void Count() { ++calls; }
};

void RunTimers(int n) {
    k9::Engine engine;
    k9::Scene& s = engine.NewEmptyScene("timers");
    auto* c = s.CreateObject("timers")->AddComponent<Counter>();
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> len(0.1f, 2.0f);
    for (int i = 0; i < n; ++i) c->Invoke(&Counter::Count, len(rng));
    // Timers are created at start, so the warm-up frames already fire some:
    // the frames with calls pending are counted from the first frame on.
    std::vector<double> measured, pending;
    long measuredEvents = 0, pendingEvents = 0;
    for (int f = 0; f < kWarmup + kMeasured; ++f) {
        const bool callsPending = Counter::calls < n;
        const long before = Counter::calls;
        auto t0 = Clock::now();
        engine.Step(kStep);
        double d = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        const long fired = Counter::calls - before;
        if (f >= kWarmup) {
            measured.push_back(d);
            measuredEvents += fired;
        }
        if (callsPending) {
            pending.push_back(d);
            pendingEvents += fired;
        }
    }
    bench::PrintLine("timers", n, kMeasured, bench::Summarise(measured), double(measuredEvents) / kMeasured);
    const int pendingFrames = int(pending.size());
    bench::PrintLine("timers-pending", n, pendingFrames, bench::Summarise(pending),
                     pendingFrames ? double(pendingEvents) / pendingFrames : 0);
}

void RunInChild(const std::function<void()>& fn) {
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        k9::Log::SetStderr(false);
        fn();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    std::string only = argc > 1 ? argv[1] : "all";
    if (only != "all" && only != "updates" && only != "triggers" && only != "timers") {
        std::fprintf(stderr, "usage: k9_workloads [all|updates|triggers|timers] [N ...]\n");
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        long n = std::strtol(argv[i], &end, 10);
        if (!end || *end || n < 1 || n > 10'000'000) {
            std::fprintf(stderr, "k9_workloads: '%s' is not a count from 1 to 10000000\n", argv[i]);
            return 2;
        }
        sizes.push_back(int(n));
    }
    if (sizes.empty()) sizes = {1000, 10000};
    std::printf("workload N frames median_us p99_us mean_us events_per_frame rss_kb\n");
    const bool all = only == "all";
    for (int n : sizes) {
        if (all || only == "updates") RunInChild([n] { RunUpdates(n); });
        if (all || only == "triggers") RunInChild([n] { bench::RunTriggersWorkload(n, kWarmup, kMeasured); });
        if (all || only == "timers") RunInChild([n] { RunTimers(n); });
    }
    return 0;
}

// Frame-cost workloads shared with a peer engine: each runs headless at a fixed
// 1/60 s step, 60 warm-up frames, then 600 measured frames, and prints
//   workload N frames median_us p99_us mean_us events_per_frame rss_kb
// Every case runs in its own child process so its peak memory is its own.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
    // Timers are created at start: the warm-up frames come after them, and only
    // frames with calls still pending count.
    std::vector<double> us;
    long before = 0;
    long events = 0;
    int pendingFrames = 0;
    for (int f = 0; f < kWarmup + kMeasured; ++f) {
        bool pending = Counter::calls < n;
        before = Counter::calls;
        auto t0 = Clock::now();
        engine.Step(kStep);
        double d = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        if (pending) {
            us.push_back(d);
            events += Counter::calls - before;
            ++pendingFrames;
        }
    }
    bench::PrintLine("timers", n, pendingFrames, bench::Summarise(us), pendingFrames ? double(events) / pendingFrames : 0);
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
    std::string only = argc > 1 ? argv[1] : "";
    std::printf("workload N frames median_us p99_us mean_us events_per_frame rss_kb\n");
    for (int n : {1000, 10000}) {
        if (only.empty() || only == "updates") RunInChild([n] { RunUpdates(n); });
        if (only.empty() || only == "triggers") RunInChild([n] { bench::RunTriggersWorkload(n, kWarmup, kMeasured); });
        if (only.empty() || only == "timers") RunInChild([n] { RunTimers(n); });
    }
    return 0;
}

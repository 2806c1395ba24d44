#include <chrono>
#include <vector>

#include "bench/physics_workload.h"
#include "bench/workloads/frame_stats.h"
#include "bench/workloads/workloads.h"

namespace bench {

void RunTriggersWorkload(int n, int warmup, int measured) {
    k9::Engine engine;
    TriggersWorkload w(engine, n);
    for (int i = 0; i < warmup; ++i) w.Frame();
    long before = w.events();
    std::vector<double> us;
    us.reserve(size_t(measured));
    for (int i = 0; i < measured; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        w.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    PrintLine("triggers", n, measured, Summarise(us), double(w.events() - before) / measured);
}

}  // namespace bench

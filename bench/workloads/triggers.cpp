/*
 * Times the trigger-sphere scene on a fresh engine: unmeasured warm-up frames first, then each
 * measured frame by itself. It prints the shared report line, then lines starting with # that give
 * pair memory and cost per collider.
 */
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/physics_workload.h"
#include "bench/workloads/frame_stats.h"
#include "bench/workloads/workloads.h"

namespace bench {

void RunTriggersWorkload(int n, int warmup, int measured) {
    k9::Engine engine;
    TriggersWorkload w(engine, n);
    for (int i = 0; i < warmup; ++i) w.Frame();
    // Subtracted later, so events from the warm-up do not enter the per-frame rate.
    long before = w.events();
    std::vector<double> us;
    // Reserved up front so the list does not reallocate between timed frames.
    us.reserve(size_t(measured));
    for (int i = 0; i < measured; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        w.Frame();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    const FrameStats stats = Summarise(us);
    PrintLine("triggers", n, measured, stats, double(w.events() - before) / measured);
    // What the scaling table needs: pairs standing at the end, what they hold, and the cost split.
    const auto& world = k9::PhysicsWorld::Get();
    // May be zero, so the divisions by it below are guarded.
    const double pairs = double(world.overlapCount());
    std::printf(
        "# triggers %d standing_pairs %.0f candidates %zu pair_bytes %zu bytes_per_pair %.1f ns_per_collider %.1f\n", n,
        pairs, world.candidateCount(), world.pairBytes(), pairs > 0 ? double(world.pairBytes()) / pairs : 0.0,
        stats.medianUs * 1000.0 / n);
    // The goal is set for this size alone; other sizes print no verdict.
    if (n == 10000) {
        const double perPair = pairs > 0 ? double(world.pairBytes()) / pairs : 0.0;
        std::printf("# goal triggers 10000: median %.0f us (<= 1000 us) %s, %.1f bytes per standing pair (< 64) %s\n",
                    stats.medianUs, stats.medianUs <= 1000.0 ? "met" : "MISSED", perPair,
                    perPair < 64.0 ? "met" : "MISSED");
    }
    std::fflush(stdout);
}

}  // namespace bench

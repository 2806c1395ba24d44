/*
 * Callers gather one duration in microseconds per frame, reduce the list with Summarise and pass
 * the result to PrintLine, which adds the process's peak memory.
 */
#pragma once
// Frame-time statistics and the one-line report shared by the workload runner.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace bench {

struct FrameStats {
    double medianUs = 0, p99Us = 0, meanUs = 0;
};

inline FrameStats Summarise(std::vector<double> us) {
    FrameStats s;
    if (us.empty()) return s;
    s.meanUs = std::accumulate(us.begin(), us.end(), 0.0) / double(us.size());
    std::sort(us.begin(), us.end());
    s.medianUs = us[us.size() / 2];
    // The index is cut to a whole number: 600 samples give index 594, the 595th smallest.
    s.p99Us = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.99))];
    return s;
}

inline long PeakRssKb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // A high-water mark for the whole process, so earlier work in it counts too.
    return ru.ru_maxrss;
}

inline void PrintLine(const std::string& workload, int n, int frames, const FrameStats& s, double eventsPerFrame) {
    std::printf("%s %d %d %.2f %.2f %.2f %.2f %ld\n", workload.c_str(), n, frames, s.medianUs, s.p99Us, s.meanUs,
                eventsPerFrame, PeakRssKb());
    std::fflush(stdout);
}

}  // namespace bench

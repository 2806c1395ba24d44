// Runs every benchmark, then prints a summary table with each figure beside its
// goal. `make bench` also writes the full results to build/bench.json.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Goal {
    const char* prefix;
    const char* goal;
    double limit;  // in the unit of `unit`; 0 for figures without a limit
    const char* unit;
    // For a figure judged from its counters instead of its time: "met", "MISSED" or "".
    const char* (*judge)(const benchmark::BenchmarkReporter::Run&) = nullptr;
};

double Counter(const benchmark::BenchmarkReporter::Run& r, const char* name) {
    auto it = r.counters.find(name);
    return it == r.counters.end() ? -1 : double(it->second);
}

// Every level ended as intended, under 80 MB at its peak, at least 100x game time.
const char* AutoplayMet(const benchmark::BenchmarkReporter::Run& r) {
    return Counter(r, "exit_code") == 0 && Counter(r, "levels") == 15 && Counter(r, "peak_mb") > 0 &&
                   Counter(r, "peak_mb") < 80 && Counter(r, "speedup") >= 100
               ? "met"
               : "MISSED";
}

// As the game draws (the resolution following the frame time); a fixed scale is for comparison.
const char* RenderFrameMet(const benchmark::BenchmarkReporter::Run& r) {
    if (Counter(r, "fixed_scale") != 0) return "";
    return Counter(r, "median_ms") <= 12.0 && Counter(r, "p95_ms") <= 16.7 ? "met" : "MISSED";
}

// Goals of this machine's budget, by benchmark name prefix.
const Goal kGoals[] = {
    {"BM_GameplayFrame", "<= 30 us a frame", 30, "us"},
    {"BM_LoadGameplayFirst", "< 100 ms", 100, "ms"},
    {"BM_LoadGameplayRestart", "< 100 ms, much cheaper than the first", 100, "ms"},
    {"BM_StartupToMainMenu", "< 300 ms", 300, "ms"},
    {"BM_ExecToFirstMenuFrame", "<= 150 ms", 150, "ms"},
    {"BM_AutoplayAllProcess", "peak < 80 MB, >= 100x game time", 0, "s", AutoplayMet},
    {"BM_RenderShowcase1000Boxes", ">= 60 frames a second", 1000.0 / 60.0, "ms"},
    {"BM_RenderGameplayFrame", "median <= 12 ms, p95 <= 16.7 ms", 0, "ms", RenderFrameMet},
    {"BM_NavMeshBuild", "< 100 ms", 100, "ms"},
    {"BM_CityNavMeshBuild", "< 100 ms", 100, "ms"},
    {"BM_NavAgentUpdate", "< 20 us", 20, "us"},
    {"BM_CityDogAgentUpdate", "< 20 us", 20, "us"},
    {"BM_TriggersFrame", "grows about linearly", 0, ""},
    {"BM_TriggersFrame/10000", "<= 1 ms a frame", 1, "ms"},
    {"BM_Raycast1000City2000", "1,000 casts < 5 ms (5 us each)", 5, "ms"},
    {"BM_SphereCast1000City2000", "-", 0, ""},
    {"BM_TypeObjectiveLetterAtlas", "<= 0.2 ms a letter, no upload", 200, "us"},
    {"BM_TypeObjectiveLetterWholeString", "- (the path the atlas replaced)", 0, "us"},
};

double ToUnit(double ns, const char* unit) {
    std::string u = unit;
    if (u == "us") return ns / 1e3;
    if (u == "ms") return ns / 1e6;
    if (u == "s") return ns / 1e9;
    return ns;
}

const char* UnitOf(const Goal* goal) { return goal && goal->unit[0] ? goal->unit : "us"; }

double Nanoseconds(const benchmark::BenchmarkReporter::Run& r) {
    return r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond   ? 1e6
                                      : r.time_unit == benchmark::kMicrosecond ? 1e3
                                      : r.time_unit == benchmark::kSecond      ? 1e9
                                                                               : 1.0);
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) runs_.push_back(r);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %14s  %-40s %s\n", "benchmark", "time", "goal", "");
        for (const Run& r : runs_) {
            const std::string name = r.benchmark_name();
            const Goal* goal = nullptr;
            for (const Goal& g : kGoals)
                if (name.rfind(g.prefix, 0) == 0) goal = &g;
            // Spread rows of repeated runs (stddev, cv) are no times to judge.
            const bool spread = r.run_type == Run::RT_Aggregate &&
                                (r.aggregate_unit != benchmark::kTime || r.aggregate_name == "stddev");
            if (spread) {
                const bool percent = r.aggregate_unit == benchmark::kPercentage;
                std::printf("%-44s %11.2f %-2s  %-40s %s\n", name.c_str(),
                            percent ? r.real_accumulated_time * 100.0 : ToUnit(Nanoseconds(r), UnitOf(goal)),
                            percent ? "%" : UnitOf(goal), "(spread of the repetitions)", "");
                continue;
            }
            const double ns = Nanoseconds(r);
            const char* unit = UnitOf(goal);
            const char* verdict = "";
            if (goal && goal->judge) verdict = goal->judge(r);
            else if (goal && goal->limit > 0) verdict = ToUnit(ns, unit) <= goal->limit ? "met" : "MISSED";
            std::printf("%-44s %11.2f %-2s  %-40s %s\n", name.c_str(), ToUnit(ns, unit), unit, goal ? goal->goal : "-",
                        verdict);
        }
    }

private:
    std::vector<Run> runs_;
};

}  // namespace

int main(int argc, char** argv) {
    // The drawing goals are for Mesa's software rasteriser on four threads.
    setenv("LP_NUM_THREADS", "4", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

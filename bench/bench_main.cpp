// Runs every benchmark, then prints a summary table with each figure beside its
// goal. `make bench` also writes the full results to build/bench.json.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Goal {
    const char* prefix;
    const char* goal;
    double limit;  // in the unit of `unit`; 0 for figures without a limit
    const char* unit;
};

// Goals of this machine's budget, by benchmark name prefix.
const Goal kGoals[] = {
    {"BM_GameplayFrame", "< 100 us a frame", 100, "us"},
    {"BM_LoadGameplayFirst", "< 100 ms", 100, "ms"},
    {"BM_LoadGameplayRestart", "< 100 ms, much cheaper than the first", 100, "ms"},
    {"BM_StartupToMainMenu", "< 300 ms", 300, "ms"},
    {"BM_AutoplayAllProcess", "peak < 80 MB, >= 100x game time", 0, ""},
    {"BM_RenderShowcase1000Boxes", ">= 60 frames a second", 1000.0 / 60.0, "ms"},
    {"BM_RenderGameplayFrame", ">= 60 frames a second", 1000.0 / 60.0, "ms"},
    {"BM_NavMeshBuild", "< 100 ms", 100, "ms"},
    {"BM_CityNavMeshBuild", "< 100 ms", 100, "ms"},
    {"BM_NavAgentUpdate", "< 20 us", 20, "us"},
    {"BM_CityDogAgentUpdate", "< 20 us", 20, "us"},
    {"BM_TriggersFrame", "grows about linearly", 0, ""},
    {"BM_TriggersFrame/10000", "< 2 ms a frame", 2, "ms"},
    {"BM_Raycast1000City2000", "1,000 casts < 5 ms (5 us each)", 5, "ms"},
    {"BM_SphereCast1000City2000", "-", 0, ""},
    {"BM_TypeObjectiveLetterAtlas", "<= 0.2 ms a letter, no upload", 200, "us"},
    {"BM_TypeObjectiveLetterWholeString", "- (the path the atlas replaced)", 0, "us"},
};

double ToUnit(double ns, const char* unit) {
    std::string u = unit;
    if (u == "us") return ns / 1e3;
    if (u == "ms") return ns / 1e6;
    return ns;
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
            double ns = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond   ? 1e6
                                                   : r.time_unit == benchmark::kMicrosecond ? 1e3
                                                   : r.time_unit == benchmark::kSecond      ? 1e9
                                                                                            : 1.0);
            const char* unit = goal && goal->unit[0] ? goal->unit : "us";
            const char* verdict = "";
            if (goal && goal->limit > 0) verdict = ToUnit(ns, unit) <= goal->limit ? "met" : "MISSED";
            std::printf("%-44s %11.2f %-2s  %-40s %s\n", name.c_str(), ToUnit(ns, unit), unit, goal ? goal->goal : "-",
                        verdict);
        }
    }

private:
    std::vector<Run> runs_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Whole-process figures of the headless autoplay over all fifteen levels: peak
// memory, and wall time against the game time it plays.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "bench/temp_dir.h"

namespace {

void BM_AutoplayAllProcess(benchmark::State& state) {
    const std::string exe = std::string(K9_BINARY_DIR) + "/k9patrol";
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError("k9patrol is not built");
        return;
    }
    bench::TempDir tmp("k9bench-autoplay");
    if (!tmp.ok()) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    const auto dir = tmp.path() / "data";
    const auto out = tmp.path() / "stdout.txt";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            FILE* f = std::freopen(out.c_str(), "w", stdout);
            (void)f;
            std::freopen("/dev/null", "w", stderr);
            execl(exe.c_str(), exe.c_str(), "--headless", "--autoplay", "all", "--data-dir", dir.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double gameSeconds = 0;
        int levels = 0;
        FILE* f = std::fopen(out.c_str(), "r");
        char line[512];
        const std::regex re(R"(^level \d+: \w+ in ([0-9.]+) s game time)");
        while (f && std::fgets(line, sizeof line, f)) {
            std::cmatch m;
            if (std::regex_search(line, m, re)) {
                gameSeconds += std::stod(m[1].str());
                ++levels;
            }
        }
        if (f) std::fclose(f);
        state.counters["peak_mb"] = double(ru.ru_maxrss) / 1024.0;
        state.counters["wall_s"] = wall;
        state.counters["game_s"] = gameSeconds;
        state.counters["speedup"] = wall > 0 ? gameSeconds / wall : 0;
        state.counters["levels"] = levels;
        state.counters["exit_code"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}
BENCHMARK(BM_AutoplayAllProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// Whole-process figures of the headless autoplay over all fifteen levels: peak
// memory, and wall time against the game time it plays.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "bench/temp_dir.h"

namespace {

// The game under test: the one built beside the benchmarks, or K9_BENCH_GAME (another build, to compare).
std::string GameExe() {
    // An empty variable counts as unset.
    if (const char* other = std::getenv("K9_BENCH_GAME"); other && *other) return other;
    return std::string(K9_BINARY_DIR) + "/k9patrol";
}

// Runs the game as a child process with its stdout sent to a file, then reads the level lines back
// from that file once the child has ended. Exit status and peak memory come from the wait.
void BM_AutoplayAllProcess(benchmark::State& state) {
    const std::string exe = GameExe();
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
        // Each pass starts without the data of the last one; the clock starts after the removal.
        std::filesystem::remove_all(dir);
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            // Redirections made before exec carry over into the game.
            FILE* f = std::freopen(out.c_str(), "w", stdout);
            (void)f;
            std::freopen("/dev/null", "w", stderr);
            execl(exe.c_str(), exe.c_str(), "--headless", "--autoplay", "all", "--data-dir", dir.c_str(), nullptr);
            // Reached when exec fails. _exit ends the forked copy without running the benchmark's
            // own exit handlers, and 127 then shows up as exit_code.
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        // wait4 gives the resource use of this one child, so the benchmark's own memory stays out
        // of the peak.
        wait4(pid, &status, 0, &ru);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double gameSeconds = 0;
        int levels = 0;
        FILE* f = std::fopen(out.c_str(), "r");
        char line[512];
        // A line such as "level 3: won in 42.5 s game time" adds 42.5 to the game time and one to
        // the level count.
        const std::regex re(R"(^level \d+: \w+ in ([0-9.]+) s game time)");
        while (f && std::fgets(line, sizeof line, f)) {
            std::cmatch m;
            if (std::regex_search(line, m, re)) {
                gameSeconds += std::stod(m[1].str());
                ++levels;
            }
        }
        if (f) std::fclose(f);
        // Linux gives ru_maxrss in kilobytes: 81920 becomes 80 MB.
        state.counters["peak_mb"] = double(ru.ru_maxrss) / 1024.0;
        state.counters["wall_s"] = wall;
        state.counters["game_s"] = gameSeconds;
        // 1500 s of game time in 10 s of wall time gives 150.
        state.counters["speedup"] = wall > 0 ? gameSeconds / wall : 0;
        state.counters["levels"] = levels;
        // A child ended by a signal has no exit code; -1 keeps it apart from a clean 0.
        state.counters["exit_code"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}
BENCHMARK(BM_AutoplayAllProcess)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// From exec to the first main-menu frame drawn offscreen and shown, GL context
// and shaders included: the clock stops when the game logs its start-up line
// at that frame (to_exit_ms counts on to the process's end, its one frame done).
void BM_ExecToFirstMenuFrame(benchmark::State& state) {
    const std::string exe = GameExe();
    bench::TempDir tmp("k9bench-exec");
    if (!std::filesystem::exists(exe) || !tmp.ok()) {
        state.SkipWithError("k9patrol is not built, or no temp folder");
        return;
    }
    int failures = 0;
    double toExitMs = 0;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            // The game's stderr becomes the pipe, which is how the parent sees its log.
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            execl(exe.c_str(), exe.c_str(), "--scene", "Menu", "--frames", "1", "--data-dir", tmp.path().c_str(),
                  nullptr);
            _exit(127);
        }
        // The parent has to drop its write end, or the read loop below would never reach end of
        // file.
        close(fds[1]);
        FILE* log = fdopen(fds[0], "r");
        char line[4096];
        bool shown = false;
        // Reading goes on after the line is found, so the game can't block on a full pipe or write
        // to a closed one before it exits.
        while (log && std::fgets(line, sizeof line, log))
            if (!shown && std::strstr(line, "Start-up:")) {
                shown = true;
                state.SetIterationTime(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
        if (log) std::fclose(log);
        int status = 0;
        waitpid(pid, &status, 0);
        const double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!shown) state.SetIterationTime(all);  // an older game without the line: to its end
        toExitMs += all * 1000.0;
        // Counts a signal as well as a non-zero exit code.
        failures += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    state.counters["failures"] = failures;
    state.counters["to_exit_ms"] = toExitMs / double(state.iterations());
}
// Each repetition is one launch, timed by SetIterationTime; the nine are reported as aggregates
// such as the median.
BENCHMARK(BM_ExecToFirstMenuFrame)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

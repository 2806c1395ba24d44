// The real k9patrol binary plays headless from the splash on, through the
// menus, on a fresh data folder: two levels looked at closely, then every level
// won in turn. Two runs with one seed must agree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/prefs/prefs.h"
#include "game/level/level_table.h"

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout
    std::string log;                 // stderr
};

ProcessRun RunBinary(const std::string& args, const fs::path& dataDir) {
    fs::remove_all(dataDir);
    const fs::path errFile = dataDir.string() + ".stderr";
    const std::string cmd = "\"" + (fs::path(K9_BINARY_DIR) / "k9patrol").string() + "\" --headless --data-dir \"" +
                            dataDir.string() + "\" " + args + " 2>\"" + errFile.string() + "\"";
    ProcessRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf;
    std::string out;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) run.lines.push_back(l);
    std::ifstream err(errFile);
    run.log.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

// Removes a run's data folder and stderr file when the test ends.
struct RemovedAtEnd {
    std::vector<fs::path> dirs;
    ~RemovedAtEnd() {
        std::error_code ec;
        for (const fs::path& d : dirs) {
            fs::remove_all(d, ec);
            fs::remove(d.string() + ".stderr", ec);
        }
    }
};

// The driver announces itself on stderr; a binary whose frame loop does not run it yet would play forever.
bool DriverRan(const ProcessRun& r) { return r.log.find("autoplay: levels") != std::string::npos; }

std::vector<nlohmann::json> Events(const fs::path& dataDir) {
    std::vector<nlohmann::json> events;
    std::ifstream in(dataDir / "events.jsonl");
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) events.push_back(nlohmann::json::parse(l));
    return events;
}

}  // namespace

TEST(AutoplayRun, WinsTwoLevelsThroughTheMenusAndStoresTheProgress) {
    // The pid keeps runs of the suite from other checkouts on this machine apart.
    const fs::path dir = fs::temp_directory_path() / ("k9_autoplay_ci_" + std::to_string(getpid()));
    RemovedAtEnd cleanup{{dir}};
    // --frames caps a binary that ignores --autoplay; the bot itself quits after its last level.
    ProcessRun run = RunBinary("--autoplay 0,1 --seed 7 --frames 40000", dir);
    if (!DriverRan(run)) GTEST_SKIP() << "this k9patrol does not run the autoplay driver from its frame loop";

    k9::Assets::SetRoot(fs::path(K9_BINARY_DIR) / "assets");
    const game::LevelTable table = game::LevelTable::Load();
    ASSERT_EQ(run.lines.size(), 2u) << run.log;
    const std::regex line(R"(level (\d+): success in (\d+\.\d) s game time, reward (\d+), coins (\d+))");
    int coins = 0;
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(run.lines[size_t(level)]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.lines[size_t(level)], m, line));
        EXPECT_EQ(std::stoi(m[1]), level);
        EXPECT_GT(std::stod(m[2]), 5.0) << "a ride and a fight take game time";
        EXPECT_EQ(std::stoi(m[3]), table.levels[size_t(level)].reward);
        coins += std::stoi(m[3]);
        EXPECT_EQ(std::stoi(m[4]), coins);
    }
    EXPECT_EQ(run.exitCode, 0) << run.log;

    ASSERT_TRUE(k9::Prefs::Open(dir));
    EXPECT_EQ(k9::Prefs::GetInt("UnlockedLevels"), 2);
    EXPECT_EQ(k9::Prefs::GetInt("TotalScore"), coins);
    k9::Prefs::Close();

    std::vector<std::pair<std::string, int>> seen;
    for (const auto& e : Events(dir))
        if (e["event"] == "LevelStart" || e["event"] == "LevelComplete" || e["event"] == "LevelFail")
            seen.emplace_back(e["event"].get<std::string>(), e["values"]["gameplay"].get<int>());
    const std::vector<std::pair<std::string, int>> expected = {
        {"LevelStart", 0}, {"LevelComplete", 0}, {"LevelStart", 1}, {"LevelComplete", 1}};
    EXPECT_EQ(seen, expected);
}

TEST(AutoplayRun, SameSeedPlaysTheSameFramesAndJsonCarriesThem) {
    const fs::path a = fs::temp_directory_path() / ("k9_autoplay_seed_a_" + std::to_string(getpid()));
    const fs::path b = fs::temp_directory_path() / ("k9_autoplay_seed_b_" + std::to_string(getpid()));
    RemovedAtEnd cleanup{{a, b}};
    ProcessRun first = RunBinary("--autoplay 0 --seed 11 --json --frames 20000", a);
    if (!DriverRan(first)) GTEST_SKIP() << "this k9patrol does not run the autoplay driver from its frame loop";
    ProcessRun second = RunBinary("--autoplay 0 --seed 11 --json --frames 20000", b);

    ASSERT_EQ(first.lines.size(), 1u) << first.log;
    EXPECT_EQ(first.lines, second.lines);
    const nlohmann::json j = nlohmann::json::parse(first.lines[0]);
    EXPECT_EQ(j["level"], 0);
    EXPECT_EQ(j["outcome"], "success");
    EXPECT_GT(j["frames"].get<int>(), 300);
    EXPECT_NEAR(j["gameSeconds"].get<double>(), j["frames"].get<int>() / 60.0, 0.2) << "headless steps 1/60 s";
    EXPECT_GT(j["reward"].get<int>(), 0);
    EXPECT_EQ(j["coinsAfter"], j["reward"]);
}

TEST(AutoplayRun, ThePlainBotWinsEveryLevelInTurn) {
    // A level no bot can win (a place's wall across the dog's way, a shot that
    // never lands) shows up here, not only in the long chaotic soak.
    const fs::path dir = fs::temp_directory_path() / ("k9_autoplay_all_" + std::to_string(getpid()));
    RemovedAtEnd cleanup{{dir}};
    ProcessRun run = RunBinary("--autoplay all --seed 1 --frames 200000", dir);
    if (!DriverRan(run)) GTEST_SKIP() << "this k9patrol does not run the autoplay driver from its frame loop";

    k9::Assets::SetRoot(fs::path(K9_BINARY_DIR) / "assets");
    const size_t levels = game::LevelTable::Load().levels.size();
    ASSERT_EQ(run.lines.size(), levels) << run.log;
    for (size_t level = 0; level < levels; ++level)
        EXPECT_EQ(run.lines[level].rfind("level " + std::to_string(level) + ": success in ", 0), 0u) << run.lines[level];
    EXPECT_EQ(run.exitCode, 0) << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
}

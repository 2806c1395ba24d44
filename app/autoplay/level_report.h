#pragma once
// One finished level as the bot reports it: a line for people, a JSON object
// for tools.
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace app::autoplay {

struct LevelReport {
    int level = 0;
    std::string outcome;  // "success", "failure", "stuck" or "locked"
    bool expectedSuccess = true;
    double gameSeconds = 0;
    int frames = 0;
    int reward = 0;
    int coinsAfter = 0;

    bool AsIntended() const { return outcome == (expectedSuccess ? "success" : "failure"); }

    std::string Line() const {
        std::string line = fmt::format("level {}: {} in {:.1f} s game time, reward {}, coins {}", level, outcome,
                                       gameSeconds, reward, coinsAfter);
        if (!AsIntended()) line += fmt::format(" (meant to end in {})", expectedSuccess ? "success" : "failure");
        return line;
    }

    std::string Json() const {
        nlohmann::json j = {{"level", level},
                            {"outcome", outcome},
                            {"expected", expectedSuccess ? "success" : "failure"},
                            {"gameSeconds", std::stod(fmt::format("{:.1f}", gameSeconds))},  // as the line rounds it
                            {"frames", frames},
                            {"reward", reward},
                            {"coinsAfter", coinsAfter}};
        return j.dump();
    }
};

}  // namespace app::autoplay

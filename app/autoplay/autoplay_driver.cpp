#include "app/autoplay/autoplay_driver.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/json_fields.h"
#include "engine/input/input_feed.h"
#include "engine/input/screen.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/config/ad_assets.h"
#include "game/ads/views/test_ad_overlay.h"
#include "game/level/general.h"
#include "game/level/saved_keys.h"
#include "game/level/ui_script.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/menu_scene.h"
#include "kits/bmx/bike.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/unityads/advertisement.h"

namespace app::autoplay {

namespace {

// Frames of the front end without reaching the next level before the run gives up.
constexpr int kFrontEndStuckFrames = 60 * 60 * 10;
// The result dialog settles (coins written, stars counted) before it is read.
constexpr int kDialogSettleFrames = 30;
// Frames an ended level gets to open its result dialog (stars and fades come first).
constexpr int kDialogGiveUpFrames = 60 * 60;
// Frames a stuck level gets to leave through its pause menu.
constexpr int kLeaveGiveUpFrames = 600;
// Under chaos a stuck level is restarted from its pause menu this often before
// the bot gives up on it.
constexpr int kStuckRestarts = 3;
// The mission buttons are opened by the panel's first Update: judged only
// once the panel has been up this many frames.
constexpr int kMissionSettleFrames = 5;
// After the gun shop's Next the level loads: the bot keeps its hands off the
// menus meanwhile, for at most this many frames.
constexpr int kAwaitLevelFrames = 60 * 20;

bool Active(const k9::Ref<k9::GameObject>& g) { return g && g->activeInHierarchy(); }

std::string LevelList(const std::vector<int>& levels) {
    std::string s;
    for (int l : levels) s += (s.empty() ? "" : ",") + std::to_string(l);
    return s;
}

}  // namespace

void SeedAdSandbox(uint32_t seed) {
    // By file: the named assets are registered later, with the scenes.
    constexpr const char* kFile = "ads/sandbox.json";
    auto sandbox = k9::Assets::LoadJsonFile(kFile);
    if (!sandbox) return;
    // A network part of the wrong kind is left for the networks' reader to
    // report; a root of the wrong kind is replaced so the seed still holds.
    if (!sandbox->is_object()) {
        k9::JsonFields(kFile).BadRoot("an object");
        *sandbox = nlohmann::json::object();
    }
    (*sandbox)["seed"] = seed;
    // Networks that answer at once, waited for at the end of every frame (see
    // PostLateUpdate): an answer then lands on a fixed frame, not whenever the
    // machine's clock says, so a chaotic run with its pauses and ads repeats too.
    for (const char* network : {"admob", "unityads"}) {
        auto it = sandbox->find(network);
        if (it != sandbox->end() && it->is_object()) (*it)["latency"] = {0.0, 0.0};
    }
    k9::Assets::SetOverride(Orvex::kSandboxAssetName, sandbox->dump());
}

AutoplayDriver::AutoplayDriver(const Options& options, std::FILE* out)
    : out_(out),
      json_(options.json),
      chaos_(options.chaos),
      seeded_(options.seed.has_value()),
      lose_(LoseKindFromName(options.autoplayLose)),
      runs_(PlanRuns(options.autoplayLevels, lose_)),
      rng_(options.seed.value_or(1)) {
    if (options.seed) SeedAdSandbox(*options.seed);
    if (options.human) {
        rider_.human = &humanLimits_;
        gunner_.human = &humanLimits_;
        gunner_.Seed(options.seed.value_or(1));
        clicker_.cooldownFrames = 15;  // a reaction time between presses on the menus too
    }
    std::fprintf(stderr, "autoplay: levels %s%s%s%s\n", LevelList(options.autoplayLevels).c_str(),
                 options.autoplayLose.empty() ? "" : (", losing by " + options.autoplayLose).c_str(),
                 chaos_ ? ", with chaos" : "", options.human ? ", with human limits" : "");
}

void AutoplayDriver::Attach(k9::Engine& engine) {
    engine_ = &engine;
    // Loads finish at a fixed frame, so a seeded run repeats frame for frame.
    if (seeded_) engine.synchronousLoads = true;
    engine.AddSystem(this);
    if (runs_.empty()) Finish();
}

void AutoplayDriver::Detach(k9::Engine& engine) {
    ReleaseAll();
    engine.RemoveSystem(this);
    engine_ = nullptr;
}

int AutoplayDriver::exitCode() const {
    if (!done_ || reports_.size() < runs_.size()) return 1;
    for (size_t i = 0; i < reports_.size(); ++i) {
        const LevelReport& r = reports_[i];
        if (r.AsIntended()) continue;
        // Under chaos a lost or stuck level is played again; it counts once a
        // later try of it ended as intended. A locked level is always a fault.
        bool replayed = false;
        for (size_t j = i + 1; chaos_ && r.outcome != "locked" && j < reports_.size(); ++j)
            replayed |= reports_[j].level == r.level && reports_[j].AsIntended();
        if (!replayed) return 1;
    }
    return 0;
}

void AutoplayDriver::ReleaseAll() {
    rider_.Release();
    gunner_.Release();
    k9::InputFeed::SetGamepadConnected(false);
}

void AutoplayDriver::Finish() {
    if (done_) return;
    done_ = true;
    ReleaseAll();
    int good = 0;
    for (const LevelReport& r : reports_) good += r.AsIntended() ? 1 : 0;
    std::fprintf(stderr, "autoplay: %d of %zu levels ended as intended\n", good, runs_.size());
    if (engine_) engine_->RequestQuit();
}

void AutoplayDriver::Report(const std::string& outcome, double seconds, int frames, int reward) {
    const PlannedRun* run = CurrentRun();
    if (!run) return;
    LevelReport r{.level = run->level,
                  .outcome = outcome,
                  .expectedSuccess = run->expectSuccess,
                  .gameSeconds = seconds,
                  .frames = frames,
                  .reward = reward,
                  .coinsAfter = k9::Prefs::GetInt(game::keys::kTotalScore)};
    reports_.push_back(r);
    std::fprintf(out_, "%s\n", json_ ? r.Json().c_str() : r.Line().c_str());
    std::fflush(out_);
}

void AutoplayDriver::NextRun() {
    ++runIndex_;
    frontFrames_ = 0;
    if (!CurrentRun()) Finish();
}

void AutoplayDriver::PostLateUpdate() {
    if (done_) return;
    if (seeded_) {
        sdk::admob::MobileAds::WaitForEvents();
        sdk::unityads::Advertisement::WaitForEvents();
    }
    clicker_.Tick();
    k9::Scene* scene = engine_ ? engine_->activeScene() : nullptr;
    game::UIScript* ui = game::UIScript::instance.get();
    if (ui && scene && scene->name() == game::kGameplaySceneName) {
        StepLevel(*ui);
    } else {
        StepFrontEnd();
    }
}

void AutoplayDriver::StepFrontEnd() {
    if (onFoot_ || level_.ui) {
        ReleaseAll();
        onFoot_ = false;
    }
    const PlannedRun* run = CurrentRun();
    if (!run) return Finish();
    if (++frontFrames_ > kFrontEndStuckFrames) {
        Report("stuck", 0, frontFrames_, 0);
        return Finish();
    }
    k9::GameObject* missions = FindActiveInScene(game::kMissionSelectionPanelName);
    missionFrames_ = missions ? missionFrames_ + 1 : 0;
    if (awaitLevelFrames_ > 0) {
        --awaitLevelFrames_;
        if (clicker_.ready()) clicker_.CloseFullScreenAd();
        return;
    }
    if (!clicker_.ready()) return;
    if (clicker_.CloseFullScreenAd()) return;

    if (Chance(0.002)) {
        // The phone's back key: a step back along the menu path, which the bot then walks again.
        k9::InputFeed::SetKey(k9::Key::Escape, true);
        k9::InputFeed::SetKey(k9::Key::Escape, false);
        return;
    }

    // The splash's privacy notice on a first launch.
    if (k9::Button* accept = FindButton(FindActiveInScene("PrivacyPanel"), "Btn_Close")) {
        clicker_.Click(accept);
        return;
    }
    // Dialogs over the main menu that a stray back press opens.
    if (k9::Button* no = FindButton(FindActiveInScene("QuitPanel"), "Btn_No")) {
        clicker_.Click(no);
        return;
    }
    if (k9::Button* back = FindButton(FindActiveInScene("SettingsPanel"), "Btn_Back")) {
        clicker_.Click(back);
        return;
    }
    if (garageDetour_) {
        // Looked round the garage after a win: back to mission selection for the next level.
        if (k9::Button* back = FindButton(FindActiveInScene(game::kGaragePanelName), "Btn_Back")) {
            if (Chance(0.5)) clicker_.Click(FindButton(FindActiveInScene(game::kGaragePanelName), "Btn_Right"));
            else if (clicker_.Click(back)) garageDetour_ = false;
            return;
        }
    }
    if (missions) {
        garageDetour_ = false;
        k9::GameObject* levelButton = FindActive(missions, fmt::format("Level ({})", run->level + 1));
        if (!levelButton || missionFrames_ < kMissionSettleFrames) return;
        auto* b = levelButton->GetComponent<k9::Button>();
        const bool locked = !b || !b->interactable || FindActive(levelButton, "Lock");
        if (locked) {
            Report("locked", 0, 0, 0);
            return NextRun();
        }
        clicker_.Click(b);
        return;
    }
    for (const char* panelName : {game::kGaragePanelName, game::kGunsPanelName}) {
        k9::GameObject* panel = FindActiveInScene(panelName);
        if (!panel) continue;
        // The shown rider or gun may not be owned yet: the arrows lead back to one that is.
        if (k9::Button* next = FindButton(panel, "Btn_Next")) {
            if (clicker_.Click(next) && std::string_view(panelName) == game::kGunsPanelName)
                awaitLevelFrames_ = kAwaitLevelFrames;
        } else if (k9::Button* left = FindButton(panel, "Btn_Left")) clicker_.Click(left);
        return;
    }
    if (k9::Button* play = FindButton(FindActiveInScene(game::kMainMenuPanelName), "Btn_Play")) clicker_.Click(play);
}

void AutoplayDriver::StepLevel(game::UIScript& ui) {
    if (level_.ui.get() != &ui) {
        level_ = LevelRun{};
        level_.ui = &ui;
        level_.coinsBefore = k9::Prefs::GetInt(game::keys::kTotalScore);
        rider_.Reset();
        gunner_.Reset();
        onFoot_ = false;
        frontFrames_ = 0;
        awaitLevelFrames_ = 0;
        if (const PlannedRun* run = CurrentRun(); run && run->level != game::General::CurrentLevel)
            k9::Log::Warning("autoplay: meant to play level {} but the game opened level {}", run->level,
                             game::General::CurrentLevel);
    }
    if (!level_.outcomeSeen) {
        level_.gameSeconds += k9::Time::deltaTime;
        ++level_.frames;
    }
    if (!level_.outcomeSeen && ui.outcomeReported()) {
        level_.outcomeSeen = true;
        level_.success = ui.successFlag;
        ReleaseAll();
    }
    if (level_.outcomeSeen) return AfterOutcome(ui);
    // Frames count on while the clock is stopped (a pause left open), game seconds do not.
    const bool tooManyFrames = level_.frames > int(kStuckAfterSeconds * 60.0 * 1.5);
    if (level_.leaving || level_.gameSeconds > kStuckAfterSeconds || tooManyFrames) {
        if (!level_.leaving) {
            level_.leaving = true;
            ReleaseAll();
            Report("stuck", level_.gameSeconds, level_.frames, 0);
            DescribeStuck(ui);
        }
        // A pause menu that never opens must not hold the run for ever.
        if (++level_.leavingFrames > kLeaveGiveUpFrames) return Finish();
        // Through the pause menu, as a player would: under chaos, which can
        // wedge a level (a dead end), restart it and play it again; otherwise
        // give up on it and go on to the menu.
        if (!clicker_.ready() || clicker_.CloseFullScreenAd()) return;
        const PlannedRun* now = CurrentRun();
        const bool restart = chaos_ && now && stuckRestarts_ < kStuckRestarts;
        if (k9::Button* b = FindButton(ui.dia_pause.get(), restart ? "Btn_Restart" : "Btn_MainMenu")) {
            if (clicker_.Click(b)) {
                if (restart) {
                    ++stuckRestarts_;
                    runs_.insert(runs_.begin() + long(runIndex_) + 1, *now);
                }
                NextRun();
            }
        } else if (ui.btn_pause) {
            clicker_.Click(ui.btn_pause->GetComponent<k9::Button>());
        }
        return;
    }
    PlayLevel(ui);
}

void AutoplayDriver::DescribeStuck(game::UIScript& ui) const {
    auto where = [](const k9::Ref<k9::GameObject>& g) {
        if (!g) return std::string("none");
        const k9::Vec3 p = g->transform.position();
        return fmt::format("({:.1f}, {:.1f}, {:.1f}){}", p.x, p.y, p.z, g->activeInHierarchy() ? "" : " hidden");
    };
    const int character = std::clamp(k9::Prefs::GetInt(game::keys::kSelectedCharacter), 0, 2);
    k9::GameObject* dog = FindActiveInScene(game::kDogNames[character]);
    k9::GameObject* checkpoint = FindActiveInScene("DestinationPoint");
    auto at = [](const k9::GameObject* g) {
        if (!g) return std::string("none");
        const k9::Vec3 p = g->transform.position();
        return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
    };
    const auto* overlay = k9::GameObject::FindObjectOfType<Orvex::TestAdOverlay>();
    const char* pause = !Active(ui.dia_pause)                          ? "closed"
                        : FindButton(ui.dia_pause.get(), "Btn_Resume") ? "open"
                                                                       : "open without a live Resume";
    std::fprintf(stderr,
                 "autoplay: level %d stuck: objective %s, pause %s, full-screen ads %zu, bike %s, officer %s, dog %s, "
                 "checkpoint %s, shots %d, "
                 "clock x%.2f\n",
                 game::General::CurrentLevel, Active(ui.objective) ? "open" : "closed", pause,
                 overlay ? overlay->DrawnCount() : size_t(0), where(ui.bicycle).c_str(), where(ui.stickman).c_str(),
                 at(dog).c_str(), at(checkpoint).c_str(), gunner_.shotsFired(), double(k9::Time::timeScale));
}

void AutoplayDriver::PlayLevel(game::UIScript& ui) {
    const PlannedRun* run = CurrentRun();
    if (!run) return;
    const LevelIntent intent =
        run->expectSuccess ? IntentFor(run->level, LoseKind::None) : IntentFor(run->level, lose_);

    if (Active(ui.dia_pause)) {
        ReleaseAll();
        if (level_.chaosPauseFrames-- > 0 || !clicker_.ready()) return;
        clicker_.Click(FindButton(ui.dia_pause.get(), "Btn_Resume"));
        return;
    }
    if (Active(ui.objective)) {
        if (clicker_.ready()) clicker_.CloseFullScreenAd();
        if (auto* ok = ui.btn_okay ? ui.btn_okay->GetComponent<k9::Button>() : nullptr;
            ok && ok->interactable && clicker_.ready())
            clicker_.Click(ok);
        return;
    }
    if (Chance(0.0015) && clicker_.ready() && ui.btn_pause) {
        ReleaseAll();
        level_.chaosPauseFrames = std::uniform_int_distribution<int>(5, 240)(rng_);
        clicker_.Click(ui.btn_pause->GetComponent<k9::Button>());
        return;
    }

    if (Active(ui.bicycle)) {
        auto* bike = ui.bicycle->GetComponentInChildren<k9::kits::Bike>();
        if (!bike) return;
        const int character = k9::Prefs::GetInt(game::keys::kSelectedCharacter);
        k9::GameObject* dog = FindActiveInScene(game::kDogNames[std::clamp(character, 0, 2)]);
        k9::GameObject* cp = FindActiveInScene("DestinationPoint");
        rider_.Ride(*bike, dog, cp);
        if (Chance(0.004) && clicker_.ready()) {
            // A stray tap on the street: it must not press anything.
            k9::Vec2 at(std::uniform_real_distribution<float>(0, float(k9::Screen::width()))(rng_),
                        std::uniform_real_distribution<float>(0, float(k9::Screen::height()))(rng_));
            if (!k9::UISystem::HitTest(at)) {
                k9::InputFeed::SetMousePosition(at);
                k9::InputFeed::SetMouseButton(k9::kMouseLeft, true);
                k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
            }
        }
        return;
    }
    if (Active(ui.stickman)) {
        if (!onFoot_) {
            onFoot_ = true;
            rider_.Release();
            // The pointer rests mid-screen, under the crosshair.
            k9::InputFeed::SetMousePosition({k9::Screen::width() * 0.5f, k9::Screen::height() * 0.5f});
        }
        if (intent.foot == FootPlan::Idle) gunner_.Release();
        else gunner_.Act(ui.stickman.get(), intent.targets, intent.spared);
    }
}

void AutoplayDriver::AfterOutcome(game::UIScript& ui) {
    k9::GameObject* dialog = level_.success ? ui.dia_success.get() : ui.dia_failed.get();
    if (!dialog || !dialog->activeInHierarchy()) {
        // Paused in the moment the level ended: the dialog waits on the clock, so resume first.
        if (Active(ui.dia_pause)) {
            clicker_.Click(FindButton(ui.dia_pause.get(), "Btn_Resume"));  // waits out the click cooldown itself
        } else if (++level_.awaitFrames > kDialogGiveUpFrames) {
            std::fprintf(stderr, "autoplay: level %d ended but its %s dialog never opened\n",
                         game::General::CurrentLevel, level_.success ? "success" : "failure");
            Report("stuck", level_.gameSeconds, level_.frames, 0);
            return Finish();
        }
        return;
    }
    if (++level_.dialogFrames < kDialogSettleFrames) return;
    if (!level_.reported) {
        level_.reported = true;
        const int coins = k9::Prefs::GetInt(game::keys::kTotalScore);
        Report(level_.success ? "success" : "failure", level_.gameSeconds, level_.frames, coins - level_.coinsBefore);
        if (level_.success) stuckRestarts_ = 0;
        const PlannedRun* now = CurrentRun();
        // Chaos can cost a level the bot meant to win; it tries again so the soak goes on.
        if (chaos_ && now && now->expectSuccess && !level_.success)
            runs_.insert(runs_.begin() + long(runIndex_) + 1, *now);
        now = CurrentRun();
        const PlannedRun* next = runIndex_ + 1 < runs_.size() ? &runs_[runIndex_ + 1] : nullptr;
        level_.replay = next && now && next->level == now->level;  // play it again straight away
        NextRun();
        if (done_) return;
    }
    if (!clicker_.ready() || clicker_.CloseFullScreenAd()) return;
    const bool detour = level_.success && Chance(0.3);
    const char* button =
        level_.success ? (detour ? "Btn_Garage" : "Btn_Next") : (level_.replay ? "Btn_Restart" : "Btn_Levels");
    if (k9::Button* b = FindButton(dialog, button); b && clicker_.Click(b) && detour) garageDetour_ = true;
}

}  // namespace app::autoplay

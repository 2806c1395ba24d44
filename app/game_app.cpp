#include "app/game_app.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "app/autoplay/autoplay_driver.h"
#include "app/pose_director.h"
#include "app/screen_stager.h"
#include "app/version.h"
#include "app/window_front_end.h"
#include "engine/analytics/analytics.h"
#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl_files.h"
#include "engine/prefs/data_dir_lock.h"
#include "engine/prefs/prefs.h"
#include "engine/core/startup_timeline.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/ads/mediation/mediation_object.h"
#include "game/scenes/build_list.h"

namespace app {

namespace {

// Writes changed settings a few times a second and at every scene load.
class PrefsSystem : public k9::EngineSystem {
public:
    void PostLateUpdate() override { k9::Prefs::Tick(k9::Time::unscaledDeltaTime); }
    void OnSceneUnloading(k9::Scene&) override { k9::Prefs::Flush(); }
};

std::filesystem::path ChooseAssetRoot(const Options& options, const std::filesystem::path& exeDir) {
    // An explicit folder wins over the ones found beside the program.
    if (!options.assetsDir.empty()) return options.assetsDir;
    // No program folder: the assets lie at the root of the application package.
    if (exeDir.empty()) return {};
    if (auto found = k9::Assets::FindDefaultRoot(exeDir)) return *found;
    const auto candidates = k9::Assets::DefaultRootCandidates(exeDir);
    std::string tried;
    for (const auto& c : candidates) tried += (tried.empty() ? "" : ", ") + c.string();
    k9::Log::Error("No assets found (looked in {}); pass the folder with --assets DIR", tried);
    return candidates.front();
}

// What the frame loop uses lives on the heap: in the browser the loop runs on
// after main has been left, whatever became of main's stack.
struct GameWorld {
    k9::Engine engine;
    PrefsSystem prefsSystem;
    std::unique_ptr<ScreenStager> stager;
    std::unique_ptr<autoplay::AutoplayDriver> bot;
    std::unique_ptr<PoseDirector> pose;
};
struct GameRun {
    Options options;
    k9::DataDirLock lock;  // held until the log is closed
    std::unique_ptr<GameWorld> world;
};

}  // namespace

int RunGame(const Options& given, const std::filesystem::path& exeDir) {
    auto run = std::make_unique<GameRun>();
    run->options = given;
    Options& options = run->options;
    if (options.dataDir.empty()) options.dataDir = k9::platform::DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // Before anything in the folder is touched, the log included.
    k9::DataDirLock& lock = run->lock;
    std::string lockProblem;
    switch (lock.Acquire(options.dataDir, &lockProblem)) {
        case k9::DataDirLock::Result::Locked: break;
        case k9::DataDirLock::Result::HeldByAnother:
            std::fprintf(stderr, "k9patrol: the game is already running with the data folder %s\n",
                         options.dataDir.string().c_str());
            return 2;
        case k9::DataDirLock::Result::Unavailable:
            k9::Log::Warning("Cannot lock the data folder ({}); a second game on it would not be noticed", lockProblem);
            break;
    }
    if (!ec) k9::Log::SetFile((options.dataDir / "k9patrol.log").string());
    k9::Log::Info("{} starting; data in {}", VersionLine(), options.dataDir.string());
    k9::StartupTimeline::Mark("log");

    k9::platform::UseSdlFileReads();
    k9::Assets::SetRoot(ChooseAssetRoot(options, exeDir));
    k9::Log::Info("Assets from {}", k9::Assets::Root().string());
    // A staged screen starts from a store of its own, leaving the player's alone.
    const game::frontend::TourScreen* show =
        options.show.empty() ? nullptr : game::frontend::FindTourScreen(options.show);
    if (show) {
        k9::Prefs::OpenInMemory();
        game::frontend::PrepareTourStore(*show);
    } else {
        k9::Prefs::Open(options.dataDir);
    }
    k9::Analytics::Open(options.dataDir);
    k9::StartupTimeline::Mark("settings");

    int exitCode = 0;
    {
        run->world = std::make_unique<GameWorld>();
        k9::Engine& engine = run->world->engine;
        PrefsSystem& prefsSystem = run->world->prefsSystem;
        engine.AddSystem(&prefsSystem);
        game::RegisterScenes();
        game::ApplyStartOptions({options.level, options.character, options.gun});
        k9::StartupTimeline::Mark("scene list");

        bool headless = options.headless;
        std::string why;
        if (!headless && !DisplayAvailable(&why)) {
            std::printf("%s\n", why.c_str());
            exitCode = 1;
        }
        // The bot plays through the same frame loop as a person, in either front end;
        // it is there before the first scene so its seed reaches what that scene reads.
        std::unique_ptr<ScreenStager>& stager = run->world->stager;
        if (show) {
            stager = std::make_unique<ScreenStager>(*show);
            engine.AddSystem(stager.get());
        }
        std::unique_ptr<autoplay::AutoplayDriver>& bot = run->world->bot;
        if (exitCode == 0 && !options.autoplayLevels.empty()) {
            bot = std::make_unique<autoplay::AutoplayDriver>(options);
            bot->Attach(engine);
        }
        std::unique_ptr<PoseDirector>& pose = run->world->pose;
        if (exitCode == 0 && !options.pose.empty()) {
            pose = std::make_unique<PoseDirector>(engine, options.pose);
            engine.AddSystem(pose.get());
        }
        const std::string firstScene = show ? show->scene : options.scene;
        if (exitCode != 0) {
        } else if (!firstScene.empty()) {
            if (k9::SceneManager::IndexOf(firstScene) < 0) {
                std::string names;
                for (int i = 0; i < k9::SceneManager::SceneCount(); ++i)
                    names += (i ? ", " : "") + k9::SceneManager::NameOf(i);
                k9::Log::Error("No scene named '{}' in the build list; the scenes are: {}", firstScene, names);
                exitCode = 2;
            } else {
                engine.StartScene(firstScene);
            }
        } else if (k9::SceneManager::SceneCount() > 0) {
            engine.StartScene(0);
        }
        k9::StartupTimeline::Mark("first scene");
        if (exitCode == 0 && headless) {
            k9::InputSystem input;
            k9::UISystem ui;
            engine.AddSystem(&input);
            engine.AddSystem(&ui);
            // Nobody looks at headless frames: skip collecting what would be drawn.
            k9::RenderSystem::Get().nullRenderer().collect = false;
            const float step = 1.0f / 60.0f;
            const int limit = options.seconds > 0 ? int(options.seconds / step + 0.5) : -1;
            for (int frame = 0; (options.frames < 0 || frame < options.frames) && (limit < 0 || frame < limit);
                 ++frame) {
                engine.Step(step);
                if (engine.quitRequested() || (stager && stager->done())) break;
            }
            engine.RemoveSystem(&ui);
            engine.RemoveSystem(&input);
        } else if (exitCode == 0) {
            exitCode = RunWindowed(engine, options, [s = stager.get()] { return s && s->done(); });
        }
        if (bot) {
            if (exitCode == 0) exitCode = bot->exitCode();
            bot->Detach(engine);
        }
        if (pose) engine.RemoveSystem(pose.get());
        if (stager) engine.RemoveSystem(stager.get());
        engine.RemoveSystem(&prefsSystem);
        run->world.reset();
    }
    Orvex::ShutdownAds();
    // Nobody sees a headless run's menus, so its exit code says what was lost.
    if (!k9::Prefs::Close() && options.headless && exitCode == 0) {
        std::fprintf(stderr, "k9patrol: the last changes to the settings and progress could not be saved\n");
        exitCode = 3;
    }
    k9::Analytics::Close();
    k9::Log::Info("K9 Patrol stopped");
    k9::Log::CloseFile();
    return exitCode;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult r = ParseOptions(args);
    if (!r.error.empty()) {
        std::fprintf(stderr, "k9patrol: %s\n%s", r.error.c_str(), Usage().c_str());
        return 2;
    }
    if (r.options.help) {
        std::printf("%s", Usage().c_str());
        return 0;
    }
    if (r.options.show == "list") {
        for (const auto& screen : game::frontend::TourScreens()) std::printf("%s\n", screen.name.c_str());
        return 0;
    }
    if (r.options.version) {
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    }
    // Asked of the system, not argv[0], so a game started from PATH finds its own folder.
    return RunGame(r.options, k9::platform::ExecutableDir());
}

}  // namespace app

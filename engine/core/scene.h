#pragma once
// Scenes, the build list and the loader. A scene is built by its builder
// function apart from the running one (on a worker thread for an async load),
// then swapped in between frames.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"

namespace k9 {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool live() const { return live_; }

    GameObject* CreateObject(std::string objectName) { return GameObject::Create(*this, std::move(objectName)); }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Active or inactive object by name anywhere in this scene (builders use it).
    GameObject* FindAny(const std::string& objectName) const;

    // Engine internals.
    void AddRoot(std::unique_ptr<GameObject> go, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* go);
    void SetLive(bool on) { live_ = on; }
    std::vector<std::unique_ptr<GameObject>>& MutableRoots() { return roots_; }

private:
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Given to a scene builder: lets a long build report how far it is, and split
// itself into parts. A loading thread runs the parts back to back; a build
// without threads runs one part a frame, so the loading screen keeps moving.
class LoadContext {
public:
    explicit LoadContext(std::atomic<float>* progress = nullptr) : progress_(progress) {}
    void ReportProgress(float fraction);  // 0..1 of the build
    // Queues a part to run after the builder (and the parts queued before it).
    void Then(std::function<void()> part) { parts_.push_back(std::move(part)); }
    // Runs the next queued part; false when there was none.
    bool RunNext();
    void RunAll() {
        while (RunNext()) {}
    }
    bool done() const { return parts_.empty(); }

private:
    std::atomic<float>* progress_;
    std::deque<std::function<void()>> parts_;
};

using SceneBuilder = std::function<void(Scene&, LoadContext&)>;

// Handle of an asynchronous load. Progress runs 0..1 and stops at 0.9 while
// activation is held back.
class AsyncOperation {
public:
    float progress() const;
    bool isDone() const { return done_.load(); }
    std::atomic<bool> allowSceneActivation{true};

    // Loader internals.
    std::atomic<float> buildProgress{0};
    std::atomic<bool> built{false};
    std::atomic<bool> done_{false};
    std::unique_ptr<Scene> scene;
    std::thread worker;
    // A build on the main thread: its context between frames, and whether it runs a part a frame.
    std::unique_ptr<LoadContext> build;
    bool inParts = false;
    std::string sceneName;
    int buildIndex = -1;
    ~AsyncOperation();
};

class SceneManager {
public:
    // Build list; the first registered scene is the one the game starts with.
    static int Register(const std::string& name, SceneBuilder builder);
    static void ClearBuildList();
    static int SceneCount();
    static int IndexOf(const std::string& name);
    static std::string NameOf(int index);

    // Loads at the next frame boundary, replacing the running scene.
    static void LoadScene(const std::string& name);
    static void LoadScene(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);

    static Scene* GetActiveScene();
    // Called after a new scene has been activated and set up.
    static int AddSceneLoaded(std::function<void(Scene&)> fn);
    static void RemoveSceneLoaded(int id);

    static const SceneBuilder* BuilderOf(int index);
};

}  // namespace k9

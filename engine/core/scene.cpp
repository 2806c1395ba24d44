/*
 * Keeps the process-wide list of scene builders and turns a load request into an AsyncOperation
 * that the engine finishes. A request by name is resolved to an index first; MakeLoad then either
 * starts a worker that builds into a fresh Scene, or leaves the building to the engine. A Scene
 * owns its root objects, and searches walk down from those. The registry has no lock, so calls
 * that touch it must not overlap between threads.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"

namespace k9 {

namespace {

struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};

// Ids only grow and the map is sorted by them, so the loaded callbacks run in the order they were
// added.
struct SceneRegistry {
    std::vector<BuildEntry> entries;
    std::map<int, std::function<void(Scene&)>> loaded;
    int nextLoadedId = 1;
};

SceneRegistry& Registry() {
    static SceneRegistry r;
    return r;
}

}  // namespace

Scene::~Scene() {
    // Children and components go with their roots; nothing here calls scripts.
    roots_.clear();
}

// Takes ownership and makes the object a root. With 3 roots, index 1 inserts before the second
// one, while -1 or 3 appends. The raw pointer is taken first because go is empty after the move.
void Scene::AddRoot(std::unique_ptr<GameObject> go, int index) {
    go->parent_ = nullptr;
    go->SetSceneRecursive(this);
    GameObject* raw = go.get();
    if (index < 0 || index >= int(roots_.size())) roots_.push_back(std::move(go));
    else roots_.insert(roots_.begin() + index, std::move(go));
    raw->RefreshActiveInHierarchy();
}

// Ownership goes to the caller: dropping the result destroys the object. Null when go is not a
// root of this scene, such as a child.
std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* go) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == go; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

// Depth first, a parent before its children, so among objects of the same name the first in tree
// order wins.
static GameObject* FindAnyIn(GameObject* g, const std::string& name) {
    if (g->name == name) return g;
    for (auto& c : g->children())
        if (GameObject* f = FindAnyIn(c.get(), name)) return f;
    return nullptr;
}

GameObject* Scene::FindAny(const std::string& objectName) const {
    for (auto& r : roots_)
        if (GameObject* f = FindAnyIn(r.get(), objectName)) return f;
    return nullptr;
}

void LoadContext::ReportProgress(float fraction) {
    if (progress_) progress_->store(std::clamp(fraction, 0.0f, 1.0f));
}

// The part leaves the queue before it runs, so it may call Then itself; what it adds goes to the
// back, and RunAll gets to it too.
bool LoadContext::RunNext() {
    if (parts_.empty()) return false;
    std::function<void()> part = std::move(parts_.front());
    parts_.pop_front();
    part();
    return true;
}

// Building fills the range up to 0.9 and activation takes the rest: a half-finished build reads
// 0.45.
float AsyncOperation::progress() const {
    if (done_) return 1.0f;
    if (built) return 0.9f;
    return 0.9f * buildProgress.load();
}

// Destroying a joinable std::thread ends the program, so letting go of the last reference blocks
// until the build is through.
AsyncOperation::~AsyncOperation() {
    if (worker.joinable()) worker.join();
}

// A known name gets the new builder but keeps its index, so registering again does not shift the
// other scenes.
int SceneManager::Register(const std::string& name, SceneBuilder builder) {
    auto& r = Registry();
    for (size_t i = 0; i < r.entries.size(); ++i)
        if (r.entries[i].name == name) {
            r.entries[i].builder = std::move(builder);
            return int(i);
        }
    r.entries.push_back({name, std::move(builder)});
    return int(r.entries.size()) - 1;
}

void SceneManager::ClearBuildList() { Registry().entries.clear(); }
int SceneManager::SceneCount() { return int(Registry().entries.size()); }

int SceneManager::IndexOf(const std::string& name) {
    auto& r = Registry();
    for (size_t i = 0; i < r.entries.size(); ++i)
        if (r.entries[i].name == name) return int(i);
    return -1;
}

std::string SceneManager::NameOf(int index) {
    auto& r = Registry();
    if (index < 0 || index >= int(r.entries.size())) return {};
    return r.entries[size_t(index)].name;
}

// Points into the entries vector, so it holds only until the next Register or ClearBuildList.
const SceneBuilder* SceneManager::BuilderOf(int index) {
    auto& r = Registry();
    if (index < 0 || index >= int(r.entries.size())) return nullptr;
    return &r.entries[size_t(index)].builder;
}

static std::shared_ptr<AsyncOperation> MakeLoad(int index, bool async) {
    Engine* engine = Engine::Current();
    const SceneBuilder* builder = SceneManager::BuilderOf(index);
    if (!engine || !builder) {
        Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list", index);
        return nullptr;
    }
    // Asking again for a scene that is still loading gets the same load: a button
    // pressed every frame must not build the scene over and over.
    if (auto pending = engine->PendingLoad(index)) return pending;
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = SceneManager::NameOf(index);
    op->buildIndex = index;
    // Without threads the scene is built on the main thread from the next frame on, a part a frame.
    op->inParts = async && !engine->synchronousLoads && (engine->mainThreadLoads || !kHasThreads);
    // Other loads go to the engine with no scene and no worker, and with built still false.
    if (async && !engine->synchronousLoads && !op->inParts) {
        op->scene = std::make_unique<Scene>(op->sceneName, index);
        // The worker runs its own copy, as the registry entry may move or be replaced meanwhile.
        // It gets a raw pointer to op: with a shared one it could drop the last reference and end
        // up joining itself.
        SceneBuilder copy = *builder;
        AsyncOperation* raw = op.get();
        op->worker = std::thread([raw, copy] {
            LoadContext ctx(&raw->buildProgress);
            copy(*raw->scene, ctx);
            ctx.RunAll();
            // Set last, so whoever reads true sees the complete scene.
            raw->built = true;
        });
    }
    engine->RequestLoad(op);
    return op;
}

void SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return;
    }
    MakeLoad(index, false);
}

void SceneManager::LoadScene(int index) { MakeLoad(index, false); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return nullptr;
    }
    return MakeLoad(index, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) { return MakeLoad(index, true); }

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->activeScene() : nullptr;
}

int SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) {
    auto& r = Registry();
    int id = r.nextLoadedId++;
    r.loaded.emplace(id, std::move(fn));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { Registry().loaded.erase(id); }

// Called by the engine once a swapped-in scene is set up.
void NotifySceneLoaded(Scene& scene) {
    // Going through a copy lets a callback add or remove others. One removed by an earlier
    // callback is skipped; one added here waits for the next scene.
    auto copy = Registry().loaded;
    for (auto& [id, fn] : copy)
        if (Registry().loaded.count(id)) fn(scene);
}

}  // namespace k9

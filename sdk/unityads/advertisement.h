#pragma once
// The Unity Ads SDK stand-in: placements that load and show, a listener
// told of readiness and results, banners, and consent passed as metadata.
// Callbacks run on the SDK thread. Behind it a simulated network configured
// from the asset "Ads Sandbox" (its "unityads" part) or by a test.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace k9 {
class JsonFields;
}

namespace sdk::unityads {

enum class ShowResult { Failed, Skipped, Finished };

class IUnityAdsListener {
public:
    virtual ~IUnityAdsListener() = default;
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidFinish(const std::string& placementId, ShowResult showResult) = 0;
};

class MetaData {
public:
    explicit MetaData(std::string category) : category_(std::move(category)) {}
    void Set(const std::string& key, const std::string& value) { values_[key] = value; }
    const std::string& category() const { return category_; }
    const std::map<std::string, std::string>& Values() const { return values_; }

private:
    std::string category_;
    std::map<std::string, std::string> values_;
};

enum class BannerPosition { TOP_LEFT, TOP_CENTER, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_CENTER, BOTTOM_RIGHT, CENTER };

// Shared with the SDK: callbacks removed later are not called.
class BannerLoadOptions {
public:
    using LoadCallback = std::function<void()>;
    using ErrorCallback = std::function<void(const std::string& message)>;
    void SetLoadCallback(LoadCallback cb);
    void SetErrorCallback(ErrorCallback cb);
    void Clear();
    LoadCallback loadCallback() const;
    ErrorCallback errorCallback() const;

private:
    mutable std::mutex mutex_;
    LoadCallback load_;
    ErrorCallback error_;
};

class BannerOptions {
public:
    using Callback = std::function<void()>;
    void SetShowCallback(Callback cb);
    void SetHideCallback(Callback cb);
    void SetClickCallback(Callback cb);
    void Clear();
    Callback showCallback() const;
    Callback hideCallback() const;
    Callback clickCallback() const;

private:
    mutable std::mutex mutex_;
    Callback show_, hide_, click_;
};

struct SandboxSettings {
    uint32_t seed = 1;
    double fillRate = 1.0;
    double minLatency = 0;
    double maxLatency = 0;
    // Placement ids whose loads always fail.
    std::vector<std::string> fail;
    // Length of a video; closing it earlier counts as skipped.
    double videoSeconds = 5;

    static SandboxSettings FromJson(const nlohmann::json& j, uint32_t seed);
    // The same, reporting bad fields through fields.
    static SandboxSettings FromJson(const nlohmann::json& j, uint32_t seed, k9::JsonFields& fields);
};

enum class ScreenKind { Banner, Video };

struct ScreenAd {
    uint64_t id = 0;
    ScreenKind kind = ScreenKind::Video;
    std::string placementId;
    BannerPosition position = BannerPosition::BOTTOM_CENTER;
    double secondsLeft = 0;
};

class Advertisement {
public:
    static bool isInitialized();
    static void Initialize(const std::string& gameId, bool testMode = true);
    static void SetMetaData(const MetaData& metaData);
    static void Load(const std::string& placementId);
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId);
    static void AddListener(IUnityAdsListener* listener);
    static void RemoveListener(IUnityAdsListener* listener);

    class Banner {
    public:
        static void SetPosition(BannerPosition position);
        static void Load(const std::string& placementId, std::shared_ptr<BannerLoadOptions> options);
        static void Show(const std::string& placementId, std::shared_ptr<BannerOptions> options);
        static void Hide(bool destroy = false);
        static bool isLoaded();
    };

    // What the game draws, and the player's taps on it.
    static std::vector<ScreenAd> Screen();
    static void Close(uint64_t screenId);
    static void Click(uint64_t screenId);

    // Tests and tools.
    static void SetSandbox(const SandboxSettings& settings);
    static void WaitForEvents();
    static std::vector<MetaData> MetaDataLog();
    static std::vector<std::string> InitializeLog();  // game ids, one per Initialize
    static std::vector<std::string> LoadLog();        // placement ids, one per load
    // Joins the SDK thread and forgets all state.
    static void Shutdown();
};

}  // namespace sdk::unityads

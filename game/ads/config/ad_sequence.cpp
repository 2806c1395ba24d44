/*
 * Reads the ad configuration from JSON and keeps the one instance the game uses. Instance loads
 * the asset on first use and passes it to FromJson, which starts from the defaults of a new
 * AdSequence and overwrites the fields it finds. The reading helpers throw BadAsset when a value
 * has the wrong type; FromJson turns that into null and a reason, so a half-read sequence never
 * gets out. The remaining methods query the type registry and the scene table.
 */
#include "game/ads/config/ad_sequence.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/adapters/validator.h"
#include "game/ads/config/ad_picture.h"
#include "game/ads/config/url_opener.h"

namespace Orvex {

namespace {

// The two fields give three states: not tried (null, false), loaded (set, false) and failed (null,
// true). The last one keeps Instance from loading again on every call.
struct Cache {
    std::shared_ptr<AdSequence> instance;
    bool failed = false;
};
// A function-local static is built on the first call, so it is ready even if another file's static
// initialization asks for it.
Cache& TheCache() {
    static Cache c;
    return c;
}

// Thrown by the reading helpers and caught in FromJson. Other exception types are not caught there
// and pass on to the caller.
struct BadAsset : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using json = nlohmann::json;

// An enumeration field is written either as its name or as its integer. An
// integer that names no value is warned about and skipped (nothing returned),
// so one slip costs that field, not every ad.
template <class E, size_t N>
std::optional<E> ReadEnum(const json& j, const std::string& field, const std::pair<const char*, int32_t> (&names)[N]) {
    if (j.is_number_integer()) {
        // Compares in 64 bits so that a large number cannot be cut down to a known one:
        // -4294967295 narrowed to 32 bits would become 1.
        const auto known = [&](int64_t v) {
            for (auto& [n, value] : names)
                if (value == v) return true;
            return false;
        };
        // The JSON library stores parsed non-negative integers as unsigned. Those above INT32_MAX
        // are refused before the signed conversion, where 18446744073709551615 would turn into -1.
        // Negative numbers are stored as signed and go on to the table lookup.
        const bool fits = !j.is_number_unsigned() || j.get<uint64_t>() <= uint64_t(INT32_MAX);
        if (fits && known(j.get<int64_t>())) return E(j.get<int32_t>());
        k9::Log::Warning("Asset '{}': '{}' = {} is no known value; skipped", AdSequence::databaseName, field, j.dump());
        return std::nullopt;
    }
    if (j.is_string()) {
        auto s = j.get<std::string>();
        for (auto& [n, v] : names)
            if (s == n) return E(v);
        // Stricter than for integers: an unknown name throws and so rejects the whole asset.
        throw BadAsset(fmt::format("'{}' has no value named '{}'", field, s));
    }
    throw BadAsset(fmt::format("'{}' must be a name or an integer", field));
}

// Leaves `out` at its default when ReadEnum skipped the value.
template <class E>
void SetIf(std::optional<E> v, E& out) {
    if (v) out = *v;
}

// Null means that the key is absent. A key written with a JSON null still gives a pointer, and the
// readers then reject it as the wrong type. The pointer refers into `obj`, so it must not outlive
// it.
const json* Field(const json& obj, const char* name) {
    auto it = obj.find(name);
    return it == obj.end() ? nullptr : &*it;
}

// Makes a field optional: when the key is absent `f` is not called, and the target keeps its
// default.
template <class F>
void IfField(const json& obj, const char* name, F&& f) {
    if (const json* v = Field(obj, name)) f(*v);
}

bool ReadBool(const json& j, const std::string& field) {
    if (!j.is_boolean()) throw BadAsset(fmt::format("'{}' must be true or false", field));
    return j.get<bool>();
}

std::string ReadString(const json& j, const std::string& field) {
    if (!j.is_string()) throw BadAsset(fmt::format("'{}' must be a string", field));
    return j.get<std::string>();
}

float ReadFloat(const json& j, const std::string& field) {
    // The finite test is needed because a NaN compares false with the limit and would pass the
    // size test alone. The limits are inclusive: 1e6 is accepted, 1000001 is not.
    if (!j.is_number() || !std::isfinite(j.get<double>()) || std::fabs(j.get<double>()) > 1e6)
        throw BadAsset(fmt::format("'{}' must be a number from -1e6 to 1e6", field));
    return j.get<float>();
}

// Returns its argument so that a check can be written inside another call, as ReadEntry does for
// the interstitial and rewarded parts.
const json& ReadObject(const json& j, const std::string& field) {
    if (!j.is_object()) throw BadAsset(fmt::format("'{}' must be an object", field));
    return j;
}

// ReadEnum casts the integer of a pair straight to the enumerator, so these numbers must agree
// with the enum declarations. The ranges of the four ad kinds do not overlap, so a number put
// under the wrong kind is skipped with a warning and not taken for another network: 11 is Unity
// for rewarded ads but names nothing in a banner list.
constexpr std::pair<const char*, int32_t> kInterstitialNames[] = {
    {"Admob", 0}, {"Unity", 1}, {"AudienceNetwork", 2}, {"OrvexAds", 3}};
constexpr std::pair<const char*, int32_t> kRewardedNames[] = {{"Admob", 10}, {"Unity", 11}, {"AudienceNetwork", 12}};
constexpr std::pair<const char*, int32_t> kBannerNames[] = {{"Admob", 20}, {"Unity", 21}, {"AudienceNetwork", 22}};
constexpr std::pair<const char*, int32_t> kNativeNames[] = {{"Admob", 30}};
constexpr std::pair<const char*, int32_t> kSceneNames[] = {
    {"MainMenu", 0},  {"LevelSelection", 1}, {"PlayerSelection", 2}, {"Gameplay", 3},
    {"Store", 4},     {"Paused", 5},         {"LevelComplete", 6},   {"LevelFail", 7},
    {"MidScene1", 8}, {"MidScene2", 9},      {"MidScene3", 10}};
constexpr std::pair<const char*, int32_t> kConsentNames[] = {{"Granted", 0}, {"Revoked", 1}, {"Default", 2}};
constexpr std::pair<const char*, int32_t> kPositionNames[] = {{"Top_Center", 0},   {"Top_Right", 1},
                                                              {"Top_Left", 2},     {"Bottom_Center", 3},
                                                              {"Bottom_Right", 4}, {"Bottom_Left", 5}};
constexpr std::pair<const char*, int32_t> kSizeNames[] = {{"Banner", 0}, {"SmartBanner", 1}};
constexpr std::pair<const char*, int32_t> kPlatformNames[] = {{"Google", 0}, {"Apple", 1}};
constexpr std::pair<const char*, int32_t> kLogNames[] = {{"None", 0}, {"Full", 1}};
// Names are compared exactly, including case, so an asset has to write "OnDemad" as it is spelled
// here.
constexpr std::pair<const char*, int32_t> kInitNames[] = {{"Auto", 0}, {"OnDemad", 1}};

// Reads the two fields that interstitial, rewarded and banner have in common. Entries are appended
// in the order written and unknown integers drop out, so an interstitial list of [0, 99, 1] gives
// Admob, then Unity. A `sequence` that is not a list rejects the asset.
template <class E, size_t N>
void ReadKind(const json& j, const std::string& where, std::vector<E>& seq, E& failOver,
              const std::pair<const char*, int32_t> (&names)[N]) {
    IfField(j, "sequence", [&](const json& s) {
        if (!s.is_array()) throw BadAsset(fmt::format("'{}.sequence' must be a list", where));
        for (auto& v : s)
            if (auto e = ReadEnum<E>(v, where + ".sequence", names)) seq.push_back(*e);
    });
    IfField(j, "failOver", [&](const json& v) { SetIf(ReadEnum<E>(v, where + ".failOver", names), failOver); });
}

// Reads one scene's entry. Each part is optional and keeps the SceneSequence default when absent.
// The `at` prefix grows with the nesting, so a message can name the exact place, such as
// "sequence[2].banner.Enable".
SceneSequence ReadEntry(const json& e, size_t index) {
    std::string at = fmt::format("sequence[{}]", index);
    ReadObject(e, at);
    SceneSequence s;
    IfField(e, "sceneName", [&](const json& v) {
        SetIf(ReadEnum<NetworkType::SceneName>(v, at + ".sceneName", kSceneNames), s.sceneName);
    });
    IfField(e, "interstitial", [&](const json& v) {
        ReadKind(ReadObject(v, at + ".interstitial"), at + ".interstitial", s.interstitial.sequence,
                 s.interstitial.failOver, kInterstitialNames);
    });
    IfField(e, "rewarded", [&](const json& v) {
        ReadKind(ReadObject(v, at + ".rewarded"), at + ".rewarded", s.rewarded.sequence, s.rewarded.failOver,
                 kRewardedNames);
    });
    IfField(e, "banner", [&](const json& v) {
        std::string w = at + ".banner";
        ReadObject(v, w);
        IfField(v, "Enable", [&](const json& x) { s.banner.Enable = ReadBool(x, w + ".Enable"); });
        IfField(v, "BannerSize", [&](const json& x) {
            SetIf(ReadEnum<BannerSize>(x, w + ".BannerSize", kSizeNames), s.banner.BannerSize);
        });
        IfField(v, "bannerPosition", [&](const json& x) {
            SetIf(ReadEnum<BannerPosition>(x, w + ".bannerPosition", kPositionNames), s.banner.bannerPosition);
        });
        // The banner's `sequence` and `failOver` sit in the same object as its switch, size and
        // position, so `v` itself is passed on.
        ReadKind(v, w, s.banner.sequence, s.banner.failOver, kBannerNames);
    });
    IfField(e, "nativeAd", [&](const json& v) {
        std::string w = at + ".nativeAd";
        ReadObject(v, w);
        IfField(v, "_enable", [&](const json& x) { s.nativeAd._enable = ReadBool(x, w + "._enable"); });
        // Here `sequence` is a single value, unlike in the other kinds; a list makes ReadEnum
        // throw.
        IfField(v, "sequence", [&](const json& x) {
            SetIf(ReadEnum<NativeAdType>(x, w + ".sequence", kNativeNames), s.nativeAd.sequence);
        });
    });
    IfField(e, "iconAd", [&](const json& v) {
        std::string w = at + ".iconAd";
        ReadObject(v, w);
        IfField(v, "_enable", [&](const json& x) { s.iconAd._enable = ReadBool(x, w + "._enable"); });
        IfField(v, "_size", [&](const json& x) {
            // Exactly two numbers, width first: [120, 60] puts 120 in _size[0] and 60 in _size[1].
            if (!x.is_array() || x.size() != 2) throw BadAsset(fmt::format("'{}._size' must be [width, height]", w));
            s.iconAd._size[0] = ReadFloat(x[0], w + "._size");
            s.iconAd._size[1] = ReadFloat(x[1], w + "._size");
        });
    });
    return s;
}

// Hands each key of one identifier group to the callback. A value that is not a string rejects the
// asset even under a key the callback does not know; an unknown key with a string value is
// ignored.
template <class F>
void ReadIds(const json& ids, const char* group, F&& each) {
    IfField(ids, group, [&](const json& g) {
        ReadObject(g, std::string("adIds.") + group);
        for (auto& [k, v] : g.items()) each(k, ReadString(v, std::string("adIds.") + group + "." + k));
    });
}

}  // namespace

// Fields are read into a new object that is returned only when all of them have been accepted.
// Unknown top-level keys are ignored. `error` may be null, and it is left untouched on success.
std::shared_ptr<AdSequence> AdSequence::FromJson(const json& j, std::string* error) {
    try {
        if (!j.is_object()) throw BadAsset("the top level must be an object");
        auto seq = std::make_shared<AdSequence>();
        IfField(j, "consent",
                [&](const json& v) { SetIf(ReadEnum<Consent>(v, "consent", kConsentNames), seq->consent); });
        IfField(j, "hideAds", [&](const json& v) { seq->hideAds = ReadBool(v, "hideAds"); });
        IfField(j, "Init",
                [&](const json& v) { SetIf(ReadEnum<InitializiationType>(v, "Init", kInitNames), seq->Init); });
        IfField(j, "logType", [&](const json& v) { SetIf(ReadEnum<LogLevel>(v, "logType", kLogNames), seq->logType); });
        IfField(j, "GameName", [&](const json& v) { seq->GameName = ReadString(v, "GameName"); });
        IfField(j, "PackageName", [&](const json& v) { seq->PackageName = ReadString(v, "PackageName"); });
        IfField(j, "platform", [&](const json& v) {
            SetIf(ReadEnum<NetworkType::Platforms>(v, "platform", kPlatformNames), seq->platform);
        });
        // The scene table is the one field that must be present; an empty list is accepted.
        const json* table = Field(j, "sequence");
        if (!table || !table->is_array()) throw BadAsset("'sequence' must be a list of scene entries");
        // The order of the file is kept, and it matters: validateIconAd looks at the first entry.
        // The index is passed along for error messages.
        for (size_t i = 0; i < table->size(); ++i) seq->sequence.push_back(ReadEntry((*table)[i], i));
        IfField(j, "adIds", [&](const json& ids) {
            ReadObject(ids, "adIds");
            auto& a = seq->adIds;
            ReadIds(ids, "admobIds", [&](const std::string& k, std::string v) {
                if (k == "Interstitial") a.admobIds.Interstitial = std::move(v);
                else if (k == "Banner") a.admobIds.Banner = std::move(v);
                else if (k == "RewardedVideo") a.admobIds.RewardedVideo = std::move(v);
                else if (k == "Native") a.admobIds.Native = std::move(v);
            });
            ReadIds(ids, "audienceNetworkIds", [&](const std::string& k, std::string v) {
                if (k == "Interstitial") a.audienceNetworkIds.Interstitial = std::move(v);
                else if (k == "Banner") a.audienceNetworkIds.Banner = std::move(v);
                else if (k == "RewardedVideo") a.audienceNetworkIds.RewardedVideo = std::move(v);
            });
            ReadIds(ids, "unityAdsIds", [&](const std::string& k, std::string v) {
                if (k == "AppId") a.unityAdsIds.AppId = std::move(v);
                else if (k == "InterstitialPlacementID") a.unityAdsIds.InterstitialPlacementID = std::move(v);
                else if (k == "BannerPlacementID") a.unityAdsIds.BannerPlacementID = std::move(v);
                else if (k == "RewardedPlacementID") a.unityAdsIds.RewardedPlacementID = std::move(v);
            });
        });
        // A picture that cannot be read leaves the field empty, as an unset picture would.
        IfField(j, "_icon", [&](const json& v) {
            auto path = ReadString(v, "_icon");
            // An empty path counts as no picture, so nothing is loaded and no warning is written.
            if (!path.empty()) {
                seq->_icon = LoadAdPicture(path);
                if (!seq->_icon) k9::Log::Warning("Ad Sequence: icon picture '{}' could not be read", path);
            }
        });
        IfField(j, "_interstitial", [&](const json& v) {
            auto path = ReadString(v, "_interstitial");
            if (!path.empty()) seq->_interstitial = LoadAdPicture(path);
        });
        IfField(j, "_url", [&](const json& v) { seq->_url = ReadString(v, "_url"); });
        return seq;
    } catch (const BadAsset& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

// The cache owns the object and callers get a plain pointer. After SetInstance or ResetInstance an
// earlier pointer is valid only if someone else still shares ownership, so ask again instead of
// storing it.
AdSequence* AdSequence::Instance() {
    Cache& c = TheCache();
    // After a failed load `instance` is null, so this line also returns the null result without
    // touching the asset again.
    if (c.instance || c.failed) return c.instance.get();
    auto j = k9::Assets::LoadJson(databaseName);  // reports a missing or unreadable file itself
    if (j) {
        std::string error;
        c.instance = FromJson(*j, &error);
        if (!c.instance)
            k9::Log::Error("Asset '{}' is not an ad sequence ({}); the game runs without ads", databaseName, error);
    }
    // Covers both ways to fail: the JSON could not be loaded, or FromJson rejected it.
    c.failed = !c.instance;
    return c.instance.get();
}

// Clearing `failed` matters most when `seq` is null: the next Instance call then loads the asset
// afresh, even after an earlier failure.
void AdSequence::SetInstance(std::shared_ptr<AdSequence> seq) {
    TheCache().instance = std::move(seq);
    TheCache().failed = false;
}

void AdSequence::ResetInstance() { SetInstance(nullptr); }

// Here and in the next three checks the interstitial class stands for the whole network; banner
// and rewarded classes are not looked up.
bool AdSequence::ValidateAdmob() const {
    return Validator::validateScript(OrvexAdsData::AdapterNamespace(OrvexAdsData::_namespaceAdaptersAdmob),
                                     OrvexAdsData::_admobInterstitialClassName);
}

bool AdSequence::ValidateAudienceNetwork() const {
    return Validator::validateScript(OrvexAdsData::AdapterNamespace(OrvexAdsData::_namespaceAdaptersAudienceNetwork),
                                     OrvexAdsData::_audienceNetworkInterstitialClassName);
}

bool AdSequence::ValidateUnityAds() const {
    return Validator::validateScript(OrvexAdsData::AdapterNamespace(OrvexAdsData::_namespaceAdaptersUnityAds),
                                     OrvexAdsData::_unityInterstitialClassName);
}

bool AdSequence::ValidateOrvex() const {
    return Validator::validateScript(OrvexAdsData::AdapterNamespace(OrvexAdsData::_namespaceAdaptersOrvexAds),
                                     OrvexAdsData::_orvexAdsInterstitialClassName);
}

// True when at least one scene lists the type or has it as failover. The failover counts even if
// the asset never set it, because the field then holds its default.
bool AdSequence::validateSequence(InterstitialAdType t) const {
    for (const SceneSequence& e : sequence) {
        for (InterstitialAdType v : e.interstitial.sequence)
            if (v == t) return true;
        if (e.interstitial.failOver == t) return true;
    }
    return false;
}

// Only the first scene's icon setting is consulted. The empty test must come first, since front()
// on an empty vector is undefined.
bool AdSequence::validateIconAd() const { return !sequence.empty() && sequence.front().iconAd._enable; }

k9::GameObject* AdSequence::CreateInterstitial(k9::GameObject* parent) const {
    if (!parent) return nullptr;
    k9::GameObject* go = parent->CreateChild("OrvexInterstitial");
    return go;
}

void AdSequence::OpenUrl(const std::string& url) { OpenWebUrl(url); }

void AdSequence::GoToDoc() { OpenUrl(docUrl); }

}  // namespace Orvex

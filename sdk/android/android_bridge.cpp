/*
 * Keeps an in-memory record of simulated Java calls in one process-wide state behind a mutex.
 * Constructing an object, calling a method, reading a static field or asking for the activity each
 * goes through Bridge::Record. Intent objects also gather their action, type and extras, which
 * startActivity copies into the started list. The mutex is not recursive, so code holding it must
 * not call another function that locks.
 */
#include "sdk/android/android_bridge.h"

#include <mutex>

#include "engine/core/log.h"

namespace sdk::android {

namespace {

struct BridgeState {
    std::mutex mutex;
    bool available = false;
    uint32_t nextId = 1;
    std::vector<BridgeCall> calls;
    std::vector<StartedIntent> started;
};

BridgeState& S() {
    static BridgeState s;
    return s;
}

// Created and pre-existing objects share this counter, and Clear leaves it alone. After #1 and #2
// the next object is #3, even if the calls were cleared in between.
uint32_t NextId() {
    std::lock_guard lock(S().mutex);
    return S().nextId++;
}

constexpr const char* kIntentClass = "android.content.Intent";

const std::map<std::string, std::string>& IntentConstants() {
    static const std::map<std::string, std::string> constants{
        {"ACTION_SEND", "android.intent.action.SEND"},
        {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
        {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    };
    return constants;
}

// Flattens an argument to the text kept in the record: strings as they are, objects as class#id, a
// null object as "null".
std::string ArgText(const JavaArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    const AndroidJavaObject* o = std::get<const AndroidJavaObject*>(a);
    return o ? o->Describe() : "null";
}

}  // namespace

std::string BridgeCall::ToString() const {
    std::string joined;
    for (size_t i = 0; i < args.size(); ++i) joined += (i ? ", " : "") + args[i];
    switch (kind) {
        case Kind::New: return "new " + className + "(" + joined + ")";
        case Kind::GetStatic: return className + "." + member;
        case Kind::CurrentActivity: return "currentActivity";
        case Kind::Call: break;
    }
    return className + "." + member + "(" + joined + ")";
}

bool Bridge::Available() {
    std::lock_guard lock(S().mutex);
    return S().available;
}

void Bridge::SetAvailable(bool on) {
    std::lock_guard lock(S().mutex);
    S().available = on;
}

const std::vector<BridgeCall>& Bridge::Calls() { return S().calls; }
const std::vector<StartedIntent>& Bridge::StartedActivities() { return S().started; }

void Bridge::Clear() {
    std::lock_guard lock(S().mutex);
    S().calls.clear();
    S().started.clear();
}

void Bridge::Record(BridgeCall call) {
    std::lock_guard lock(S().mutex);
    S().calls.push_back(std::move(call));
}

void Bridge::RecordStarted(StartedIntent intent) {
    std::lock_guard lock(S().mutex);
    S().started.push_back(std::move(intent));
}

AndroidJavaObject Bridge::CurrentActivity() {
    // The Existing constructor takes an id but records no New call. Each request builds a fresh
    // object, so two requests give different ids.
    AndroidJavaObject activity(AndroidJavaObject::Existing{}, "android.app.Activity");
    Record(
        {.kind = BridgeCall::Kind::CurrentActivity, .className = activity.className(), .result = activity.Describe()});
    return activity;
}

AndroidJavaObject::AndroidJavaObject(std::string className) : className_(std::move(className)), id_(NextId()) {
    Bridge::Record({.kind = BridgeCall::Kind::New, .className = className_, .result = Describe()});
}

AndroidJavaObject::AndroidJavaObject(Existing, std::string className)
    : className_(std::move(className)), id_(NextId()) {}

std::string AndroidJavaObject::Describe() const { return className_ + "#" + std::to_string(id_); }

void AndroidJavaObject::Call(const std::string& method, std::vector<JavaArg> args) {
    // className holds the described object here, id included, so calls on two intents can be told
    // apart.
    BridgeCall call{.kind = BridgeCall::Kind::Call, .className = Describe(), .member = method};
    for (const JavaArg& a : args) call.args.push_back(ArgText(a));
    // Passes a copy, because call.args is still read below.
    Bridge::Record(call);

    // The few methods whose effect the stand-in plays out.
    if (className_ == kIntentClass) {
        // A wrong argument count is recorded but changes nothing. A repeated putExtra key keeps
        // the last value.
        if (method == "setAction" && call.args.size() == 1) intent_.action = call.args[0];
        if (method == "setType" && call.args.size() == 1) intent_.type = call.args[0];
        if (method == "putExtra" && call.args.size() == 2) intent_.extras[call.args[0]] = call.args[1];
    }
    if (method == "startActivity" && args.size() == 1) {
        // Looks at the original argument, since its text form cannot lead back to the object. A
        // string, a null object or another class ends in the warning.
        if (auto* o = std::get_if<const AndroidJavaObject*>(&args[0]); o && *o && (*o)->className_ == kIntentClass) {
            // Stores a copy, so later changes to the intent do not alter what was started.
            Bridge::RecordStarted((*o)->intent_);
        } else {
            k9::Log::Warning("android bridge: startActivity without an intent");
        }
    }
}

std::string AndroidJavaClass::GetStaticString(const std::string& field) const {
    std::string value;
    if (className_ == kIntentClass) {
        auto it = IntentConstants().find(field);
        if (it != IntentConstants().end()) value = it->second;
    }
    // Known constants are never empty, so an empty value means the lookup missed. The read is
    // still recorded, with an empty result.
    if (value.empty()) k9::Log::Warning("android bridge: no static string {}.{}", className_, field);
    Bridge::Record({.kind = BridgeCall::Kind::GetStatic, .className = className_, .member = field, .result = value});
    return value;
}

}  // namespace sdk::android

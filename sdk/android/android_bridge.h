#pragma once
// Stand-in for the engine's bridge to Android's Java classes. It speaks the
// small surface the game uses (construct an object, read a static string
// field, call a method, the host's current activity) and records every call in
// order; it also plays the Android side of a started send intent so tests can
// see what the system would have shared. The bridge is only there on Android:
// on the desktop Available() is false and callers take their own path.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace sdk::android {

class AndroidJavaObject;

struct BridgeCall {
    enum class Kind { New, GetStatic, Call, CurrentActivity };
    Kind kind = Kind::New;
    std::string className;  // the class of the object or of the static field
    std::string member;     // field or method name; empty for New and CurrentActivity
    std::vector<std::string> args;
    std::string result;  // what a static read or CurrentActivity returned

    // Compact form for tests and logs: "new android.content.Intent()",
    // "android.content.Intent.ACTION_SEND", "android.content.Intent#1.setType(text/plain)".
    std::string ToString() const;
};

// What a started send intent carried, as the Android side received it.
struct StartedIntent {
    std::string action;
    std::string type;
    std::map<std::string, std::string> extras;
};

class Bridge {
public:
    static bool Available();
    // The Android build switches it on; tests do too.
    static void SetAvailable(bool on);
    static const std::vector<BridgeCall>& Calls();
    static const std::vector<StartedIntent>& StartedActivities();
    // Forgets the calls and the started activities; availability stays.
    static void Clear();
    // The host application's current activity.
    static AndroidJavaObject CurrentActivity();

    // Internals of the stand-in.
    static void Record(BridgeCall call);
    static void RecordStarted(StartedIntent intent);
};

using JavaArg = std::variant<std::string, const AndroidJavaObject*>;

class AndroidJavaObject {
public:
    // A new object of the class through its no-argument constructor.
    explicit AndroidJavaObject(std::string className);

    const std::string& className() const { return className_; }
    uint32_t id() const { return id_; }
    // "android.content.Intent#3"
    std::string Describe() const;

    void Call(const std::string& method, std::vector<JavaArg> args = {});

private:
    struct Existing {};
    AndroidJavaObject(Existing, std::string className);
    friend class Bridge;

    std::string className_;
    uint32_t id_;
    // What the stand-in keeps of an intent so startActivity can hand it on.
    StartedIntent intent_;
};

class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }
    // Static string constant; the stand-in knows the Intent constants the game reads.
    std::string GetStaticString(const std::string& field) const;

private:
    std::string className_;
};

}  // namespace sdk::android

/*
 * Shares the app's title and link by one of two routes, chosen at each press by whether the
 * Android bridge is available. The text is settled once in Awake; the clipboard route also starts
 * a coroutine that hides its notice again.
 */
#include "game/frontend/share_app.h"

#include "game/frontend/clipboard.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/menu_common.h"
#include "sdk/android/android_bridge.h"

namespace game::frontend {

using sdk::android::AndroidJavaClass;
using sdk::android::AndroidJavaObject;
using sdk::android::Bridge;

void ShareApp::Awake() {
    const FrontEndLinks& links = FrontEndLinks::Get();
    if (subject.empty()) subject = links.appTitle;
    if (body.empty()) body = links.storePage;
    SetShown(notice, false);
}

void ShareApp::shareText() {
    PlayClick();
    if (Bridge::Available()) SendIntent();
    else CopyInstead();
}

void ShareApp::SendIntent() {
    AndroidJavaClass intentClass("android.content.Intent");
    AndroidJavaObject intent("android.content.Intent");
    intent.Call("setAction", {intentClass.GetStaticString("ACTION_SEND")});
    intent.Call("setType", {std::string("text/plain")});
    intent.Call("putExtra", {intentClass.GetStaticString("EXTRA_SUBJECT"), subject});
    intent.Call("putExtra", {intentClass.GetStaticString("EXTRA_TEXT"), body});
    AndroidJavaObject activity = Bridge::CurrentActivity();
    activity.Call("startActivity", {&intent});
}

void ShareApp::CopyInstead() {
    CopyToClipboard(subject + "\n" + body);
    if (!notice) return;
    notice->SetActive(true);
    // A second share restarts the wait. Without this, sharing again 1.5 seconds into a 2 second
    // notice would hide it after another half second.
    if (noticeRoutine_) StopCoroutine(noticeRoutine_);
    noticeRoutine_ = StartCoroutine(HideNoticeLater());
}

k9::Coroutine ShareApp::HideNoticeLater() {
    co_await k9::WaitForSecondsRealtime{noticeTime};
    SetShown(notice, false);
    // Forgets the finished coroutine, so the next share does not try to stop it.
    noticeRoutine_ = {};
}

}  // namespace game::frontend

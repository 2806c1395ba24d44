#pragma once
// The share button. On Android it hands the app's title and store link to the
// system as a plain-text send intent; on the desktop, with no Android bridge,
// it puts both on the clipboard and shows a short "Link copied" notice.
#include <string>

#include "engine/core/core.h"

namespace game::frontend {

class ShareApp : public k9::Component {
public:
    std::string subject;  // filled from the settings when left empty
    std::string body;
    // Shown for noticeTime seconds of real time after a desktop share.
    k9::Ref<k9::GameObject> notice;
    float noticeTime = 2.0f;

    static constexpr const char* kNoticeText = "Link copied";

    void Awake() override;
    void shareText();

private:
    void SendIntent();
    void CopyInstead();
    k9::Coroutine HideNoticeLater();
    k9::CoroutineId noticeRoutine_;
};

}  // namespace game::frontend

#pragma once
// Shows the last console lines in a text element, so the ad test scene can
// be followed without a terminal.
#include <deque>
#include <mutex>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace k9 {
class Text;
}

namespace Orvex {

class AdTestLog : public k9::Component {
public:
    k9::Ref<k9::Text> output;
    int maxLines = 16;

    AdTestLog() = default;
    AdTestLog(const AdTestLog&) = delete;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::mutex mutex_;  // lines arrive from the SDK threads too
    std::deque<std::string> lines_;
    bool changed_ = false;
    int sinkId_ = -1;
};

}  // namespace Orvex

/*
 * Collects log lines through a sink that may run on other threads and, on Update, copies them into
 * the text element if any arrived since the last copy.
 */
#include "game/ads/views/ad_test_log.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace Orvex {

void AdTestLog::Awake() {
    sinkId_ = k9::Log::AddSink([this](const k9::LogLine& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::string(k9::LogLevelName(line.level)) + ": " + line.text);
        while (int(lines_.size()) > maxLines) lines_.pop_front();
        changed_ = true;
    });
}

void AdTestLog::OnDestroy() {
    // The sink holds a plain pointer to this component, so it must be removed before the component
    // goes.
    if (sinkId_ >= 0) k9::Log::RemoveSink(sinkId_);
    sinkId_ = -1;
}

void AdTestLog::Update() {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (!changed_) return;
        changed_ = false;
        for (auto& l : lines_) text += l + "\n";
    }
    if (output) output->text = text;
}

}  // namespace Orvex

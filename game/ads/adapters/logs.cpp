/*
 * Passes ad messages to the engine log: errors always, warnings and plain messages only at the
 * Full level, asserts and exceptions not at all.
 */
#include "game/ads/adapters/logs.h"

#include "engine/core/log.h"
#include "game/ads/config/ad_sequence.h"

namespace Orvex {

void Logs::ShowLog(const std::string& message, LogType logType) {
    const AdSequence* seq = AdSequence::Instance();
    // Without an AdSequence instance this is false, so only errors get through.
    bool full = seq && seq->logType == LogLevel::Full;
    switch (logType) {
        case LogType::Error: k9::Log::ErrorText(message); break;
        case LogType::Warning:
            if (full) k9::Log::WarningText(message);
            break;
        case LogType::Log:
            if (full) k9::Log::InfoText(message);
            break;
        case LogType::Assert:
        case LogType::Exception: break;
    }
}

}  // namespace Orvex

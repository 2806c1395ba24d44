/*
 * Keeps the last copied text and the installed writer behind one mutex, so several threads may use
 * them.
 */
#include "game/frontend/clipboard.h"

#include <mutex>

#include "engine/core/log.h"

namespace game::frontend {

namespace {
struct ClipboardState {
    std::mutex mutex;
    ClipboardWriter writer;
    std::string last;
};
ClipboardState& S() {
    static ClipboardState s;
    return s;
}
}  // namespace

void SetClipboardWriter(ClipboardWriter writer) {
    std::lock_guard lock(S().mutex);
    S().writer = std::move(writer);
}

bool CopyToClipboard(const std::string& text) {
    ClipboardWriter writer;
    {
        std::lock_guard lock(S().mutex);
        S().last = text;
        writer = S().writer;
    }
    // Calls a copy of the writer with the lock released, so one that calls back into these
    // functions does not deadlock.
    if (writer) return writer(text);
    k9::Log::Info("Clipboard: {}", text);
    return true;
}

std::string LastCopiedText() {
    std::lock_guard lock(S().mutex);
    return S().last;
}

}  // namespace game::frontend

#pragma once
// The system clipboard, reached through a hook the window front end installs.
// Without one (headless runs, tests) the text is only kept and logged.
#include <functional>
#include <string>

namespace game::frontend {

using ClipboardWriter = std::function<bool(const std::string& text)>;

// An empty function goes back to the default.
void SetClipboardWriter(ClipboardWriter writer);
// Returns whether the text reached the clipboard.
bool CopyToClipboard(const std::string& text);
// The last text handed to CopyToClipboard, whichever writer took it.
std::string LastCopiedText();

}  // namespace game::frontend

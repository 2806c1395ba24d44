#pragma once
// What the game asks of the operating system: open a link, the clipboard.
#include <string>

namespace k9::platform {

// Only web addresses leave the game; anything else (file:, javascript:, a
// bare path) is refused so level data cannot launch local programs.
bool IsWebUrl(const std::string& url);
// Hands a web address to the system's browser; false when refused or it failed.
bool OpenUrl(const std::string& url);

std::string GetClipboardText();
bool SetClipboardText(const std::string& text);

}  // namespace k9::platform

/*
 * Wraps SDL's link and clipboard calls, putting each link through a check of its text before SDL
 * sees it.
 */
#include "engine/platform/system_services.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace k9::platform {

bool IsWebUrl(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    // A host must follow, and no control characters or spaces anywhere.
    if (url.size() <= colon + 3 || url[colon + 3] == '/') return false;
    // Taking bytes as unsigned keeps UTF-8 bytes from 0x80 up from turning negative and counting
    // as control characters.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool OpenUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        Log::Warning("Not opening '{}': only http and https links are opened", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open {}: {}", url, SDL_GetError());
        return false;
    }
    return true;
}

std::string GetClipboardText() {
    // SDL allocates this string for the caller, so it is copied before being freed; null becomes
    // an empty string.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace k9::platform

/*
 * Filters links and hands the accepted ones to a single replaceable hook guarded by a mutex.
 * OpenWebUrl checks the link with IsWebUrl, then calls the installed opener, or logs the link when
 * none is set; both count as handed on. A refused link is logged and gives false.
 */
#include "game/ads/config/url_opener.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"

namespace Orvex {

namespace {
std::mutex& OpenerMutex() {
    static std::mutex m;
    return m;
}
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
}
}  // namespace

void SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(OpenerMutex());
    Opener() = std::move(opener);
}

bool IsWebUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string p(scheme);
        // A bare scheme is no address.
        if (StartsWithNoCase(url, p) && url.size() > p.size()) {
            return std::none_of(url.begin(), url.end(), [](char c) {
                return std::isspace((unsigned char)c) || std::iscntrl((unsigned char)c);
            });
        }
    }
    return false;
}

bool OpenWebUrl(const std::string& url) {
    if (!IsWebUrl(url)) {
        k9::Log::Warning("Refusing to open '{}': only http and https links are opened", url);
        return false;
    }
    // The hook is copied out and called after the lock is released; an opener that itself called
    // SetUrlOpener would otherwise lock the same mutex twice.
    UrlOpener opener;
    {
        std::lock_guard lock(OpenerMutex());
        opener = Opener();
    }
    if (opener) opener(url);
    else k9::Log::Info("Open link: {}", url);
    return true;
}

}  // namespace Orvex

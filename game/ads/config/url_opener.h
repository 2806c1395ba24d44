#pragma once
// Links leave the game through one hook. Only web links are handed on; the
// window front end installs the call that really opens them.
#include <functional>
#include <string>

namespace Orvex {

using UrlOpener = std::function<void(const std::string& url)>;

// Replaces the hook; an empty function restores the default, which only logs.
void SetUrlOpener(UrlOpener opener);
bool IsWebUrl(const std::string& url);
// Returns whether the link was handed on.
bool OpenWebUrl(const std::string& url);

}  // namespace Orvex

#pragma once
// Draws what the SDK stand-ins have on screen as clearly marked test ads: a
// full-screen interstitial with a close button, a rewarded video with its
// countdown (close early: no reward), and banner strips at their positions.
// Sits on its own top-most canvas.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace k9 {
class GameObject;
class Text;
}  // namespace k9

namespace Orvex {

class TestAdOverlay : public k9::Component {
public:
    TestAdOverlay() = default;
    TestAdOverlay(const TestAdOverlay&) = delete;

    void LateUpdate() override { Refresh(); }
    // Mirrors the SDKs' screens now.
    void Refresh();

    // For tests and the autoplay driver: the object drawn for an SDK screen ad.
    k9::GameObject* Drawn(const std::string& key) const;
    size_t DrawnCount() const { return drawn_.size(); }

private:
    struct Entry {
        k9::Ref<k9::GameObject> root;
        k9::Ref<k9::Text> countdown;
    };
    std::map<std::string, Entry> drawn_;
};

}  // namespace Orvex

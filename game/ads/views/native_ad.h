#pragma once
// Turns a UI frame into a native ad while its object is enabled. The frame
// stays hidden until an ad has arrived and filled it.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace k9 {
class GameObject;
class Image;
class Text;
}  // namespace k9

namespace Orvex {

class NativeAd : public k9::Component {
public:
    int SequenceID = 0;
    k9::Ref<k9::GameObject> RegisterObject;
    k9::Ref<k9::Image> adIcon;
    k9::Ref<k9::Image> adChoices;
    k9::Ref<k9::Text> adHeadline;
    k9::Ref<k9::Text> adCallToAction;

    void OnEnable() override { ShowNativeAd(); }
    void OnDisable() override { HideNativeAd(); }
    void ShowNativeAd();
    void HideNativeAd();
};

}  // namespace Orvex

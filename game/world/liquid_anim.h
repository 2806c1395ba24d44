#pragma once
// A liquid surface: plays a flipbook cut from the atlas on its material's main
// texture at a steady frame rate and can scroll the texture as it goes. The
// frames are cut once at start into textures of their own, so a frame costs
// only a texture swap.
#include <vector>

#include "engine/core/core.h"
#include "engine/render/material.h"

namespace game::world {

class LiquidAnim : public k9::Component {
public:
    int AnimTileX = 8;
    int AnimTileY = 8;
    int framesCount = 64;
    int animSpeedFPS = 25;
    k9::Vec2 textureSize{1, 1};
    k9::Vec2 scrollSpeed{0, 0};
    std::vector<k9::TexturePtr> _animationTexture;
    double _startTime = 0;
    k9::Vec2 currentOffset{0, 0};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The frame shown last, -1 before the first.
    int currentFrame() const { return currentFrame_; }

private:
    void CutFrames();

    k9::MaterialPtr material_;
    k9::TexturePtr atlas_;
    int currentFrame_ = -1;
};

}  // namespace game::world

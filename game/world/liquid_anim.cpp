#include "game/world/liquid_anim.h"

#include <cmath>

#include "engine/render/renderer.h"

namespace game::world {

using k9::Material;

void LiquidAnim::Start() {
    if (auto* r = GetComponent<k9::Renderer>()) material_ = r->material();
    if (material_) atlas_ = material_->GetTexture(Material::kMainTex);
    _animationTexture.assign(size_t(std::max(0, framesCount)), nullptr);
    CutFrames();
    _startTime = k9::Time::time;
}

void LiquidAnim::CutFrames() {
    if (!atlas_) return;
    const int frameW = AnimTileX > 0 ? atlas_->width() / AnimTileX : 0;
    const int frameH = AnimTileY > 0 ? atlas_->height() / AnimTileY : 0;
    // Row by row from the top of the atlas; pixel rows count from the bottom.
    int n = 0;
    for (int row = AnimTileY - 1; row >= 0 && n < framesCount; --row)
        for (int col = 0; col < AnimTileX && n < framesCount; ++col, ++n) {
            auto frame = std::make_shared<k9::Texture2D>(frameW, frameH, atlas_->name() + "#" + std::to_string(n));
            frame->filterMode = atlas_->filterMode;
            frame->wrapMode = atlas_->wrapMode;
            frame->SetPixels(0, 0, frameW, frameH, atlas_->GetPixels(col * frameW, row * frameH, frameW, frameH));
            frame->Apply();
            _animationTexture[size_t(n)] = std::move(frame);
        }
}

void LiquidAnim::Update() {
    if (!material_) return;
    const double now = k9::Time::time;
    const int cells = AnimTileX * AnimTileY;
    material_->SetTextureScale(Material::kMainTex, textureSize);
    currentOffset += scrollSpeed * k9::Time::deltaTime;
    material_->SetTextureOffset(Material::kMainTex, currentOffset);
    if (cells <= 0 || framesCount <= 0) return;

    float f = float(std::fmod((now - _startTime) * double(animSpeedFPS), double(cells)));
    // With fewer frames than cells the clock starts over at the first index past
    // the last frame, so no frame that was not cut is ever shown.
    if (f >= float(framesCount)) {
        _startTime = now;
        f = 0;
    }
    const int index = int(f);
    if (index < 0 || index >= int(_animationTexture.size()) || !_animationTexture[size_t(index)]) return;
    currentFrame_ = index;
    material_->SetTexture(Material::kMainTex, _animationTexture[size_t(index)]);
}

void LiquidAnim::OnDestroy() {
    // The material outlives us: hand it its atlas back rather than a frame we are freeing.
    if (material_ && atlas_) material_->SetTexture(Material::kMainTex, atlas_);
    _animationTexture.clear();
    material_.reset();
    atlas_.reset();
}

}  // namespace game::world

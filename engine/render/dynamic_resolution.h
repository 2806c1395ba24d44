#pragma once
// How much of the screen's resolution the 3D pass is drawn at. When frames run
// over budget the world is drawn smaller and scaled up (the UI always at full
// resolution); when they are comfortably under, it is drawn larger again.
// A fixed scale turns the adjustment off.
//
//   DynamicResolution res;
//   res.NoteFrame(frameMs);  // after every presented frame
//   float s = res.scale();   // 0.6 .. 1
#include <algorithm>

namespace k9 {

class DynamicResolution {
public:
    static constexpr float kFloor = 0.6f;
    static constexpr float kStepDown = 0.1f;
    static constexpr float kStepUp = 0.05f;
    // Frames averaged before a change, so one slow frame moves nothing.
    static constexpr int kWindow = 8;
    // Under this share of the budget, the scale goes back up.
    static constexpr float kHeadroom = 0.7f;

    explicit DynamicResolution(float budgetMs = 1000.0f / 60.0f) : budgetMs_(budgetMs) {}

    // 0 lets the scale follow the frame time; anything else fixes it (kept within kFloor .. 1).
    void SetFixed(float scale) {
        fixed_ = scale > 0 ? std::clamp(scale, kFloor, 1.0f) : 0.0f;
        if (fixed_ > 0) scale_ = fixed_;
        sum_ = 0;
        count_ = 0;
    }
    float fixed() const { return fixed_; }
    float scale() const { return scale_; }
    float budgetMs() const { return budgetMs_; }

    void NoteFrame(double ms) {
        if (fixed_ > 0 || !(ms >= 0)) return;
        // A stall (window dragged, machine asleep) says nothing of the drawing.
        sum_ += std::min(ms, 4.0 * budgetMs_);
        if (++count_ < kWindow) return;
        const double mean = sum_ / count_;
        sum_ = 0;
        count_ = 0;
        if (mean > budgetMs_) scale_ = std::max(kFloor, scale_ - kStepDown);
        else if (mean < kHeadroom * budgetMs_) scale_ = std::min(1.0f, scale_ + kStepUp);
    }

private:
    float budgetMs_;
    float fixed_ = 0;
    float scale_ = 1;
    double sum_ = 0;
    int count_ = 0;
};

}  // namespace k9

#pragma once
// The size of the drawable area in pixels. The platform sets it when the window
// opens or is resized; headless runs keep the default.
namespace k9 {

class Screen {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int width, int height);
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace k9

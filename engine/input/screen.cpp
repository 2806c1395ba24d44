#include "engine/input/screen.h"

#include <algorithm>

namespace k9 {

// A minimised window reports 0; the UI's scale math needs at least a pixel.
void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

}  // namespace k9

#pragma once
// Moving between buttons without a pointer: the arrows, Tab and Shift+Tab, the
// pad's d-pad or left stick move the focus; Enter, Space or the pad's A press
// the focused button. The focus only goes to buttons a click could reach (the
// topmost under their own centre), so a dialog's shade keeps it in the dialog.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace k9 {

enum class NavMove { None, Up, Down, Left, Right, Next, Previous };

// The candidate to move to from `current` (an index into `rects`, or -1 for
// none yet); -1 when there is nowhere to go. Arrows pick the nearest button
// that way, favouring ones in line; Next/Previous walk reading order and wrap.
int NavigateFrom(const std::vector<Rect>& rects, int current, NavMove move);

// The first button in reading order (top row first, then left to right).
int FirstInReadingOrder(const std::vector<Rect>& rects);

}  // namespace k9

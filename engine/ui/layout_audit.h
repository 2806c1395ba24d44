#pragma once
// Checks what the UI shows this frame for the faults a player sees: two
// pieces drawn over each other, one running off the screen, one under a strip
// kept for something else (a banner), a caption that runs into its button's
// edges. It looks at what is visible and in front: when a full-screen shade
// (a dialog's, a loading screen's) is up, only what lies above it counts.
//
// The pieces are every visible button and every visible text. A text counts
// by the room its letters take (measured, wrapped as drawn, placed by its
// alignment), not by its rectangle; a text inside a button belongs to it.
#include <string>
#include <vector>

#include "engine/ui/rect.h"

namespace k9 {

class GameObject;

struct LayoutPiece {
    enum class Kind { Button, Text };
    Kind kind;
    GameObject* object;
    Rect rect;          // screen pixels: a button's face, a text's ink
    GameObject* owner;  // the button a text is the caption of, else null
    std::string label;  // the text, or the button's name, for messages
};

struct LayoutAuditOptions {
    std::vector<Rect> keepClear;  // screen pixels no piece may enter
    float slack = 1;              // pixels of overlap forgiven (rounding)
    float captionPadding = 4;     // pixels a caption keeps from its button's edges
};

std::vector<LayoutPiece> CollectLayoutPieces();
// One line per fault; empty when the screen is clean.
std::vector<std::string> AuditLayout(const LayoutAuditOptions& options = {});

}  // namespace k9

/*
 * Measures text through one process-wide function, or through an estimate while none is installed.
 * Block layout and size fitting both go through the one-line measure, so the active source decides
 * their results too. Fitting does not wrap; block layout breaks at newlines and, given a width, at
 * spaces.
 */
#include "engine/ui/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace k9 {

namespace {

TextMeasureFn& Measure() {
    // Built on first use, so a measure can be installed even during static initialisation.
    static TextMeasureFn fn;
    return fn;
}

// DejaVu Sans averages a little under 0.6 em a character; bold a little more.
Vec2 Estimate(const std::string& text, int px, bool bold) {
    int chars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++chars;  // count code points, not bytes
    // Ten characters at 20 px, not bold, give 120 by 24: the height of 23.4 is rounded up.
    return {float(chars) * float(px) * (bold ? 0.66f : 0.6f), std::ceil(float(px) * 1.17f)};
}

std::vector<std::string> Split(const std::string& s, char sep) {
    // Starts with one piece, so empty text still counts as a line and blank lines are kept.
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

}  // namespace

void SetTextMeasure(TextMeasureFn fn) { Measure() = std::move(fn); }
bool HasTextMeasure() { return bool(Measure()); }

Vec2 MeasureTextLine(const std::string& text, int pixelSize, bool bold) {
    pixelSize = std::max(1, pixelSize);
    return Measure() ? Measure()(text, pixelSize, bold) : Estimate(text, pixelSize, bold);
}

Vec2 MeasureTextBlock(const std::string& text, int pixelSize, bool bold, float wrapWidth) {
    const float lineHeight = MeasureTextLine("Ag", pixelSize, bold).y;
    float widest = 0;
    int lines = 0;
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        auto flush = [&] {
            widest = std::max(widest, MeasureTextLine(line, pixelSize, bold).x);
            ++lines;
            line.clear();
        };
        for (const std::string& word : Split(paragraph, ' ')) {
            std::string wider = line.empty() ? word : line + " " + word;
            // A word wider than wrapWidth stays whole on its own line, since an empty line takes
            // whatever comes.
            if (wrapWidth > 0 && !line.empty() && MeasureTextLine(wider, pixelSize, bold).x > wrapWidth) {
                flush();
                line = word;
            } else {
                line = std::move(wider);
            }
        }
        flush();
    }
    return {widest, lineHeight * float(lines)};
}

int FitTextPixels(const std::string& text, int pixelSize, bool bold, Vec2 box) {
    int px = std::max(1, pixelSize);
    // A few steps of proportional shrinking settle it; glyph widths do not scale exactly.
    for (int i = 0; i < 6 && px > 1; ++i) {
        Vec2 size = MeasureTextLine(text, px, bold);
        if (size.x <= box.x && size.y <= box.y) break;
        float ratio = std::min(size.x > 0 ? box.x / size.x : 1.0f, size.y > 0 ? box.y / size.y : 1.0f);
        // At least one pixel comes off each round, so rounding cannot stall it. Text 300 wide at
        // 30 px in a box 150 wide goes to 15.
        px = std::max(1, std::min(px - 1, int(std::floor(float(px) * ratio))));
    }
    return px;
}

}  // namespace k9

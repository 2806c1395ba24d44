/*
 * Checks two guards against captions that do not fit: shrinking a text to its box, and
 * AuditLayout, which reports layout faults as strings. Both tests install a fixed text measure
 * first, so the widths can be worked out by hand instead of depending on a real font. The
 * shrinking test reads its result back through the UI draw list. The audit test builds one canvas
 * with deliberate faults, matches the messages by fragments, then covers everything with a dialog
 * and expects silence.
 */
#include <gtest/gtest.h>

#include "engine/ui/layout_audit.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace k9;
using k9::testing::UiFixture;

namespace {

// Every character 10 px wide at 20 px: easy sums.
struct FixedMeasure {
    // The measure is global, so it is installed for the lifetime of a local object, and the
    // destructor runs even when an ASSERT leaves the test early.
    FixedMeasure() {
        SetTextMeasure(
            [](const std::string& t, int px, bool) { return Vec2(float(t.size()) * float(px) * 0.5f, float(px)); });
    }
    // An empty function takes the fixed measure out again, so it does not leak into later tests.
    ~FixedMeasure() { SetTextMeasure({}); }
};

Text* AddLabel(GameObject* parent, const std::string& name, Vec2 min, Vec2 size, const std::string& text, int px) {
    auto* t = UiFixture::MakeRect(parent, name, min, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = px;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// Looks a label up by its text and returns the first match, so captions within a test must differ.
// A result of -1 means no such text was drawn.
float DrawnPixels(const std::string& text) {
    for (const UiCanvasDraw& c : CollectUiDrawList())
        for (const UiDrawItem& item : c.items)
            if (item.kind == UiDrawKind::Text && item.text == text) return item.fontPixels;
    return -1;
}

TEST_F(UiFixture, ShrinkToFitBringsALongCaptionInsideItsBoxAndLeavesShortOnesAlone) {
    FixedMeasure measure;
    GameObject* canvas = MakeCanvas("Canvas");
    Text* longOne = AddLabel(canvas, "Long", {0, 0}, {100, 40}, "MORE GAMES", 20);  // 100 px wide at 20: just fits
    longOne->text = "MORE GAMES!";                                                  // 110 px: too wide
    longOne->shrinkToFit = true;
    Text* shortOne = AddLabel(canvas, "Short", {0, 100}, {100, 40}, "OK", 20);
    shortOne->shrinkToFit = true;
    Text* plain = AddLabel(canvas, "Plain", {0, 200}, {100, 40}, "NOT SHRUNK AT ALL", 20);

    // At size s the caption is 11 * s / 2 wide. Size 18 gives 99 and fits the 100 px box, while 19
    // gives 104.5 and does not.
    EXPECT_EQ(DrawnPixels("MORE GAMES!"), 18.0f) << "11 characters at 9 px wide fit 100 px";
    EXPECT_EQ(DrawnPixels("OK"), 20.0f);
    EXPECT_EQ(DrawnPixels("NOT SHRUNK AT ALL"), 20.0f) << "only texts that ask for it shrink";
    // The fit is made in canvas units and scaled afterwards: 18 * 2 = 36.
    Screen::SetSize(2560, 1440);  // twice the pixels: the fitted size follows
    EXPECT_EQ(DrawnPixels("MORE GAMES!"), 36.0f);
    (void)plain;
}

TEST_F(UiFixture, TheAuditFindsOverlapsEdgesStripsAndCrampedCaptionsButNotWhatADialogCovers) {
    FixedMeasure measure;
    GameObject* canvas = MakeCanvas("Canvas");
    TestButton a, b, off, under, cramped, fine;
    // A spans x 100 to 300 and y 100 to 180, so it shares a 50 by 30 patch with B.
    MakeButton(a, canvas, "A", {100, 100}, {200, 80});
    MakeButton(b, canvas, "B", {250, 150}, {200, 80});        // overlaps A
    MakeButton(off, canvas, "Off", {1200, 600}, {200, 80});   // runs off the right edge
    MakeButton(under, canvas, "Under", {600, 0}, {100, 60});  // in the strip kept clear
    MakeButton(cramped, canvas, "Cramped", {100, 400}, {100, 60});
    AddLabel(cramped.button->gameObject(), "Caption", {0, 0}, {100, 60}, "ABCDEFGHIJ",
             20);  // 100 px in a 100 px button
    MakeButton(fine, canvas, "Fine", {400, 400}, {200, 60});
    AddLabel(fine.button->gameObject(), "Caption", {0, 0}, {200, 60}, "PLAY", 20);  // its own caption may lie on it
    AddLabel(canvas, "Loose", {420, 410}, {160, 40}, "HELLO", 20);                  // another text over Fine's caption

    LayoutAuditOptions options;
    // The strip covers x 540 to 740 and y 0 to 75, which contains the whole of Under.
    options.keepClear = {{540, 0, 200, 75}};
    std::vector<std::string> faults = AuditLayout(options);
    // Both fragments must occur in the same message; finding them in two different faults does not
    // count.
    auto has = [&](const std::string& a, const std::string& b) {
        for (const std::string& f : faults)
            if (f.find(a) != std::string::npos && f.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("'A'", "overlaps button 'B'"));
    EXPECT_TRUE(has("'Off'", "leaves the screen"));
    EXPECT_TRUE(has("'Under'", "banner strip"));
    EXPECT_TRUE(has("'ABCDEFGHIJ'", "touches the edge of its button 'Cramped'"));
    EXPECT_TRUE(has("'PLAY'", "'HELLO'"));
    EXPECT_FALSE(has("'PLAY'", "overlaps button 'Fine'"));
    // The exact count catches surplus reports that the named checks would miss.
    EXPECT_EQ(faults.size(), 6u) << ::testing::PrintToString(faults);

    // A dialog's shade over the whole screen: only what is drawn above it counts.
    GameObject* dialog = canvas->CreateChild("Dialog");
    // The dialog is the canvas's last child and stretches over all of it, so its shade is drawn
    // over every earlier button and label.
    dialog->AddComponent<RectTransform>()->SetStretch();
    dialog->AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    TestButton ok;
    // Ok starts at y 300, well above the strip that ends at 75, so it adds no fault of its own.
    MakeButton(ok, dialog, "Ok", {540, 300}, {200, 80});
    EXPECT_TRUE(AuditLayout(options).empty()) << ::testing::PrintToString(AuditLayout(options));
}

}  // namespace

#pragma once
// The rich-text subset of labels and its layout.
//
// Tags: <sprite=N> draws sprite N of the label's sprite set inline, one line high;
// <link="ID">...</link> marks a region that reports ID when touched;
// <color=#RRGGBB> or <color=#RRGGBBAA> ... </color> tints; <b>...</b> is bold.
// Anything else that looks like a tag is shown as written.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RichSpan {
    std::string text;  // empty for a sprite
    int sprite = -1;
    std::string link;
    std::optional<Color> color;
    bool bold = false;
    bool operator==(const RichSpan&) const = default;
};

// Splits text into spans; with rich off, the whole text is one plain span.
std::vector<RichSpan> ParseRichText(const std::string& text, bool rich = true);

struct LaidOutRun {
    RichSpan span;  // text of the run (one or more words of a line) or a sprite
    Rect rect;      // in the label's local space (y up)
};

struct TextLayout {
    std::vector<LaidOutRun> runs;
    float fontSize = 0;  // after auto-size
    int lineCount = 0;
    Vector2 size;  // of the text block
};

struct TextLayoutOptions {
    FontStyle style = FontStyle::Regular;
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool autoSize = false;  // shrink from fontSize down to minFontSize until it fits
    float minFontSize = 10;
    float lineSpacing = 1.0f;
};

TextLayout LayoutText(const std::vector<RichSpan>& spans, FontMetrics& metrics, Rect box, const TextLayoutOptions& o);

}  // namespace engine

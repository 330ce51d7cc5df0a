/*
 * Draws and stores a wave count on top of the multi-point line. Draw lets the base class draw the
 * line with its own texts switched off, then has PlaceLabels set the label rectangles and fills
 * them with the texts of WaveLabel. The numbering style comes from GetOptional and the parentheses
 * from a flag.
 */
#include "tools/ToolElliot.h"

#include <algorithm>
#include <cctype>

#include "platform/PrintScale.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

// Nine points are the start, which has no label, and the eight that WaveLabel can name.
ToolElliot::ToolElliot(ToolChart* owner) : ToolLineMulti(owner, tooltype::kElliot) { pointCount_ = 9; }

std::string ToolElliot::WaveLabel(int i, int numbering, bool parentheses) {
    std::string label;
    if (i >= 6 && i <= 8) {
        label = std::string(1, static_cast<char>('A' + (i - 6)));
    } else if (numbering >= 2 && numbering <= 5) {
        // RomanNumeral gives its digits last one first, hence the reversal below: 4 arrives as
        // "VI" and leaves as "IV", or "iv" for styles 2 and 3.
        label = RomanNumeral(i);
        const bool lower = numbering <= 3;
        for (char& c : label) c = static_cast<char>(lower ? std::tolower(c) : std::toupper(c));
        std::reverse(label.begin(), label.end());
    } else {
        label = std::to_string(i);
    }
    return parentheses ? "(" + label + ")" : label;
}

void ToolElliot::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    dc.SetBackgroundColor(style_.background.color);
    const bool texts = SetShowText(false);  // the wave labels replace the line's own
    ToolLineMulti::Draw(dc);
    // The user's option goes back before the early return; otherwise one drawing would switch the
    // labels off for good.
    SetShowText(texts);
    if (!texts) return;
    orva::platform::SurfaceStateGuard textGuard(dc);
    dc.SetTextColor(style_.fontColor);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    dc.SelectFont(style_.font);
    const int h = dc.TextExtent("Mg").cy;
    // The font must be selected by now, since h is measured with it and sets the height of the
    // labels.
    PlaceLabels(h, dc, 9 * orva::platform::PrintScale());
    const int placed = std::min(handlesPlaced_, pointCount_);
    for (int i = 1; i < placed; ++i) {
        Rect r = labelRects_[i];
        dc.DrawText(r, WaveLabel(i, GetOptional(), HasFlag(toolflag::kParentheses)),
                    TextFormat::kSingleLine | TextFormat::kCenter | TextFormat::kVCenter | TextFormat::kNoClip);
    }
}

std::string ToolElliot::GetSetText(const std::string& text, int version) {
    return NestedText<ToolLineMulti>("<TOOL_ELLIOT>", "<TOOL_LINEMULTI>", text, version);
}

}  // namespace orva::tools

/*
 * Draws, edits and stores a block of word-wrapped text that fills a rectangle on the chart. The
 * string is held with each ampersand doubled: setting the text doubles them, drawing and reading
 * it back halve them, and the text form carries the doubled string escaped. One dialog callback is
 * shared by all blocks and must be installed before editing has any effect. Reading a saved block
 * takes the contents first, then the separate look tags of version 0, and hands the rectangle
 * element to the base class last.
 */
#include "tools/ToolText.h"

#include "platform/PrintScale.h"
#include "tools/ToolArchive.h"

namespace orva::tools {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace TextFormat = orva::platform::TextFormat;

namespace {

// A local static is built on first use, so installing an editor does not depend on the order in
// which globals are set up.
ToolText::Editor& InstalledEditor() {
    static ToolText::Editor editor;
    return editor;
}

// Built in one pass: replaced in place, each ampersand moved the rest of the
// text, and a text of many took minutes at every paint.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // Matches are taken from left to right without overlap, so halving turns "&&&&" into "&&". The
    // searched string must not be empty: it would match at the same place again and again, and the
    // loop would not end.
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace

ToolText::ToolText(ToolChart* owner) : ToolRect(owner, tooltype::kText) { defaultSize_ = {128, 64}; }

void ToolText::SetEditor(Editor editor) { InstalledEditor() = std::move(editor); }

std::string ToolText::GetContents() const { return Replace(contents_, "&&", "&"); }

void ToolText::SetContents(const std::string& utf8) { contents_ = Replace(utf8, "&", "&&"); }

void ToolText::EditProperties() {
    // Without the options dialog there is nothing to decide: the block stays.
    if (!InstalledEditor()) return;
    InstalledEditor()(*this);
    // A text block left empty (OK or Cancel) goes at the chart's next removal pass.
    if (contents_.empty()) MarkForDeletion();
}

void ToolText::Draw(DrawSurface& dc) {
    orva::platform::SurfaceStateGuard guard(dc);
    const int s = orva::platform::PrintScale();
    RaisePenWidth();
    dc.SetBackgroundColor(style_.background.color);
    dc.SetBackgroundMode(orva::platform::BackgroundMode::Transparent);
    const bool onScreenSelected = IsSelected() && !dc.IsPrinting();
    const int width = ScaledPenWidth();
    dc.SelectPen(onScreenSelected ? GeometricPen(orva::platform::kPenStyleDot, width, style_.foreground.color)
                                  : GeometricPen(style_.foreground.style, width, style_.foreground.color));
    const Rect r = AnchorRect();
    textRect_ = r;
    const bool border = HasFlag(kShowBorder);
    if (border) {
        // With a print scale of 1 and a border 3 wide the inset is 5, so {25, 16, 225, 112} leaves
        // {30, 21, 220, 107} for the text.
        const int inset = 2 * s + style_.foreground.width.x;
        textRect_ = Rect{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    }
    {
        orva::platform::SurfaceStateGuard textGuard(dc);
        dc.SelectFont(style_.font);
        dc.SetTextColor(style_.fontColor);
        const int justify = GetOptional();
        // A stored value other than kRight or kCenter falls back to left alignment.
        const unsigned align = justify == kRight ? TextFormat::kRight : justify == kCenter ? TextFormat::kCenter : TextFormat::kLeft;
        // DrawText gets a copy, so textRect_ still holds the layout rectangle for GetTextRect
        // whatever the call does to its argument.
        Rect laid = textRect_;
        dc.DrawText(laid, GetContents(), TextFormat::kWordBreak | align);
    }
    if (onScreenSelected || border) {
        // The outline is drawn after the text, so a filling brush would cover the words.
        dc.SelectBrush(orva::platform::Brush::Hollow());
        dc.Rectangle(r);
    }
    if (onScreenSelected) {
        ComputeHandleRects();
        DrawHandles(dc, 8);
    }
}

// The base class is not called either, so the archive neither grows nor advances.
void ToolText::Serialize(ToolArchive& /*archive*/) {
    // A text block has no binary form: its books keep it as text.
}

std::string ToolText::GetSetText(const std::string& text, int version) {
    if (text == tooltext::kGet) {
        std::string inner = tooltext::Line("<CONTENTS>", orva::settings::EscapeText(contents_));
        const std::string rect = ToolRect::GetSetText(text, version);
        if (rect != kTagError) inner += rect;
        return tooltext::Wrap("<TOOL_TEXT>", inner);
    }
    int cursor = 0;
    const std::string contents = ExtractTagValue(text, "<CONTENTS>", cursor);
    // A missing tag gives an empty block, not an error. Nothing is doubled here because the text
    // was written from the doubled form.
    contents_ = contents == kTagError ? std::string() : orva::settings::UnescapeText(contents);
    if (version == 0) {
        // The oldest books kept the look in tags of their own.
        int at = cursor;
        // The old tags are searched with a cursor of their own, so looking for them does not move
        // the one that finds the rectangle below.
        tooltext::ReadFlagBit(text, "<SHOW_BACKGROUND>", at, style_.flags, toolflag::kFill);
        tooltext::ReadFlagBit(text, "<SHOW_BORDER>", at, style_.flags, kShowBorder);
        std::uint32_t color = 0;
        const std::string border = ExtractTagValue(text, "<COLOR_BORDER>", at);
        if (border != kTagError && tooltext::ReadHex(border, color)) style_.foreground.color = color;
        const std::string align = ExtractTagValue(text, "<TEXT_ALIGN>", at);
        if (align != kTagError) style_.optional[0] = orva::settings::ReadInt(align);
        const std::string textColor = ExtractTagValue(text, "<COLOR_TEXT>", at);
        if (textColor != kTagError && tooltext::ReadHex(textColor, color)) style_.fontColor = color;
    }
    const std::string rect = ExtractTagValue(text, "<TOOL_RECT>", cursor);
    // The contents and the old look tags are already applied here, so a failed read leaves the
    // tool partly changed.
    if (rect == kTagError) return kTagError;
    return ToolRect::GetSetText(rect, version);
}

}  // namespace orva::tools

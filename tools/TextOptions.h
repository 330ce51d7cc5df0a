#pragma once
// The "Text Tool Options" dialog without its window: the fields it edits for
// one text tool (the text, its font, colours, justification, border and
// fill), filled from the tool, changed by the dialog's controls, checked at
// OK and copied back into the tool. The window (chartview/wx) only shows the
// fields and hands the user's actions to these operations.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/DrawRecords.h"

namespace orva::tools {

class ToolText;

struct TextOptions {
    int justify = 0;  ///< 0 left, 1 centre, 2 right
    std::uint32_t textColor = 0;
    std::uint32_t fillColor = 0;
    std::uint32_t borderColor = 0;
    std::uint32_t chartBackColor = 0;  ///< behind the text while the fill is off (given, not read back)
    orva::platform::LogFont logFont;   ///< height in tenths of a point
    std::wstring text;                 ///< lines separated by CR LF
    int showBorder = 0;
    int borderWidth = 0;  ///< 1 to 9 once checked
    int fillBackground = 0;

    /// Face "Arial", 12 points, normal weight, everything else 0.
    TextOptions();
    /// The fields of a text tool on a chart of that background colour.
    static TextOptions Of(const ToolText& tool, std::uint32_t chartBackColor);
    /// Copies the fields into the tool; true when any of the tool's values
    /// changed (only then is the book modified).
    bool ApplyTo(ToolText& tool) const;

    // --- the controls
    /// A face picked in the font list (at most 31 characters; no selection changes nothing).
    void ChooseFace(std::wstring_view face);
    /// The size box's text, typed or picked: its leading integer times ten (0 without one).
    void ChooseSize(std::wstring_view text);
    /// "B": weight 400 when it is 700, else 700. "I", "U": inverted.
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    /// The justify list closed up on an item: its index, 0 outside 0 to 2.
    void ChooseJustify(int index);

    /// The size the box shows when the dialog opens: |height| / 10 as "%d".
    std::wstring SizeText() const;
    static std::span<const std::wstring_view> SizeItems();
    static std::span<const std::wstring_view> JustifyItems();
    /// The border width field at OK (or at a click on "Fill Background:"):
    /// the width for an integer from 1 to 9; else the message to show
    /// ("Enter an integer." or "Enter an integer between 1 and 9.") and nothing stored.
    std::wstring CheckWidth(std::wstring_view typed);
};

}  // namespace orva::tools

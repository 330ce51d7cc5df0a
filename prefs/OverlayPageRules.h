#pragma once
// Edit rules that several overlay pages share and that a row alone cannot
// say: the period edit that also carries a drawing offset ("20 5" is period
// 20 drawn 5 bars to the right), and the count edit that stores at least 1
// without a beep. The pages call them from their hooks.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/PageEngine.h"

namespace orva::chart {
class OrvaChart;
}

namespace orva::prefs {

/// A period edit with an optional offset: the control, and the chart fields
/// of its period and of its offset (null: the edit has no offset).
struct PeriodOffsetField {
    int control;
    std::int32_t& (*period)(orva::chart::OrvaChart&);
    std::int32_t& (*offset)(orva::chart::OrvaChart&);
};

/// What a period-and-offset text means: the first number read as a double
/// and truncated toward zero (saturated to 32 bits; 0 without a number), and
/// the signed integer that follows it (0 when none).
struct PeriodOffsetText {
    std::int32_t period = 0;
    std::int32_t offset = 0;
};
PeriodOffsetText ParsePeriodOffset(std::wstring_view text);
/// "%d %d" when the offset is not 0, else "%d".
std::wstring PeriodOffsetEditText(std::int32_t period, std::int32_t offset);

/// Fills the edits of the fields from the chart.
void FillPeriodOffsets(PageEngine& engine, orva::chart::OrvaChart& chart, std::span<const PeriodOffsetField> fields);
/// Handles a change of one of the fields' edits (false for another control):
/// a period below 1 stores 1 with a beep, leaves the offset and invalidates
/// nothing; otherwise the period and the offset are stored and the row's
/// effects apply. The views are redrawn in both cases.
bool HandlePeriodOffset(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row,
                        std::span<const PeriodOffsetField> fields);

/// An integer edit that stores its number, or 1 below 1, silently; the row's
/// effects apply in both cases.
void StoreAtLeastOne(PageEngine& engine, orva::chart::OrvaChart& chart, const PageRow& row);

/// An edit whose rejected entry is replaced in the edit itself: the text is
/// typed into the control (which stores it through the same handler), then
/// the information beep sounds.
void ReplaceEntry(PageEngine& engine, const PageRow& row, std::wstring_view text);

/// The text font block of the zig-zag and pivot pages: the face list (604),
/// the size list with its edit (273), "Bold" (427) and "Italic" (431), all
/// editing one font setting; none of them recomputes.
std::vector<PageRow> TextFontRows(std::string_view fontSetting);
namespace textfont {
inline constexpr int kFace = 604, kSize = 273, kBold = 427, kItalic = 431;
}

}  // namespace orva::prefs

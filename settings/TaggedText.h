#pragma once
// Tagged text: the pseudo-XML form in which books, charts, tools, orders and
// the account are saved, one element per line ("<AUTOSCALE>1</AUTOSCALE>\r\n").
// The element reader with its moving cursor, the drawing-tool element reader
// and the text forms of pens, fonts and chart points. (The date form is in
// marketdata/TagDate.h, beside the date type.)
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/SettingTypes.h"

namespace orva::settings {

/// What the readers give for a missing element.
inline constexpr const char* kTagError = "<ERROR>";

/// The value of the first element `tag` ("<AUTOSCALE>") at or after `cursor`,
/// exactly as it stands, and moves the cursor past its closing tag. "<ERROR>"
/// when the element or its closing tag is missing; the cursor then stays.
std::string ExtractTagValue(const std::string& text, const std::string& tag, int& cursor);

/// One row of the drawing-tool tag table.
struct ToolTagInfo {
    const char* tag;        ///< "<TOOL_LINE2>"
    int type;               ///< the tool type number
    const char* className;  ///< the tool class that the element holds
};
std::span<const ToolTagInfo> ToolTags();
/// The tool type of a whole opening tag; 0 when it is not in the table.
int ToolTypeOfTag(std::string_view tag);

/// What ReadToolTag answers for an element that begins but never ends.
inline constexpr int kDamagedToolElement = -1;

/// Reads the next "<TOOL_...>" element at or after `cursor`: fills `value`
/// with its value without surrounding blanks, moves the cursor past it and
/// returns its tool type (0 for a tag not in the table). An element whose
/// closing tag is missing (none follows, or the next element of its own name
/// opens first) answers kDamagedToolElement with `value` "<ERROR>", and the
/// cursor moves past the end of its root "<TOOL>" element, so that the
/// elements after it are still read. When no further element begins there,
/// empties `text`, sets `value` to "<ERROR>" and returns 0.
int ReadToolTag(std::string& text, std::string& value, int& cursor);

/// "%X,%d,%d": colour in upper-case hexadecimal, style, width.
std::string FormatPen(const LogPen& pen);
/// Reads colour, style and width as far as the text holds them, from style 0,
/// colour 0 and width 1; a width below 0 becomes 1.
LogPen ParsePen(std::string_view text);

/// "%s,%d,%d,%d,%d,%d,%d": face (UTF-8), height, weight, italic, underline,
/// strike-out, character set.
std::string FormatLogFont(const LogFont& font);
/// Reads the form above from a font of height -100, weight 400 and face
/// "Times New Roman"; leading blanks are skipped, the face is the text up to
/// the first comma (the whole text when there is none), cut to 31 characters.
LogFont ParseLogFont(std::string_view text);

/// "%f" in the "C" locale: six decimals, any magnitude.
std::string FormatReal(double value);
/// "%d" conversion of a value: blanks, sign, digits; 0 when nothing converts
/// or the number does not fit 32 bits.
std::int32_t ReadInt(std::string_view value);
/// "%f" conversion of a value: 0 when nothing converts or the number is not finite.
double ReadReal(std::string_view value);

/// Free text inside an element: "&" "<" ">" as "&amp;" "&lt;" "&gt;", so that
/// no text can end or forge an element. Every block that holds user text
/// (chart notes and markers, order descriptions, hedge names) uses this pair.
std::string EscapeText(std::string_view text);
/// The reverse; any other "&" stays as it is.
std::string UnescapeText(std::string_view text);

/// The anchor of a drawing tool or order marker in chart coordinates.
struct ChartPoint {
    std::int32_t bar = 0;        ///< index of the bar in the chart's data
    float price = 0.0f;
    std::int32_t position = 50;  ///< 0 to 100 inside the bar, 50 its centre
    bool operator==(const ChartPoint&) const = default;
};

/// "%d,%f,%d": bar, price with six decimals ("C" locale), position.
std::string FormatChartPoint(int bar, float price, int position);
std::string FormatChartPoint(const ChartPoint& point);
/// Reads bar, price and position as far as the text holds them, from bar 0,
/// price 0 and position 50.
ChartPoint ParseChartPoint(std::string_view text);
/// The point a stored point text holds: a bar and a finite price, and the
/// position when a third field follows, each a number that fits its field.
/// Empty for any other text ("nan,inf,-99999999999999999999").
std::optional<ChartPoint> ScanChartPoint(std::string_view text);

}  // namespace orva::settings

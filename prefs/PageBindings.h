#pragma once
// Where a settings page row's value lives. A row names its setting by a tag:
// a member of the chart's settings (the chart settings table), a field of one
// of the chart's settings records (DMI, stochastics, pivots, moving-average
// channels, volume, volume by price ...: the record field table here), or a
// field of a drawing tool's style block (the tool pages). The binding says
// how the value is stored, so that one engine reads and writes all of them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orva::chart {
class OrvaChart;
struct ChartSettings;
}  // namespace orva::chart
namespace orva::settings {
struct ToolStyle;
}

namespace orva::prefs {

/// How one value (or one element of a numbered family) is held.
enum class PageStorage : std::uint8_t {
    I32,   ///< 32-bit signed integer
    U32,   ///< 32-bit word: colours, bit sets
    Byte,  ///< flag byte
    Bool,  ///< flag held as bool (the settings records')
    F64,   ///< double
    F32,   ///< single
    Pen,   ///< a pen (style, width, colour)
    Font,  ///< a font (face, height, weight, italic)
};

struct PageBinding {
    PageStorage storage = PageStorage::I32;
    int family = 0;  ///< 0 one value; else the number of elements of a numbered family (thresholds)
    void* (*chartMember)(orva::chart::ChartSettings&) = nullptr;  ///< a chart settings member
    void* (*recordField)(orva::chart::OrvaChart&) = nullptr;      ///< a settings record's field
    void* (*styleField)(orva::settings::ToolStyle&) = nullptr;    ///< a tool style block's field
};

/// A chart setting by its tag: the chart settings table first (a grid list's
/// element by `element`), then the settings records' fields. None for an
/// unknown tag, a text or a shown-studies byte.
std::optional<PageBinding> FindChartBinding(std::string_view tag, int element);
/// A field of a tool's style block: "FOREGROUND", "BACKGROUND" (pens),
/// "FONT_TOOL", "COLOR_FONT", "FLAGS", "FLAGS2", "OPTIONAL" to "OPTIONAL4",
/// "TRANSPARENT_BG".
std::optional<PageBinding> FindStyleBinding(std::string_view tag);

/// The tags of the settings records' fields that pages can edit.
std::span<const std::string_view> RecordFieldTags();

}  // namespace orva::prefs

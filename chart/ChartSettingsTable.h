#pragma once
// The table that binds every chart setting to its numbered program value,
// section by section. One walk over it drives the five settings operations of
// the chart: load at construction, factory section load, user section load,
// save and copy (OrvaChart::LoadAllUserDefaults ... CopySettingsFrom).
#include <cstdint>
#include <span>
#include <string_view>

#include "chart/ChartSettings.h"

namespace orva::chart {

/// How a setting is held and moved to and from the store.
enum class SettingValueKind : std::uint8_t {
    Flag,           ///< 1 byte (flag or small number), kept as stored
    Int,            ///< int32
    Colour,         ///< 32-bit colour
    Float,          ///< single
    Double,         ///< double
    Pen,            ///< 16-byte pen
    Flags4,         ///< four flags, 4 bytes
    Flags7,         ///< seven flags, 7 bytes
    Ints4,          ///< four int32, 16 bytes
    Doubles4,       ///< four doubles, 32 bytes
    Pens4,          ///< four pens, 64 bytes
    Pens7,          ///< seven pens, 112 bytes
    Font,           ///< font, through the store's font operations
    Text,           ///< marker text, through the store's text operations
    IndicatorByte,  ///< one byte of the shown-studies block (program value 124)
    GridInt,        ///< one int32 element of a grid value list
};

/// Stored width of a kind in bytes (1 for a byte of the shown-studies block;
/// 0 for fonts and texts, which go through their own store operations).
int StoredWidth(SettingValueKind kind);

/// Row marks.
namespace row_mark {
inline constexpr unsigned kVisibility = 1;     ///< moved only when keepShown is false
inline constexpr unsigned kArrow = 2;          ///< a stored 2 loads as 1 (user loads)
inline constexpr unsigned kMarkerText = 4;     ///< factory load gives the empty text
inline constexpr unsigned kNotCopied = 8;      ///< the copy leaves the target's value
inline constexpr unsigned kNotUserLoaded = 16; ///< the user section load skips it
}  // namespace row_mark

/// Section of the settings read only by the load at construction.
inline constexpr int kConstructionOnlySection = 1000;
/// Section numbers with a meaning of their own.
inline constexpr int kDisplaySection = -1;
inline constexpr int kAllSections = -2;

struct ChartSettingRow {
    int section;
    std::string_view name;
    int id;
    SettingValueKind kind;
    int index;       ///< element of a grid list, or byte of the shown-studies block
    unsigned marks;  ///< row_mark bits
    /// The chart's member; null for a visibility flag held by a settings record.
    void* (*member)(ChartSettings&);

    bool Has(unsigned mark) const { return (marks & mark) != 0; }
    bool IsRecordFlag() const { return member == nullptr; }
};

/// Every row: the construction-only rows, then the sections in ascending number.
std::span<const ChartSettingRow> ChartSettingRows();
/// The rows of one section, in the order the operations visit them (empty for no section).
std::span<const ChartSettingRow> SectionRows(int section);

/// A section number that names a section (-1, 0 to 39, 50, 68, 72, 94 to 99).
bool IsSettingsSection(int section);
/// The settings record that holds the section's settings: 0 none, else the
/// record's position among the chart's nine records (1 Bollinger, 2 MAC,
/// 3 pivot, 4 DMI, 5 momentum, 6 fast stochastic, 7 slow stochastic, 8 volume
/// and open interest, 9 volume by price).
int SectionRecord(int section);
/// After a single-section copy, the target's current study becomes the section.
bool CopySetsCurrent(int section);

/// The order in which the save and the copy walk the sections.
std::span<const int> SaveSectionOrder();
std::span<const int> CopySectionOrder();

}  // namespace orva::chart

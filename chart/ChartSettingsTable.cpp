/*
 * Builds the settings table by expanding a list of row macros into one constant array, and answers
 * questions about section numbers. Each row carries a function that finds its member in whatever
 * ChartSettings it is handed, so the table itself holds no chart's data. A walk takes section
 * numbers from one of the two orders, fetches their rows with SectionRows and learns the byte
 * count of a value from StoredWidth. Nothing here changes after start-up.
 */
#include "chart/ChartSettingsTable.h"

#include <algorithm>
#include <array>

#include "settings/SettingIds.h"

namespace orva::chart {

namespace {

namespace setting = orva::settings::setting;

using K = SettingValueKind;
constexpr unsigned kVisibility = row_mark::kVisibility;
constexpr unsigned kArrow = row_mark::kArrow;
constexpr unsigned kMarkerText = row_mark::kMarkerText;
constexpr unsigned kNotCopied = row_mark::kNotCopied;
constexpr unsigned kNotUserLoaded = row_mark::kNotUserLoaded;

template <class T>
void* Address(T& member) {
    return static_cast<void*>(&member);
}

// The lambda captures nothing, which is what lets it convert to the plain function pointer the row
// stores.
#define ROW(section, name, id, kind, index, marks) \
    ChartSettingRow{section, #name, id, K::kind, index, marks, [](ChartSettings& s) { return Address(s.name); }},
// The index is pasted into the lambda as macro text, so an array element needs no capture either.
#define GRIDROW(section, name, id, kind, index, marks)   \
    ChartSettingRow{section, #name, id, K::kind, index, marks, \
                    [](ChartSettings& s) { return Address(s.name[index]); }},
#define RECROW(section, name, id, kind, index, marks) ChartSettingRow{section, #name, id, K::kind, index, marks, nullptr},

// A plain array: deducing a std::array of this many rows exceeds some compilers' limits.
const ChartSettingRow kRows[] = {
#include "chart/ChartSettingRows.inc"
};

#undef ROW
#undef GRIDROW
#undef RECROW

// Both orders hold the same 50 distinct numbers, exactly those IsSettingsSection accepts, and
// differ only in where 72, 39 and 99 stand. A new section has to be added to both and to that
// function.
constexpr std::array kSaveOrder = {-1, 0,  3,  6,  9,  11, 13, 17, 22, 7,  25, 29, 38, 23, 35, 19, 15,
                                   26, 5,  30, 31, 50, 68, 94, 95, 96, 97, 98, 72, 39, 24, 21, 28, 27,
                                   14, 16, 20, 4,  12, 1,  8,  10, 18, 2,  32, 33, 99, 34, 36, 37};
constexpr std::array kCopyOrder = {-1, 0,  3,  6,  9,  11, 13, 17, 22, 7,  25, 29, 38, 23, 35, 19, 15,
                                   26, 5,  30, 31, 50, 68, 72, 39, 94, 95, 96, 97, 98, 24, 21, 28, 27,
                                   14, 16, 20, 4,  12, 1,  8,  10, 18, 2,  32, 33, 34, 99, 36, 37};

}  // namespace

int StoredWidth(SettingValueKind kind) {
    switch (kind) {
        case K::Flag: return 1;
        case K::Int:
        case K::Colour:
        case K::Float:
        case K::GridInt: return 4;
        case K::Double: return 8;
        case K::Pen: return 16;
        case K::Flags4: return 4;
        case K::Flags7: return 7;
        case K::Ints4: return 16;
        case K::Doubles4: return 32;
        case K::Pens4: return 64;
        case K::Pens7: return 112;
        case K::IndicatorByte: return 1;
        case K::Font:
        case K::Text: return 0;
    }
    // Reached only by a value outside the enumeration, since the switch names each kind.
    return 0;
}

std::span<const ChartSettingRow> ChartSettingRows() { return kRows; }

// Relies on the rows of a section standing together: the span ends at the first row of another
// section. For a number with no rows both searches stop at the end of the table, giving an empty
// span.
std::span<const ChartSettingRow> SectionRows(int section) {
    const auto* first =
        std::find_if(std::begin(kRows), std::end(kRows), [&](const ChartSettingRow& r) { return r.section == section; });
    const auto* last = std::find_if(first, std::end(kRows), [&](const ChartSettingRow& r) { return r.section != section; });
    return {first, last};
}

bool IsSettingsSection(int section) {
    return section == kDisplaySection || (section >= 0 && section <= 39) || section == 50 || section == 68 ||
           section == 72 || (section >= 94 && section <= 99);
}

int SectionRecord(int section) {
    switch (section) {
        case 94: return 1;
        case 96: return 2;
        case 50: return 3;
        case 6: return 4;
        case 13: return 5;
        case 7: return 6;
        case 25: return 7;
        case 29: return 8;
        case 38: return 9;
        default: return 0;
    }
}

bool CopySetsCurrent(int section) { return (section >= 0 && section <= 29) || section == 35 || section == 38; }

std::span<const int> SaveSectionOrder() { return kSaveOrder; }
std::span<const int> CopySectionOrder() { return kCopyOrder; }

}  // namespace orva::chart

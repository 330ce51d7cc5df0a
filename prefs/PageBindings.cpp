/*
 * Resolves a setting's tag to a PageBinding, which says how the value is stored, whether it is an
 * array, and how to reach it. Chart tags are looked up first among the chart's own setting rows,
 * which supply a member, and then in a table of record fields, which supplies an accessor
 * function. Tool style tags have a separate table and lookup, so the same tag could mean different
 * things in the two. The accessors return untyped pointers, so the storage named beside each one
 * is the only description of what lies at that address.
 */
#include "prefs/PageBindings.h"

#include <algorithm>
#include <array>

#include "chart/ChartSettingsTable.h"
#include "chart/OrvaChart.h"
#include "settings/SettingTypes.h"

namespace orva::prefs {

namespace {

using orva::chart::SettingValueKind;

// The accessor takes the chart as an argument, so one constant table serves every chart and holds
// no pointer into any of them. A family of 0 marks a single value and 4 an array of four, in which
// case the accessor gives the address of the first element.
struct RecordFieldRow {
    std::string_view tag;
    PageStorage storage;
    int family;
    void* (*field)(orva::chart::OrvaChart&);
};

// One row per editable field of a settings record: its tag, how it is held,
// and where it is in the chart. The marker texts and the shown flags are not
// edited by pages (the shown flags go through the chart's study switches).
#define ORVA_RECORD_FIELD(record, field, storage, family) \
    RecordFieldRow{#field, PageStorage::storage, family,  \
                   [](orva::chart::OrvaChart& c) -> void* { return &c.record.field; }}

// The row for PERIOD_DMI expands to the tag "PERIOD_DMI", storage I32, family 0 and a function
// returning the address of c.prefsDMI.PERIOD_DMI. Because the tag is the field's own name,
// renaming a field also renames its tag, and pages that use the old one no longer find it. The
// compiler cannot check the storage against the field, since the address becomes void*; it has to
// be kept right by hand. Names do not settle it: COLOR_VOI_10X8_ARW is a Pen, while PVT_FONT_COLOR
// is a U32.
const RecordFieldRow kRecordFields[] = {
    // directional movement
    ORVA_RECORD_FIELD(prefsDMI, PEN_DMIDX, Pen, 0),
    ORVA_RECORD_FIELD(prefsDMI, PEN_DMIPOS, Pen, 0),
    ORVA_RECORD_FIELD(prefsDMI, PEN_DMINEG, Pen, 0),
    ORVA_RECORD_FIELD(prefsDMI, PEN_DMI_AROW, Pen, 0),
    ORVA_RECORD_FIELD(prefsDMI, PERIOD_DMI, I32, 0),
    ORVA_RECORD_FIELD(prefsDMI, PERIOD_ADX, I32, 0),
    ORVA_RECORD_FIELD(prefsDMI, DMI_REL, Bool, 0),
    ORVA_RECORD_FIELD(prefsDMI, SHOW_AS_DX, Bool, 0),
    ORVA_RECORD_FIELD(prefsDMI, SHOW_DMI_AROW, I32, 0),
    ORVA_RECORD_FIELD(prefsDMI, SHOW_DMI_EX, Bool, 0),
    ORVA_RECORD_FIELD(prefsDMI, SHOW_DMI_TURN, Bool, 0),
    ORVA_RECORD_FIELD(prefsDMI, SHOW_DMI_UPP, Bool, 0),
    ORVA_RECORD_FIELD(prefsDMI, DMI_DISP_THRESH, Bool, 4),
    ORVA_RECORD_FIELD(prefsDMI, DMI_PEN_THRESH, Pen, 4),
    ORVA_RECORD_FIELD(prefsDMI, DMI_THRESH, F64, 4),
    // fast stochastics
    ORVA_RECORD_FIELD(prefsFSTO, PEN_FSTO1, Pen, 0),
    ORVA_RECORD_FIELD(prefsFSTO, PEN_FSTO2, Pen, 0),
    ORVA_RECORD_FIELD(prefsFSTO, PERIOD_FSTO, I32, 0),
    ORVA_RECORD_FIELD(prefsFSTO, SMOOTH_FSTO, I32, 0),
    ORVA_RECORD_FIELD(prefsFSTO, FORMULA_STO, I32, 0),
    ORVA_RECORD_FIELD(prefsFSTO, SHOW_STO_AROW, I32, 0),
    ORVA_RECORD_FIELD(prefsFSTO, PEN_STO_AROW, Pen, 0),
    ORVA_RECORD_FIELD(prefsFSTO, FSTO_DISP_THRESH, Bool, 4),
    ORVA_RECORD_FIELD(prefsFSTO, FSTO_PEN_THRESH, Pen, 4),
    ORVA_RECORD_FIELD(prefsFSTO, FSTO_THRESH, F64, 4),
    // slow stochastics
    ORVA_RECORD_FIELD(prefsSSTO, PEN_SSTO1, Pen, 0),
    ORVA_RECORD_FIELD(prefsSSTO, PEN_SSTO2, Pen, 0),
    ORVA_RECORD_FIELD(prefsSSTO, PERIOD_SSTO, I32, 0),
    ORVA_RECORD_FIELD(prefsSSTO, SMOOTH_SSTO1, I32, 0),
    ORVA_RECORD_FIELD(prefsSSTO, SMOOTH_SSTO2, I32, 0),
    ORVA_RECORD_FIELD(prefsSSTO, FORMULA_SSTO, I32, 0),
    ORVA_RECORD_FIELD(prefsSSTO, SHOW_SSTO_AROW, I32, 0),
    ORVA_RECORD_FIELD(prefsSSTO, PEN_SSTO_AROW, Pen, 0),
    ORVA_RECORD_FIELD(prefsSSTO, SSTO_DISP_THRESH, Bool, 4),
    ORVA_RECORD_FIELD(prefsSSTO, SSTO_PEN_THRESH, Pen, 4),
    ORVA_RECORD_FIELD(prefsSSTO, SSTO_THRESH, F64, 4),
    // momentum
    ORVA_RECORD_FIELD(prefsMOM, PEN_MOM, Pen, 0),
    ORVA_RECORD_FIELD(prefsMOM, PEN_MOMMA, Pen, 0),
    ORVA_RECORD_FIELD(prefsMOM, PERIOD_MOM, I32, 0),
    ORVA_RECORD_FIELD(prefsMOM, PERIOD_MOMMA, I32, 0),
    ORVA_RECORD_FIELD(prefsMOM, LINES_MOM, I32, 0),
    ORVA_RECORD_FIELD(prefsMOM, MOM_DISP_THRESH, Bool, 4),
    ORVA_RECORD_FIELD(prefsMOM, MOM_PEN_THRESH, Pen, 4),
    ORVA_RECORD_FIELD(prefsMOM, MOM_PV_THRESH, I32, 4),
    ORVA_RECORD_FIELD(prefsMOM, MOM_THRESH, F64, 4),
    ORVA_RECORD_FIELD(prefsMOM, MOM_SHOW_ARROW, I32, 0),
    ORVA_RECORD_FIELD(prefsMOM, PEN_MOM_AROW, Pen, 0),
    // moving-average channels (10x8 and 3x3)
    ORVA_RECORD_FIELD(prefsMAC, PEN_10X8_1, Pen, 0),
    ORVA_RECORD_FIELD(prefsMAC, PEN_10X8_2, Pen, 0),
    ORVA_RECORD_FIELD(prefsMAC, DATA_10X8_1, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, DATA_10X8_2, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, TYPE_10X8_1, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, TYPE_10X8_2, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, SHOW_10X8, Bool, 0),
    ORVA_RECORD_FIELD(prefsMAC, PEN_3X3_1, Pen, 0),
    ORVA_RECORD_FIELD(prefsMAC, PEN_3X3_2, Pen, 0),
    ORVA_RECORD_FIELD(prefsMAC, COLOR_VOI_10X8_ARW, Pen, 0),
    ORVA_RECORD_FIELD(prefsMAC, DATA_3X3_1, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, DATA_3X3_2, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, TYPE_3X3_1, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, TYPE_3X3_2, I32, 0),
    ORVA_RECORD_FIELD(prefsMAC, SHOW_3X3, Bool, 0),
    ORVA_RECORD_FIELD(prefsMAC, SHOW_10X8_BUYSELL, I32, 0),
    // pivot points
    ORVA_RECORD_FIELD(prefsPivot, PIVOT_TYPE, I32, 0),
    ORVA_RECORD_FIELD(prefsPivot, PEN_PIVOT1, Pen, 0),
    ORVA_RECORD_FIELD(prefsPivot, PEN_PIVOT2, Pen, 0),
    ORVA_RECORD_FIELD(prefsPivot, PEN_PIVOT3, Pen, 0),
    ORVA_RECORD_FIELD(prefsPivot, PEN_PIVOT4, Pen, 0),
    ORVA_RECORD_FIELD(prefsPivot, PEN_PIVOT5, Pen, 0),
    ORVA_RECORD_FIELD(prefsPivot, DISPLAY_PIVOT1, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, DISPLAY_PIVOT2, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, DISPLAY_PIVOT3, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, DISPLAY_PIVOT4, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, DISPLAY_PIVOT5, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_DAILY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_WEKLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_MTHLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_HIST_DAILY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_HIST_WEKLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_HIST_MTHLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_PRDIC_DAILY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_PRDIC_WEKLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_PRDIC_MTHLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_TXT_DAILY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_TXT_WEKLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_TXT_MTHLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_PRDCT_DAILY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_PRDCT_WEKLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, SHOW_PRDCT_MTHLY, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, PVT_MA_PERIOD, I32, 0),
    ORVA_RECORD_FIELD(prefsPivot, PVT_SHOW_MA, Bool, 0),
    ORVA_RECORD_FIELD(prefsPivot, PVT_FONT, Font, 0),
    ORVA_RECORD_FIELD(prefsPivot, PVT_FONT_COLOR, U32, 0),
    ORVA_RECORD_FIELD(prefsPivot, PVT_FONT_COLOR2, U32, 0),
    // volume and open interest
    ORVA_RECORD_FIELD(prefsVOI, SAMES_VOI, Bool, 0),
    ORVA_RECORD_FIELD(prefsVOI, TWO_COLOR_VOI, Bool, 0),
    ORVA_RECORD_FIELD(prefsVOI, PEN_OI, Pen, 0),
    ORVA_RECORD_FIELD(prefsVOI, PEN_VOL, Pen, 0),
    ORVA_RECORD_FIELD(prefsVOI, PEN_VOL2, Pen, 0),
    ORVA_RECORD_FIELD(prefsVOI, STATUS_VOI, Bool, 0),
    ORVA_RECORD_FIELD(prefsVOI, VOL_DISP_THRESH, Bool, 4),
    ORVA_RECORD_FIELD(prefsVOI, VOL_PEN_THRESH, Pen, 4),
    ORVA_RECORD_FIELD(prefsVOI, VOL_THRESH, F64, 4),
    ORVA_RECORD_FIELD(prefsVOI, VOL_PV_THRESH, I32, 4),
    // Bollinger bands
    ORVA_RECORD_FIELD(prefsBollinger, PEN_BOLL_TOP, Pen, 0),
    ORVA_RECORD_FIELD(prefsBollinger, PEN_BOLL_MID, Pen, 0),
    ORVA_RECORD_FIELD(prefsBollinger, PEN_BOLL_BTM, Pen, 0),
    ORVA_RECORD_FIELD(prefsBollinger, BB_OFFSET, I32, 0),
    ORVA_RECORD_FIELD(prefsBollinger, BOLL_DATA, I32, 0),
    ORVA_RECORD_FIELD(prefsBollinger, BOLL_TYPE, I32, 0),
    ORVA_RECORD_FIELD(prefsBollinger, BOLL_PRD, I32, 0),
    ORVA_RECORD_FIELD(prefsBollinger, BOLL_DSP, I32, 0),
    ORVA_RECORD_FIELD(prefsBollinger, BOLL_PERC, F32, 0),
    // volume by price
    ORVA_RECORD_FIELD(prefsVBP, PEN_VOLBP_UP, Pen, 0),
    ORVA_RECORD_FIELD(prefsVBP, PEN_VOLBP_DOWN, Pen, 0),
    ORVA_RECORD_FIELD(prefsVBP, VAL_VOLBP_BAR_LENGTH, I32, 0),
    ORVA_RECORD_FIELD(prefsVBP, VAL_VOLBP_NUM_PRICE_BARS_BACK, I32, 0),
    ORVA_RECORD_FIELD(prefsVBP, VAL_VOLBP_NUM_BARS, I32, 0),
};

#undef ORVA_RECORD_FIELD

// The tags are copied out once so that RecordFieldTags can hand out a plain span without exposing
// the rows. The array takes its length from kRecordFields, so a new row is picked up without a
// change here. It must stay below that table, which the loop reads.
const std::array<std::string_view, std::size(kRecordFields)> kRecordFieldTags = [] {
    std::array<std::string_view, std::size(kRecordFields)> tags{};
    for (std::size_t i = 0; i < tags.size(); ++i) tags[i] = kRecordFields[i].tag;
    return tags;
}();

// Translates the kind of a chart setting into storage and family only; FindChartBinding adds the
// member afterwards. Flags are a Byte here but a Bool in the record table, so code that reads
// through a binding has to handle both.
std::optional<PageBinding> PageBindingOfKind(SettingValueKind kind) {
    switch (kind) {
        case SettingValueKind::Flag: return PageBinding{PageStorage::Byte, 0};
        case SettingValueKind::Int:
        // Each grid cell has a setting row of its own, so a GridInt binds as a single integer with
        // family 0, not as an array.
        case SettingValueKind::GridInt: return PageBinding{PageStorage::I32, 0};
        case SettingValueKind::Colour: return PageBinding{PageStorage::U32, 0};
        case SettingValueKind::Float: return PageBinding{PageStorage::F32, 0};
        case SettingValueKind::Double: return PageBinding{PageStorage::F64, 0};
        case SettingValueKind::Pen: return PageBinding{PageStorage::Pen, 0};
        // From here on the family carries the element count: Flags4 is four bytes and Pens7 is
        // seven pens. Code that indexes into the value must stay below that count.
        case SettingValueKind::Flags4: return PageBinding{PageStorage::Byte, 4};
        case SettingValueKind::Flags7: return PageBinding{PageStorage::Byte, 7};
        case SettingValueKind::Ints4: return PageBinding{PageStorage::I32, 4};
        case SettingValueKind::Doubles4: return PageBinding{PageStorage::F64, 4};
        case SettingValueKind::Pens4: return PageBinding{PageStorage::Pen, 4};
        case SettingValueKind::Pens7: return PageBinding{PageStorage::Pen, 7};
        case SettingValueKind::Font: return PageBinding{PageStorage::Font, 0};
        // These two kinds have no page storage, so a tag of either kind cannot be bound to a
        // control through this lookup.
        case SettingValueKind::Text:
        case SettingValueKind::IndicatorByte: return std::nullopt;
    }
    // Reached only for a value outside the listed kinds. With no default case above, a compiler
    // can warn when a new kind is added but not mapped.
    return std::nullopt;
}

// The counterpart of RecordFieldRow for a tool style. It has no family, because each row reaches
// one single value.
struct StyleFieldRow {
    std::string_view tag;
    PageStorage storage;
    void* (*field)(orva::settings::ToolStyle&);
};

// The four OPTIONAL tags are neighbouring elements of one array, each bound as a separate integer:
// OPTIONAL is optional[0] and OPTIONAL4 is optional[3], so the number in the tag is one above the
// index. FLAGS and FLAGS2 bind the whole 32-bit word, so an edit of one bit has to preserve the
// others.
const StyleFieldRow kStyleFields[] = {
    {"FOREGROUND", PageStorage::Pen, [](orva::settings::ToolStyle& s) -> void* { return &s.foreground; }},
    {"BACKGROUND", PageStorage::Pen, [](orva::settings::ToolStyle& s) -> void* { return &s.background; }},
    {"FONT_TOOL", PageStorage::Font, [](orva::settings::ToolStyle& s) -> void* { return &s.font; }},
    {"COLOR_FONT", PageStorage::U32, [](orva::settings::ToolStyle& s) -> void* { return &s.fontColor; }},
    {"FLAGS", PageStorage::U32, [](orva::settings::ToolStyle& s) -> void* { return &s.flags; }},
    {"FLAGS2", PageStorage::U32, [](orva::settings::ToolStyle& s) -> void* { return &s.flags2; }},
    {"OPTIONAL", PageStorage::I32, [](orva::settings::ToolStyle& s) -> void* { return &s.optional[0]; }},
    {"OPTIONAL2", PageStorage::I32, [](orva::settings::ToolStyle& s) -> void* { return &s.optional[1]; }},
    {"OPTIONAL3", PageStorage::I32, [](orva::settings::ToolStyle& s) -> void* { return &s.optional[2]; }},
    {"OPTIONAL4", PageStorage::I32, [](orva::settings::ToolStyle& s) -> void* { return &s.optional[3]; }},
    {"TRANSPARENT_BG", PageStorage::I32, [](orva::settings::ToolStyle& s) -> void* { return &s.finalWord; }},
};

}  // namespace

// The element matters only for GridInt settings; for other kinds it is ignored, and an array is
// returned whole with its family. An unknown tag gives nullopt.
std::optional<PageBinding> FindChartBinding(std::string_view tag, int element) {
    for (const orva::chart::ChartSettingRow& s : orva::chart::ChartSettingRows()) {
        // Record flags are passed over without ending the search, so a tag that matches one can
        // still be found in a later row or in the record table.
        if (s.name != tag || s.IsRecordFlag()) continue;
        // Rows of one grid share a name and differ by index. Element 2 skips the rows with index 0
        // and 1, and a negative element counts as 0. An element beyond the grid matches no row,
        // and the search goes on to the record table.
        if (s.kind == SettingValueKind::GridInt && s.index != std::max(element, 0)) continue;
        std::optional<PageBinding> b = PageBindingOfKind(s.kind);
        // A matching row settles the answer even when its kind cannot be bound: a Text setting
        // returns nullopt here, and the record table is not consulted.
        if (b) b->chartMember = s.member;
        return b;
    }
    // The first row with the tag wins and the record's name plays no part, so a field name used in
    // two records would reach only the earlier one. Tags in this table should therefore stay
    // unique.
    for (const RecordFieldRow& r : kRecordFields)
        if (r.tag == tag) return PageBinding{r.storage, r.family, nullptr, r.field, nullptr};
    return std::nullopt;
}

std::optional<PageBinding> FindStyleBinding(std::string_view tag) {
    // The accessor goes into the last slot of the binding, where a record field uses the slot
    // before it. The reader can thus tell whether it needs a style or a chart to reach the value.
    for (const StyleFieldRow& r : kStyleFields)
        if (r.tag == tag) return PageBinding{r.storage, 0, nullptr, nullptr, r.field};
    return std::nullopt;
}

// The span covers a constant array, so it stays valid for the whole run and lists the tags in
// table order.
std::span<const std::string_view> RecordFieldTags() { return kRecordFieldTags; }

}  // namespace orva::prefs

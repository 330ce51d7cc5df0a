/*
 * Lays out the page as a flat list of rows and adds one rule for its periods. IchimokuRows puts
 * the three periods first, then a group for each of the seven parts, whose control numbers are
 * computed from the part's index. When a control changes, IchimokuChange handles the period edits
 * and declines the other rows. Zero, negative or empty periods therefore never reach the setting
 * from typing, while offsets accept them.
 */
#include "prefs/IchimokuPage.h"

#include <array>

#include "chart/OrvaChart.h"
#include "prefs/OverlayPageRules.h"
#include "prefs/PageRowBuilders.h"
#include "prefs/PageText.h"

namespace orva::prefs {

namespace {

PageRow IchimokuSpin(int control, int edit, double low, double high) { return rows::Spin(control, edit, low, high); }

PageRow IchimokuOffset(int control, std::string_view setting) {
    PageRow r;
    r.control = control;
    r.kind = Control::IntEdit;  // any integer, negative ones too
    r.setting = setting;
    r.effects = effect::kInvalidate;
    r.joins = true;
    return r;
}

std::vector<PageRow> IchimokuRows() {
    using namespace rows;
    using namespace ichimoku;
    // Names and pens are matched by position, and the same index picks the display check, the pen
    // controls and the element of IKH_SHOW_EACH. Reordering one array alone would pair a label
    // with another part's pen.
    constexpr std::array<std::wstring_view, 7> parts = {L"Tenkan Sen Line", L"Kijun Sen Line", L"Chikou Span Line",
                                                        L"Senkou Span A Line", L"Senkou Span B Line", L"Kumo Up Shade",
                                                        L"Kumo Down Shade"};
    constexpr std::array<std::string_view, 7> pens = {"IKH_LP_1", "IKH_LP_2", "IKH_LP_3",  "IKH_LP_4",
                                                      "IKH_LP_5", "IKH_LP_UP", "IKH_LP_DOWN"};
    // The end value given to the spins limits the arrows only; a typed period of 600 is still
    // stored.
    std::vector<PageRow> out = Join({
        {Label(L"Tenkan Sen Period"), Period(kTenkan, "IKH_PERIOD_1", effect::kInvalidate, -1, nullptr, true),
         IchimokuSpin(kTenkanSpin, kTenkan, 1, kPeriodSpinEnd), Label(L"Kijun Sen Period"),
         Period(kKijun, "IKH_PERIOD_2", effect::kInvalidate, -1, nullptr, true),
         IchimokuSpin(kKijunSpin, kKijun, 1, kPeriodSpinEnd), Label(L"Senkou Span Period"),
         Period(kSenkou, "IKH_PERIOD_3", effect::kInvalidate, -1, nullptr, true),
         IchimokuSpin(kSenkouSpin, kSenkou, 1, kPeriodSpinEnd), Line()},
    });
    for (int i = 0; i < 7; ++i) {
        out.push_back(Label(parts[static_cast<std::size_t>(i)]));
        PageRow show = Check(kShowFirst + i, "IKH_SHOW_EACH", L"");
        // The seven checks share one setting name, so the element index is what tells them apart.
        show.element = i;
        out.push_back(show);
        // Three consecutive numbers belong to each part: part 5 gets 1822 + 15 = 1837 for the
        // colour, 1838 for the style and 1839 for the width.
        const int pen = kPenFirst + 3 * i;
        for (const PageRow& r : Pen(pens[static_cast<std::size_t>(i)], {pen, pen + 1, pen + 2})) out.push_back(r);
        // Only parts 2 and 3, Chikou Span and Senkou Span A, are followed by an offset edit;
        // Senkou Span B has none of its own.
        if (i == 2 || i == 3) {
            const bool chikou = i == 2;
            out.push_back(Label(L"Offset", true));
            out.push_back(IchimokuOffset(chikou ? kChikouOffset : kSpanOffset, chikou ? "IKH_OFFSET_1" : "IKH_OFFSET_2"));
            out.push_back(IchimokuSpin(chikou ? kChikouOffsetSpin : kSpanOffsetSpin,
                                       chikou ? kChikouOffset : kSpanOffset, -kOffsetSpinEnd, kOffsetSpinEnd));
        }
    }
    return out;
}

/// A period that is not positive is put right in the edit: "1" is typed into
/// it (which stores 1 and recomputes), then the beep sounds.
bool IchimokuChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    // Offsets are of kind IntEdit, so they pass by this rule and may be zero or negative.
    if (row.kind != Control::PeriodEdit) return false;
    // Only the leading number counts: "30d" gives 30 and the text stays as typed.
    const std::int32_t v = LeadingInteger(e.State(row.control).text);
    if (v > 0) {
        e.WriteInt(row, c, v);
        e.Finish(row, c, true);
    } else {
        // Nothing is written here directly. The replacement counts as typing, so this function
        // runs again with 1 and takes the branch above.
        ReplaceEntry(e, row, L"1");
    }
    return true;
}

}  // namespace

const PageDef& IchimokuPageDef() {
    // Both objects are static because a reference is returned; the rows must exist before the
    // definition is built from them.
    static const std::vector<PageRow> rows = IchimokuRows();
    static const PageDef def{
        .kind = kIchimokuKind, .system = -1, .rows = rows, .hooks = {.afterLoad = {}, .onChange = IchimokuChange}};
    return def;
}

}  // namespace orva::prefs

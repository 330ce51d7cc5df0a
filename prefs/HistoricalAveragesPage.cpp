/*
 * Builds the row table and the two hooks that a PageEngine runs for this page. HistRows ties each
 * control to the setting it edits. The years lists need a conversion, because the setting holds a
 * number of years while the control holds an item index: HistLoadYears converts one way after a
 * load, HistChange the other way on a change. The hooks keep no state of their own and work on the
 * engine and chart passed in.
 */
#include "prefs/HistoricalAveragesPage.h"

#include "chart/OrvaChart.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kHistYears[] = {L"1",  L"2",  L"3",  L"4",  L"5",  L"6",  L"7",  L"8",  L"9",  L"10",
                                            L"11", L"12", L"13", L"14", L"15", L"16", L"17", L"18", L"19", L"20"};

PageRow HistYearsRow(int control, std::string_view setting) {
    PageRow r;
    r.control = control;
    r.kind = Control::EditCombo;
    r.setting = setting;
    r.items = kHistYears;
    r.effects = effect::kInvalidate;
    r.joins = true;
    return r;
}

std::vector<PageRow> HistRows() {
    using namespace rows;
    return Join({
        {Check(histavg::kShow1, "SHOW_HISTAVG1", L"Average 1"),
         Check(histavg::kWeighted1, "HISTAVG_WEIGHT1", L"Weighted", effect::kInvalidate),
         HistYearsRow(histavg::kYears1, "HISTAVG_YEARS1"), Label(L"Years", true)},
        Pen("PEN_HISTAVG1", {histavg::kColour1, 818, 845}),
        {Line(), Check(histavg::kShow2, "SHOW_HISTAVG2", L"Average 2"),
         Check(histavg::kWeighted2, "HISTAVG_WEIGHT2", L"Weighted", effect::kInvalidate),
         HistYearsRow(histavg::kYears2, "HISTAVG_YEARS2"), Label(L"Years", true)},
        Pen("PEN_HISTAVG2", {464, 822, histavg::kWidth2}),
    });
}

/// The stored number of years is the item's index plus 1; a number outside
/// the list selects nothing.
void HistLoadYears(PageEngine& e, orva::chart::OrvaChart& c) {
    // Both lists are refilled on each load, so a selection left from an earlier load cannot
    // survive.
    for (const int control : {histavg::kYears1, histavg::kYears2}) {
        const std::int64_t years = e.ReadInt(*e.RowOf(control), c);
        ControlState& s = e.MutableState(control);
        const bool listed = years >= 1 && years <= static_cast<std::int64_t>(std::size(kHistYears));
        // A stored 20 gives index 19, the last item; 0 or 21 gives -1. The chart's own number is
        // not touched.
        s.selection = listed ? static_cast<int>(years - 1) : -1;
        s.text = listed ? std::wstring(kHistYears[years - 1]) : std::wstring();
    }
}

// Returning false declines the row, so checks and pens are left to the engine; true means the
// change is dealt with here.
bool HistChange(PageEngine& e, orva::chart::OrvaChart& c, const PageRow& row) {
    if (row.control != histavg::kYears1 && row.control != histavg::kYears2) return false;
    const int selection = e.State(row.control).selection;
    // With no item selected there is no number to store, so the setting keeps its value and
    // nothing is redrawn.
    if (selection < 0) return true;
    // Index 9 is the item "10", hence the plus 1, the inverse of HistLoadYears. The write comes
    // before Finish so that whatever Finish sets off finds the new number.
    e.WriteInt(row, c, selection + 1);
    e.Finish(row, c, true);
    return true;
}

}  // namespace

const PageDef& HistoricalAveragesPageDef() {
    // Built on the first call and kept for the program's life, since callers get a reference; the
    // rows must be declared before the definition that uses them.
    static const std::vector<PageRow> rows = HistRows();
    static const PageDef def{.kind = kHistoricalAveragesKind,
                             .system = -1,
                             .rows = rows,
                             .hooks = {.afterLoad = HistLoadYears, .onChange = HistChange}};
    return def;
}

}  // namespace orva::prefs

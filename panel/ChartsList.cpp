/*
 * Feeds the Charts page from the open book and carries the user's choices back to it. Reading goes
 * through the book's chart list, whose order gives the row numbers, so a row is valid only as long
 * as that order stands. The sort order lives in the program settings, not in this code: it is
 * stored first, then the book sorts and the views are told. Sorting and choosing a chart take the
 * book's lock.
 */
#include "panel/ChartsList.h"

#include <mutex>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/HintRouting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::panel {

// The columns stand in the same order as the cells that ChartRows fills.
const std::vector<ChartsListColumn>& ChartsListColumns() {
    static const std::vector<ChartsListColumn> kColumns{
        {L"Contract", 110},
        {L"Commodity", 150},
        {L"Chart", 90},
    };
    return kColumns;
}

std::wstring_view ChartKindText(int chartType) {
    switch (chartType) {
        case chart::chart_type::kContractDaily: return L"Daily";
        case chart::chart_type::kLongTermDaily: return L"Long-term daily";
        case chart::chart_type::kLongTermWeekly: return L"Weekly";
        case chart::chart_type::kLongTermMonthly: return L"Monthly";
        case chart::chart_type::kSpread: return L"Spread";
        default: return L"";
    }
}

std::vector<TextRow> ChartRows(const document::COrvaDoc& book) {
    std::vector<TextRow> rows;
    for (const document::BookChart* c : book.Charts())
        rows.push_back({c->GetContractText(), c->GetSymbolRawNameText(), std::wstring(ChartKindText(c->GetChartType()))});
    return rows;
}

int CurrentChartRow(const document::COrvaDoc& book) {
    const std::vector<document::BookChart*> charts = book.Charts();
    // Compares pointers, not contracts, so the match is the very chart object the book holds as
    // current.
    for (std::size_t i = 0; i < charts.size(); ++i)
        if (charts[i] == book.GetCurrentChart()) return static_cast<int>(i);
    return -1;
}

ChartsSort StoredChartsSort() {
    // The variables start at name, ascending, and their sizes are passed along, so their types
    // must match those SetChartsSort writes.
    std::int32_t key = 0;
    std::uint8_t ascending = 1;
    settings::GetProgVal(settings::setting::CHARTS_SORT, &key, sizeof key);
    settings::GetProgVal(settings::setting::CHARTS_SORT_ASCEND, &ascending, sizeof ascending);
    return {key, ascending != 0};
}

// A name's position is its stored key number, so a new key belongs at the end.
const std::vector<std::wstring_view>& ChartsSortKeyNames() {
    static const std::vector<std::wstring_view> kNames{L"Name", L"Group", L"Exchange", L"Contract"};
    return kNames;
}

std::wstring_view SortDirectionText(bool ascending) { return ascending ? L"Ascending" : L"Descending"; }

void SetChartsSort(document::COrvaDoc& book, ChartsSort sort) {
    const std::int32_t key = sort.key;
    const std::uint8_t ascending = sort.ascending ? 1 : 0;
    // Stored before sorting because SortCharts is passed no order.
    settings::SetProgVal(settings::setting::CHARTS_SORT, &key, sizeof key);
    settings::SetProgVal(settings::setting::CHARTS_SORT_ASCEND, &ascending, sizeof ascending);
    {
        // The inner block releases the lock before the views are notified, so they don't run while
        // it is held.
        std::lock_guard guard(book.GetLock());
        book.SortCharts();
    }
    book.UpdateAllViews(orva::document::hint::kChartListChanged);
}

bool OpenChart(document::COrvaDoc* activeBook, const marketdata::ContractKey& key) {
    if (!activeBook) return false;
    return activeBook->OpenChartAndModify(key);
}

bool OpenChartOf(document::COrvaDoc* activeBook, const document::BookChart* chart) {
    if (!chart) return false;
    return OpenChart(activeBook, chart->GetContractKey());
}

bool ChooseChart(document::COrvaDoc& book, int row) {
    // Held to the end, so the row checked against the list and the chart made current belong to
    // the same state of the book.
    std::lock_guard guard(book.GetLock());
    const std::vector<document::BookChart*> charts = book.Charts();
    if (row < 0 || static_cast<std::size_t>(row) >= charts.size()) return false;
    document::BookChart* chosen = charts[static_cast<std::size_t>(row)];
    // Leaves before the book is marked modified: choosing the current chart again is no change.
    if (chosen == book.GetCurrentChart()) return false;
    // Set before the chart becomes current; a chart without a chart object skips it.
    if (chart::OrvaChart* chart = document::ChartObjectOf(chosen)) chart->keepDrawStart = true;
    book.SetModifiedFlag(true);
    book.SetCurrentChart(chosen);
    return true;
}

}  // namespace orva::panel

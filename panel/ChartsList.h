#pragma once
// The Charts page's list of the book's open charts, in the book's order, and
// the user's choice of one: that chart becomes the current chart, the book is
// marked modified and the chart keeps its drawing start (it opens where the
// user last left it).
#include <string>
#include <string_view>
#include <vector>

#include "panel/RowsText.h"

#include "marketdata/ContractKey.h"

namespace orva::document {
class BookChart;
class COrvaDoc;
}

namespace orva::panel {

struct ChartsListColumn {
    std::wstring_view heading;
    int width;  ///< pixels at 96 dots per inch
};
const std::vector<ChartsListColumn>& ChartsListColumns();

/// The kind of chart as the list names it (1 contract daily to 5 spread).
std::wstring_view ChartKindText(int chartType);

/// One row per chart of the book, in list order: contract, commodity, kind.
std::vector<TextRow> ChartRows(const document::COrvaDoc& book);
/// The row of the book's current chart; -1 when it has none.
int CurrentChartRow(const document::COrvaDoc& book);

/// The chart lists' order as stored: the key (setting CHARTS_SORT: 0 name,
/// 1 group, 2 exchange, 3 contract) and the direction (CHARTS_SORT_ASCEND).
struct ChartsSort {
    int key = 0;
    bool ascending = true;
};
ChartsSort StoredChartsSort();
/// The sort keys the Charts tab offers, in the order of their numbers.
const std::vector<std::wstring_view>& ChartsSortKeyNames();
/// The sort button's text: "Ascending" or "Descending".
std::wstring_view SortDirectionText(bool ascending);
/// The user changed the order: it is stored, the book's charts are sorted
/// by it and the views hear that the chart list changed (hint::kChartListChanged).
void SetChartsSort(document::COrvaDoc& book, ChartsSort sort);

/// Opens or brings forward the chart of a contract in the active book (the
/// book is marked modified); false without an active book.
bool OpenChart(document::COrvaDoc* activeBook, const marketdata::ContractKey& key);
/// The same for the contract of a chart; false for no chart.
bool OpenChartOf(document::COrvaDoc* activeBook, const document::BookChart* chart);

/// The user chose row `row`: false (nothing changes) when the row is out of
/// range or already the current chart.
bool ChooseChart(document::COrvaDoc& book, int row);

}  // namespace orva::panel

#pragma once
// The Charts page's list of the book's open charts, in the book's order, and
// the user's choice of one: that chart becomes the current chart, the book is
// marked modified and the chart keeps its drawing start (it opens where the
// user last left it).
#include <string>
#include <string_view>
#include <vector>

#include "panel/RowsText.h"

namespace orva::document {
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

/// The user chose row `row`: false (nothing changes) when the row is out of
/// range or already the current chart.
bool ChooseChart(document::COrvaDoc& book, int row);

}  // namespace orva::panel

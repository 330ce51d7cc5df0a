#pragma once
// The Spreads tab's logic: the commodity lists of its two legs (with group
// or exchange headings), a leg's contract months with the one chosen by
// default, opening the spread chart of a typed or built spread symbol text
// (with its leg charts), the list of the book's spread charts in the chart
// lists' order, and deleting spread charts from the book.
#include <optional>
#include <string>
#include <vector>

#include "panel/CommodityListEntry.h"
#include "panel/SpreadLegText.h"

namespace orva::document {
class BookChart;
class COrvaDoc;
}  // namespace orva::document

namespace orva::marketdata {
class VSymbolDatabase;
}

namespace orva::panel {

/// One item of a leg's commodity list.
using SpreadCommodityItem = CommodityComboItem;

/// The items of both commodity lists: the active symbols in the order of the
/// chart lists' sort key (CHARTS_SORT), each group (1) or exchange (2)
/// preceded by its heading. `anySymbol` tells whether the database held any
/// symbol; an empty database gives no items and false.
std::vector<SpreadCommodityItem> SpreadCommodityItems(marketdata::VSymbolDatabase& db, bool& anySymbol);

/// The first item whose text begins with `text` (case-insensitive); -1 for none or an empty text.
int FindItemStartingWith(const std::vector<std::wstring>& texts, const std::wstring& text);

/// A leg's month list and the month it selects by default.
struct SpreadLegMonths {
    std::vector<LegMonthItem> items;  ///< in ordinal order of the descriptions
    int defaultIndex = -1;            ///< -1, or past the end: nothing selected
};

/// The months of the symbol of `code` for one leg, as of today (year and
/// month, UTC), with the limited-history settings applied. Throws when the
/// code names no symbol.
SpreadLegMonths SpreadMonthsFor(marketdata::VSymbolDatabase& db, const std::string& code, bool legTwo,
                                bool sameCommodity, int todayYear, int todayMonth);

/// Today's year and month (UTC).
void UtcYearMonth(int& year, int& month);

/// "Open Chart": parses the spread symbol text; opens the chart of each leg
/// the book lacks (hint::kRedraw and hint::kShowCurrentBar after each), then opens or brings
/// forward the spread chart (hint::kChartChanged after it) and marks the book modified.
/// False, with nothing opened and nothing said, for a text that names no
/// spread of known symbols.
bool OpenSpreadFromText(document::COrvaDoc& book, const std::string& text);
/// The same; a text that names no spread of known symbols sets `problem` to
/// what is wrong with it, for the user (SpreadTextProblem). A leg's code
/// written without the "@" of the symbol's code ("W" for "@W", when no
/// symbol has the code "W") names that symbol.
bool OpenSpreadFromText(document::COrvaDoc& book, const std::string& text, std::string& problem);

/// The spread text with each leg's code as the database knows it: a code
/// that names no symbol while "@" and the code does takes the "@"
/// (=1W2027H:1W2027N becomes =1@W2027H:1@W2027N). Other texts are returned
/// as they are.
std::string SpreadTextWithKnownCodes(const marketdata::VSymbolDatabase& db, const std::string& text);

/// Why a spread symbol text names no spread of known symbols, in words for
/// the user: not of the form =<ratio><code><year><letter>:<ratio><code><year><letter>,
/// a leg without a ratio or without a year and month letter, or a code of
/// no commodity. Empty for a text of that form whose codes name symbols.
std::string SpreadTextProblem(const marketdata::VSymbolDatabase& db, const std::string& text);

/// The book's spread charts in the list's order (CHARTS_SORT and
/// CHARTS_SORT_ASCEND: 1 group then name, 2 exchange then name, 3 contract
/// key, else name; descending reverses).
std::vector<document::BookChart*> SpreadChartsOf(const document::COrvaDoc& book);

/// The list's texts of a spread chart: column 0 its display name, column 1
/// its contract key's text; empty for any other column.
std::wstring SpreadListText(const document::BookChart& chart, int columnId);

/// The list's image of a spread chart: 1 (a position marker) when the book's
/// account holds a position in the chart's contract, else 0.
int SpreadRowImage(const document::COrvaDoc& book, const document::BookChart& chart);

/// The legs of a spread chart as the builder shows them.
struct SpreadChartLegs {
    int ratioOne = 1;
    int ratioTwo = 1;
    std::wstring commodityOne;  ///< the leg's symbol name; empty when the leg was not found
    std::wstring commodityTwo;
    std::string monthOne;       ///< the leg's month description (form 0)
    std::string monthTwo;
};
SpreadChartLegs SpreadLegsOfChart(const document::BookChart& chart);

/// Deletes the charts from the book after the question "Confirm Chart
/// Deletion" (true: asked and confirmed); hint::kChartDisplay and the book marked modified.
bool DeleteSpreadCharts(document::COrvaDoc& book, const std::vector<document::BookChart*>& charts);

}  // namespace orva::panel

#pragma once
// The Charts tab's way to a new chart: its commodity list holds every symbol
// of the database (CommodityComboItems), and for the chosen commodity the charts it offers: each contract month,
// the long-term daily, weekly and monthly continuations of the front month,
// and the calendar spread of the nearest live month against the month after
// it. The contract month proposed is the nearest one still trading; opening
// a choice adds its chart to the book (the book's bound on charts holds) and
// makes it the current chart.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "marketdata/VDate.h"
#include "panel/CommodityListEntry.h"

namespace orva::document {
class COrvaDoc;
}

namespace orva::marketdata {
class VSymbolFutures;
}

namespace orva::panel {

enum class ChartChoiceKind { Month, LongTermDaily, LongTermWeekly, LongTermMonthly, Spread };

/// One chart the contract choice offers.
struct ChartChoiceItem {
    ChartChoiceKind kind = ChartChoiceKind::Month;
    std::wstring text;  ///< "2026H - Mar.", "Long-Term Weekly", "Spread 2026H / 2026K"
    std::string code;   ///< contract code ("2026H", "$LW"); for the spread its symbol text ("=1@W2026H:1@W2026K")
};

struct ChartChoices {
    std::vector<ChartChoiceItem> items;
    int proposed = -1;  ///< the nearest live month; -1 when the commodity has no contract month
};

/// A contract month as the nearest-live search sees it, in calendar order.
struct MonthInCalendar {
    int year = 0;
    int month = 1;  ///< 1 to 12
};
/// What the search learns of a month once its bars are read.
struct MonthDays {
    marketdata::VDate lastTradingDay;  ///< unset when not known
    marketdata::VDate lastBar;         ///< unset when the month holds no bar
};

/// The nearest live month: the first month, in calendar order, whose last
/// trading day is not before the day looked at. That day is today, or the
/// newest bar of the farthest month when the data stops earlier (data not
/// brought up to date: the month that was live on its last day). Months of an
/// earlier delivery month than that day's are over without looking; the
/// others are read (`daysOf`) one by one until one is live. With none live,
/// the farthest month; -1 without months.
int NearestLiveMonth(const std::vector<MonthInCalendar>& months, const marketdata::VDate& today,
                     const std::function<MonthDays(std::size_t)>& daysOf);

/// The charts the symbol offers as of `today`: its contract months (the
/// nearest live one proposed), then the three long-term continuations, then
/// the spread of the proposed month against the month after it when there is one.
ChartChoices ChartChoicesFor(marketdata::VSymbolFutures& symbol, const marketdata::VDate& today);

enum class OpenedChart {
    Opened,     ///< the chart was added, or was in the book already, and is the current chart
    BookFull,   ///< the charts it adds would take the book past the most charts a book may hold
    NoData,     ///< the chart's data could not be read
};

/// Opens the chosen chart of the symbol in the book: a contract month or a
/// continuation through the book's chart opening (added when the book lacks
/// it), a spread with its leg charts. The book is marked modified.
OpenedChart OpenChosenChart(document::COrvaDoc& book, int symbolId, const ChartChoiceItem& item);

/// What the tab says when a chart did not open; empty for Opened.
std::wstring OpenedChartMessage(OpenedChart result, const std::wstring& chartText);

}  // namespace orva::panel

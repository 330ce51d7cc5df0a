/*
 * Lists the charts a futures symbol can open and opens the one chosen. ChartChoicesFor collects
 * the contract months, asks NearestLiveMonth which to propose, and adds the long-term charts and a
 * spread of the proposed month with the next. The code in the chosen item is all that
 * OpenChosenChart needs to build contract keys, check the room in the book and open the chart.
 * OpenedChartMessage turns the result into text for the user.
 */
#include "panel/NewChartChoice.h"

#include <exception>

#include "document/COrvaDoc.h"
#include "marketdata/ContractKey.h"
#include "marketdata/SpreadNotation.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/ChartsList.h"
#include "panel/SpreadsTab.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace orva::panel {

namespace {

using marketdata::VDate;

struct LongTermChoice {
    ChartChoiceKind kind;
    const wchar_t* text;
    const char* code;
};
// These codes go into a ContractKey just as a month's code does, so long-term charts need no
// separate path when opened.
constexpr LongTermChoice kLongTermChoices[] = {
    {ChartChoiceKind::LongTermDaily, L"Long-Term Daily", "$LD"},
    {ChartChoiceKind::LongTermWeekly, L"Long-Term Weekly", "$LW"},
    {ChartChoiceKind::LongTermMonthly, L"Long-Term Monthly", "$LM"},
};

bool MonthBefore(const MonthInCalendar& m, int year, int month) {
    return m.year < year || (m.year == year && m.month < month);
}

/// The charts a choice adds to the book: the chart itself, and a spread's legs.
std::vector<marketdata::ContractKey> KeysOfChoice(int symbolId, const ChartChoiceItem& item) {
    // The chart asked for must come last, after a spread's legs, because OpenChosenChart compares
    // the book's current chart with keys.back(). Any other kind yields a single key, which is both
    // first and last.
    if (item.kind != ChartChoiceKind::Spread) return {marketdata::ContractKey(symbolId, item.code)};
    const marketdata::ParsedSpread parsed = marketdata::SpreadParsedFromSymbol(item.code);
    const std::string one = marketdata::FormatYearMonthCode(parsed.months.leg1);
    const std::string two = marketdata::FormatYearMonthCode(parsed.months.leg2);
    return {marketdata::ContractKey(parsed.legs.symbolId1, one), marketdata::ContractKey(parsed.legs.symbolId2, two),
            marketdata::ContractKey(parsed.legs.count1, parsed.legs.symbolId1, one, parsed.legs.count2,
                                    parsed.legs.symbolId2, two)};
}

}  // namespace

// Expects the months in ascending order, since the first match is taken as the nearest. Returns -1
// only for an empty list; when no month qualifies, the last one is returned.
int NearestLiveMonth(const std::vector<MonthInCalendar>& months, const VDate& today,
                     const std::function<MonthDays(std::size_t)>& daysOf) {
    if (months.empty()) return -1;
    const std::size_t farthest = months.size() - 1;
    VDate day = today;
    // Read once and reused in the loop, so daysOf is called no more than once per month.
    const MonthDays farthestDays = daysOf(farthest);
    // When even the farthest month's bars end before today, the choice is made as of that last
    // bar. With data ending in March 2020 and a today in 2024, the month live in March 2020 is
    // proposed; judged by today, every month would look expired.
    if (!farthestDays.lastBar.IsUnset() && farthestDays.lastBar < today) day = farthestDays.lastBar;
    int year = 0, month = 0, dayOfMonth = 0;
    day.GetYmd(year, month, dayOfMonth);
    for (std::size_t i = 0; i < months.size(); ++i) {
        // A month delivered before the day's month stopped trading by its end.
        if (MonthBefore(months[i], year, month)) continue;
        const MonthDays days = i == farthest ? farthestDays : daysOf(i);
        if (days.lastBar.IsUnset()) continue;  // nothing traded yet
        const VDate& last = days.lastTradingDay.IsUnset() ? days.lastBar : days.lastTradingDay;
        // The comparison includes the day itself, so a month still counts as live on its last
        // trading day.
        if (last >= day) return static_cast<int>(i);
    }
    return static_cast<int>(farthest);
}

ChartChoices ChartChoicesFor(marketdata::VSymbolFutures& symbol, const VDate& today) {
    ChartChoices out;
    std::vector<MonthInCalendar> calendar;
    std::vector<std::string> codes;
    // The contract map is keyed by code, which is calendar order.
    for (auto it = symbol.ContractsBegin(); it != symbol.ContractsEnd(); ++it) {
        // The items, calendar and codes grow in step, so one index fits all three. Months must
        // therefore be added before any other kind of item, or the proposed index would point at
        // the wrong entry.
        out.items.push_back(
            {ChartChoiceKind::Month, platform::Utf8ToWide(it->second->GetDescription(0)), it->second->GetName()});
        calendar.push_back({it->second->GetYear(), it->second->GetMonth()});
        codes.push_back(it->first);
    }
    // Called only for the farthest month and for those from the day's month up to the first match,
    // so the bars of earlier months are not looked up here.
    out.proposed = NearestLiveMonth(calendar, today, [&](std::size_t i) {
        MonthDays days;
        if (!symbol.HasContract(codes[i])) {
            // A month whose bars cannot be read is passed over.
            platform::LogLine() << "The bars of " << symbol.GetName() << " " << codes[i] << " could not be read: Not found";
            return days;
        }
        const marketdata::FuturesDataHandle data = symbol.FindContract(codes[i]);
        if (!data->GetRecords().empty()) days.lastBar = data->GetRecords().back().GetDate();
        days.lastTradingDay = data->GetLastTradingDay();
        return days;
    });
    for (const LongTermChoice& choice : kLongTermChoices) out.items.push_back({choice.kind, choice.text, choice.code});
    const auto proposed = static_cast<std::size_t>(out.proposed);
    // The sign is tested first because -1 turns into a huge number in the unsigned copy. The last
    // month has no successor, so proposing it adds no spread.
    if (out.proposed >= 0 && proposed + 1 < codes.size()) {
        const std::string& near = codes[proposed];
        const std::string& next = codes[proposed + 1];
        out.items.push_back({ChartChoiceKind::Spread, platform::Utf8ToWide("Spread " + near + " / " + next),
                             "=1" + symbol.GetCode() + near + ":1" + symbol.GetCode() + next});
    }
    return out;
}

OpenedChart OpenChosenChart(document::COrvaDoc& book, int symbolId, const ChartChoiceItem& item) {
    std::vector<marketdata::ContractKey> keys;
    try {
        // Spread text is parsed here, and an exception from that is logged and reported as NoData
        // before the book is touched.
        keys = KeysOfChoice(symbolId, item);
    } catch (const std::exception& e) {
        platform::LogLine() << "The spread " << item.code << " names no spread of known symbols: " << e.what();
        return OpenedChart::NoData;
    }
    int added = 0;
    // Each comparison adds 0 or 1, so charts already in the book take no extra room: a spread with
    // one leg present counts as 2.
    for (const marketdata::ContractKey& key : keys) added += book.FindChartByName(key) == nullptr;
    // Checked before anything is opened, so a spread that does not fit leaves no stray legs in the
    // book.
    if (book.GetChartCount() + added > document::kMaxBookCharts) return OpenedChart::BookFull;
    const bool opened = item.kind == ChartChoiceKind::Spread ? OpenSpreadFromText(book, item.code)
                                                               : OpenChart(&book, keys.front());
    const document::BookChart* current = book.GetCurrentChart();
    // A true result from opening is not enough: the book's current chart must also carry the key
    // that was asked for.
    if (!opened || !current || current->GetContractKey() != keys.back()) return OpenedChart::NoData;
    return OpenedChart::Opened;
}

std::wstring OpenedChartMessage(OpenedChart result, const std::wstring& chartText) {
    switch (result) {
        case OpenedChart::Opened: return {};
        case OpenedChart::BookFull:
            return L"The chart " + chartText + L" was not opened: with its charts this book would hold more than " +
                   std::to_wstring(document::kMaxBookCharts) +
                   L" charts, as many as a book can hold. Remove a chart from the book to make room for it.";
        case OpenedChart::NoData:
            return L"The chart " + chartText +
                   L" could not be opened: its data is not in the data folder. Choose the commodity in the "
                   L"Commodity Chooser and download its data first.";
    }
    // Reached only if the value is none of the enumerators; it gives that path a defined, empty
    // result.
    return {};
}

}  // namespace orva::panel

/*
 * Turns an account's orders into a report of dated activity rows, words its outcome and writes it
 * as comma-separated or tab-separated text. BuildTradeLog walks the top-level orders and hands
 * each futures or option order to its own row builder, which applies the contract filter and date
 * range, appends rows and raises the counters in the shared TradeLogReport. TradeLogResultOf then
 * reads only the counters, while TradeLogText and SaveTradeLog read only the rows. For futures
 * orders the filter list and the row builder both take the contract text from TradeLogContract;
 * they must stay alike, because the filter is compared as text.
 */
#include "panel/TradeLog.h"

#include <algorithm>
#include <cwctype>

#include "marketdata/PriceText.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/DataSetInfo.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"

namespace orva::panel {

namespace {

using marketdata::VDate;
using trading::AssocPosition;
using trading::AssocSellLeg;
using trading::AssocSpreadBought;
using trading::AssocSpreadLeg;
using trading::FuturesOptionOrder;
using trading::FuturesOrder;
using trading::OrderKind;

std::wstring TradeLogWide(const std::string& text) { return platform::Utf8ToWide(text); }
std::wstring TradeLogDate(const VDate& date) { return TradeLogWide(date.Format(3)); }
// Both ends belong to the range: from the 3rd to the 5th takes in the 3rd and the 5th but not the
// 6th. A range whose end lies before its start holds no date.
bool TradeLogInRange(const VDate& date, const TradeLogRange& range) { return !(date < range.from) && !(range.to < date); }

bool TradeLogIsSpreadLeg(const FuturesOrder& order) { return order.TestAssociation(AssocSpreadLeg); }

/// The contract a row reports: the spread's for a spread leg.
std::wstring TradeLogContract(const FuturesOrder& order) {
    return TradeLogIsSpreadLeg(order) ? order.spreadKey.GetText() : order.contract.GetText();
}

// The same order type number reads differently for a spread leg: 2 is LMT for a plain order and
// LCO for a leg. Types 3 to 5 have no abbreviation for a leg and give an empty text.
std::wstring TradeLogTypeAbbreviation(const FuturesOrder& order) {
    static const wchar_t* const kFutures[] = {L"MKT", L"STP", L"LMT", L"MIT", L"MOC", L"MOO"};
    static const wchar_t* const kSpread[] = {L"SCO", L"MOC", L"LCO", L"", L"", L""};
    // Must come before the tables are indexed, as each has exactly six entries.
    if (order.orderType < 0 || order.orderType > 5) return {};
    return TradeLogIsSpreadLeg(order) ? kSpread[order.orderType] : kFutures[order.orderType];
}

// Prices take the symbol's own notation. If the id finds no symbol, the row is still produced,
// with two decimals, and the log records it.
std::wstring TradeLogPrice(const marketdata::ContractKey& key, double price) {
    if (const marketdata::VSymbolFutures* symbol = trading::FindFuturesSymbol(key.GetSymbolId()))
        return TradeLogWide(symbol->FormatPrice(price));
    platform::LogOnceLine() << "Trade log: " << key.BuildTextA() << " shown with two decimals: Symbol for id not found";
    return TradeLogWide(platform::FixedText(price, 2));
}

/// "%4.2f" of a spread's price, in dollars where the spread's chart shows them (cents mode).
std::wstring TradeLogSpreadNumber(const marketdata::ContractKey& spread, double value) {
    // Stays false when no symbol is found, so the value is then shown in its stored unit.
    bool centsMode = false;
    if (const marketdata::VSymbol* symbol = trading::FindSymbolOfKey(spread))
        centsMode = symbol->IsCentsMode();
    else
        platform::LogOnceLine() << "Trade log: " << spread.BuildTextA()
                                << " shown in its stored unit: " << trading::MissingSymbolReason(spread);
    return TradeLogWide(marketdata::DecimalPriceText(value, 2, centsMode, 4));
}

bool TradeLogSameText(const std::wstring& a, const std::wstring& b) {
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

// An empty filter and the all-charts item let each contract through. Any other filter must equal
// the contract text exactly, case included, unlike TradeLogSameText, so callers should pass an
// item of TradeLogFilterItems unchanged.
bool TradeLogMatchesFilter(const std::wstring& filter, const std::wstring& contract) {
    return filter.empty() || filter == kTradeLogAllCharts || filter == contract;
}

/// The rows of one futures order or spread leg: 0 when skipped, -1 without a history.
int TradeLogFuturesRows(const FuturesOrder& order, const std::wstring& filter, const TradeLogRange& range, int shown,
                        TradeLogReport& report) {
    const std::wstring contract = TradeLogContract(order);
    // Leaves before any counter is touched: position entries and orders of other contracts count
    // neither as searched nor as lacking a history.
    if (order.TestAssociation(AssocPosition) || !TradeLogMatchesFilter(filter, contract)) return 0;
    const auto& entries = order.history.Entries();
    // Without entries there is no placement date to show, so even a fill or cancellation of such
    // an order gives no row. It is counted in noHistory, from which TradeLogResultOf warns that
    // the report may be incomplete.
    if (entries.empty()) {
        ++report.noHistory;
        return -1;
    }
    // Counts each order that passed the filter and has a history, even if none of its dates turns
    // out to be in range.
    ++report.searched;
    const bool leg = TradeLogIsSpreadLeg(order);
    const std::wstring type = TradeLogTypeAbbreviation(order);
    // The first entry's date is the placement date on each row of this order, even when that date
    // itself lies outside the range.
    const std::wstring placement = TradeLogDate(entries.front().date);
    // A spread leg takes its words from the spread's direction, not its own side.
    const std::wstring side = leg ? (order.TestAssociation(AssocSpreadBought) ? L"Buy" : L"Sell")
                                  : (order.buy ? L"Buy" : L"Sell");
    int added = 0;
    // All rows of one order carry the same `shown` number, which ties them together in the report.
    auto add = [&](const VDate& date, std::wstring detail) {
        report.rows.push_back({placement, TradeLogDate(date), contract, std::move(detail), shown});
        ++added;
    };
    const trading::OrderHistoryEntry* previous = &entries.front();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const trading::OrderHistoryEntry& e = entries[i];
        if (TradeLogInRange(e.date, range)) {
            std::wstring detail;
            // The first entry is the order as placed, and each later one is a change from the
            // entry before it. A limit order to buy 2 at 450, then changed to 3 at 455, gives "Buy
            // 2 @ 450 LMT" and "MOV Buy 2 @ 450 LMT to 3 @ 455 LMT", with the prices in the
            // symbol's notation.
            if (i == 0) {
                detail = leg ? side + L" " + std::to_wstring(e.quantity) + L" @ " + TradeLogSpreadNumber(order.spreadKey, e.amount) + L" " + type +
                                   L" (Spread)"
                             : side + L" " + std::to_wstring(e.quantity) + L" @ " + TradeLogPrice(order.contract, e.amount) +
                                   L" " + type;
            } else if (leg) {
                detail = L"MOV " + side + L" " + std::to_wstring(previous->quantity) + L" @ " +
                         TradeLogSpreadNumber(order.spreadKey, previous->amount) + L" " + type + L"  to " + std::to_wstring(e.quantity) + L" @ " +
                         TradeLogSpreadNumber(order.spreadKey, e.amount) + L" " + type + L" (Spread)";
            } else {
                detail = L"MOV " + side + L" " + std::to_wstring(previous->quantity) + L" @ " +
                         TradeLogPrice(order.contract, previous->amount) + L" " + type + L" to " +
                         std::to_wstring(e.quantity) + L" @ " + TradeLogPrice(order.contract, e.amount) + L" " + type;
            }
            add(e.date, std::move(detail));
        }
        // Moves on even when the entry was out of range, so a change inside the range still shows
        // what it changed from.
        previous = &e;
    }
    // Fill and cancellation come from the order's own fields, not from its history, and follow the
    // history rows. A spread leg reports the fill of the spread, not its own leg's price.
    if (order.IsFilled() && TradeLogInRange(order.filledDate, range))
        add(order.filledDate, leg ? L"Fill " + std::to_wstring(order.quantity) + L" @ " + TradeLogSpreadNumber(order.spreadKey, order.spreadFill) +
                                        L" " + type + L" (Spread)"
                                  : L"Fill " + std::to_wstring(order.quantity) + L" @ " +
                                        TradeLogPrice(order.contract, order.filledPrice) + L" " + type);
    // A cancelled order is shown with its orderPrice, as it has no fill to report.
    if (order.cancelled && TradeLogInRange(order.cancelledDate, range))
        add(order.cancelledDate, leg ? L"Cancel " + std::to_wstring(order.quantity) + L" @ " +
                                           TradeLogSpreadNumber(order.spreadKey, order.orderPrice) + L" " + type + L" (Spread)"
                                     : L"Cancel " + std::to_wstring(order.quantity) + L" @ " +
                                           TradeLogPrice(order.contract, order.orderPrice) + L" " + type);
    return added;
}

// Gives one row for the option order itself and one for each child order, its exercise. The
// history is not consulted, so options never add to noHistory.
int TradeLogOptionRows(const FuturesOptionOrder& order, const std::wstring& filter, const TradeLogRange& range, int shown,
                       TradeLogReport& report) {
    const std::wstring contract = order.contract.GetText();
    if (order.TestAssociation(AssocPosition) || !TradeLogMatchesFilter(filter, contract)) return 0;
    int added = 0;
    if (TradeLogInRange(order.orderDate, range)) {
        // An option counts as searched only if its order date is in range, whereas a futures order
        // is counted before its dates are looked at.
        ++report.searched;
        // What the option was bought or sold at: its fill once filled (an
        // order at the market has no premium of its own), else its limit.
        const double price = order.IsFilled() ? order.filledPrice : order.GetPremium();
        double pointValue = 0.0;
        std::wstring premium;
        if (const marketdata::VSymbolFutures* symbol = trading::FindFuturesSymbol(order.contract.GetSymbolId())) {
            pointValue = symbol->GetPointValue();
            premium = TradeLogWide(symbol->FormatOptionPrice(price));
        } else {
            platform::LogOnceLine() << "Trade log: the option of " << order.contract.BuildTextA()
                                    << " shown with two decimals: Symbol for id not found";
            premium = TradeLogWide(platform::FixedText(price, 2));
        }
        // The first piece is made a std::wstring because two plain literals cannot be joined with
        // +.
        std::wstring detail = std::wstring(order.IsBuy() ? L"Buy" : L"Sell") + L" " +
                              std::to_wstring(order.GetQuantity()) + L" " +
                              TradeLogPrice(order.contract, order.GetStrike()) + L" " +
                              (order.IsCall() ? L"Call" : L"Put") + L" @ ";
        // A negative price stands for an order without a premium. Otherwise the money amount is
        // price times point value: 12.5 at a point value of 50 ends in "for $625.00".
        if (price < 0.0)
            detail += L"MKT";  // not filled yet, at the market
        else
            detail += premium + L" for $" + TradeLogWide(platform::FixedText(price * pointValue, 2));
        report.rows.push_back({TradeLogDate(order.orderDate), TradeLogDate(order.filledDate), contract, detail, shown});
        ++added;
    }
    // Each child is tested by its own date, so an exercise inside the range appears even when the
    // option was ordered before it. The row names the child's contract but the option's strike.
    for (const auto& child : order.Children()) {
        if (!TradeLogInRange(child->orderDate, range)) continue;
        const std::wstring detail = L"Exercise " + std::to_wstring(child->quantity) + L" " +
                                    (order.IsPut() ? L"Put" : L"Call") + L" @ " +
                                    TradeLogPrice(order.contract, order.GetStrike());
        report.rows.push_back(
            {TradeLogDate(child->orderDate), TradeLogDate(child->filledDate), child->contract.GetText(), detail, shown});
        ++added;
    }
    return added;
}

}  // namespace

// TradeLogText fills its cells in this order and measures exactly four columns; a new column must
// be added in both places.
std::vector<std::wstring> TradeLogHeader() { return {L"Placement Date", L"Activity Date", L"Contract", L"Activity Detail"}; }

// Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3 pages. No rows still make one page, and
// a page size below 1 is taken as 1, which also avoids dividing by zero.
int TradeLogPageCount(std::size_t rows, int rowsPerPage) {
    const std::size_t per = static_cast<std::size_t>(std::max(rowsPerPage, 1));
    return std::max(1, static_cast<int>((rows + per - 1) / per));
}

// Pages count from 1, and the result is the first row and the row after the last. Page 3 of 45
// rows at 20 a page is {40, 45}; a page past the end gives {45, 45}, which is empty.
std::pair<std::size_t, std::size_t> TradeLogPageRows(int page, int rowsPerPage, std::size_t rows) {
    const std::size_t per = static_cast<std::size_t>(std::max(rowsPerPage, 1));
    // Needed before the subtraction below, where page 0 would become a huge unsigned number.
    if (page < 1) return {0, 0};
    const std::size_t first = std::min(rows, static_cast<std::size_t>(page - 1) * per);
    return {first, std::min(rows, first + per)};
}

TradeLogRange InitialTradeLogRange(trading::OrvaAccount& account) {
    TradeLogRange range;
    range.to = account.GetDate();
    const trading::OrvaDeposit* first = account.GetFirstTransaction();
    // An account without transactions starts the day before its current date.
    range.from = first ? first->date : range.to - 1;
    // The day-of-week number 6 is a Friday.
    while (range.from.GetDayOfWeek() > 5) range.from = range.from - 1;
    return range;
}

// Offers the all-charts item first, then in ascending order each contract that has a history entry
// within the range. The spelling is the one the rows use, so a chosen item can be passed straight
// to BuildTradeLog.
std::vector<std::wstring> TradeLogFilterItems(const trading::OrvaAccount& account, const TradeLogRange& range) {
    std::vector<std::wstring> items{kTradeLogAllCharts};
    auto consider = [&](const FuturesOrder& order) {
        // The row builder skips these orders too, so their contracts are not offered on their
        // account.
        if (order.TestAssociation(AssocPosition)) return;
        const std::wstring contract = TradeLogContract(order);
        for (const std::wstring& item : items)
            if (TradeLogSameText(item, contract)) return;
        const auto& entries = order.history.Entries();
        if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return TradeLogInRange(e.date, range); })) return;
        // The search starts behind the all-charts item, which keeps it at index 0 whatever the
        // contracts are called. With A and C listed, B goes in before C.
        auto at = std::find_if(items.begin() + 1, items.end(), [&](const std::wstring& item) { return item > contract; });
        items.insert(at, contract);
    };
    for (const auto& top : account.Orders().Orders()) {
        if (top->Kind() != OrderKind::Futures) continue;
        const auto& order = static_cast<const FuturesOrder&>(*top);
        consider(order);
        // The link is followed only from the leg not marked as the sell leg, so a pair is not
        // walked from both ends. A leg without a partner is accepted.
        if (TradeLogIsSpreadLeg(order) && !order.TestAssociation(AssocSellLeg))
            if (const FuturesOrder* second = order.LinkedOrder()) consider(*second);
    }
    return items;
}

// Ignores case. A remembered contract no longer in the list falls back to index 0, which is the
// all-charts item in a list from TradeLogFilterItems.
int TradeLogFilterSelection(const std::vector<std::wstring>& items, const std::wstring& remembered) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (TradeLogSameText(items[i], remembered)) return static_cast<int>(i);
    return 0;
}

// Each order gets the value of `displayed` before it is raised. If the first and third orders have
// rows and the second has none, their rows carry 0 and 1, so the numbers run without gaps.
TradeLogReport BuildTradeLog(const trading::OrvaAccount& account, const TradeLogRange& range,
                             const std::wstring& filter) {
    TradeLogReport report;
    for (const auto& top : account.Orders().Orders()) {
        int added = 0;
        // The kind is checked before each static_cast, which does no check of its own. Orders of
        // other kinds add nothing.
        if (top->Kind() == OrderKind::Futures)
            added = TradeLogFuturesRows(static_cast<const FuturesOrder&>(*top), filter, range, report.displayed, report);
        else if (top->Kind() == OrderKind::Option)
            added = TradeLogOptionRows(static_cast<const FuturesOptionOrder&>(*top), filter, range, report.displayed,
                                       report);
        // Tests for more than 0 because a futures order without a history returns -1.
        if (added > 0) ++report.displayed;
    }
    return report;
}

// Two questions choose among four texts: whether any order lacked a history, and whether any order
// is displayed. Three orders displayed with none lacking a history give picture 1; none displayed
// gives picture 2. When histories are missing, picture keeps its default.
TradeLogResult TradeLogResultOf(const TradeLogReport& report) {
    TradeLogResult r;
    const std::wstring searched = std::to_wstring(report.searched), displayed = std::to_wstring(report.displayed),
                       missing = std::to_wstring(report.noHistory);
    if (report.noHistory == 0 && report.displayed > 0) {
        r.status = L"  History report generated successfully.";
        r.detail = L"History report generation was successfull. All " + searched +
                   L" orders\nwere searched. " + displayed +
                   L" orders had activity matching the specified\ncriteria, and are displayed in the generated report.";
        r.picture = 1;
    } else if (report.noHistory == 0) {
        r.status = L"  No matching order entries found.";
        r.detail = L"History report generation was successfull. No orders\nmatched the specified criterion. No orders "
                   L"are displayed.";
        r.picture = 2;
    } else if (report.displayed > 0) {
        r.status = L"  History report generated; some orders were unable to be included.";
        r.detail = L"History report generation was successfull. Only " + displayed +
                   L" orders match\nthe specified criteria are displayed. " + missing +
                   L" orders were unable to be\nincluded int the creation of this report because they did not have\n"
                   L"history information. Some of the orders that were not included may\nhave matched the criteria, "
                   L"but were not included because they did\nnot have history information. The report may not be "
                   L"accurate.";
    } else {
        r.status = L"  No matching orders found; some orders were unable to be included.";
        r.detail = L"History report generation was successfull.\nNo orders matched the specified criterion.\nNo orders "
                   L"are displayed. " +
                   missing +
                   L" orders were\nignored in creating this report because they\ndid not have history information. "
                   L"This could\nbe because they were created before Quorvane\ntracked order history. Because some of\n"
                   L"those orders may have matched the criterion,\nthe report is not completely accurate.";
    }
    return r;
}

std::string TradeLogText(const TradeLogReport& report, bool commaSeparated) {
    std::vector<std::vector<std::wstring>> lines{TradeLogHeader()};
    for (const TradeLogRow& row : report.rows) lines.push_back({row.placement, row.activity, row.contract, row.detail});
    std::string out;
    if (commaSeparated) {
        for (const auto& cells : lines) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (i) out += ',';
                // CsvField gets each cell on its own, before the separators are added, so it never
                // sees the commas between columns.
                out += CsvField(platform::WideToUtf8(cells[i]));
            }
            out += "\r\n";
        }
        return out;
    }
    // The heading line is measured too, so a column is at least as wide as its heading: "Placement
    // Date" has 14 characters, and a date of 10 is padded with 4 spaces. Each width is the maximum
    // of its column, so the subtraction below cannot go under zero.
    std::size_t widths[4] = {0, 0, 0, 0};
    for (const auto& cells : lines)
        for (std::size_t i = 0; i < 4; ++i) widths[i] = std::max(widths[i], cells[i].size());
    for (const auto& cells : lines) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (i) out += '\t';
            out += platform::WideToUtf8(cells[i]);
            // The padding counts wide characters, not UTF-8 bytes, so a letter that takes two
            // bytes does not shorten it.
            out.append(widths[i] - cells[i].size(), ' ');
        }
        out += "\r\n";
    }
    return out;
}

// Only the last extension counts, in any case: "a.CSV" is Comma and "a.csv.txt" is Tab. A name
// without an extension is Unsupported.
TradeLogFormat TradeLogFormatOf(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Taking the character as unsigned char matters, since std::tolower is undefined for negative
    // values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".csv") return TradeLogFormat::Comma;
    if (ext == ".txt") return TradeLogFormat::Tab;
    return TradeLogFormat::Unsupported;
}

// The name has no extension; .csv or .txt must be added before SaveTradeLog accepts it. A book
// titled Corn gives "Corn Report".
std::wstring TradeLogFileName(const std::wstring& bookTitle) {
    return bookTitle.empty() ? std::wstring(L"Report") : bookTitle + L" Report";
}

// Returns an empty text on success and otherwise a message saying what went wrong. The extension
// is checked first, so an unsupported one is refused before any file is written.
std::string SaveTradeLog(const TradeLogReport& report, const std::filesystem::path& file) {
    const TradeLogFormat format = TradeLogFormatOf(file);
    if (format == TradeLogFormat::Unsupported) return "Brokers report can only be saved as csv or txt file.";
    std::string error;
    if (!platform::WriteFileAtomically(file, TradeLogText(report, format == TradeLogFormat::Comma),
                                         platform::AtomicWriteOptions{}, &error))
        return "The report could not be written to " + file.string() + ": " + error;
    return {};
}

}  // namespace orva::panel

// The trade log report: rows of futures orders with their history, fills
// and cancellations, spread legs, options and exercises over a date range;
// the contract filter; the result texts; the two text forms byte for byte;
// and the save by file extension.
#include "panel/TradeLog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "marketdata/VSymbolFutures.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/TempDir.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {
namespace {

using marketdata::VDate;

VDate TradeLogDay(int y, int m, int d) {
    VDate date;
    date.SetYmd(y, m, d);
    return date;
}

// Turns a wide text to UTF-8 for the option lines, so both sides of those comparisons are plain
// std::string values.
std::string TradeLogU8(const std::wstring& text) { return platform::WideToUtf8(text); }

/// An account of corn orders made by the tests, over the sample symbol database.
class TradeLogAccount : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because a fatal failure in SetUp keeps the test body from running: a test
        // may then dereference the shared database without checking the pointer again.
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        key_ = marketdata::ContractKey(sampledata::test::kCorn, sampledata::test::NthContract(sampledata::test::kCorn, 0));
        // A second corn contract, different from key_, so that tests can tell which of two keys a
        // row or a filter item was taken from.
        other_ = marketdata::ContractKey(sampledata::test::kCorn, sampledata::test::NthContract(sampledata::test::kCorn, 1));
        account_.asOfDate = TradeLogDay(2024, 3, 29);
    }
    // Builds a limit order from its history and hands its ownership to the account. The returned
    // reference is to the order inside the account, so a test can go on shaping it (fill,
    // cancellation, associations) and the next BuildTradeLog sees the change.
    trading::FuturesOrder& AddFutures(const marketdata::ContractKey& key, bool buy,
                                      std::vector<trading::OrderHistoryEntry> history) {
        auto order = std::make_unique<trading::FuturesOrder>();
        order->contract = key;
        order->buy = buy;
        // The order carries the quantity of its latest entry: a history of 2, 3, 3 gives 3, the
        // number the fill and cancel rows show. An empty history has no back() to read, so it
        // falls to 1.
        order->quantity = history.empty() ? 1 : history.back().quantity;
        order->orderType = trading::kLimit;
        // A fill date equal to the order date stands for an order not yet filled: tests that leave
        // it so expect no fill row. A test that wants a fill moves filledDate to a later day.
        if (!history.empty()) order->orderDate = order->filledDate = history.front().date;
        // The braces in the tests give date, amount, quantity, while Add takes date, quantity,
        // amount; keep the two orders apart when adding entries.
        for (const auto& e : history) order->history.Add(e.date, e.quantity, e.amount);
        return static_cast<trading::FuturesOrder&>(account_.Orders().Add(std::move(order)));
    }
    // Expected prices go through the corn symbol's own formatter, so the tests compare the
    // report's use of that notation and do not spell the notation out.
    std::wstring Price(double value) const {
        return platform::Utf8ToWide(trading::FuturesSymbolOf(key_.GetSymbolId()).FormatPrice(value));
    }
    // The report's date cells are expected in VDate's format 3.
    static std::wstring Date(const VDate& d) { return platform::Utf8ToWide(d.Format(3)); }
    // Keeps the row order, so comparing the result with a list checks the sequence of the rows as
    // well as their texts.
    std::vector<std::wstring> Details(const TradeLogReport& report) const {
        std::vector<std::wstring> details;
        for (const TradeLogRow& row : report.rows) details.push_back(row.detail);
        return details;
    }

    // gtest makes a new fixture object for each test, so the orders one test adds are not seen by
    // the next.
    trading::OrvaAccount account_;
    marketdata::ContractKey key_, other_;
};

// Takes one order through its whole life: three history entries, then a fill and a cancellation,
// each on its own day, so that a narrower range can cut out a single event.
TEST_F(TradeLogAccount, FuturesHistoryFillAndCancelRows) {
    const VDate d1 = TradeLogDay(2024, 3, 4), d2 = TradeLogDay(2024, 3, 11), d3 = TradeLogDay(2024, 3, 18);
    trading::FuturesOrder& order = AddFutures(key_, true, {{d1, 400.0f, 2}, {d2, 402.5f, 3}, {d3, 404.0f, 3}});
    // Later than the order date, which makes the order filled; the day also lies after the last
    // history entry, so the fill row follows the moves.
    order.filledDate = TradeLogDay(2024, 3, 20);
    order.filledPrice = 404.25;
    order.cancelled = true;
    order.cancelledDate = TradeLogDay(2024, 3, 22);
    // The cancel row is expected at this working price of 404, not at the fill price of 404.25.
    order.orderPrice = 404.0;

    const TradeLogReport whole = BuildTradeLog(account_, {TradeLogDay(2024, 3, 1), TradeLogDay(2024, 3, 29)}, L"");
    // Three history entries give one placement and two moves. A move names both ends in full, even
    // where only the price changed, as in the step from 3 at 402.5 to 3 at 404.
    const std::vector<std::wstring> expected{
        L"Buy 2 @ " + Price(400) + L" LMT",
        L"MOV Buy 2 @ " + Price(400) + L" LMT to 3 @ " + Price(402.5) + L" LMT",
        L"MOV Buy 3 @ " + Price(402.5) + L" LMT to 3 @ " + Price(404) + L" LMT",
        L"Fill 3 @ " + Price(404.25) + L" LMT",
        L"Cancel 3 @ " + Price(404) + L" LMT",
    };
    EXPECT_EQ(Details(whole), expected);
    // Fatal, unlike the comparison before it: the lines below index up to rows[4] and must not run
    // on a shorter report.
    ASSERT_EQ(whole.rows.size(), 5u);
    EXPECT_EQ(whole.rows[0].placement, Date(d1));
    EXPECT_EQ(whole.rows[2].activity, Date(d3));
    EXPECT_EQ(whole.rows[3].activity, Date(order.filledDate));
    EXPECT_EQ(whole.rows[4].activity, Date(order.cancelledDate));
    EXPECT_EQ(whole.rows[4].placement, Date(d1)) << "every row shows the first placement";
    EXPECT_EQ(whole.rows[0].contract, key_.GetText());
    // The counters count orders, not rows: five rows of one order still give 1.
    EXPECT_EQ(whole.searched, 1);
    EXPECT_EQ(whole.displayed, 1);

    // Only the third entry in range: one move from the second entry.
    const TradeLogReport late = BuildTradeLog(account_, {TradeLogDay(2024, 3, 15), TradeLogDay(2024, 3, 19)}, L"");
    // The range of 15 to 19 March holds only the entry of 18 March; the fill on the 20th and the
    // cancellation on the 22nd fall after it. The move still starts from 402.5, so the previous
    // entry is read even though its own date is outside the range.
    EXPECT_EQ(Details(late), std::vector<std::wstring>{expected[2]});
    // The cancel row goes when the order is no longer cancelled.
    order.cancelled = false;
    // The cancellation date is still set and still in the range, so it is the flag that decides
    // whether the row appears.
    EXPECT_EQ(BuildTradeLog(account_, {TradeLogDay(2024, 3, 1), TradeLogDay(2024, 3, 29)}, L"").rows.size(), 4u);
}

// Mixes the kinds of order that are counted differently: a spread leg with history, a futures
// order without any, a position order, and an option whose exercise falls in a later month than
// its purchase.
TEST_F(TradeLogAccount, SpreadLegsOrdersWithoutHistoryAndOptions) {
    // A sold spread: its first leg buys, but the lines take the spread's side.
    trading::FuturesOrder& leg = AddFutures(key_, true, {{TradeLogDay(2024, 3, 5), 12.5f, 1}, {TradeLogDay(2024, 3, 6), 3.25f, 2}});
    // AssocSpreadBought is left unset, which makes the spread a sold one: the rows say Sell
    // although the leg's own buy flag is true.
    leg.SetAssociation(trading::AssocSpreadLeg, true);
    leg.spreadKey = other_;
    // The order type picks the suffix of the lines: LCO here, LMT for kLimit and MOC for
    // kSpreadMarketOnClose.
    leg.orderType = trading::kSpreadLimit;
    leg.filledDate = TradeLogDay(2024, 3, 7);
    // A leg's fill row takes its price from spreadFill, so this value appears as 3.50.
    leg.spreadFill = 3.5;
    // An order without history and a position order.
    AddFutures(key_, false, {});
    trading::FuturesOrder& position = AddFutures(key_, true, {{TradeLogDay(2024, 3, 5), 400.0f, 1}});
    // Its history entry lies in March, yet a position order gives no row and enters neither
    // searched nor noHistory in the counts below.
    position.SetAssociation(trading::AssocPosition, true);
    // An option bought before the range and exercised inside it.
    auto option = std::make_unique<trading::FuturesOptionOrder>();
    option->contract = key_;
    option->side = trading::kBuyCall;
    option->strike = 410;
    option->optionQuantity = 2;
    option->premium = 5.5;
    option->orderDate = TradeLogDay(2024, 2, 1);
    option->filledDate = TradeLogDay(2024, 2, 2);
    option->filledPrice = 5.5;
    auto exercise = std::make_unique<trading::FuturesOrder>();
    exercise->contract = key_;
    // Differs from the option's quantity of 2, so the 1 in the exercise line can only be the
    // exercise order's own quantity.
    exercise->quantity = 1;
    exercise->orderDate = TradeLogDay(2024, 3, 12);
    exercise->filledDate = TradeLogDay(2024, 3, 13);
    // The exercise is a child of the option and has to be attached before the option itself is
    // moved into the account, after which the local pointer is null. The child has no history
    // either, but noHistory stays at 1, for the plain order added above.
    option->AddChild(std::move(exercise));
    auto& opt = static_cast<trading::FuturesOptionOrder&>(account_.Orders().Add(std::move(option)));

    const TradeLogRange march{TradeLogDay(2024, 3, 1), TradeLogDay(2024, 3, 29)};
    TradeLogReport report = BuildTradeLog(account_, march, L"");
    // The spacing is part of the expected text: a spread's move has two spaces before "to", where
    // a plain futures move has one.
    EXPECT_EQ(Details(report), (std::vector<std::wstring>{L"Sell 1 @ 12.50 LCO (Spread)",
                                                          L"MOV Sell 1 @ 12.50 LCO  to 2 @ 3.25 LCO (Spread)",
                                                          L"Fill 2 @ 3.50 LCO (Spread)", L"Exercise 1 Call @ " + Price(410)}));
    EXPECT_EQ(report.rows[0].contract, other_.GetText()) << "a leg reports the spread's contract";
    // The leg's three rows share order 0, so the exercise row gets 1; the number rises per
    // displayed order, not per row.
    EXPECT_EQ(report.rows[3].order, 1) << "the second order displayed";
    EXPECT_EQ(report.searched, 1) << "the exercised option placed before the range is not searched";
    // Displayed may exceed searched: the leg counts in both, the exercised option only here.
    EXPECT_EQ(report.displayed, 2);
    EXPECT_EQ(report.noHistory, 1);
    EXPECT_EQ(TradeLogResultOf(report).status, L"  History report generated; some orders were unable to be included.");

    // The option's own row when it was placed in the range.
    const TradeLogReport february = BuildTradeLog(account_, {TradeLogDay(2024, 2, 1), TradeLogDay(2024, 2, 29)}, L"");
    const double pointValue = trading::FuturesSymbolOf(key_.GetSymbolId()).GetPointValue();
    // February holds only the option's purchase; the leg, the position and the exercise are dated
    // in March.
    ASSERT_EQ(february.rows.size(), 1u);
    // The dollar amount is the price times the point value for one contract: the line says Buy 2,
    // but the 2 does not enter the amount.
    EXPECT_EQ(TradeLogU8(february.rows[0].detail),
              TradeLogU8(L"Buy 2 " + Price(410) + L" Call @ " +
                         platform::Utf8ToWide(trading::FuturesSymbolOf(key_.GetSymbolId()).FormatOptionPrice(5.5)) +
                         L" for $" + platform::Utf8ToWide(platform::FixedText(5.5 * pointValue, 2))));
    // The activity date is the fill on 2 February, not the placement on 1 February.
    EXPECT_EQ(february.rows[0].activity, Date(opt.filledDate));
}

// With hedging on, corn is shown in dollars: so is a corn calendar spread's
// price on its rows, as its chart and its order dialog show it, and a futures
// row beside it.
TEST_F(TradeLogAccount, SpreadRowsReadInTheUnitOfTheirChartInCentsMode) {
    // This database is shared by the tests of the program, so a changed hedging setting would
    // outlast this test unless it is put back.
    marketdata::VSymbolDatabase& db = *sampledata::test::SharedSampleDatabase();
    // Restores the hedging setting when the test ends, however it ends. Members are initialised in
    // the order of their declaration, so db has to stay above was, whose initialiser reads through
    // it.
    struct HedgingScope {
        marketdata::VSymbolDatabase& db;
        bool was = db.IsHedgingEnabled();
        ~HedgingScope() { db.SetHedgingEnabled(was); }
    } scope{db};
    const marketdata::ContractKey spread(1, key_.GetSymbolId(), key_.GetContractCode(), 1, other_.GetSymbolId(),
                                         other_.GetContractCode());
    trading::FuturesOrder& leg = AddFutures(key_, true, {{TradeLogDay(2024, 3, 5), -4.5f, 1}, {TradeLogDay(2024, 3, 6), -4.25f, 1}});
    leg.SetAssociation(trading::AssocSpreadLeg, true);
    // Marks the spread as bought, which gives Buy in the rows; without this flag a leg reads as
    // Sell.
    leg.SetAssociation(trading::AssocSpreadBought, true);
    leg.spreadKey = spread;
    leg.orderType = trading::kSpreadMarketOnClose;
    leg.filledDate = TradeLogDay(2024, 3, 7);
    leg.spreadFill = -4.25;
    AddFutures(key_, true, {{TradeLogDay(2024, 3, 8), 370.75f, 1}});
    const TradeLogRange march{TradeLogDay(2024, 3, 1), TradeLogDay(2024, 3, 29)};
    struct Case {
        const char* name;
        bool hedging;
        std::vector<std::wstring> details;
    };
    // With hedging on, the price is divided by 100 and shown with four decimals: -4.25 cents
    // becomes -0.0425 and 370.75 becomes 3.7075. With it off, the spread keeps two decimals.
    const Case cases[] = {
        {"hedging off: cents", false,
         {L"Buy 1 @ -4.50 MOC (Spread)", L"MOV Buy 1 @ -4.50 MOC  to 1 @ -4.25 MOC (Spread)",
          L"Fill 1 @ -4.25 MOC (Spread)"}},
        {"hedging on: dollars", true,
         {L"Buy 1 @ -0.0450 MOC (Spread)", L"MOV Buy 1 @ -0.0450 MOC  to 1 @ -0.0425 MOC (Spread)",
          L"Fill 1 @ -0.0425 MOC (Spread)", L"Buy 1 @ 3.7075 LMT"}},
    };
    for (const Case& c : cases) {
        // Has to precede both the report and the call of Price below, since the prices are written
        // in the unit in force at that moment.
        db.SetHedgingEnabled(c.hedging);
        std::vector<std::wstring> details = c.details;
        // The futures order was added after the spread leg, so its row is expected last; the
        // dollar case already lists it.
        if (!c.hedging) details.push_back(L"Buy 1 @ " + Price(370.75) + L" LMT");  // the symbol's own notation
        EXPECT_EQ(Details(BuildTradeLog(account_, march, L"")), details) << c.name;
    }
}

// An option's purchase or sale reads at what it was bought or sold: its fill
// once filled (a market order has no premium: -1), its limit while pending;
// the amount is one contract's.
TEST_F(TradeLogAccount, AnOptionReadsAtItsFillOrItsLimit) {
    const marketdata::VSymbolFutures& symbol = trading::FuturesSymbolOf(key_.GetSymbolId());
    // Returns a function that shapes an order later. The inner lambda copies the three values,
    // because the parameters are gone by the time the case loop calls it.
    auto option = [&](double premium, bool filled, double filledPrice) {
        return [=](trading::FuturesOptionOrder& o) {
            o.premium = premium;
            // Reads the order's own placement date, so that date must be set before the shape is
            // applied; one day later means filled, the same day means pending.
            o.filledDate = filled ? o.orderDate + 1 : o.orderDate;
            o.filledPrice = filledPrice;
        };
    };
    struct Case {
        const char* name;
        std::function<void(trading::FuturesOptionOrder&)> shape;
        int side;
        std::wstring expected;
    };
    // The price and amount part of an option line: the price in the symbol's option notation, then
    // the price times the point value with two decimals.
    auto at = [&](double price) {
        return platform::Utf8ToWide(symbol.FormatOptionPrice(price)) + L" for $" +
               platform::Utf8ToWide(platform::FixedText(price * symbol.GetPointValue(), 2));
    };
    // The sold put has a limit of 3.0 and a fill of 3.25, so only a line that prefers the fill
    // passes. A pending order without a limit has no price to multiply, so its line ends at MKT
    // without an amount.
    const Case cases[] = {
        {"a call bought at the market, filled at 4.125", option(-1.0, true, 4.125), trading::kBuyCall,
         L"Buy 1 " + Price(370) + L" Call @ " + at(4.125)},
        {"a put sold with a limit, filled above it", option(3.0, true, 3.25), trading::kSellPut,
         L"Sell 1 " + Price(370) + L" Put @ " + at(3.25)},
        {"a call with a limit, pending", option(2.5, false, 0.0), trading::kBuyCall,
         L"Buy 1 " + Price(370) + L" Call @ " + at(2.5)},
        {"a call at the market, pending", option(-1.0, false, 0.0), trading::kBuyCall,
         L"Buy 1 " + Price(370) + L" Call @ MKT"},
    };
    for (const Case& c : cases) {
        // A new account for each case, so that the single row checked below belongs to this case's
        // order.
        trading::OrvaAccount account;
        auto o = std::make_unique<trading::FuturesOptionOrder>();
        o->contract = key_;
        o->side = c.side;
        o->strike = 370;
        o->optionQuantity = 1;
        o->orderDate = TradeLogDay(2024, 2, 5);
        // Runs after orderDate is set, from which the shape derives the fill date, and before the
        // order is moved away.
        c.shape(*o);
        account.Orders().Add(std::move(o));
        const TradeLogReport report = BuildTradeLog(account, {TradeLogDay(2024, 2, 1), TradeLogDay(2024, 2, 29)}, L"");
        ASSERT_EQ(report.rows.size(), 1u) << c.name;
        EXPECT_EQ(TradeLogU8(report.rows[0].detail), TradeLogU8(c.expected)) << c.name;
    }
}

// Four orders over three contracts: two of the same contract must merge into one item, and the one
// whose only entry is in January must not be listed for March.
TEST_F(TradeLogAccount, TheFilterListsContractsWithHistoryInTheRange) {
    AddFutures(other_, true, {{TradeLogDay(2024, 3, 5), 400.0f, 1}});
    AddFutures(key_, true, {{TradeLogDay(2024, 3, 6), 400.0f, 1}});
    AddFutures(key_, false, {{TradeLogDay(2024, 3, 7), 401.0f, 1}});
    AddFutures(marketdata::ContractKey(sampledata::test::kCorn, sampledata::test::NthContract(sampledata::test::kCorn, 2)),
               true, {{TradeLogDay(2024, 1, 7), 401.0f, 1}});
    const TradeLogRange march{TradeLogDay(2024, 3, 1), TradeLogDay(2024, 3, 29)};
    std::vector<std::wstring> expected{kTradeLogAllCharts, key_.GetText(), other_.GetText()};
    // Starts after the first item, so that "All Charts" stays at the top whatever the contract
    // codes sort to.
    std::sort(expected.begin() + 1, expected.end());
    const std::vector<std::wstring> items = TradeLogFilterItems(account_, march);
    EXPECT_EQ(items, expected) << "one item per contract, in code order; none without history in the range";

    // Filtered: only the orders of exactly that contract.
    const TradeLogReport one = BuildTradeLog(account_, march, key_.GetText());
    // One placement row for each of the two orders of key_; neither has a fill date after its
    // order date, so no fill rows are added.
    ASSERT_EQ(one.rows.size(), 2u);
    for (const TradeLogRow& row : one.rows) EXPECT_EQ(row.contract, key_.GetText());
    // The selection survives a rebuild when its contract is still listed.
    EXPECT_EQ(TradeLogFilterSelection(items, other_.GetText()), static_cast<int>(std::find(items.begin(), items.end(), other_.GetText()) - items.begin()));
    // A contract no longer listed falls back to index 0, the "All Charts" item.
    EXPECT_EQ(TradeLogFilterSelection(items, L"NOPE"), 0);
}

TEST_F(TradeLogAccount, TheInitialRangeEndsAtTheAccountDate) {
    // The Friday rule applies to both sources of the start date. From Saturday 30 March 2024, the
    // day before is Friday the 29th, so the range starts on Thursday the 28th; a first transaction
    // on Friday 12 January starts it on the 11th.
    struct Case {
        const char* name;
        VDate accountDate;
        std::optional<VDate> firstTransaction;
        VDate from;
    } cases[] = {
        {"no transaction: the day before", TradeLogDay(2024, 3, 27), std::nullopt, TradeLogDay(2024, 3, 26)},
        {"no transaction, the day before a Friday", TradeLogDay(2024, 3, 30), std::nullopt, TradeLogDay(2024, 3, 28)},
        {"the first transaction's date", TradeLogDay(2024, 3, 27), TradeLogDay(2024, 1, 9), TradeLogDay(2024, 1, 9)},
        {"a Friday transaction moves to Thursday", TradeLogDay(2024, 3, 27), TradeLogDay(2024, 1, 12),
         TradeLogDay(2024, 1, 11)},
    };
    for (const Case& c : cases) {
        trading::OrvaAccount account;
        account.asOfDate = c.accountDate;
        // Without this call the account has no transaction, which is the case that starts from the
        // day before the account date.
        if (c.firstTransaction) account.InsertTransaction({*c.firstTransaction, 100.0, true});
        const TradeLogRange range = InitialTradeLogRange(account);
        EXPECT_EQ(range.to, c.accountDate) << c.name;
        EXPECT_EQ(range.from.Format(1), c.from.Format(1)) << c.name;
    }
}

// The four cases pair "some or no orders displayed" with "some or no orders without history". The
// check mark and the cross belong to the two cases with noHistory at 0; once an order lacked a
// history, the picture is left unchanged.
TEST(TradeLogResults, StatusDetailAndPictureOfEachCase) {
    struct Case {
        const char* name;
        int searched, displayed, noHistory;
        const wchar_t* status;
        const wchar_t* detailStart;
        int picture;
    } cases[] = {
        {"all found", 3, 2, 0, L"  History report generated successfully.",
         L"History report generation was successfull. All 3 orders\nwere searched. 2 orders had activity", 1},
        {"nothing found", 3, 0, 0, L"  No matching order entries found.",
         L"History report generation was successfull. No orders\nmatched the specified criterion. No orders are "
         L"displayed.",
         2},
        {"some without history", 3, 2, 4, L"  History report generated; some orders were unable to be included.",
         L"History report generation was successfull. Only 2 orders match\nthe specified criteria are displayed. 4 "
         L"orders were unable to be\nincluded int the creation",
         0},
        {"none found, some without history", 3, 0, 4,
         L"  No matching orders found; some orders were unable to be included.",
         L"History report generation was successfull.\nNo orders matched the specified criterion.\nNo orders are "
         L"displayed. 4 orders were\nignored",
         0},
    };
    for (const Case& c : cases) {
        TradeLogReport report;
        report.searched = c.searched;
        report.displayed = c.displayed;
        report.noHistory = c.noHistory;
        const TradeLogResult result = TradeLogResultOf(report);
        EXPECT_EQ(result.status, c.status) << c.name;
        // Only the start of the detail is compared, letter by letter, so a change of wording has
        // to be made here too. A detail shorter than the expected start makes substr return what
        // there is, and the comparison fails without an exception.
        EXPECT_EQ(result.detail.substr(0, std::wcslen(c.detailStart)), c.detailStart) << c.name;
        EXPECT_EQ(result.picture, c.picture) << c.name;
    }
}

// Two rows chosen for the quoting rules: the dates hold commas, the second detail holds quotes,
// and the contract and the first detail hold neither.
TradeLogReport SmallTradeLog() {
    TradeLogReport report;
    report.rows.push_back({L"Mon Jan 02, 2012", L"Tue Jan 03, 2012", L"C2012H", L"Buy 1 @ 640-2 LMT", 0});
    report.rows.push_back({L"Mon Jan 02, 2012", L"Wed Jan 04, 2012", L"C2012H", L"Say \"hi\"", 0});
    return report;
}

TEST(TradeLogTextForms, TabAndCommaSeparatedBytes) {
    const TradeLogReport report = SmallTradeLog();
    // Each column is as wide as its widest text, header included. The dates have 16 characters, so
    // "Placement Date" with 14 gets two spaces; "Contract" has 8, so "C2012H" gets two. The last
    // column is padded as well, before the CR LF.
    EXPECT_EQ(TradeLogText(report, false),
              "Placement Date  \tActivity Date   \tContract\tActivity Detail  \r\n"
              "Mon Jan 02, 2012\tTue Jan 03, 2012\tC2012H  \tBuy 1 @ 640-2 LMT\r\n"
              "Mon Jan 02, 2012\tWed Jan 04, 2012\tC2012H  \tSay \"hi\"         \r\n");
    // No padding in this form. A field is quoted only where it needs it, and a quote inside
    // becomes two, so the detail Say "hi" ends in three quotes.
    EXPECT_EQ(TradeLogText(report, true),
              "Placement Date,Activity Date,Contract,Activity Detail\r\n"
              "\"Mon Jan 02, 2012\",\"Tue Jan 03, 2012\",C2012H,Buy 1 @ 640-2 LMT\r\n"
              "\"Mon Jan 02, 2012\",\"Wed Jan 04, 2012\",C2012H,\"Say \"\"hi\"\"\"\r\n");
    // A spread's contract would read as a formula: it is quoted as text.
    TradeLogReport spread;
    spread.rows.push_back({L"Mon Jan 02, 2012", L"Tue Jan 03, 2012", L"=1@C2026N:1@C2026Z", L"Fill 1 @ -4.25 MOC (Spread)", 0});
    // The contract holds no comma or quote, yet it is quoted and gets an apostrophe in front
    // because it begins with an equals sign. The detail contains a minus but does not begin with
    // it, and stays bare.
    EXPECT_EQ(TradeLogText(spread, true),
              "Placement Date,Activity Date,Contract,Activity Detail\r\n"
              "\"Mon Jan 02, 2012\",\"Tue Jan 03, 2012\",\"'=1@C2026N:1@C2026Z\",Fill 1 @ -4.25 MOC (Spread)\r\n");
    // Widths count characters, not bytes.
    TradeLogReport wide;
    wide.rows.push_back({L"\u00e9", L"a", L"b", L"c", 0});
    const std::string text = TradeLogText(wide, false);
    // The accented letter is one character but two bytes in UTF-8. The header's 14 characters set
    // the width, so 13 spaces follow; counting bytes would give 12.
    EXPECT_NE(text.find("\xc3\xa9" + std::string(13, ' ') + "\ta"), std::string::npos) << text;
}

TEST(TradeLogTextForms, SavedByTheFileExtension) {
    orva::test::TempDir dir;
    const TradeLogReport report = SmallTradeLog();
    // Binary mode keeps the CR LF pairs as they are on disk, so the file can be compared byte for
    // byte with TradeLogText.
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    // The upper-case extension must select the comma form just as a lower-case one does.
    EXPECT_EQ(SaveTradeLog(report, dir.Path() / "r.CSV"), "");
    EXPECT_EQ(read(dir.Path() / "r.CSV"), TradeLogText(report, true));
    EXPECT_EQ(SaveTradeLog(report, dir.Path() / "r.txt"), "");
    EXPECT_EQ(read(dir.Path() / "r.txt"), TradeLogText(report, false));
    EXPECT_EQ(SaveTradeLog(report, dir.Path() / "r.doc"), "Brokers report can only be saved as csv or txt file.");
    // The extension is refused before anything is written, so no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "r.doc"));
    // A folder in the file's place: the write fails and says so.
    std::filesystem::create_directory(dir.Path() / "taken.csv");
    EXPECT_NE(SaveTradeLog(report, dir.Path() / "taken.csv"), "");
    // A new report has the permission the user's umask gives; one saved
    // over keeps its own.
    for (const auto& [mask, mode] : {std::pair{077u, 0600u}, std::pair{022u, 0644u}, std::pair{002u, 0664u}}) {
        // The umask belongs to the whole process, so it is changed only around the save. A new
        // file gets 0666 without the masked bits: 022 gives 0644, 077 gives 0600 and 002 gives
        // 0664.
        const mode_t previous = ::umask(mask);
        // Each mask gets its own file name, since a file that already exists would keep its old
        // permission and hide the effect of the mask.
        const std::filesystem::path file = dir.Path() / ("umask" + std::to_string(mask) + ".csv");
        // Not a fatal check: an early return here would skip the line that restores the umask.
        EXPECT_EQ(SaveTradeLog(report, file), "");
        ::umask(previous);
        const struct stat st = [&] {
            // Zeroed first, so that a failed stat call leaves mode 0 and the check below fails.
            struct stat s{};
            ::stat(file.c_str(), &s);
            return s;
        }();
        // Drops the file type bits, which st_mode holds beside the permission bits.
        EXPECT_EQ(st.st_mode & 0777, mode) << "under umask 0" << std::oct << mask;
    }
    // Narrows the existing file to 0600, which differs from the 0644 a new file gets under the
    // common umask of 022, so a save that replaced the permission would show there.
    std::filesystem::permissions(dir.Path() / "r.txt", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
    EXPECT_EQ(SaveTradeLog(report, dir.Path() / "r.txt"), "");
    EXPECT_EQ(std::filesystem::status(dir.Path() / "r.txt").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(TradeLogFileName(L"Corn Book"), L"Corn Book Report");
    EXPECT_EQ(TradeLogFileName(L""), L"Report");
}

// Checks the page count and the row range together, including the page numbers and page sizes
// outside the normal range.
TEST(TradeLogPages, RowsSplitIntoPagesUnderTheHeader) {
    struct Case {
        const char* name;
        std::size_t rows;
        int perPage;
        int pages;
        int page;
        std::pair<std::size_t, std::size_t> range;
    };
    // Ranges are half open and stop at the row count: 11 rows at 10 a page give 2 pages, the
    // second being [10, 11). A page beyond the last starts and ends at the row count, page 0 gives
    // {0, 0}, and 0 rows per page counts as 1, so 3 rows make 3 pages.
    const Case cases[] = {
        {"no rows: the header alone", 0, 10, 1, 1, {0, 0}},
        {"one row", 1, 10, 1, 1, {0, 1}},
        {"a full page", 10, 10, 1, 1, {0, 10}},
        {"one row over a page: its second page", 11, 10, 2, 2, {10, 11}},
        {"three pages: the middle one", 30, 10, 3, 2, {10, 20}},
        {"a page beyond the last is empty", 30, 10, 3, 4, {30, 30}},
        {"page 0 is no page", 30, 10, 3, 0, {0, 0}},
        {"rows per page below 1 count as 1", 3, 0, 3, 3, {2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TradeLogPageCount(c.rows, c.perPage), c.pages) << c.name;
        EXPECT_EQ(TradeLogPageRows(c.page, c.perPage, c.rows), c.range) << c.name;
    }
}

}  // namespace
}  // namespace orva::panel

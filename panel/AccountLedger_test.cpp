// The account ledger's rows, filters, cell texts, sorting, columns and menu:
// on the sample book's account (corn positions from a spread, an option
// position, a closed position and the opening deposit) and on orders and
// transactions made by the tests for the cases the sample does not hold.
#include "panel/AccountLedger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "testsupport/FakePrompter.h"
#include "trading/ContractLookup.h"
#include "trading/HedgeInfo.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {
namespace {

// Cell texts are wide, while FixedText and CentsText give narrow strings. Converting the cell lets
// the two be compared directly, joined with "$" or "%", and passed to std::stod.
std::string LedgerU8(const std::wstring& text) { return platform::WideToUtf8(text); }

/// Sets LC_ALL for the scope (the user's number format is read from it).
class LedgerLocaleScope {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may stop being valid once the environment changes. Scopes may nest: each restores what it
    // found when it was made.
    explicit LedgerLocaleScope(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    // A variable that was not set before is removed again rather than set to an empty text, so
    // code that asks whether LC_ALL exists sees the same answer as before the scope.
    ~LedgerLocaleScope() {
        if (old_) setenv("LC_ALL", old_->c_str(), 1);
        else unsetenv("LC_ALL");
    }
    /// The locale exists on this system (its decimal point is `decimal`).
    static bool Has(const char* value, const wchar_t* decimal) {
        // The probe sets the locale for the length of this call alone. The result is worked out
        // before the scope is destroyed, so the format is read under `value` and the caller's
        // LC_ALL is back on return.
        LedgerLocaleScope scope(value);
        // Both parts must match. A format with the right decimal point but without groups of three
        // digits counts as missing, since the expected texts such as "10,000" and "1.234,50" need
        // the grouping too.
        return settings::UserNumberFormat().decimal == decimal && settings::UserNumberFormat().grouping == 3;
    }

private:
    // Empty means LC_ALL was not set at all, which is kept apart from a variable set to an empty
    // text.
    std::optional<std::string> old_;
};

/// A ledger source over the book that can hide the current chart and the charts of contracts.
class LedgerTestSource final : public LedgerSource {
public:
    // The closed positions are a snapshot that DocLedgerSource fills in Refresh. Without this call
    // the Closed Positions view would start empty, whatever the account holds.
    explicit LedgerTestSource(document::COrvaDoc& doc) : inner_(&doc) { inner_.Refresh(); }
    trading::OrvaAccount* Account() override { return inner_.Account(); }
    // The flag is read on each call, so a test can hide the chart halfway through and the next row
    // collection sees the change. The book itself is not touched.
    chart::OrvaChart* CurrentChart() override { return noCurrentChart ? nullptr : inner_.CurrentChart(); }
    chart::OrvaChart* ChartOf(const marketdata::ContractKey& key) override {
        // Null here stands for a contract whose chart is not open, the case in which cells that
        // need a close price have nothing to show. CurrentChart is not affected by this flag.
        return noCharts ? nullptr : inner_.ChartOf(key);
    }
    const std::vector<ClosedPosition>& ClosedPositions() override { return inner_.ClosedPositions(); }
    void Refresh() override { inner_.Refresh(); }
    bool noCurrentChart = false;
    bool noCharts = false;

private:
    // Borrows the document and keeps the snapshot of closed positions. A test that changes the
    // account must call Refresh before it lists the Closed Positions view, or it gets the closings
    // from before the change.
    DocLedgerSource inner_;
};

// Gives each test its own registry, prompter and freshly opened sample book, so a test may add
// orders or change positions without touching the next one. Tests go through source_ to the ledger
// functions and through Account() to the same account behind them, so a change made on one side
// shows on the other.
class LedgerOnSampleBook : public ::testing::Test {
protected:
    // The order matters: the shared database is asked for first, then the book is opened, then the
    // source is made. An ASSERT that fails here keeps the test body from running, so the tests can
    // use source_ without checking it for null.
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        // Made after the book is open because its constructor takes the closed positions at once.
        // Made earlier, it would hold the snapshot of a document without the sample account.
        source_ = std::make_unique<LedgerTestSource>(doc_);
    }
    trading::OrvaAccount& Account() { return doc_.GetAccount(); }
    std::wstring Cell(int view, const LedgerItem& row, int column) {
        return LedgerCellText(*source_, view, row, column);
    }
    /// The symbol of the sample corn contracts.
    static marketdata::VSymbolFutures& Corn(const marketdata::ContractKey& key) {
        // The lookup goes by the symbol id of the key and holds nothing specific to corn. It
        // returns a reference to the symbol, whose formatting functions and contract size supply
        // the expected texts.
        return trading::FuturesSymbolOf(key.GetSymbolId());
    }

    // Members are built from top to bottom and destroyed in reverse. The registry and the prompter
    // therefore exist before the document and outlive it, and source_, which points at doc_, goes
    // first.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    std::unique_ptr<LedgerTestSource> source_;
};

// Checks each view against the account itself instead of fixed counts: rows must carry the
// association of their view, and the sizes must equal those of the account's own lists. Changes to
// the sample book then break this test only where a kind of row disappears.
TEST_F(LedgerOnSampleBook, EachViewListsItsObjectsOfTheAccount) {
    // Open Positions: the corn position orders of the bought spread and the option position.
    const std::vector<LedgerItem> open = BuildLedgerRows(*source_, kOpenPositions, kShowAll, 0, 0);
    // Stops the test on an empty list. The loop below would pass without checking anything, and
    // open.front() further down would have no element to return.
    ASSERT_FALSE(open.empty());
    int futures = 0, options = 0;
    for (const LedgerItem& row : open) {
        ASSERT_NE(row.Order(), nullptr);
        EXPECT_TRUE(row.Order()->TestAssociation(trading::AssocPosition)) << "only position orders";
        // The comparison yields 0 or 1, so each sum counts the rows of one kind.
        futures += row.Kind() == LedgerKind::Futures;
        options += row.Kind() == LedgerKind::Option;
    }
    EXPECT_GE(futures, 1);
    EXPECT_GE(options, 1);
    // Pending Orders: no position order and nothing filled.
    for (const LedgerItem& row : BuildLedgerRows(*source_, kPendingOrders, kShowAll, 0, 0)) {
        EXPECT_FALSE(row.Order()->TestAssociation(trading::AssocPosition));
        EXPECT_FALSE(row.Order()->IsFilled());
    }
    // Closed Positions: the account's closings; Deposits: every transaction.
    EXPECT_EQ(BuildLedgerRows(*source_, kClosedPositions, kShowAll, 0, 0).size(),
              ClosedPositionsOf(Account()).size());
    // Keeps the size comparison above from passing as 0 against 0.
    EXPECT_FALSE(ClosedPositionsOf(Account()).empty());
    EXPECT_EQ(BuildLedgerRows(*source_, kDepositsWithdrawals, kShowAll, 0, 0).size(), Account().Transactions().size());
    // Without an active book nothing is listed and no cell has a text.
    DocLedgerSource none(nullptr);
    EXPECT_TRUE(BuildLedgerRows(none, kOpenPositions, kShowAll, 0, 0).empty());
    // The row itself still points at a live order. The text is empty because the source has no
    // account, which LedgerCellText looks at before it formats anything by view.
    EXPECT_EQ(LedgerCellText(none, kOpenPositions, open.front(), 1), L"");
}

// Works out each cell a second time from the order, the symbol and the chart, then compares the
// texts. Futures and options take separate branches because their gains come from different
// places: the futures gain from the profit stored in the position, the option gain from the
// premium at the account's bar.
TEST_F(LedgerOnSampleBook, OpenPositionCellsFollowTheChartsAtTheAccountDate) {
    const std::vector<LedgerItem> open = BuildLedgerRows(*source_, kOpenPositions, kShowAll, 0, 0);
    for (const LedgerItem& row : open) {
        const trading::OrderBase& order = *row.Order();
        SCOPED_TRACE(LedgerU8(order.contract.GetText()));
        chart::OrvaChart* chart = source_->ChartOf(order.contract);
        // A missing chart must end the test here, since the next line dereferences the pointer.
        ASSERT_NE(chart, nullptr) << "the sample book has a chart of each position";
        // The close has to come from the bar of the account date and not from the chart's last
        // bar, which can be later when the account stands in the past.
        const int bar = AccountBarIndex(*source_, *chart);
        const double fill = order.GetFilledPrice();
        EXPECT_EQ(Cell(kOpenPositions, row, 0), platform::Utf8ToWide(order.filledDate.Format(1)));
        EXPECT_EQ(Cell(kOpenPositions, row, 2), platform::Utf8ToWide(Corn(order.contract).GetName()));
        if (const trading::FuturesOrder* f = row.FuturesOrder()) {
            // The side turns a falling price into a gain for a short position. Sold at 400 with a
            // close of 390, the percentage is -1 x (390 - 400) / 400 x 100 = 2.50.
            const double side = f->buy ? 1.0 : -1.0;
            const double close = chart->GetClose(bar);
            const double commission = trading::FuturesOrder::GetCommission();
            EXPECT_EQ(Cell(kOpenPositions, row, 1), f->contract.GetText());
            EXPECT_EQ(Cell(kOpenPositions, row, 3), f->positionHasLegs ? L"Futures/Spread" : L"Futures");
            EXPECT_EQ(Cell(kOpenPositions, row, 5), f->buy ? L"Long" : L"Short");
            EXPECT_EQ(Cell(kOpenPositions, row, 6), std::to_wstring(f->quantity));
            EXPECT_EQ(Cell(kOpenPositions, row, 7), platform::Utf8ToWide(Corn(f->contract).FormatPrice(fill)));
            EXPECT_EQ(Cell(kOpenPositions, row, 8), chart->FormatClose(bar));
            EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 9)),
                      platform::FixedText(side * (close - fill) / fill * 100.0, 2) + "%");
            // The stored open profit already has the commission taken off, so the gain cell adds
            // it back. With a stored profit of 475 on 2 contracts at 12.50 each, column 11 reads
            // $500.00, column 12 $25.00 and column 13 $475.00.
            EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 11)),
                      "$" + platform::FixedText(f->GetOpenProfit() + f->quantity * commission, 2));
            // The gain per lot is the "Gain" of one contract, also for an
            // average that the price decimals do not hold (the average of three
            // fills kept by a position down to one contract).
            {
                // The row hands out a const pointer, but the order belongs to the account of this
                // test. It is changed in place, because the cells read this very object, and put
                // back below.
                auto& position = const_cast<trading::FuturesOrder&>(*f);
                const double keptPrice = position.filledPrice;
                const std::int32_t keptQuantity = position.quantity;
                const double keptProfit = position.GetOpenProfit();
                struct Shape {
                    double price;
                    std::int32_t quantity;
                };
                // The first shape is the position as the account holds it. The second adds a third
                // of a point and drops to one contract, a price that cannot be written exactly in
                // decimals, so a cell that worked from the rounded price text would show another
                // amount.
                for (const Shape shape : {Shape{keptPrice, keptQuantity}, Shape{keptPrice + 1.0 / 3.0, 1}}) {
                    position.filledPrice = shape.price;
                    position.quantity = shape.quantity;
                    // Changing price and quantity does not by itself change the stored profit. The
                    // position is valued again on the chart of its own contract, and the expected
                    // text is then taken from the new profit.
                    for (const trading::AccountChart* c : Account().Host()->BookCharts())
                        if (c->GetContractKey() == position.contract) Account().ValuePosition(position, *c, false);
                    const std::wstring gain = Cell(kOpenPositions, row, 11);
                    EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 10)),
                              "$" + platform::FixedText((position.GetOpenProfit() + position.quantity * commission) /
                                                            position.quantity, 2))
                        << "at " << shape.price << " for " << shape.quantity;
                    // Dividing by one contract changes nothing, so the two cells must agree to the
                    // last digit. A difference would mean that they round at different steps.
                    if (shape.quantity == 1) EXPECT_EQ(Cell(kOpenPositions, row, 10), gain) << "one contract";
                }
                // All three values go back, the stored profit included, because it does not follow
                // the price and quantity on its own. The checks below read the same order through
                // `f` and would otherwise see the single contract.
                position.filledPrice = keptPrice;
                position.quantity = keptQuantity;
                position.SetOpenProfit(keptProfit);
            }
            EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 12)), "$" + platform::FixedText(commission * f->quantity, 2));
            EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 13)), "$" + platform::FixedText(f->GetOpenProfit(), 2));
            // With the contract's chart closed, the chart's cells are empty and the account's stay.
            source_->noCharts = true;
            // Columns 8 to 10 need the contract's chart and are blank without it, while 11 to 13
            // are built from the stored profit and the commission. The flag has to be cleared
            // afterwards, or the next row would fail at the chart assertion.
            for (int column : {8, 9, 10}) EXPECT_EQ(Cell(kOpenPositions, row, column), L"") << column;
            for (int column : {11, 12, 13}) EXPECT_NE(Cell(kOpenPositions, row, column), L"") << column;
            source_->noCharts = false;
        } else if (const trading::FuturesOptionOrder* o = row.OptionOrder()) {
            EXPECT_EQ(Cell(kOpenPositions, row, 1),
                      o->contract.GetText() + L" " + platform::Utf8ToWide(Corn(o->contract).FormatOptionPrice(o->GetStrike())) +
                          (o->IsCall() ? L" Call" : L" Put"));
            EXPECT_EQ(Cell(kOpenPositions, row, 3), L"Option");
            // The gain is (value - cost) x the open quantity to the cent, as
            // the account and the marker take it, and the gain per lot is that
            // gain over the open quantity (-12.50 on 2 lots is -6.25 a lot),
            // for one contract and for two.
            {
                // Changed in place for the same reason as the futures position: the cells read the
                // account's own order. Only the quantity is altered, so one value is enough to
                // restore it.
                auto& position = const_cast<trading::FuturesOptionOrder&>(*o);
                const std::int32_t keptQuantity = position.GetQuantity();
                bool estimated = false;
                // The premium value is compared with the filled price times the point value, so
                // both sides of the subtraction are dollars for one lot. The strike is narrowed to
                // float for the call, and `estimated` is an output this test does not look at.
                const double value =
                    chart->GetOptionPremiumValue(bar, static_cast<float>(o->GetStrike()), o->IsCall() ? 'C' : 'P', estimated);
                const double cost = o->filledPrice * chart->GetPointValue();
                for (const std::int32_t lots : {1, 2}) {
                    position.SetQuantity(lots);
                    // Read back from the order after the quantity is set, since the gain follows
                    // the open quantity, while the total at the end of this branch takes its
                    // commission from the whole quantity.
                    const double held = position.GetOpenQuantity();
                    // The gain is rounded to the cent for the whole holding first, and the gain
                    // per lot divides that rounded amount. A sold option with a cost of 500 and a
                    // value of 512.50 on 2 lots gives (500 - 512.50) x 2 = -25.00, which is -12.50
                    // a lot.
                    const double gain = platform::CentRounded((o->IsBuy() ? value - cost : cost - value) * held);
                    EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 11)), "$" + platform::CentsText(gain)) << lots;
                    EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 10)), "$" + platform::CentsText(gain / held)) << lots;
                }
                // Restored before the total is checked, because that check uses the quantity of
                // the order as the account holds it.
                position.SetQuantity(keptQuantity);
            }
            // The total subtracts the commission of the whole order quantity.
            const double gain = std::stod(LedgerU8(Cell(kOpenPositions, row, 11)).substr(1));
            EXPECT_EQ(LedgerU8(Cell(kOpenPositions, row, 13)),
                      "$" + platform::FixedText(gain - o->GetQuantity() * trading::FuturesOptionOrder::GetCommission(), 2));
        }
        // The view has 14 columns with the ids 0 to 13, so 14 is the first id past the end and
        // must give an empty text for both kinds of rows.
        EXPECT_EQ(Cell(kOpenPositions, row, 14), L"") << "no column 14";
    }
}

// The filters narrow in steps: a row of the current chart's contract also has its base symbol, and
// a row of the base symbol is in the full list. The sizes must follow that order in each view, and
// the keys of the kept rows are then checked one by one.
TEST_F(LedgerOnSampleBook, FiltersByTheCurrentChartAndItsBaseSymbol) {
    chart::OrvaChart* current = source_->CurrentChart();
    ASSERT_NE(current, nullptr);
    const marketdata::ContractKey key = current->GetContractKey();
    // Deposits and withdrawals are left out of the loop. Their rows have neither an order nor a
    // closed position, so there is no contract to compare.
    for (int view : {kPendingOrders, kOpenPositions, kClosedPositions}) {
        const auto all = BuildLedgerRows(*source_, view, kShowAll, 0, 0);
        const auto chartOnly = BuildLedgerRows(*source_, view, kCurrentChartOnly, 0, 0);
        const auto base = BuildLedgerRows(*source_, view, kCurrentBaseSymbol, 0, 0);
        EXPECT_LE(chartOnly.size(), base.size()) << view;
        EXPECT_LE(base.size(), all.size()) << view;
        for (const LedgerItem& row : chartOnly) {
            // Order() is null for a closed position, so its key has to come from the
            // ClosedPosition itself. Asking for the order first would dereference null.
            const marketdata::ContractKey rowKey = row.Closed() ? row.Closed()->key : row.Order()->contract;
            EXPECT_EQ(rowKey, key) << "view " << view;
        }
        for (const LedgerItem& row : base) {
            const marketdata::ContractKey rowKey = row.Closed() ? row.Closed()->key : row.Order()->contract;
            // The roots are compared and not the keys, because contracts of different months are
            // different keys with the same root.
            EXPECT_EQ(marketdata::SymbolRoot(rowKey.BuildTextA()), marketdata::SymbolRoot(key.BuildTextA()));
        }
    }
    // The sample's positions are all corn: the base-symbol filter on a corn chart keeps them all.
    EXPECT_EQ(BuildLedgerRows(*source_, kOpenPositions, kCurrentBaseSymbol, 0, 0).size(),
              BuildLedgerRows(*source_, kOpenPositions, kShowAll, 0, 0).size());

    // Without a current chart, filters 1 and 2 keep the futures rows only.
    source_->noCurrentChart = true;
    // Both filters are run, since each has to cope with a missing chart. Option rows and closed
    // positions drop out, while futures rows stay although there is no contract to match them
    // with.
    for (int filter : {kCurrentChartOnly, kCurrentBaseSymbol}) {
        const auto open = BuildLedgerRows(*source_, kOpenPositions, filter, 0, 0);
        // The loop below says nothing about an empty list, so the list must have rows before their
        // kind is worth checking.
        ASSERT_FALSE(open.empty());
        for (const LedgerItem& row : open) EXPECT_EQ(row.Kind(), LedgerKind::Futures);
        EXPECT_TRUE(BuildLedgerRows(*source_, kClosedPositions, filter, 0, 0).empty());
    }
}

// "Days til Exp" counts the days to the last trading day while the contract
// trades, and a position held past it reads "Expired", never a negative count.
TEST_F(LedgerOnSampleBook, DaysTilExpCountDownToTheLastDayThenReadExpired) {
    // The days are counted from the account's date and not from today's, so the result does not
    // depend on when the test runs.
    const marketdata::VDate date = Account().GetDate();
    const marketdata::ContractKey corn = source_->CurrentChart()->GetContractKey();
    marketdata::VSymbolFutures& symbol = Corn(corn);
    // The corn months before the current chart's, up to the one that ended last.
    std::string ended;
    // Walks the contracts in their stored order and keeps the last code seen before the current
    // chart's. If the current contract is the first one, `ended` stays empty and the assertion
    // below stops the test.
    for (auto it = symbol.ContractsBegin(); it != symbol.ContractsEnd() && it->first != corn.GetContractCode(); ++it)
        ended = it->first;
    ASSERT_FALSE(ended.empty());
    // These orders live on the stack and are never added to the account. The rows only point at
    // them, so they have to stay in scope until the last cell is read.
    trading::FuturesOrder live, past;
    live.SetContract(corn);
    past.SetContract(marketdata::ContractKey(corn.GetSymbolId(), ended));
    // Without the contract's data there is no last day to count to, and the lines below
    // dereference these pointers.
    ASSERT_TRUE(live.ContractData() && past.ContractData());
    ASSERT_LT(past.ContractData()->GetContractDate(), date) << ended << " has ended";
    for (trading::FuturesOrder* o : {&live, &past}) {
        o->buy = true;
        o->quantity = 1;
        // Ordered 30 days and filled 29 days before the account date, so both are plain open
        // positions by then. The contract's end is what tells them apart.
        o->SetAllDates(date - 30);
        o->SetFilled(400.0, date - 29);
        o->SetAssociation(trading::AssocPosition, true);
    }
    LedgerItem liveRow, pastRow;
    liveRow.SetFuturesOrder(&live);
    pastRow.SetFuturesOrder(&past);
    // The expected count is the difference of two day numbers: a contract ending on day 40,010
    // seen on day 40,000 reads "10 days".
    const int left = live.ContractData()->GetContractDate().GetDayNumber() - date.GetDayNumber();
    ASSERT_GT(left, 0);
    EXPECT_EQ(Cell(kOpenPositions, liveRow, 4), std::to_wstring(left) + L" days");
    EXPECT_EQ(Cell(kOpenPositions, pastRow, 4), L"Expired");
    // The pending view's formatter is given a position order here. It formats whatever row it
    // gets, as choosing the rows of a view is the work of CollectLedgerRows, so both views can be
    // checked with one object.
    EXPECT_EQ(Cell(kPendingOrders, pastRow, 4), L"Expired");
}

// The sample book does not hold an order of each kind and type, so the orders are made here and
// their cells asked for directly. None is added to the account, which supplies just its date and
// the symbol.
TEST_F(LedgerOnSampleBook, PendingOrderCellsOfEachKind) {
    // The physical quantity is written with the user's thousands separator, so "10,000" holds only
    // under this locale. The scope is opened first and lasts until the end of the test.
    LedgerLocaleScope english("en_US.UTF-8");
    if (!LedgerLocaleScope::Has("en_US.UTF-8", L".")) GTEST_SKIP() << "en_US.UTF-8 is not installed";
    const marketdata::ContractKey corn = source_->CurrentChart()->GetContractKey();
    marketdata::VSymbolFutures& symbol = Corn(corn);
    const marketdata::VDate date = Account().GetDate();

    trading::FuturesOrder market, stop, spreadLeg, unknownType;
    // The shared fields are set once for the four orders, and the lines below change just what a
    // case depends on. Order and fill date are equal here, which matters for the status of the
    // stop.
    for (trading::FuturesOrder* o : {&market, &stop, &spreadLeg, &unknownType}) {
        o->SetContract(corn);
        o->orderDate = date;
        o->filledDate = date;
        o->quantity = 3;
        o->orderPrice = 4.5;
    }
    market.orderType = trading::kMarket;
    market.buy = true;
    // The side is left at its default, and the "Sell" case of the table relies on that.
    stop.orderType = trading::kStop;
    spreadLeg.orderType = trading::kLimit;
    spreadLeg.SetAssociation(trading::AssocSpreadLeg, true);
    // A type number the ledger has no word for. The cell must stay empty instead of showing a
    // wrong name.
    unknownType.orderType = 9;
    trading::FuturesOrder placedLater;
    placedLater.SetContract(corn);
    placedLater.orderType = trading::kStop;
    placedLater.orderDate = date;
    // A fill date one day before the order date makes this stop "To-Be-Placed", whereas `stop`,
    // with equal dates, is "Pending". The two orders together fix the boundary: equal dates
    // already count as pending.
    placedLater.filledDate = date - 1;
    trading::FuturesOptionOrder option;
    // No premium limit is set on this order. The price cell then formats -1.0 through the symbol,
    // and the table expects that same text.
    option.contract = corn;
    option.side = trading::kSellPut;
    option.strike = 400;
    option.optionQuantity = 2;
    option.orderDate = date;
    // Left without an order date on purpose: the date column has to be empty for it, not show the
    // first day of the calendar.
    trading::FuturesPhysicalOrder physical;
    physical.SetContract(corn);
    physical.quantity = 10000;
    physical.buy = true;
    physical.orderPrice = 3.5;

    // Picks the setter from the pointer's type, so the table can name an object of any of the
    // three order kinds. The setter records the kind together with the address, and the ledger
    // reads the object back by that kind.
    auto row = [](auto* object) {
        LedgerItem item;
        using T = std::remove_cv_t<std::remove_pointer_t<decltype(object)>>;
        if constexpr (std::is_same_v<T, trading::FuturesOrder>) item.SetFuturesOrder(object);
        else if constexpr (std::is_same_v<T, trading::FuturesOptionOrder>) item.SetOptionOrder(object);
        else item.SetPhysicalOrder(object);
        return item;
    };
    // The number of contracts in brackets is cut to a whole number, not rounded. With a contract
    // size of 5,000 units, 10,000 units give 2, and 9,000 would give 1.
    const std::wstring size = std::to_wstring(static_cast<int>(10000 / symbol.GetContractSize()));
    struct Case {
        const char* name;
        LedgerItem row;
        int column;
        std::wstring expected;
    };
    // Each row names one object, one column id and the exact text. Texts that depend on the
    // symbol, such as prices and the unit, are built with the symbol's own formatter, so a change
    // of the sample symbol does not break the table.
    const Case cases[] = {
        {"market order's date", row(&market), 0, platform::Utf8ToWide(date.Format(1))},
        {"instrument of a futures order", row(&market), 3, L"Futures"},
        {"instrument of a spread leg", row(&spreadLeg), 3, L"Spread"},
        {"instrument of an option", row(&option), 3, L"Option"},
        {"instrument of a physical order", row(&physical), 3, L"Physical"},
        {"side of a bought order", row(&market), 5, L"Buy"},
        {"side of a sold order", row(&stop), 5, L"Sell"},
        {"side of a sold put", row(&option), 5, L"Sell"},
        {"quantity", row(&market), 6, L"3"},
        {"option quantity", row(&option), 6, L"2"},
        {"physical quantity in units and contracts", row(&physical), 6,
         L"10,000 " + platform::Utf8ToWide(symbol.GetUnitAbbrev()) + L" (" + size + L")"},
        {"market type", row(&market), 7, L"Market"},
        {"stop type", row(&stop), 7, L"Stop"},
        {"limit type", row(&spreadLeg), 7, L"Limit"},
        {"unknown type", row(&unknownType), 7, L""},
        {"option type", row(&option), 7, L"Market"},
        {"physical type", row(&physical), 7, L"Cash"},
        {"order price", row(&stop), 8, platform::Utf8ToWide(symbol.FormatPrice(4.5))},
        {"option without a premium limit", row(&option), 8, platform::Utf8ToWide(symbol.FormatOptionPrice(-1.0))},
        {"pending market order", row(&market), 10, L"To-Be-Placed"},
        {"pending stop", row(&stop), 10, L"Pending"},
        {"stop whose fill date is before its order date", row(&placedLater), 10, L"To-Be-Placed"},
        {"option status", row(&option), 10, L"To-Be-Placed"},
        {"physical status", row(&physical), 10, L"To-Be-Placed"},
        {"physical order without a date", row(&physical), 0, L""},
        {"no column 11", row(&market), 11, L""},
    };
    // Goes through LedgerCellText and not the pending formatter itself, so the choice of the
    // formatter by view is covered as well.
    for (const Case& c : cases) EXPECT_EQ(LedgerU8(Cell(kPendingOrders, c.row, c.column)), LedgerU8(c.expected)) << c.name;
}

// Needs no book, since FormatDepositCell takes the row alone. The amounts follow the user's number
// format, which is why the same table is run under two locales with opposite separators.
TEST(LedgerDeposits, CellTextsUnderEnglishAndCommaDecimalLocales) {
    // The four transactions cover the sign and the account: a plain deposit, one at day 0, an
    // amount of 0, and a negative one whose last field is false, which adds "(Physical/Cash)" to
    // its text.
    const trading::OrvaDeposit deposit{marketdata::VDate(40000), 1234.5, true};
    const trading::OrvaDeposit opening{marketdata::VDate(0), 50000.0, true};
    const trading::OrvaDeposit nothing{marketdata::VDate(40001), 0.0, true};
    const trading::OrvaDeposit cash{marketdata::VDate(40002), -250.25, false};
    // Keeps the address of the transaction it is given, so it must be called with an object that
    // outlives the row, never with a temporary.
    auto row = [](const trading::OrvaDeposit& t) {
        LedgerItem item;
        item.SetTransaction(&t);
        return item;
    };
    struct Case {
        const char* name;
        const trading::OrvaDeposit* transaction;
        int column;
        const wchar_t* english;
        const wchar_t* german;
    };
    // A null text marks a cell whose expected value is worked out in the loop. The date is such a
    // case: its text comes from VDate::Format, the same for both locales.
    const Case cases[] = {
        {"date", &deposit, 0, nullptr, nullptr},
        {"1 January 1901 shows no date", &opening, 0, L"", L""},
        {"deposit", &deposit, 1, L"Deposit", L"Deposit"},
        {"amount 0 is a withdrawal", &nothing, 1, L"Withdrawal", L"Withdrawal"},
        {"physical cash account", &cash, 1, L"Withdrawal (Physical/Cash)", L"Withdrawal (Physical/Cash)"},
        {"amount", &deposit, 2, L"1,234.50", L"1.234,50"},
        {"large amount", &opening, 2, L"50,000.00", L"50.000,00"},
        {"negative amount", &cash, 2, L"-250.25", L"-250,25"},
        {"no column 3", &deposit, 3, L"", L""},
    };
    for (const auto& [locale, decimal, german] :
         {std::tuple{"en_US.UTF-8", L".", false}, std::tuple{"de_DE.UTF-8", L",", true}}) {
        if (!LedgerLocaleScope::Has(locale, decimal)) {
            // A missing locale is a failure here, not a skip, yet the loop goes on so that the
            // other locale is still checked.
            ADD_FAILURE() << locale << " is not installed (bash scripts/install-deps --tests)";
            continue;
        }
        // Opened inside the loop body, so LC_ALL is back to its old value before the next locale
        // is probed.
        LedgerLocaleScope scope(locale);
        for (const Case& c : cases) {
            // The null check has to come first, because building a std::wstring from a null
            // pointer is undefined.
            const std::wstring expected = c.english == nullptr
                                              ? platform::Utf8ToWide(c.transaction->date.Format(1))
                                              : std::wstring(german ? c.german : c.english);
            EXPECT_EQ(LedgerU8(FormatDepositCell(row(*c.transaction), c.column)), LedgerU8(expected))
                << c.name << " under " << locale;
        }
    }
}

// The positions are filled in by hand, so the expected amounts can be checked by head. The shared
// database is still needed, because the price texts and the contract size come from the symbol.
TEST(LedgerClosedPositions, CellTextsOfEachKind) {
    ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
    const marketdata::ContractKey corn(sampledata::test::kCorn, sampledata::test::NthContract(sampledata::test::kCorn, 0));
    // A short futures position, 2 contracts from 400 to 390. The price fell 10 from 400, so the
    // gain is 2.50 percent, and the gain of 1,000 is 500 per lot.
    ClosedPosition futures;
    futures.kind = 1;
    futures.closingDate = marketdata::VDate(40000);
    futures.quantity = 2;
    futures.key = corn;
    futures.isLong = false;
    futures.openingRate = 400;
    futures.closingRate = 390;
    futures.gain = 1000;
    futures.feesPerSide = 12.5;
    futures.spread = true;
    // Copied from the futures position, so dates, quantity, gain and fees stay the same unless
    // changed below. From 10 to 15 on the long side is a gain of 50.00 percent.
    ClosedPosition option = futures;
    option.kind = 2;
    option.isLong = true;
    option.openingRate = 10;
    option.closingRate = 15;
    option.strike = 400;
    option.callPut = L"Put";
    option.spread = false;
    // Keeps the fees per side of the position it is copied from. The fees cell of a physical row
    // is empty nevertheless, while its total still subtracts them: 1000 - 2 x 12.50 = 975.
    ClosedPosition physical = futures;
    physical.kind = 3;
    physical.quantity = 10000;
    physical.spread = false;
    // With an opening rate of 0 the percentage would divide by zero, so the cell has to be empty.
    ClosedPosition zeroRate = futures;
    zeroRate.openingRate = 0;
    auto row = [](const ClosedPosition& p) {
        LedgerItem item;
        item.SetClosedPosition(&p);
        return item;
    };
    // A source without a document is enough, because the table calls FormatClosedPositionCell
    // directly. LedgerCellText would give an empty text for each cell, as it wants an account
    // first.
    DocLedgerSource none(nullptr);
    marketdata::VSymbolFutures& symbol = trading::FuturesSymbolOf(corn.GetSymbolId());
    // The gain of a physical row is divided by its size in contracts, not by its units. With a
    // contract size of 5,000, 10,000 units are 2 contracts and 1000 / 2 reads 500.00. The fraction
    // is kept here, unlike the whole number of contracts in the pending view.
    const std::string lots = platform::FixedText(1000.0 / (10000.0f / symbol.GetContractSize()), 2);
    struct Case {
        const char* name;
        const ClosedPosition* position;
        int column;
        std::wstring expected;
    };
    // The fees per side cover the whole quantity, so a round turn is twice that amount and is not
    // multiplied by the quantity again: 2 x 12.50 = $25.00, leaving a total of 1000 - 25 =
    // $975.00.
    const Case cases[] = {
        {"closing date", &futures, 0, platform::Utf8ToWide(marketdata::VDate(40000).Format(1))},
        {"futures symbol", &futures, 1, corn.GetText()},
        {"option symbol", &option, 1,
         corn.GetText() + L" " + platform::Utf8ToWide(symbol.FormatOptionPrice(400)) + L" Put"},
        {"spread futures", &futures, 3, L"Futures/Spread"},
        {"option", &option, 3, L"Option"},
        {"physical", &physical, 3, L"Physical"},
        {"short", &futures, 4, L"Short"},
        {"long", &option, 4, L"Long"},
        {"futures rate opened", &futures, 6, platform::Utf8ToWide(symbol.FormatPrice(400))},
        {"option rate closed", &option, 7, platform::Utf8ToWide(symbol.FormatOptionPrice(15))},
        {"short futures gain percent", &futures, 8, L"2.50%"},
        {"long option gain percent", &option, 8, L"50.00%"},
        {"gain percent of a rate of 0", &zeroRate, 8, L""},
        {"gain per lot", &futures, 9, L"$500.00"},
        {"physical gain per contract", &physical, 9, L"$" + platform::Utf8ToWide(lots)},
        {"gain", &futures, 10, L"$1000.00"},
        {"fees per round turn", &futures, 11, L"$25.00"},
        {"no fees for physical", &physical, 11, L""},
        {"total gain", &futures, 12, L"$975.00"},
        {"physical total gain", &physical, 12, L"$975.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LedgerU8(FormatClosedPositionCell(none, row(*c.position), c.column)), LedgerU8(c.expected)) << c.name;
}

// Counts the closings in the account's futures and option records and expects one closed position
// for each, so a fill closed in three steps has to appear as three rows.
TEST_F(LedgerOnSampleBook, ClosedPositionsComeFromTheClosingFills) {
    const std::vector<ClosedPosition> closed = ClosedPositionsOf(Account());
    ASSERT_FALSE(closed.empty());
    std::size_t closings = 0;
    for (const trading::FillRecord& fill : Account().FillRecords()) closings += fill.closings.size();
    for (const trading::OptionPosition& position : Account().OptionPositions()) closings += position.closings.size();
    EXPECT_EQ(closed.size(), closings) << "the sample account has no physical hedge";
    for (const ClosedPosition& p : closed) {
        if (p.kind != 1) continue;
        const double pointValue = Corn(p.key).GetPointValue();
        // The side times the price difference times the quantity and the point value. A short
        // position of 2 contracts from 400 to 390 at 50 dollars a point gives -1 x -10 x 2 x 50 =
        // 1000. Fees are not part of it.
        EXPECT_DOUBLE_EQ(p.gain, (p.isLong ? 1 : -1) * (p.closingRate - p.openingRate) * p.quantity * pointValue);
        // Both date checks are written as "not before", so a position opened and closed on one day
        // passes, and so does one closed on the account date itself.
        EXPECT_FALSE(p.closingDate < p.firstDate);
        EXPECT_FALSE(Account().GetDate() < p.closingDate) << "closed by the account date";
    }
}

// An option position sold back in part and a physical hedge offset in part
// by a sale: each closing is a closed position of its kind, and their gains
// less the round-turn fees add up to the account's own closed option and
// physical profit (which the account figures its own way).
TEST_F(LedgerOnSampleBook, OptionAndPhysicalClosingsAreClosedPositions) {
    trading::OrvaAccount& account = Account();
    const marketdata::VDate date = account.GetDate();
    const trading::FuturesOptionOrder* bought = nullptr;
    // There is no break, so the last match wins. Position orders are passed over because the test
    // needs the order that was filled, with its own fill date, not the one that stands for the
    // holding.
    for (const auto& o : account.Orders().Orders())
        if (o->Kind() == trading::OrderKind::Option && o->IsFilled() && !o->TestAssociation(trading::AssocPosition) &&
            static_cast<const trading::FuturesOptionOrder&>(*o).IsBuy())
            bought = static_cast<const trading::FuturesOptionOrder*>(o.get());
    ASSERT_NE(bought, nullptr) << "the sample account holds a bought option";
    // What the test needs of it (the account's walk may rebuild its orders).
    const marketdata::ContractKey key = bought->contract;
    const marketdata::VDate boughtOn = bought->filledDate;
    const double strike = bought->GetStrike();
    const bool call = bought->IsCall();
    constexpr double kSoldPremium = 21.5;
    // Sold back a week after its fill, while the option lives.
    const marketdata::VDate soldOn = boughtOn + 7;
    // A sale after the account date would not be filled yet, so the closing the test looks for
    // would be absent.
    ASSERT_TRUE(soldOn < date);
    auto sell = std::make_unique<trading::FuturesOptionOrder>();
    sell->SetFill(key, strike, soldOn, call, false);
    sell->SetQuantity(1);
    // A manual fill takes its date and price from the user fields set below. This makes the
    // closing rate a known number, which the test later compares with kSoldPremium.
    sell->SetAssociation(trading::AssocManualFill, true);
    sell->userDate = soldOn;
    sell->userPrice = kSoldPremium;
    // Taken before the move, because the unique pointer is empty once the account owns the order.
    // It is used later to read the fill that the account gave it.
    const trading::FuturesOptionOrder* sold = sell.get();
    ASSERT_TRUE(account.AddOrder(std::move(sell)));

    const std::wstring hedgeName = L"Bins on the farm";
    // The name ties the parts together: the transactions below carry it as their description, and
    // so belong to this hedge and are measured against its breakeven.
    trading::HedgeInfo& hedge = account.GetOrCreateHedgeInfo(key, hedgeName);
    hedge.isLong = true;
    hedge.quantity = 10000;
    hedge.breakeven = trading::Money::FromDollars(350.0);
    struct Sale {
        bool buy;
        std::int32_t units;
        double price;
    };
    std::vector<const trading::FuturesPhysicalOrder*> transactions;
    // With a contract of 5,000 units and 50 dollars a point, the sale gains 30 x 0.8 x 50 = 1200
    // and the purchase loses 10 x 0.2 x 50 = 100. The different sizes, 4,000 and 1,000, are also
    // what tells the two apart later.
    for (const Sale& s : {Sale{false, 4000, 380.0}, Sale{true, 1000, 360.0}}) {
        auto o = std::make_unique<trading::FuturesPhysicalOrder>();
        // The address is kept before ownership moves to the account, so the checks can read each
        // transaction as the account holds it.
        transactions.push_back(o.get());
        o->SetContract(key);
        o->buy = s.buy;
        o->SetQuantities(s.units);
        o->SetUserDescription(hedgeName);
        o->SetAllDates(date);
        o->orderPrice = s.price;
        o->filledPrice = s.price;
        ASSERT_TRUE(account.AddPhysicalOrder(std::move(o)));
    }
    // Brings the account up to date with the added orders and the hedge before the closed
    // positions are taken from it.
    account.Refresh();

    const std::vector<ClosedPosition> closed = ClosedPositionsOf(account);
    std::vector<const ClosedPosition*> options, physical;
    double optionTotal = 0.0, physicalTotal = 0.0;
    for (const ClosedPosition& p : closed) {
        if (p.kind == 2) {
            options.push_back(&p);
            // The fees are stored per side for the whole quantity, so they count twice and are not
            // multiplied by the lots. Physical closings carry no fees, so their gain is added as
            // it is.
            optionTotal += p.gain - 2.0 * p.feesPerSide;
        } else if (p.kind == 3) {
            physical.push_back(&p);
            physicalTotal += p.gain;
        }
    }
    ASSERT_EQ(options.size(), 1u);
    const ClosedPosition& option = *options.front();
    EXPECT_EQ(option.key, key);
    EXPECT_EQ(option.quantity, 1);
    EXPECT_TRUE(option.isLong);
    // Checked first because the fill date compared in the next line means nothing on an order that
    // was not filled.
    ASSERT_TRUE(sold->IsFilled());
    EXPECT_EQ(option.closingDate, sold->filledDate);
    EXPECT_EQ(option.firstDate, boughtOn);
    EXPECT_DOUBLE_EQ(option.closingRate, kSoldPremium);
    EXPECT_DOUBLE_EQ(option.strike, strike);
    EXPECT_EQ(option.callPut, call ? L"Call" : L"Put");
    // The account adds up its profit in another way, so the sums may differ in the last digits and
    // one cent is allowed. The 4 is the account's number for this profit; the same closings have
    // kind 2 in ClosedPosition.
    EXPECT_NEAR(optionTotal, account.GetClosedPLByKind(4), 0.01) << "the account's closed option profit";

    // The sale closes long units, the purchase short ones, each at the price
    // the account filled it at.
    ASSERT_EQ(physical.size(), 2u);
    const marketdata::VSymbolFutures& symbol = Corn(key);
    for (std::size_t i = 0; i < transactions.size(); ++i) {
        const trading::FuturesPhysicalOrder& t = *transactions[i];
        // The account keeps its transactions newest first: found by the units.
        const auto found = std::find_if(physical.begin(), physical.end(),
                                        [&t](const ClosedPosition* p) { return p->quantity == t.quantity; });
        // The iterator is dereferenced below, so a transaction without a closed position must end
        // the test here.
        ASSERT_NE(found, physical.end()) << i;
        const ClosedPosition& p = **found;
        EXPECT_EQ(p.isLong, !t.buy) << i;
        EXPECT_DOUBLE_EQ(p.openingRate, 350.0) << i;
        EXPECT_DOUBLE_EQ(p.closingRate, t.filledPrice) << i;
        // The units are divided by the contract size because the point value is the worth of one
        // whole contract. The sign follows the transaction: buying above the breakeven of 350 is a
        // loss.
        EXPECT_NEAR(p.gain,
                    (t.buy ? -1.0 : 1.0) * (t.filledPrice - 350.0) * t.quantity / symbol.GetContractSize() *
                        symbol.GetPointValue(),
                    1e-6)
            << i;
        EXPECT_EQ(p.closingDate, date) << i;
        // There is no separate opening date for a physical closing: both dates are the day of the
        // transaction.
        EXPECT_EQ(p.firstDate, date) << i;
    }
    EXPECT_NEAR(physicalTotal, account.GetClosedPLByKind(6), 0.01) << "the account's closed physical profit";

    // The Closed Positions view lists them with their kinds' cells.
    source_->Refresh();
    const std::vector<LedgerItem> rows = BuildLedgerRows(*source_, kClosedPositions, kShowAll, 0, 0);
    EXPECT_EQ(rows.size(), closed.size());
    int optionRows = 0, physicalRows = 0;
    for (const LedgerItem& row : rows) {
        const std::wstring instrument = Cell(kClosedPositions, row, 3);
        optionRows += instrument == L"Option";
        physicalRows += instrument == L"Physical";
    }
    EXPECT_EQ(optionRows, 1);
    EXPECT_EQ(physicalRows, 2);
}

/// Rows over objects made by the test, for the orders of the sort keys.
struct LedgerSortRig {
    // The rows built by Row point at these members, so the rig has to outlive the rows, and the
    // expected orders can be written as plain addresses.
    trading::FuturesOrder decemberOrder, januaryOrder;
    // Both transactions have one date, so the date alone leaves them equal and the order between
    // deposit and withdrawal decides.
    trading::OrvaDeposit deposit{marketdata::VDate(40000), 100.0, true};
    trading::OrvaDeposit withdrawal{marketdata::VDate(40000), -100.0, true};
    trading::FuturesOptionOrder optionA, optionB;
    // The dates lie on both sides of a new year. A comparison by month and day before the year
    // would put 5 January 2010 ahead of 31 December 2009 and fail.
    LedgerSortRig() {
        marketdata::VDate dec, jan;
        dec.SetYmd(2009, 12, 31);
        jan.SetYmd(2010, 1, 5);
        for (auto [o, d] : {std::pair{&decemberOrder, dec}, std::pair{&januaryOrder, jan}}) {
            // Both futures orders share one contract, so a sort by symbol finds them equal and has
            // to fall back on the date.
            o->contract = marketdata::ContractKey(5, "2010H");
            o->orderDate = d;
            o->filledDate = d;
        }
        // Equal dates for the two options, so nothing but their place in the list separates them
        // and a sort that is not stable could show up.
        optionA.orderDate = optionB.orderDate = dec;
    }
    static LedgerItem Row(const trading::FuturesOrder& o) {
        LedgerItem r;
        r.SetFuturesOrder(&o);
        return r;
    }
    static LedgerItem Row(const trading::OrvaDeposit& t) {
        LedgerItem r;
        r.SetTransaction(&t);
        return r;
    }
    static LedgerItem Row(const trading::FuturesOptionOrder& o) {
        LedgerItem r;
        r.SetOptionOrder(&o);
        return r;
    }
};

// Each case starts from a list in the wrong order where the sort has something to do, so a sort
// that does nothing fails. The last case uses a column that does not sort and expects the list
// unchanged.
TEST(LedgerSorting, OrdersByDateAndSymbolBothWays) {
    LedgerSortRig rig;
    struct Case {
        const char* name;
        std::vector<LedgerItem> rows;
        int column;
        int direction;
        std::vector<const void*> expected;
    };
    const Case cases[] = {
        {"dates in time order across a new year: December 2009 before January 2010",
         {rig.Row(rig.januaryOrder), rig.Row(rig.decemberOrder)}, 0, 0, {&rig.decemberOrder, &rig.januaryOrder}},
        {"descending dates: the newest first", {rig.Row(rig.decemberOrder), rig.Row(rig.januaryOrder)}, 0, 1,
         {&rig.januaryOrder, &rig.decemberOrder}},
        {"same date ascending: deposit first", {rig.Row(rig.withdrawal), rig.Row(rig.deposit)}, 0, 0,
         {&rig.deposit, &rig.withdrawal}},
        {"same date descending: withdrawal first", {rig.Row(rig.deposit), rig.Row(rig.withdrawal)}, 0, 1,
         {&rig.withdrawal, &rig.deposit}},
        {"symbol ascending: option orders first, in their order; one symbol by date",
         {rig.Row(rig.januaryOrder), rig.Row(rig.optionA), rig.Row(rig.decemberOrder), rig.Row(rig.optionB)}, 1, 0,
         {&rig.optionA, &rig.optionB, &rig.decemberOrder, &rig.januaryOrder}},
        {"symbol descending: option orders last; one symbol newest first",
         {rig.Row(rig.optionA), rig.Row(rig.decemberOrder), rig.Row(rig.optionB), rig.Row(rig.januaryOrder)}, 1, 1,
         {&rig.januaryOrder, &rig.decemberOrder, &rig.optionA, &rig.optionB}},
        {"another column keeps the order",
         {rig.Row(rig.withdrawal), rig.Row(rig.januaryOrder), rig.Row(rig.deposit)}, 5, 0,
         {&rig.withdrawal, &rig.januaryOrder, &rig.deposit}},
    };
    for (const Case& c : cases) {
        // The cases are const and the sort works in place, so each one is sorted in a copy.
        std::vector<LedgerItem> rows = c.rows;
        SortLedgerRows(rows, c.column, c.direction);
        std::vector<const void*> order;
        // Addresses are compared and not texts, which tells apart rows that would look the same,
        // such as the two options.
        for (const LedgerItem& r : rows) order.push_back(r.Object());
        EXPECT_EQ(order, c.expected) << c.name;
    }
    // The deposit stands at index 0 and at index 2, and the answer is 2: when an object appears
    // more than once, the last row counts.
    EXPECT_EQ(FindRowOfObject({rig.Row(rig.deposit), rig.Row(rig.withdrawal), rig.Row(rig.deposit)}, &rig.deposit), 2);
    EXPECT_EQ(FindRowOfObject({rig.Row(rig.deposit)}, &rig.withdrawal), -1);
}

// Column and direction are passed by reference and changed together. The third case holds a stored
// direction of 7: it is not 1, so the click makes it 1, the same as from 0.
TEST(LedgerSorting, HeaderClicksFlipOrMoveTheSortColumn) {
    struct Case {
        const char* name;
        int column, sortColumn, direction;
        int expectedColumn, expectedDirection;
    } cases[] = {
        {"same column ascending becomes descending", 0, 0, 0, 0, 1},
        {"same column descending becomes ascending", 1, 1, 1, 1, 0},
        {"same column with another stored direction becomes descending", 2, 2, 7, 2, 1},
        {"another column keeps the direction", 3, 0, 1, 3, 1},
    };
    for (const Case& c : cases) {
        // Copies, because LedgerHeaderClicked writes its answer into both arguments and the case
        // has to keep its starting values.
        int column = c.sortColumn, direction = c.direction;
        LedgerHeaderClicked(c.column, column, direction);
        EXPECT_EQ(column, c.expectedColumn) << c.name;
        EXPECT_EQ(direction, c.expectedDirection) << c.name;
    }
}

// The arrow follows the sort that SortLedgerRows makes: a direction of 1 points down and any other
// value, such as 7, up. For a column that orders nothing the mark keeps its defaults, -1 and
// ascending, even when the stored direction is 1.
TEST(LedgerSorting, TheHeaderArrowShowsTheOrderMade) {
    struct Case {
        const char* name;
        int sortColumn, direction;
        int arrowColumn;
        bool ascending;
    } cases[] = {
        {"date ascending points up", 0, 0, 0, true},
        {"date descending points down", 0, 1, 0, false},
        {"symbol descending points down", 1, 1, 1, false},
        {"another stored direction is ascending", 1, 7, 1, true},
        {"a column that orders nothing shows no arrow", 4, 0, -1, true},
        {"nor when descending", 6, 1, -1, true},
    };
    for (const Case& c : cases) {
        const LedgerSortMark mark = LedgerSortMarkOf(c.sortColumn, c.direction);
        EXPECT_EQ(mark.column, c.arrowColumn) << c.name;
        EXPECT_EQ(mark.ascending, c.ascending) << c.name;
    }
}

TEST(LedgerColumnsAndMenus, ViewsHaveTheirColumnTablesAndStoredChoices) {
    // An empty registry in memory, so column choices stored by the user or by another test cannot
    // change the result, and what is saved here is gone afterwards.
    platform::ScopedMemoryRegistry registry;
    struct Case {
        int view;
        std::size_t count;
        // The first hidden column. Columns before it are shown, those from it on are hidden, and a
        // value equal to the count, as in views 0 and 3, means that none is hidden.
        int hiddenFrom;
        const wchar_t* last;
    } cases[] = {{0, 11, 11, L"Status"}, {1, 14, 12, L"Total Gain"}, {2, 13, 11, L"Total Gain"}, {3, 3, 3, L"Amount"}};
    for (const Case& c : cases) {
        // 144 pixels per inch is one and a half times 96, so a base width of 100 becomes 150 and
        // the 110 of "Original Position" becomes 165.
        const auto columns = LedgerColumns(c.view, 144);
        ASSERT_EQ(columns.size(), c.count) << c.view;
        EXPECT_EQ(columns.back().heading, c.last) << c.view;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The id equals the position in the table. The cell formatters choose by that id, so
            // moving a column in the table without its id would show another column's text.
            EXPECT_EQ(columns[i].id, static_cast<int>(i));
            EXPECT_EQ(columns[i].shown, static_cast<int>(i) < c.hiddenFrom) << c.view << " " << i;
            EXPECT_EQ(columns[i].align, columns[i].heading == L"Name" ? 0 : 1);
            EXPECT_EQ(columns[i].width, columns[i].heading == L"Original Position" ? 165 : 150);
        }
        EXPECT_EQ(LedgerListName(c.view), "ACCOUNTING_LEDGER_" + std::to_string(c.view));
    }
    // The first view number past the end gives an empty table, and a title for an unknown view
    // keeps its fixed part without a suffix.
    EXPECT_TRUE(LedgerColumns(4, 96).empty());
    EXPECT_EQ(LedgerColumns(2, 96)[4].width, 110);
    // Scaled from 96 to 120: 100 x 120 / 96 = 125.
    EXPECT_EQ(LedgerColumns(0, 120)[0].width, 125);
    EXPECT_EQ(LedgerTitle(3), L"Accounting Ledger : Deposits/Withdrawals");
    EXPECT_EQ(LedgerTitle(9), L"Accounting Ledger ");

    // A stored choice of the view's own columns applies; one of another column set is ignored.
    std::vector<ListColumnDef> choice = LedgerColumns(3, 96);
    choice[2].shown = false;
    choice[1].width = 222;
    // Saved under the list name of the view, the same name LoadLedgerColumns reads, so the hidden
    // column and the width of 222 must both come back.
    ASSERT_TRUE(SaveColumnSetup(LedgerListName(3), choice));
    EXPECT_FALSE(LoadLedgerColumns(3, 96)[2].shown);
    EXPECT_EQ(LoadLedgerColumns(3, 96)[1].width, 222);
    // A choice with 11 entries is stored for the view that has 14 columns. It has to be dropped as
    // a whole: column 1 is shown again and the table has its full size.
    std::vector<ListColumnDef> other = LedgerColumns(0, 96);
    other[1].shown = false;
    ASSERT_TRUE(SaveColumnSetup(LedgerListName(1), other));
    const auto open = LoadLedgerColumns(1, 96);
    EXPECT_TRUE(open[1].shown);
    EXPECT_EQ(open.size(), 14u);
}

// The menu depends on the view and the row together. The same futures order gives edit and delete
// among the pending orders, closing among the open positions, and nothing among the closed ones.
TEST(LedgerColumnsAndMenus, RightClickMenusByViewAndRow) {
    // The menu counts an amount of 0 as a deposit, and a negative one gets the withdrawal texts.
    // The type cell draws its own line and reads "Withdrawal" for 0.
    trading::OrvaDeposit deposit{marketdata::VDate(40000), 0.0, true};
    trading::OrvaDeposit withdrawal{marketdata::VDate(40000), -5.0, true};
    trading::FuturesOrder order;
    trading::FuturesOptionOrder option;
    LedgerItem depositRow, withdrawalRow, orderRow, optionRow;
    depositRow.SetTransaction(&deposit);
    withdrawalRow.SetTransaction(&withdrawal);
    orderRow.SetFuturesOrder(&order);
    optionRow.SetOptionOrder(&option);
    // Keeps the texts in menu order, so the comparisons below check the sequence of the entries as
    // well as their wording.
    auto texts = [](int view, const LedgerItem* row) {
        std::vector<std::wstring> out;
        for (const LedgerMenuItem& item : LedgerMenuItems(view, row)) out.push_back(item.text);
        return out;
    };
    using V = std::vector<std::wstring>;
    // A null row stands for a click that hit no row, and must give an empty menu instead of being
    // dereferenced.
    EXPECT_EQ(texts(kPendingOrders, nullptr), V{});
    EXPECT_EQ(texts(kPendingOrders, &orderRow), (V{L"Edit Order", L"Delete Order"}));
    EXPECT_EQ(texts(kDepositsWithdrawals, &depositRow), (V{L"Edit Deposit", L"Delete Deposit"}));
    EXPECT_EQ(texts(kDepositsWithdrawals, &withdrawalRow), (V{L"Edit Withdrawal", L"Delete Withdrawal"}));
    EXPECT_EQ(texts(kOpenPositions, &orderRow), (V{L"Close Position"}));
    EXPECT_EQ(texts(kOpenPositions, &optionRow), (V{L"Close Position", L"Exercise"}));
    EXPECT_EQ(texts(kClosedPositions, &orderRow), V{});
}

TEST_F(LedgerOnSampleBook, TheDeleteKeyRemovesTransactionsAndFuturesButNotOptions) {
    // The test starts from the opening deposit alone. The sizes of 2 and then 1 below depend on
    // it.
    ASSERT_EQ(Account().Transactions().size(), 1u);
    Account().InsertTransaction({Account().GetDate(), -10.0, true});
    source_->Refresh();
    // Built after the insertion, since rows hold addresses of the account's transactions and
    // adding one may move them.
    auto deposits = BuildLedgerRows(*source_, kDepositsWithdrawals, kShowAll, 0, 0);
    ASSERT_EQ(deposits.size(), 2u);
    // Points into `deposits`, which therefore has to stay unchanged until the deletion. The
    // negative amount singles out the row just added.
    const LedgerItem* withdrawal = nullptr;
    for (const LedgerItem& r : deposits)
        if (r.Transaction()->amount < 0) withdrawal = &r;
    ASSERT_NE(withdrawal, nullptr);
    // The row's object is gone after this call, so neither this row nor the list it came from may
    // be used for cell texts again.
    EXPECT_TRUE(DeleteLedgerRowByKey(Account(), *withdrawal));
    ASSERT_EQ(Account().Transactions().size(), 1u);
    // The size alone would also fit if the wrong one had been deleted. The positive amount shows
    // that the opening deposit is the one left.
    EXPECT_GT(Account().Transactions().front().amount, 0.0);

    // The rows are collected anew because the account has changed. An option row must return
    // false, which tells the caller that nothing was deleted.
    const auto open = BuildLedgerRows(*source_, kOpenPositions, kShowAll, 0, 0);
    for (const LedgerItem& r : open)
        if (r.Kind() == LedgerKind::Option) EXPECT_FALSE(DeleteLedgerRowByKey(Account(), r)) << "options stay";
}

TEST(LedgerSettingsTest, AFirstStartShowsOpenPositionsSortedByDateAscending) {
    // Nothing is stored in this registry, so the first load shows the defaults of a new user.
    platform::ScopedMemoryRegistry registry;
    LedgerSettings s = LoadLedgerSettings();
    EXPECT_EQ(s.view, kOpenPositions);
    EXPECT_EQ(s.filter, kShowAll);
    EXPECT_EQ(s.sortColumn, 0);
    EXPECT_EQ(s.sortDirection, 0);
    StoreLedgerView(kDepositsWithdrawals);
    StoreLedgerFilter(kCurrentBaseSymbol);
    // Loaded again because LedgerSettings is a plain copy: storing a value does not change a copy
    // read earlier.
    s = LoadLedgerSettings();
    EXPECT_EQ(s.view, kDepositsWithdrawals);
    EXPECT_EQ(s.filter, kCurrentBaseSymbol);
    // Stored values no view or filter has are ignored.
    struct Case {
        const char* name;
        int view, filter;
        // View and filter are judged apart. An unknown view 4 falls back to Open Positions while
        // the filter 1 stored with it is kept, and the other way round for an unknown filter.
        int expectedView, expectedFilter;
    } cases[] = {{"view 4", 4, 1, kOpenPositions, 1},
                 {"negative view", -1, 2, kOpenPositions, 2},
                 {"filter 3", 0, 3, 0, kShowAll},
                 {"negative filter", 2, -7, 2, kShowAll}};
    for (const Case& c : cases) {
        // The range is checked on loading, not here. Had the store dropped the 4, the first case
        // would read back the view 3 stored above instead of Open Positions.
        StoreLedgerView(c.view);
        StoreLedgerFilter(c.filter);
        s = LoadLedgerSettings();
        EXPECT_EQ(s.view, c.expectedView) << c.name;
        EXPECT_EQ(s.filter, c.expectedFilter) << c.name;
    }
}

}  // namespace
}  // namespace orva::panel

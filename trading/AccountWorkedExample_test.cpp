// A small account worked out by hand: a few bars of round prices, a handful
// of orders of every kind, and every figure the account shows (fills, cash,
// equity, open and closed profit, margin, commissions, counts) computed on
// paper from the account's rules and written here as data with the
// arithmetic beside it. Each date is visited stepping forward bar by bar and
// again jumping back and forth, since the account replays its orders from
// scratch for whatever date it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "testsupport/TempDir.h"
#include "trading/AccountTesting.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

using orva::marketdata::VDate;

// The market: one contract month, tick 0.1, $50 a point, initial margin
// $1,000, maintenance $900 (test::TestMonth).
//
//   bar  date        open   high   low    close
//    0   Mon 3/3/14  100    101     99    100
//    1   Tue 3/4     101    102    100    101.5
//    2   Wed 3/5     103    104    102.5  103.5
//    3   Thu 3/6     103    103.5  101    101
//    4   Fri 3/7     100    100.5   96     97
//    5   Mon 3/10     97     99     96.5   98
struct WorkedBar {
    float open, high, low, close;
};
constexpr WorkedBar kWorkedBars[] = {
    {100, 101, 99, 100}, {101, 102, 100, 101.5f}, {103, 104, 102.5f, 103.5f},
    {103, 103.5f, 101, 101}, {100, 100.5f, 96, 97}, {97, 99, 96.5f, 98},
};
constexpr int kWorkedBarCount = 6;
constexpr double kWorkedCommission = 10.0;  // per contract and side

class AccountWorkedExampleTest : public ::testing::Test {
protected:
    void SetUp() override {
        FuturesOrder::SetCommission(kWorkedCommission);
        for (const WorkedBar& b : kWorkedBars) m.Add(b.open, b.high, b.low, b.close);
        host.chart.key = m.Key();
        host.chart.TakeBars(*m.month);
        account.SetHost(&host);
        account.muteFillSound = true;
    }
    void TearDown() override { FuturesOrder::SetCommission(0.0); }

    FuturesOrder& Place(bool buy, int type, double price, int bar, int quantity = 1) {
        auto o = m.Order(buy, type, price, static_cast<std::size_t>(bar), quantity);
        FuturesOrder& ref = *o;
        EXPECT_TRUE(account.AddOrder(std::move(o)));
        return ref;
    }
    /// The account at bar `bar`'s date, as the program moves it there.
    void GoTo(int bar) {
        account.asOfDate = m.Date(static_cast<std::size_t>(bar));
        account.Recalculate(account.asOfDate);
    }

    inline static int nextId = 950000;
    platform::ScopedMemoryRegistry registry_;
    test::TestMonth m{nextId++};
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;
};

std::string WorkedTrail(const char* what, int bar) { return std::string(what) + " at bar " + std::to_string(bar); }

// Orders, all good till cancelled, one contract unless told:
//   A  buy market, placed bar 0: fills at bar 1's open, 101 (a market order
//      takes the open as it is).
//   B  buy stop 102.5, placed bar 0: bar 1's high 102 is short of it; bar 2
//      opens at 103, over the stop: a gap, filled at the open, 103. It owns
//      a one-cancels-other sell stop at 99, which the replay leaves alone:
//      it never fills, though bar 4 trades through 99.
//   C1 sell limit 104, placed bar 0: bar 2's high is exactly 104, and a limit
//      needs a price beyond it: never filled.
//   C2 sell if touched 104, placed bar 0: touched by bar 2's high 104, and
//      bar 2 opened below it: filled at 104.
//   C3 buy limit 100, placed bar 0: bar 1's low is exactly 100, no fill;
//      bar 4 trades to 96 and opened at 100, not below it: filled at 100.
//   E  sell market, 3 contracts, placed bar 3: fills at bar 4's open, 100
//      (short 1 after it).
//
// The fills of a date are netted oldest first, and the contract is valued
// by average cost over its fills in date order (same-date fills as the
// netting lists them). Commission $10 a side: an open contract's is taken
// from cash and from its open profit, the turned-over contracts' from the
// closed profit.
//
//   bar 0: nothing has filled (every order is dated on it).
//   bar 1: A long 1 @ 101. Mark 101.5: open (101.5 - 101) x 50 - 10 = 15.
//          Margin: filled today, initial 1,000.
//   bar 2: + B @ 103, C2 sells @ 104. Average (101 + 103) / 2 = 102; C2
//          realizes (104 - 102) x 50 = 100; turnover 3, net 1: closed
//          100 - 2 x 10 = 80. Mark 103.5: open (103.5 - 102) x 50 - 10 = 65.
//          Margin: B's contract filled today, 1,000.
//   bar 3: the same fills. Mark 101: open (101 - 102) x 50 - 10 = -60.
//          Margin: maintenance, 900.
//   bar 4: + C3 @ 100 and E sells 3 @ 100. In date order: A +1 @ 101,
//          B +1 @ 103 (average 102), C2 -1 @ 104 (+100), E's remainder -2
//          @ 100 flips to short 1 ((100 - 102) x 50 = -100, average 100),
//          C3 +1 @ 100 closes it (0), E's first contract -1 @ 100 opens
//          short 1 at 100. Closed 100 - 100 + 0 - 6 x 10 = -60. Mark 97:
//          open (97 - 100) x -1 x 50 - 10 = 140. Margin: the short
//          contract's fill is today, 1,000.
//          Check: sold 104 + 3 x 100 = 404, bought 101 + 103 + 100 = 304,
//          short 1 marked at 97: 404 - 304 - 97 = 3 points, $150, less
//          7 sides of commission, $80 = -60 + 140.
//   bar 5: the same fills. Mark 98: open (98 - 100) x -1 x 50 - 10 = 90.
//          Margin: maintenance, 900.
//
// With an initial balance of 10,000 and no transactions:
//   cash    = 10,000 + closed - open commission
//   equity  = 10,000 + closed + open
//   usable  = 10,000 + closed + open - margin
TEST_F(AccountWorkedExampleTest, FuturesFillsAndMoneyAtEveryDateSteppingAndJumping) {
    account.initialBalance = Money::FromDollars(10000);
    FuturesOrder& a = Place(true, kMarket, 0, 0);
    FuturesOrder& b = Place(true, kStop, 102.5, 0);
    b.SetLinkedOrder(m.Order(false, kStop, 99, 0));
    FuturesOrder& c1 = Place(false, kLimit, 104, 0);
    FuturesOrder& c2 = Place(false, kMarketIfTouched, 104, 0);
    FuturesOrder& c3 = Place(true, kLimit, 100, 0);
    FuturesOrder& e = Place(false, kMarket, 0, 3, 3);
    FuturesOrder* oco = b.LinkedOrder();
    ASSERT_NE(oco, nullptr);

    struct OrderFill {
        const char* name;
        FuturesOrder* order;
        int fillBar;  // the bar it fills on
        double price;
    };
    const OrderFill fills[] = {
        {"A market", &a, 1, 101},   {"B stop over a gap", &b, 2, 103},     {"C1 limit touched", &c1, -1, 0},
        {"C2 if touched", &c2, 2, 104}, {"C3 limit through", &c3, 4, 100}, {"E market short", &e, 4, 100},
        {"B's one-cancels-other", oco, -1, 0},
    };
    struct Day {
        double cash, equity, usable, margin, openFutures, closedFutures, openCommission;
        int longs, shorts;
    };
    const Day days[kWorkedBarCount] = {
        // cash     equity   usable   margin  open  closed  open comm.  long short
        {10000, 10000, 10000, 0, 0, 0, 0, 0, 0},
        {9990, 10015, 9015, 1000, 15, 0, 10, 1, 0},   // 10,000 - 10; 10,000 + 15; 10,015 - 1,000
        {10070, 10145, 9145, 1000, 65, 80, 10, 1, 0},  // 10,000 + 80 - 10; 10,000 + 80 + 65; 10,145 - 1,000
        {10070, 10020, 9120, 900, -60, 80, 10, 1, 0},  // 10,000 + 80 - 10; 10,000 + 80 - 60; 10,020 - 900
        {9930, 10080, 9080, 1000, 140, -60, 10, 0, 1},  // 10,000 - 60 - 10; 10,000 - 60 + 140; 10,080 - 1,000
        {9930, 10030, 9130, 900, 90, -60, 10, 0, 1},   // 10,000 - 60 - 10; 10,000 - 60 + 90; 10,030 - 900
    };
    // Forward bar by bar, then jumps back and forth.
    const int visits[] = {0, 1, 2, 3, 4, 5, 1, 3, 0, 4, 2, 5, 0};
    for (const int bar : visits) {
        GoTo(bar);
        const Day& d = days[bar];
        SCOPED_TRACE(WorkedTrail("the account", bar));
        EXPECT_EQ(account.cashBalance.ToFraction(), d.cash);
        EXPECT_EQ(account.accountEquity.ToFraction(), d.equity);
        EXPECT_EQ(account.usableMargin.ToFraction(), d.usable);
        EXPECT_EQ(account.marginTotal.ToFraction(), d.margin);
        EXPECT_EQ(account.openFuturesPL.ToFraction(), d.openFutures);
        EXPECT_EQ(account.openPL.ToFraction(), d.openFutures);
        EXPECT_EQ(account.closedFuturesPL.ToFraction(), d.closedFutures);
        EXPECT_EQ(account.closedPL.ToFraction(), d.closedFutures);
        EXPECT_EQ(account.openFuturesCommission.ToFraction(), d.openCommission);
        EXPECT_EQ(account.futuresCash.ToFraction(), 10000.0);
        EXPECT_EQ(account.longFuturesCount, d.longs);
        EXPECT_EQ(account.shortFuturesCount, d.shorts);
        EXPECT_EQ(account.chartNetFutures, d.longs - d.shorts);
        if (bar > 0) EXPECT_EQ(account.prevDaySnapshot[3].ToFraction(), days[bar - 1].equity) << "the bar before";
        for (const OrderFill& f : fills) {
            const bool filled = f.fillBar >= 0 && f.fillBar <= bar;
            EXPECT_EQ(f.order->IsFilled(), filled) << f.name;
            if (filled) {
                EXPECT_EQ(f.order->filledDate, m.Date(static_cast<std::size_t>(f.fillBar))) << f.name;
                EXPECT_NEAR(f.order->filledPrice, f.price, 1e-9) << f.name;
            }
            EXPECT_FALSE(f.order->cancelled) << f.name;
        }
    }
}

// A margin call on the same market: $1,050 and one contract bought at the
// market on bar 0 (filled at bar 1's open, 101).
//   bar 1: open (101.5 - 101) x 50 - 10 = 15; usable 1,050 + 15 - 1,000 = 65.
//   bar 3: open (101 - 101) x 50 - 10 = -10; usable 1,050 - 10 - 900 = 140.
//   bar 4: open (97 - 101) x 50 - 10 = -210; usable 1,050 - 210 - 900 = -60.
//          The sum of cash and futures profit, 1,050 - 210 = 840, is not
//          negative, so the call asks for the shortfall of the usable
//          margin: $60. Playback stops. The deposit answered, 60 on the
//          call's date, counts from that date on, at once: usable 0.
//   bar 5: open (98 - 101) x 50 - 10 = -160; usable 1,110 - 160 - 900 = 50.
//   back to bar 3: the deposit is later than the date: 140 again.
TEST_F(AccountWorkedExampleTest, AMarginCallAsksForTheShortfallAndItsDepositCountsFromItsDate) {
    account.initialBalance = Money::FromDollars(1050);
    Place(true, kMarket, 0, 0);
    test::ScriptedDialogs dialogs;
    dialogs.answer = {true, 60.0, m.Date(4)};
    struct Step {
        int bar;
        bool call;
        double usable, equity;
    };
    const Step steps[] = {
        {1, false, 65, 1065},  // 1,050 + 15
        {3, false, 140, 1040},  // 1,050 - 10
        {4, true, 0, 900},      // the call asks for 60 (1,050 - 210 less 900); its deposit counts at once
        {4, false, 0, 900},     // 1,110 - 210
        {5, false, 50, 950},    // 1,110 - 160
        {3, false, 140, 1040},  // before the deposit
        {5, false, 50, 950},
    };
    std::size_t calls = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(WorkedTrail("the margin call check", s.bar));
        const int stopsBefore = host.playbackStops;
        EXPECT_EQ(account.CheckMarginCall(m.Date(static_cast<std::size_t>(s.bar))), s.call);
        EXPECT_EQ(account.usableMargin.ToFraction(), s.usable);
        EXPECT_EQ(account.accountEquity.ToFraction(), s.equity);
        if (s.call) {
            ++calls;
            ASSERT_EQ(dialogs.asked.size(), calls);
            EXPECT_EQ(dialogs.asked.back().date, m.Date(4));
            EXPECT_EQ(dialogs.asked.back().callAmount, 60.0);
            EXPECT_GT(host.playbackStops, stopsBefore) << "a margin call stops playback";
        }
        EXPECT_EQ(dialogs.asked.size(), calls);
    }
    ASSERT_EQ(account.Transactions().size(), 1u);
    EXPECT_EQ(account.Transactions()[0].date, m.Date(4));
    EXPECT_EQ(account.Transactions()[0].amount, 60.0);
}

// ---------------------------------------------------------------------------
// Calls held to expiry, priced from settlements where the exchange quoted
// one and estimated where it did not.
//
// The market of the futures case on a symbol of its own with data files and
// an option chain (tick 0.25, $50 a point), and after bar 5 flat bars at 102
// to the end of March:
//   bar 6 Tue 3/11 ... bar 9 Fri 3/14, bar 10 Mon 3/17 ... bar 20 Mon 3/31.
// The options expire 15 days before the month's last bar: Sunday 3/16.
// The 100 call is quoted at bar 0 (2.00) and bar 2 (4.00); every other
// record is estimated, here at the call's value at that bar's close,
// max(close - 100, 0): bar 1 1.50, bar 3 1.00, bars 4 and 5 0, bar 6 on 2.00.
//
// Orders, $5 a side of option commission:
//   O1 buy 1 call 100 on bar 0: fills on bar 1 at bar 0's settlement, 2.00.
//   O2 buy 1 call 100 on bar 1: fills on bar 2 at bar 1's estimate, 1.50.
// Bought options carry no margin. Premiums leave cash when they fill:
//   O1 2.00 x 50 + 5 = 105, O2 1.50 x 50 + 5 = 80.
// Each date values the calls at that date's record (V), average 1.75 once
// both have filled:
//   open   = (V - average) x contracts x 50 - contracts x 5
//   market = V x contracts x 50
//   cash   = 10,000 - premiums;  equity = cash + market;  usable = 10,000 + open
struct OptionDay {
    int bar;
    double cash, equity, usable, openOptions, marketValue;
    int callsBought;
};
const OptionDay kOptionDays[] = {
    {0, 10000, 10000, 10000, 0, 0, 0},
    {1, 9895, 9970, 9970, -30, 75, 1},      // V 1.50: (1.5 - 2) x 50 - 5; 1.5 x 50
    {2, 9815, 10215, 10215, 215, 400, 2},   // V 4.00: (4 - 1.75) x 100 - 10; 4 x 100
    {3, 9815, 9915, 9915, -85, 100, 2},     // V 1.00: (1 - 1.75) x 100 - 10
    {4, 9815, 9815, 9815, -185, 0, 2},      // V 0: (0 - 1.75) x 100 - 10
    {9, 9815, 10015, 10015, 15, 200, 2},    // V 2.00, two days before expiry
    {10, 9815, 10015, 10015, 15, 200, 2},   // expired: worth its last estimate, no margin
    {20, 9815, 10015, 10015, 15, 200, 2},
};

// The second month, 2014N, of the same symbol: open = close, a point of
// range, and 104 from bar 6 on.
constexpr float kSecondMonthCloses[kWorkedBarCount] = {103, 104, 104, 104.5f, 101, 102};

class AccountWorkedChainTest : public ::testing::Test {
protected:
    static constexpr float kStrike = 100.0f;

    void SetUp() override {
        FuturesOptionOrder::SetCommission(5.0);
        FuturesOrder::SetCommission(0.0);
        id_ = nextId++;
        WriteSymbol();
        chain_ = FindOptionChain(id_, "2014H");
        ASSERT_NE(chain_, nullptr);
        const auto& bars = chain_->GetUnderlying()->GetRecords();
        ASSERT_EQ(bars.size(), 21u);
        for (const auto& bar : bars) closes_.push_back(bar.GetClose());
        orva::marketdata::VDataSetOptions& call = chain_->FindStrike(kStrike, 'C');
        ASSERT_EQ(call.Records().size(), bars.size());
        // The estimate of an unquoted record: the call's value at its bar's close.
        call.SetPricingFunction([closes = closes_](const orva::marketdata::VDataSetOptions&, int i) {
            orva::marketdata::VDataRecOption::Computed c;
            c.theoreticalPrice = std::max(closes.at(static_cast<std::size_t>(i)) - kStrike, 0.0f);
            return c;
        });
        host.chart.key = Key();
        host.chart.TakeBars(*chain_->GetUnderlying());
        account.SetHost(&host);
        account.muteFillSound = true;
        account.initialBalance = Money::FromDollars(10000);
    }
    void TearDown() override {
        FuturesOptionOrder::SetCommission(0.0);
        FuturesOrder::SetCommission(0.0);
    }

    orva::marketdata::ContractKey Key() const { return orva::marketdata::ContractKey(id_, "2014H"); }
    VDate Date(int bar) const { return chain_->GetUnderlying()->GetRecords().at(static_cast<std::size_t>(bar)).GetDate(); }
    FuturesOptionOrder& BuyCall(int bar) {
        auto o = std::make_unique<FuturesOptionOrder>();
        o->SetFill(Key(), kStrike, Date(bar), true, true);
        o->SetQuantity(1);
        FuturesOptionOrder& ref = *o;
        EXPECT_TRUE(account.AddOrder(std::move(o)));
        return ref;
    }
    /// Every record priced, as a chart showing the chain prices them when it paints.
    void PriceEveryRecord() {
        orva::marketdata::VDataSetOptions& call = chain_->FindStrike(kStrike, 'C');
        for (int i = 0; i < call.Count(); ++i) call.GetAt(i);
    }
    void CheckEveryDate() {
        FuturesOptionOrder& o1 = BuyCall(0);
        FuturesOptionOrder& o2 = BuyCall(1);
        ASSERT_EQ(chain_->GetUnderlying()->GetOptionExpirationDay(), VDate::FromYmd(2014, 3, 16));
        const int visits[] = {0, 1, 2, 3, 4, 9, 10, 20, 2, 10, 1, 4, 0, 20};
        for (const int bar : visits) {
            const OptionDay* d = nullptr;
            for (const OptionDay& day : kOptionDays)
                if (day.bar == bar) d = &day;
            ASSERT_NE(d, nullptr);
            SCOPED_TRACE(WorkedTrail("the options", bar));
            account.asOfDate = Date(bar);
            account.Recalculate(account.asOfDate);
            EXPECT_EQ(o1.IsFilled(), bar >= 1);
            EXPECT_EQ(o2.IsFilled(), bar >= 2);
            if (bar >= 1) EXPECT_EQ(o1.filledDate, Date(1));
            if (bar >= 1) EXPECT_NEAR(o1.filledPrice, 2.0, 1e-9) << "bar 0's settlement";
            if (bar >= 2) EXPECT_EQ(o2.filledDate, Date(2));
            if (bar >= 2) EXPECT_NEAR(o2.filledPrice, 1.5, 1e-9) << "bar 1's estimate";
            EXPECT_EQ(account.cashBalance.ToFraction(), d->cash);
            EXPECT_EQ(account.accountEquity.ToFraction(), d->equity);
            EXPECT_EQ(account.usableMargin.ToFraction(), d->usable);
            EXPECT_EQ(account.openOptionsPL.ToFraction(), d->openOptions);
            EXPECT_EQ(account.openPL.ToFraction(), d->openOptions);
            EXPECT_EQ(account.optionMarketValue.ToFraction(), d->marketValue);
            EXPECT_EQ(account.marginTotal.ToFraction(), 0.0) << "bought options carry no margin";
            EXPECT_EQ(account.closedOptionsPL.ToFraction(), 0.0);
            EXPECT_EQ(account.optionCounts[2], d->callsBought);
        }
    }

    inline static int nextId = 951000;
    int id_ = 0;
    platform::ScopedMemoryRegistry registry_;
    orva::test::TempDir dir_;
    orva::marketdata::OptionsDataHandle chain_;
    std::vector<float> closes_;
    test::FakeHost host;
    test::CountingSound sound;
    OrvaAccount account;

private:
    void WriteSymbol() {
        const std::string code = "ZX" + std::to_string(id_);
        auto terms = orva::marketdata::test::Terms(id_, code, code + " worked", "GRAINS", 50, 0.25f);
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(nullptr, terms);
        symbol->SetFolder(dir_.Path().string());
        symbol->LoadFuturesData();
        VDate d = VDate::FromYmd(2014, 3, 3);
        for (int i = 0; i < 21; ++i, d += 1) {
            while (d.GetDayOfWeek() < 2) d += 1;
            const WorkedBar b = i < kWorkedBarCount ? kWorkedBars[i] : WorkedBar{102, 102.5f, 101.5f, 102};
            symbol->AddFuturesContract("2014H", 1, d.GetYyyymmdd(), b.open, b.high, b.low, b.close, 100, 1000);
            const float n = i < kWorkedBarCount ? kSecondMonthCloses[i] : 104.0f;
            symbol->AddFuturesContract("2014N", 1, d.GetYyyymmdd(), n, n + 0.5f, n - 0.5f, n, 100, 1000);
        }
        symbol->WriteFuturesFile();
        symbol->LoadOptionsData();
        symbol->AddOptionsContract("2014H", 2, kStrike, 'C', 20140303, 2.0f, true);
        symbol->AddOptionsContract("2014H", 2, kStrike, 'C', 20140305, 4.0f, true);
        symbol->WriteOptionsFile();
        symbol->WriteSymbolFile();
        symbol->UnloadOptionsData();
        symbol->UnloadFuturesData();
        auto loaded = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         dir_.Path().string(), id_);
        loaded->LoadSymbolFile();
        orva::marketdata::TheSymbolDatabase().AddSymbol(loaded, false);
    }
};

TEST_F(AccountWorkedChainTest, CallsHeldToExpiryAsAChartThatPricedEveryRecordShowsThem) {
    PriceEveryRecord();
    CheckEveryDate();
}

// The account prices what it reads itself: the same figures before any chart
// has shown the chain.
TEST_F(AccountWorkedChainTest, CallsHeldToExpiryBeforeAnyChartPricedTheEstimates) { CheckEveryDate(); }

// A spread of the two months, March less July (its close is the difference
// of the legs' closes; on one of its bars the March leg's close stands as the
// high and the July leg's as the low):
//   bar      0     1      2      3      4    5
//   March  100   101.5  103.5  101     97   98
//   July   103   104    104    104.5  101  102
//   spread  -3    -2.5   -0.5   -3.5   -4   -4
// S1 buys 1 spread at the close, placed on bar 0: filled on bar 1 at -2.5,
//    March bought at 101.5, July sold at 104.
// S2 sells 1 spread on a limit of -1, placed on bar 0: a sold spread's limit
//    needs a close strictly above it; bar 2 closes at -0.5: filled there,
//    July bought at 104, March sold at 103.5.
// Each leg is margined at the spread's margin, the legs' average: 1,000 on
// the fill's day (900 after). $10 a side.
//   bar 1: March +1 @ 101.5 marked 101.5: open 0 - 10; July -1 @ 104 marked
//          104: open 0 - 10. Open -20, open commission 20, margin 2 x 1,000.
//          cash 10,000 - 20 = 9,980; equity 10,000 - 20 = 9,980;
//          usable 9,980 - 2,000 = 7,980.
//   bar 2: March (103.5 - 101.5) x 50 = 100 less 2 sides, 80; July
//          (104 - 104) less 2 sides, -20: closed 60, nothing open, no margin:
//          cash, equity and usable 10,060 (the spread's -2.5 to -0.5 is 2
//          points, $100, less 4 sides).
TEST_F(AccountWorkedChainTest, ASpreadBoughtAndSoldMarginsAndValuesBothLegs) {
    FuturesOrder::SetCommission(10.0);
    const orva::marketdata::ContractKey march = Key(), july(id_, "2014N");
    const orva::marketdata::ContractKey spread(1, id_, "2014H", 1, id_, "2014N");
    auto spreadOrder = [&](bool bought, int type, double price) {
        auto buyLeg = std::make_unique<FuturesOrder>();
        auto sellLeg = std::make_unique<FuturesOrder>();
        for (FuturesOrder* o : {buyLeg.get(), sellLeg.get()}) {
            o->SetAssociation(AssocSpreadLeg, true);
            o->SetAssociation(AssocSpreadBought, bought);
            o->spreadKey = spread;
            o->SetAllDates(Date(0));
            o->spreadPrice = price;
            o->gtc = true;
            o->orderType = type;
            o->quantity = 1;
        }
        sellLeg->SetAssociation(AssocSellLeg, true);
        buyLeg->buy = true;
        buyLeg->SetContract(bought ? march : july);
        sellLeg->SetContract(bought ? july : march);
        buyLeg->AttachSellLeg(std::move(sellLeg));
        FuturesOrder& ref = *buyLeg;
        EXPECT_TRUE(account.AddOrder(std::move(buyLeg)));
        return &ref;
    };
    FuturesOrder* s1 = spreadOrder(true, kSpreadMarketOnClose, 0);
    FuturesOrder* s2 = spreadOrder(false, kSpreadLimit, -1);
    struct SpreadFill {
        const char* name;
        FuturesOrder* order;
        int fillBar;
        double spreadFill, buyLegPrice, sellLegPrice;
    } fills[] = {
        {"S1 bought at the close", s1, 1, -2.5, 101.5, 104},
        {"S2 sold on its limit", s2, 2, -0.5, 104, 103.5},
    };
    struct SpreadDay {
        int bar;
        double cash, equity, usable, margin, open, closed, openCommission;
        int longs, shorts;
    } days[] = {
        {0, 10000, 10000, 10000, 0, 0, 0, 0, 0, 0},
        {1, 9980, 9980, 7980, 2000, -20, 0, 20, 1, 1},
        {2, 10060, 10060, 10060, 0, 0, 60, 0, 0, 0},
        {3, 10060, 10060, 10060, 0, 0, 60, 0, 0, 0},
    };
    const int visits[] = {0, 1, 2, 3, 1, 0, 3, 2, 1};
    for (const int bar : visits) {
        SCOPED_TRACE(WorkedTrail("the spread", bar));
        const SpreadDay* d = nullptr;
        for (const SpreadDay& day : days)
            if (day.bar == bar) d = &day;
        ASSERT_NE(d, nullptr);
        account.asOfDate = Date(bar);
        account.Recalculate(account.asOfDate);
        EXPECT_EQ(account.cashBalance.ToFraction(), d->cash);
        EXPECT_EQ(account.accountEquity.ToFraction(), d->equity);
        EXPECT_EQ(account.usableMargin.ToFraction(), d->usable);
        EXPECT_EQ(account.marginTotal.ToFraction(), d->margin);
        EXPECT_EQ(account.openFuturesPL.ToFraction(), d->open);
        EXPECT_EQ(account.closedFuturesPL.ToFraction(), d->closed);
        EXPECT_EQ(account.openFuturesCommission.ToFraction(), d->openCommission);
        EXPECT_EQ(account.longFuturesCount, d->longs);
        EXPECT_EQ(account.shortFuturesCount, d->shorts);
        for (const SpreadFill& f : fills) {
            const bool filled = bar >= f.fillBar;
            FuturesOrder* leg = f.order->LinkedOrder();
            ASSERT_NE(leg, nullptr);
            EXPECT_EQ(f.order->IsFilled(), filled) << f.name;
            EXPECT_EQ(leg->IsFilled(), filled) << f.name << ", its sell leg";
            if (!filled) continue;
            EXPECT_EQ(f.order->filledDate, Date(f.fillBar)) << f.name;
            EXPECT_EQ(leg->filledDate, Date(f.fillBar)) << f.name << ", its sell leg";
            EXPECT_NEAR(f.order->spreadFill, f.spreadFill, 1e-9) << f.name;
            EXPECT_NEAR(f.order->filledPrice, f.buyLegPrice, 1e-9) << f.name;
            EXPECT_NEAR(leg->filledPrice, f.sellLegPrice, 1e-9) << f.name << ", its sell leg";
        }
    }
}

// A hedge: a crop of 10,000 units (two contracts of 5,000) held long,
// breakeven 95.00, basis -2.00 (the cash price is the March close less 2),
// and a short futures contract of March sold at the market on bar 0 (filled
// on bar 1's open, 101). On bar 2 half the crop is sold for cash: 5,000
// units at the close of its date plus the basis, 103.5 - 2 = 101.5.
// With S = 5,000 units a contract and P = $50 a point:
//   open physical = (close - 2 - 95) x contracts held x 50
//   closed        = 101.5 x 50 - 95 x 1 x 50 = 5,075 - 4,750 = 325 (from bar 2)
//   physical cash = the sale's 5,000 / S x 101.5 x 50 = 5,075 (from bar 2)
//   breakeven value = 95 x contracts held x 50
// The hedge ratio is minus the hedged units over the crop's: the short
// contract hedges 5,000 and the cash sale 5,000 more. The futures account
// holds only the short contract (no commission here): 10,000 + (101 - close) x 50.
//   bar  close  held  open physical            ratio
//    0   100    2     (98 - 95) x 2 x 50 = 300  0   (the futures sale not filled yet)
//    1   101.5  2     (99.5 - 95) x 100 = 450   0.5
//    2   103.5  1     (101.5 - 95) x 50 = 325   1
//    3   101    1     (99 - 95) x 50 = 200      1
//    4   97     1     0                         1
//    5   98     1     (96 - 95) x 50 = 50       1
TEST_F(AccountWorkedChainTest, AHedgeWithACashSaleValuesTheCropAndItsRatio) {
    const std::wstring crop = L"Crop of 2014";
    const auto& bars = chain_->GetUnderlying()->GetRecords();
    for (const auto& bar : bars) host.closes[{Key(), bar.GetDate().GetDayNumber()}] = bar.GetClose();
    HedgeInfo& hedge = account.GetOrCreateHedgeInfo(Key(), crop);
    hedge.isLong = true;
    hedge.quantity = 10000;
    hedge.breakeven = Money::FromDollars(95);
    hedge.basis = Money::FromDollars(-2);
    hedge.multiplier = 1.0;
    hedge.acres = 0;
    hedge.yieldPerAcre = 0;
    auto futures = std::make_unique<FuturesOrder>();
    futures->SetContract(Key());
    futures->buy = false;
    futures->orderType = kMarket;
    futures->gtc = true;
    futures->quantity = 1;
    futures->SetAllDates(Date(0));
    ASSERT_TRUE(account.AddOrder(std::move(futures)));
    auto sale = std::make_unique<FuturesPhysicalOrder>();
    sale->SetContract(Key());
    sale->SetBuy(false);
    sale->SetAllDates(Date(2));
    sale->SetQuantities(5000);
    sale->SetUserDescription(crop);
    FuturesPhysicalOrder& saleRef = *sale;
    ASSERT_TRUE(account.AddPhysicalOrder(std::move(sale)));
    struct HedgeDay {
        int bar;
        double openPhysical, closedPhysical, physicalCash, breakevenValue, ratio;
        int contractsHeld;
        double equity;  // 10,000 and the short contract's (101 - close) x 50
    } days[] = {
        {0, 300, 0, 0, 9500, 0, 2, 10000},      {1, 450, 0, 0, 9500, 0.5, 2, 9975},
        {2, 325, 325, 5075, 4750, 1, 1, 9875},  {3, 200, 325, 5075, 4750, 1, 1, 10000},
        {4, 0, 325, 5075, 4750, 1, 1, 10200},   {5, 50, 325, 5075, 4750, 1, 1, 10150},
    };
    const int visits[] = {0, 1, 2, 3, 4, 5, 1, 4, 0, 2};
    for (const int bar : visits) {
        SCOPED_TRACE(WorkedTrail("the hedge", bar));
        const HedgeDay& d = days[bar];
        account.asOfDate = Date(bar);
        account.Recalculate(account.asOfDate);
        EXPECT_EQ(saleRef.IsFilled(), bar >= 2);
        if (bar >= 2) EXPECT_NEAR(saleRef.filledPrice, 101.5, 1e-9) << "the close of its date plus the basis";
        EXPECT_EQ(account.openPhysicalPL.ToFraction(), d.openPhysical);
        EXPECT_EQ(account.closedPhysicalPL.ToFraction(), d.closedPhysical);
        EXPECT_EQ(account.physicalCash.ToFraction(), d.physicalCash);
        EXPECT_EQ(account.physicalDayValueB.ToFraction(), d.physicalCash);
        EXPECT_EQ(account.physicalDayValueA.ToFraction(), d.breakevenValue);
        EXPECT_EQ(account.physicalCounts[0], d.contractsHeld);
        EXPECT_EQ(account.physicalCounts[1], 0);
        EXPECT_DOUBLE_EQ(account.GetSymbolPositionValue(Key()), d.ratio);
        EXPECT_EQ(account.accountEquity.ToFraction(), d.equity) << "the crop is not the futures account's money";
    }
}

}  // namespace
}  // namespace orva::trading

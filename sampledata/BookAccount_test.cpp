// The book's account on real charts of the sample data: the book clears it,
// attaches its current chart, places the current bar at the account's date,
// checks the margin call when the bar steps, deletes a removed chart's orders,
// gives every contract of an order a chart when a book opens, and lets go of
// and rebinds the orders' data around a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/BookAccountHost.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/NullFrameServices.h"
#include "tools/ToolOrderFutures.h"
#include "trading/AccountTesting.h"
#include "trading/OrvaAccount.h"

namespace orva::document {
namespace {

using orva::chart::OrvaChart;
using orva::marketdata::ContractKey;
using orva::marketdata::VDate;
using orva::trading::FuturesOrder;

const ContractKey kCornMarch(1134, "2015H");
const ContractKey kCornJuly(1134, "2015N");

class BookAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(orva::sampledata::test::SharedSampleDatabase(), nullptr);
        const std::int32_t keepBar = 0;
        orva::settings::SetProgVal(orva::settings::setting::PLAY_END_TWO, &keepBar, sizeof keepBar);
    }
    OrvaChart& Chart(const ContractKey& key) { return *ChartObjectOf(doc.FindChartByName(key)); }
    /// A futures order on `key` bought by the user on bar `bar` of the corn chart.
    FuturesOrder& Bought(const ContractKey& key, int bar, int qty = 1) {
        const OrvaChart& corn = Chart(kCornMarch);
        auto o = std::make_unique<FuturesOrder>();
        o->SetContract(key);
        o->buy = true;
        o->quantity = qty;
        o->gtc = true;
        o->SetAllDates(corn.GetBarDate(bar - 1));
        o->SetFilled(corn.GetClose(bar), corn.GetBarDate(bar));
        FuturesOrder& ref = *o;
        doc.GetAccount().AddOrder(std::move(o));
        return ref;
    }

    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    COrvaDoc doc;
};

TEST_F(BookAccountTest, NewBookOpensWithTheDepositAndUnloadingEmptiesTheAccount) {
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetAccountBlock(), NewBookAccountBlock());
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    Bought(kCornMarch, 5);
    doc.UnloadAll(false);
    EXPECT_EQ(doc.GetAccountBlock(), EmptyAccountBlock());
    EXPECT_TRUE(doc.GetAccount().Orders().Empty());
}

TEST_F(BookAccountTest, RemovingAChartDeletesItsContractsOrders) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    ASSERT_TRUE(doc.AddChart(kCornJuly));
    Bought(kCornMarch, 5);
    Bought(kCornJuly, 6);
    ASSERT_TRUE(doc.RemoveChart(doc.FindChartByName(kCornMarch)));
    ASSERT_EQ(doc.GetAccount().Orders().Size(), 1u);
    EXPECT_EQ(doc.GetAccount().Orders().At(0).contract, kCornJuly);
}

// A step into a margin call (as Play makes one) asks the main frame to stop
// the playback before the "Margin Call..." dialog opens, and books the
// deposit the dialog gives back.
TEST_F(BookAccountTest, SteppingMovesTheAccountDateAndChecksTheMarginCall) {
    orva::trading::test::ScriptedDialogs dialogs;
    struct Frame : orva::test::NullFrameServices {
        explicit Frame(const orva::trading::test::ScriptedDialogs& d) : dialogs(d) {}
        void StopPlayback() override { dialogsOpenAtStops.push_back(dialogs.asked.size()); }
        const orva::trading::test::ScriptedDialogs& dialogs;
        std::vector<std::size_t> dialogsOpenAtStops;
    } frame(dialogs);
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    Bought(kCornMarch, 5, 50);  // fifty contracts and no money: a margin call
    BookChart& chart = *doc.GetCurrentChart();
    chart.SetCurrentBar(9);
    doc.SetFrameServices(&frame);
    const orva::marketdata::VDate day = Chart(kCornMarch).GetBarDate(10);
    dialogs.answer = {true, 250000.0, day};
    const std::size_t transactions = doc.GetAccount().Transactions().size();
    doc.StepCurrentBar(1);
    doc.SetFrameServices(nullptr);
    EXPECT_EQ(doc.GetAccount().asOfDate, day);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].date, day);
    EXPECT_GT(dialogs.asked[0].callAmount, 0.0);
    ASSERT_FALSE(frame.dialogsOpenAtStops.empty()) << "the margin call stops the playback";
    EXPECT_EQ(frame.dialogsOpenAtStops.front(), 0u) << "before its dialog opens";
    ASSERT_EQ(doc.GetAccount().Transactions().size(), transactions + 1) << "the deposit is booked";
    EXPECT_EQ(doc.GetAccount().Transactions().back().amount, 250000.0);
}

// A fill on the bar the chart steps to asks the main frame to stop the
// playback (the frame's Stop command stops its timer); a step without a
// fill does not.
TEST_F(BookAccountTest, AFillOnAStepAsksTheFrameToStopPlayback) {
    struct Frame : orva::test::NullFrameServices {
        void StopPlayback() override { ++stops; }
        int stops = 0;
    } frame;
    doc.SetFrameServices(&frame);
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    BookChart& chart = *doc.GetCurrentChart();
    chart.SetCurrentBar(48);
    // A market order placed on bar 49 fills on bar 50.
    auto order = std::make_unique<FuturesOrder>();
    order->SetContract(kCornMarch);
    order->buy = true;
    order->quantity = 1;
    order->gtc = true;
    order->SetAllDates(Chart(kCornMarch).GetBarDate(49));
    const FuturesOrder& placed = *order;
    doc.GetAccount().AddOrder(std::move(order));
    frame.stops = 0;  // adding the chart stopped any playback

    doc.StepCurrentBar(1);
    EXPECT_FALSE(placed.IsFilled());
    EXPECT_EQ(frame.stops, 0) << "bar 49: no fill, playing on";
    doc.StepCurrentBar(1);
    EXPECT_TRUE(placed.IsFilled()) << "the order fills on bar 50";
    EXPECT_GE(frame.stops, 1) << "bar 50: the fill stops the playback";
    doc.SetFrameServices(nullptr);
}

TEST_F(BookAccountTest, OpeningPositionAtTheAccountDate) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    ASSERT_TRUE(doc.AddChart(kCornJuly));
    const OrvaChart& corn = Chart(kCornMarch);
    const std::int32_t atAccountDate = 3;
    orva::settings::SetProgVal(orva::settings::setting::PLAY_END_TWO, &atAccountDate, sizeof atAccountDate);
    struct Case {
        const char* name;
        VDate date;
        int bar;
    };
    const Case cases[] = {
        {"a date inside the bars", corn.GetBarDate(12), 12},
        {"before the first bar", corn.GetBarDate(0) - 30, 0},
        {"after the last bar", corn.GetBarDate(corn.GetBarCount() - 1) + 30, corn.GetBarCount() - 1},
    };
    for (const Case& c : cases) {
        doc.GetAccount().asOfDate = c.date;
        doc.SetCurrentChart(doc.FindChartByName(kCornJuly));
        doc.GetAccount().asOfDate = c.date;
        doc.SetCurrentChart(doc.FindChartByName(kCornMarch));
        EXPECT_EQ(doc.GetCurrentChart()->GetCurrentBar(), c.bar) << c.name;
    }
}

TEST_F(BookAccountTest, OpeningABookGivesEveryOrdersContractAChart) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    Bought(kCornMarch, 5);
    Bought(kCornJuly, 6);
    const std::string text = doc.WriteBookText();
    COrvaDoc reopened;
    ASSERT_TRUE(reopened.ReadBookText(text));
    EXPECT_NE(reopened.FindChartByName(kCornJuly), nullptr);
    ASSERT_NE(reopened.GetCurrentChart(), nullptr);
    EXPECT_EQ(reopened.GetCurrentChart()->GetContractKey(), kCornMarch) << "the current chart stays";
    EXPECT_EQ(reopened.GetAccount().Orders().Size(), 2u);
}

// A book saved with its chart stepped back opens on the bar the play-to-end
// setting gives the chart, and the account stands on that same bar: its date,
// its equity and the bar before's figures (the daily change) are those of a
// fresh computation there, whether the chart opens on its last bar or on the
// bar it was saved on.
TEST_F(BookAccountTest, ReopeningPutsTheAccountOnTheBarTheChartOpensOn) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    Bought(kCornMarch, 5, 2);
    const int last = Chart(kCornMarch).GetBarCount() - 1;
    doc.GetCurrentChart()->SetCurrentBar(last);
    doc.StepCurrentBar(-7);
    ASSERT_EQ(doc.GetAccount().asOfDate, Chart(kCornMarch).GetBarDate(last - 7));
    const std::string text = doc.WriteBookText();
    struct Case {
        const char* name;
        std::int32_t mode;
        int bar;
    };
    for (const Case& c : {Case{"all charts play to the end", 2, last}, Case{"locked to the date", 3, last - 7}}) {
        SCOPED_TRACE(c.name);
        orva::settings::SetProgVal(orva::settings::setting::PLAY_END_TWO, &c.mode, sizeof c.mode);
        COrvaDoc reopened;
        ASSERT_TRUE(reopened.ReadBookText(text));
        const OrvaChart& chart = *ChartObjectOf(reopened.GetCurrentChart());
        ASSERT_EQ(chart.GetCurrentBar(), c.bar);
        orva::trading::OrvaAccount& account = reopened.GetAccount();
        EXPECT_EQ(account.asOfDate, chart.GetBarDate(c.bar));
        const orva::trading::Money equity = account.accountEquity;
        const auto dayBefore = account.prevDaySnapshot;
        account.Recalculate(chart.GetBarDate(c.bar));
        EXPECT_EQ(equity.Cents(), account.accountEquity.Cents());
        EXPECT_EQ(dayBefore[3].Cents(), account.prevDaySnapshot[3].Cents()) << "the daily change's bar before";
    }
}

// Free text is escaped when written, so no description can end the account
// block; an older book that holds the end mark literally in a description
// still reads whole, and an account block broken inside says the book is
// damaged (and saving over it asks first) instead of dropping orders unsaid.
TEST_F(BookAccountTest, AnAccountEndMarkInADescriptionNeverEndsTheAccount) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    Bought(kCornMarch, 5).description = L"exit at </ACCOUNT> or <b>";
    Bought(kCornJuly, 6);
    const std::string text = doc.WriteBookText();
    EXPECT_EQ(text.find("</ACCOUNT> or"), std::string::npos) << "the description is escaped";
    // The same book as an older program wrote it: the description unescaped.
    std::string older = text;
    const std::string escaped = "exit at &lt;/ACCOUNT&gt; or &lt;b&gt;";
    const std::size_t at = older.find(escaped);
    ASSERT_NE(at, std::string::npos);
    older.replace(at, escaped.size(), "exit at </ACCOUNT> or <b>");
    const std::size_t inOrder = text.find("<ORDER_HISTORY>");
    struct Case {
        const char* name;
        std::string book;
        std::size_t orders;
        bool damaged;
    };
    const Case cases[] = {
        {"the book as written", text, 2, false},
        {"an older book with the end mark in a description", older, 2, false},
        {"an order cut inside: the account says the book is damaged",
         text.substr(0, inOrder) + "</ORDERS-OPTIONS>\r\n</ACCOUNT>\r\n</QVN_PRO5_FILE>", 0, true},
    };
    for (const Case& c : cases) {
        orva::test::FakePrompter prompter;
        COrvaDoc reopened;
        ASSERT_TRUE(reopened.ReadBookText(c.book)) << c.name;
        EXPECT_EQ(reopened.GetAccount().Orders().Size(), c.orders) << c.name;
        std::vector<std::wstring> captions;
        for (const auto& asked : prompter.Asked()) captions.push_back(asked.caption);
        const bool damaged = std::find(captions.begin(), captions.end(), L"Damaged Book File") != captions.end();
        EXPECT_EQ(damaged, c.damaged) << c.name << ": " << captions.size() << " messages";
        EXPECT_EQ(reopened.GetUncarriedSummary().empty(), !c.damaged) << c.name;
        if (c.orders == 0) continue;
        bool found = false;
        for (const auto& o : reopened.GetAccount().Orders().Orders())
            found = found || o->description == L"exit at </ACCOUNT> or <b>";
        EXPECT_TRUE(found) << c.name << ": the description reads back whole";
        // Saved again, the description is escaped as before.
        const std::string saved = reopened.WriteBookText();
        EXPECT_NE(saved.find("<DESCRIPTION>" + escaped + "</DESCRIPTION>"), std::string::npos) << c.name;
    }
}

TEST_F(BookAccountTest, AReloadLetsGoOfTheOrdersDataAndBindsItAgain) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    FuturesOrder& order = Bought(kCornMarch, 5);
    const VDate date = Chart(kCornMarch).GetBarDate(20);
    const double equity = doc.GetAccount().Recalculate(date);
    ASSERT_TRUE(order.ContractData());
    doc.UnloadData();
    EXPECT_FALSE(order.ContractData());
    EXPECT_TRUE(doc.GetAccount().FillRecords().empty());
    doc.ReloadAll();
    EXPECT_TRUE(order.ContractData());
    EXPECT_EQ(doc.GetAccount().Recalculate(date), equity);
}

// The book answers what the account asks of it (headless account tests ask
// a fake host instead): charts opened or added for a contract, the current
// chart's tools, the book's hedging switch and lock, a hint with its value
// for the views, and the Autopilot's markers let go.
TEST_F(BookAccountTest, TheBookAnswersTheAccountsRequests) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    BookAccountHost host(doc);
    BookChart* march = doc.GetCurrentChart();

    EXPECT_TRUE(host.EnsureChart(kCornJuly)) << "a contract without a chart gets one";
    EXPECT_NE(doc.FindChartByName(kCornJuly), nullptr);
    EXPECT_EQ(doc.GetCurrentChart(), march) << "the current chart stays";
    EXPECT_FALSE(host.EnsureChart(kCornJuly)) << "a chart of the contract is there";
    EXPECT_FALSE(host.OpenChart(kCornJuly)) << "nothing added";
    EXPECT_EQ(doc.GetCurrentChart(), doc.FindChartByName(kCornJuly)) << "the contract's chart is current";
    doc.SetCurrentChart(march);

    OrvaChart& chart = Chart(kCornMarch);
    orva::tools::Tool* added = host.AddCurrentChartTool(std::make_unique<orva::tools::ToolOrderFutures>(nullptr));
    ASSERT_NE(added, nullptr);
    ASSERT_FALSE(chart.GetTools().empty());
    EXPECT_EQ(chart.GetTools().front().get(), added) << "the current chart owns it, at the head";
    ASSERT_FALSE(host.CurrentChartTools().empty());
    EXPECT_EQ(host.CurrentChartTools().front(), added);

    for (const bool on : {true, false}) {
        doc.SetHedgingEnabled(on);
        EXPECT_EQ(host.HedgingEnabled(), on);
    }
    EXPECT_EQ(host.BookLock(), &doc.GetLock());

    struct Seen : DocObserver {
        std::vector<std::pair<int, int>> hints;
        void OnDocUpdate(int hint, void* argument) override {
            hints.emplace_back(hint, argument != nullptr ? *static_cast<int*>(argument) : -1);
        }
    } seen;
    doc.AddObserver(&seen);
    host.UpdateViewsWith(orva::chart::hint::kRepaintAll, 7);
    doc.RemoveObserver(&seen);
    ASSERT_EQ(seen.hints.size(), 1u);
    EXPECT_EQ(seen.hints[0], std::make_pair(static_cast<int>(orva::chart::hint::kRepaintAll), 7));

    chart.autopilot.OrdersPlaced = true;
    host.OrderMarkersRebuilt();
    EXPECT_FALSE(chart.autopilot.OrdersPlaced) << "the Autopilot may show its orders again";
}

// The account's view of a real chart follows the chart's own stop lines.
TEST_F(BookAccountTest, TheAccountSeesTheChartsStopLines) {
    ASSERT_TRUE(doc.AddChart(kCornMarch));
    BookAccountHost host(doc);
    const orva::trading::AccountChart* view = host.CurrentChart();
    ASSERT_NE(view, nullptr);
    OrvaChart& chart = Chart(kCornMarch);
    const int last = chart.GetBarCount() - 1;
    int sars = 0;
    for (int i = last - 20; i <= last; ++i) {
        const auto sar = view->GetParabolicSar(i);
        if (!sar) continue;
        ++sars;
        EXPECT_FLOAT_EQ(static_cast<float>(*sar), chart.GetIndicatorValue(72, i)) << i;
    }
    EXPECT_GT(sars, 0);
    EXPECT_FALSE(view->GetParabolicSar(last + 1)) << "no bar, no value";
    // The swing stop lies within the zig-zag's percent change of the bars' range.
    const auto stop = view->GetZigZagStop(last);
    ASSERT_TRUE(stop);
    float low = chart.GetLow(0), high = chart.GetHigh(0);
    for (int i = 0; i <= last; ++i) {
        low = std::min(low, chart.GetLow(i));
        high = std::max(high, chart.GetHigh(i));
    }
    const double change = chart.settings.ZZ_CHANGE / 100.0;
    EXPECT_GE(*stop, low * (1 - change) - 1e-3);
    EXPECT_LE(*stop, high * (1 + change) + 1e-3);
}

}  // namespace
}  // namespace orva::document

namespace orva::document {
namespace {

TEST_F(BookAccountTest, ASpreadEnteredOnItsChartGivesTheBookItsLegsCharts) {
    const ContractKey spread(1, 1134, "2015H", 1, 1134, "2015N");
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.AddChart(spread));
    ASSERT_EQ(doc.GetChartCount(), 1);
    OrvaChart& spreadChart = Chart(spread);
    const int bar = spreadChart.GetBarCount() / 2;
    orva::trading::test::ScriptedDialogs dialogs;
    orva::trading::SpreadOrderEntry bought;
    bought.buy = true;
    bought.quantity = 1;
    bought.date = spreadChart.GetBarDate(bar);
    bought.spreadPrice = 1e6;  // a stop far above the spread: it stays pending
    dialogs.spreadAnswers = {bought};
    FuturesOrder* buyLeg =
        doc.GetAccount().PlaceFuturesOrderAtBar(nullptr, bar, spreadChart.GetClose(bar), orva::trading::OrderEntryDefaults());
    ASSERT_NE(buyLeg, nullptr);
    EXPECT_EQ(doc.GetChartCount(), 3) << "both legs' charts joined the book";
    EXPECT_NE(doc.FindChartByName(kCornMarch), nullptr);
    EXPECT_NE(doc.FindChartByName(ContractKey(1134, "2015N")), nullptr);
    ASSERT_NE(doc.GetCurrentChart(), nullptr);
    EXPECT_EQ(ChartObjectOf(doc.GetCurrentChart())->GetContractKey(), spread) << "the spread's chart stays current";
    EXPECT_EQ(buyLeg->contract, kCornMarch);
    EXPECT_EQ(buyLeg->spreadKey, spread);
    EXPECT_EQ(dialogs.spreadAsked.at(0).date, spreadChart.GetBarDate(bar)) << "the clicked bar's date";
    // Deleting a spread asks first: without an answer nothing goes.
    EXPECT_FALSE(doc.GetAccount().DeleteOrder(buyLeg->LinkedOrder(), true));
    EXPECT_TRUE(doc.GetAccount().FindOrder(buyLeg));
    EXPECT_TRUE(doc.GetAccount().DeleteOrder(buyLeg->LinkedOrder(), false));
    EXPECT_TRUE(doc.GetAccount().Orders().Empty());
}

}  // namespace
}  // namespace orva::document

// The sample book the build writes beside the sample data opens on that data
// with every chart.
#include "sampledata/SampleBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/COrvaDoc.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"
#include "document/OrvaBookChart.h"
#include "platform/Log.h"
#include "platform/RecordingSurface.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "tools/ToolOrderFutures.h"
#include "trading/AccountAutopilotOrders.h"
#include "trading/OrvaAccount.h"
#include "platform/Registry.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"

namespace orva::sampledata {
namespace {

namespace fs = std::filesystem;

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A save killed before its rename leaves "<book>.tmp<digits>" beside the
// book: opening the book removes it, and nothing else of that folder.
TEST(SampleBook, OpeningABookRemovesWhatAnInterruptedSaveLeft) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::test::TempDir temp;
    const fs::path book = temp / kSampleBookName;
    fs::copy_file(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName, book);
    const std::string stale = book.filename().string() + ".tmp482913";
    const std::vector<std::string> others = {book.filename().string() + ".tmp", book.filename().string() + ".tmp12x",
                                             book.filename().string() + "~", "Other.qvn.tmp482913"};
    temp.Write(stale, "half a book");
    for (const std::string& name : others) temp.Write(name, "not the program's temporary of this book");
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(book));
    EXPECT_FALSE(fs::exists(temp / stale));
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(temp / name)) << name;
}

TEST(SampleBook, OpensOnTheSampleDataWithEveryChartValid) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    const fs::path path = fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName;
    const std::string bytes = orva::test::ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty()) << path;

    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(path));
    EXPECT_EQ(prompter.Count(), 0u) << "no chart failed";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetChartCount(), CountOf(bytes, "<CHART>\r\n"));
    EXPECT_GE(doc.GetChartCount(), 4);

    std::set<int> types;
    std::set<int> symbols;
    for (orva::document::BookChart* chart : doc.Charts()) {
        SCOPED_TRACE(chart->GetContractKey().GetContractCode());
        ASSERT_TRUE(chart->IsValid());
        ASSERT_NE(orva::document::ChartObjectOf(chart), nullptr);
        EXPECT_GT(chart->GetBarCount(), 50);
        EXPECT_FALSE(orva::document::ChartObjectOf(chart)->NOTES.empty());
        types.insert(chart->GetChartType());
        symbols.insert(chart->GetContractKey().GetSymbolId());
    }
    EXPECT_TRUE(types.count(1) && types.count(2) && types.count(5)) << "contract, long-term daily, spread";
    EXPECT_TRUE(types.count(3) || types.count(4)) << "a weekly or monthly continuation";
    EXPECT_GE(symbols.size(), 4u);
    ASSERT_NE(doc.GetCurrentChart(), nullptr);
    EXPECT_EQ(doc.GetCurrentChart()->GetChartType(), 1);
    EXPECT_EQ(doc.WriteBookText(), bytes) << "opening and saving changes nothing";
}

std::string AccountBlockOf(const std::string& book) {
    const std::size_t from = book.find("<ACCOUNT>");
    const std::size_t to = book.find("</ACCOUNT>", from);
    return from == std::string::npos || to == std::string::npos ? std::string() : book.substr(from, to - from);
}

/// "" when the two texts are equal; else their first differing line.
std::string FirstDifference(const std::string& read, const std::string& saved) {
    std::size_t at = 0, line = 1;
    while (at < read.size() && at < saved.size() && read[at] == saved[at]) {
        if (read[at] == '\n') ++line;
        ++at;
    }
    if (at == read.size() && at == saved.size()) return {};
    auto lineAt = [at](const std::string& t) {
        const std::size_t from = t.rfind('\n', at == 0 ? 0 : at - 1);
        const std::size_t start = from == std::string::npos ? 0 : from + 1;
        return t.substr(start, t.find('\r', start) - start);
    };
    return "line " + std::to_string(line) + ": read \"" + lineAt(read) + "\", saved \"" + lineAt(saved) + "\"";
}

// The book's positions are live: every filled futures order (the corn bought,
// both legs of the calendar spread) and the option are of contracts still
// trading on the account date, none of them past its last day, and the
// spread's legs are apart from the corn bought, so that the protective stop
// leaves no corn position.
TEST(SampleBook, ItsPositionsAreInContractsStillTradingOnItsDate) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName));
    orva::trading::OrvaAccount& account = doc.GetAccount();
    const VDate date = account.GetDate();
    int futures = 0;
    std::set<std::string> months;
    auto live = [&](const orva::trading::FuturesOrder& o) {
        ASSERT_TRUE(o.ContractData()) << o.contract.GetContractCode();
        EXPECT_GT(o.ContractData()->GetContractDate(), date) << o.contract.GetContractCode() << " has ended";
        months.insert(o.contract.GetContractCode());
        ++futures;
    };
    for (const auto& top : account.Orders().Orders()) {
        if (top->TestAssociation(orva::trading::AssocPosition) || !top->IsFilled()) continue;
        if (top->Kind() == orva::trading::OrderKind::Futures) {
            const auto& o = static_cast<const orva::trading::FuturesOrder&>(*top);
            live(o);
            if (o.OwnsLinkedOrder() && o.TestAssociation(orva::trading::AssocSpreadLeg)) live(*o.LinkedOrder());
        } else if (top->Kind() == orva::trading::OrderKind::Option) {
            const auto& o = static_cast<const orva::trading::FuturesOptionOrder&>(*top);
            ASSERT_TRUE(o.OptionSeries());
            EXPECT_GT(o.OptionSeries()->GetUnderlying()->GetOptionExpirationDay(), date) << "the option has expired";
        }
    }
    EXPECT_GE(futures, 3) << "the corn bought and the spread's two legs";
    EXPECT_EQ(months.size(), 3u) << "the corn month and the spread's two months after it";
}

// Looking at every chart of the book and stepping on each, without entering
// anything, leaves the account as it was: whichever chart the book is left
// on, its saved account block is the one read, byte for byte, and back on the
// first chart the account shows the figures it showed.
TEST(SampleBook, BrowsingEveryChartLeavesTheAccountAsItWas) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    const fs::path path = fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName;
    const std::string block = AccountBlockOf(orva::test::ReadFileBytes(path));
    ASSERT_FALSE(block.empty());
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(path));
    orva::trading::OrvaAccount& account = doc.GetAccount();
    orva::document::BookChart* first = doc.GetCurrentChart();
    ASSERT_NE(first, nullptr);
    struct Figures {
        double equity, cash, optionsOpen, futuresOpen, margin;
        bool operator==(const Figures&) const = default;
    };
    auto figures = [&] {
        return Figures{account.accountEquity.Cents(), account.cashBalance.Cents(), account.openOptionsPL.Cents(),
                       account.openFuturesPL.Cents(), account.marginTotal.Cents()};
    };
    const Figures shown = figures();
    const std::vector<orva::document::BookChart*> charts = doc.Charts();
    for (orva::document::BookChart* chart : charts) {
        SCOPED_TRACE(chart->GetContractText());
        doc.SetCurrentChart(chart);
        doc.StepCurrentBar(-3);
        doc.StepCurrentBar(1);
        EXPECT_EQ(FirstDifference(block, AccountBlockOf(doc.WriteBookText())), "");
    }
    doc.SetCurrentChart(first);
    EXPECT_TRUE(figures() == shown) << "equity " << figures().equity << " was " << shown.equity << ", cash "
                                    << figures().cash << " was " << shown.cash;
    EXPECT_EQ(FirstDifference(block, AccountBlockOf(doc.WriteBookText())), "");
}

// A book the user changed and saved stays as saved while the user only looks.
// The corn is stepped back 35 bars, where its position order is made (the
// corn bought), the user buys one more there, steps forward to the last bar
// (the position order takes the fills up to there and keeps the price it was
// made at), deposits and saves. Then the corn is stepped back before every
// corn fill (its position order goes) and forward to the saved bar (it is
// made anew, from the fills up to the bar before): the next save writes the
// account block that the save after the user's change wrote, byte for byte.
TEST(SampleBook, BrowsingAfterASaveLeavesTheSavedAccountAsItWas) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::test::TempDir dir;
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName));
    orva::trading::OrvaAccount& account = doc.GetAccount();
    const orva::chart::OrvaChart& corn = *doc.GetCurrentChart()->GetOrvaChart();
    doc.StepCurrentBar(-35);
    auto order = std::make_unique<orva::trading::FuturesOrder>();
    order->SetContract(doc.GetCurrentChart()->GetContractKey());
    order->buy = true;
    order->quantity = 1;
    order->gtc = true;
    order->SetAllDates(corn.GetBarDate(corn.GetCurrentBar()));
    ASSERT_TRUE(account.AddOrder(std::move(order)));
    account.Refresh();
    doc.StepCurrentBar(35);
    ASSERT_TRUE(account.InsertTransaction({account.GetDate(), 2500.0, true}));
    account.Refresh();
    const fs::path file = dir / "book.qvn";
    ASSERT_TRUE(doc.SaveBookFile(file));
    const std::string saved = AccountBlockOf(orva::test::ReadFileBytes(file));
    ASSERT_NE(saved.find("<AMOUNT>2500.000000</AMOUNT>"), std::string::npos);
    doc.StepCurrentBar(-60);
    for (const auto& o : account.Orders().Orders())
        ASSERT_FALSE(o->TestAssociation(orva::trading::AssocPosition) && o->contract == doc.GetCurrentChart()->GetContractKey())
            << "a corn position is left before every corn fill";
    doc.StepCurrentBar(60);
    ASSERT_TRUE(doc.SaveBookFile(file));
    EXPECT_EQ(FirstDifference(saved, AccountBlockOf(orva::test::ReadFileBytes(file))), "");
}

// An autosave leaves what the book's next save writes as it was: a market
// order placed two bars back fills on the next bar, and the book saved there
// holds it filled on that bar's date whether or not an autosave came between
// the order and the step; an autosave written then holds what the save does,
// and the book saved keeps that block when it is saved again bars back.
TEST(SampleBook, AnAutosaveBetweenAnOrderAndItsFillLeavesTheSaveAsItWas) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::test::TempDir dir;
    const fs::path path = fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName;
    std::string saved[2];
    for (const bool autosave : {false, true}) {
        SCOPED_TRACE(autosave ? "autosaved before the step" : "no autosave");
        orva::document::COrvaDoc doc;
        ASSERT_TRUE(doc.OpenBookFile(path));
        doc.StepCurrentBar(-2);
        orva::document::BookChart& chart = *doc.GetCurrentChart();
        const orva::chart::OrvaChart& bars = *chart.GetOrvaChart();
        const int bar = bars.GetCurrentBar();
        auto order = std::make_unique<orva::trading::FuturesOrder>();
        order->SetContract(chart.GetContractKey());
        order->buy = true;
        order->quantity = 1;
        order->gtc = true;
        order->SetAllDates(bars.GetBarDate(bar));
        const orva::trading::FuturesOrder& placed = *order;
        ASSERT_TRUE(doc.GetAccount().AddOrder(std::move(order)));
        if (autosave) ASSERT_TRUE(doc.WriteAutosave(1, dir.Path()));
        doc.StepCurrentBar(1);
        ASSERT_TRUE(placed.IsFilled());
        const std::string filled = "<FILLED_DATE>" + bars.GetBarDate(bar + 1).Format(1) + "</FILLED_DATE>";
        ASSERT_TRUE(doc.WriteAutosave(1, dir.Path()));
        const std::string autosaved = AccountBlockOf(orva::test::ReadFileBytes(orva::document::COrvaDoc::AutosavePath(1, dir.Path())));
        saved[autosave ? 1 : 0] = AccountBlockOf(doc.WriteBookText());
        EXPECT_EQ(FirstDifference(saved[autosave ? 1 : 0], autosaved), "") << "the autosave writes what the save does";
        EXPECT_NE(saved[autosave ? 1 : 0].find(filled), std::string::npos) << "the saved book holds no " << filled;
        // Once saved, the book's block stays so however its bar moves before the next save.
        const fs::path file = dir / "book.qvn";
        ASSERT_TRUE(doc.SaveBookFile(file));
        doc.StepCurrentBar(-3);
        ASSERT_TRUE(doc.SaveBookFile(file));
        EXPECT_EQ(FirstDifference(saved[autosave ? 1 : 0], AccountBlockOf(orva::test::ReadFileBytes(file))), "")
            << "saved again three bars back";
    }
    EXPECT_EQ(FirstDifference(saved[0], saved[1]), "");
}

// An autosave while the user only looks at the charts leaves the account's
// orders in place: the ledger's rows and the chart's markers point at the
// position orders, and each stays the same order across the autosave on
// every chart stepped back sixty bars, six at a time.
TEST(SampleBook, AnAutosaveWhileBrowsingKeepsThePositionOrders) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::test::TempDir dir;
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName));
    for (orva::document::BookChart* chart : doc.Charts()) {
        doc.SetCurrentChart(chart);
        for (int step = 6; step <= 60; step += 6) {
            doc.StepCurrentBar(-6);
            // Each position order with its contract (a replaced one is gone).
            std::vector<std::pair<const orva::trading::OrderBase*, std::string>> positions;
            for (const auto& o : doc.GetAccount().Orders().Orders())
                if (o->TestAssociation(orva::trading::AssocPosition))
                    positions.emplace_back(o.get(), o->contract.GetSymbolText());
            ASSERT_TRUE(doc.WriteAutosave(1, dir.Path()));
            for (const auto& [order, contract] : positions)
                ASSERT_TRUE(doc.GetAccount().FindOrder(order))
                    << chart->GetContractText() << ", " << step << " bars back: the autosave replaced the position order of "
                    << contract;
        }
    }
}

TEST(SampleBook, EveryChartOpensOnItsLatestBarsAutoscaledWithStudiesAndOverlays) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName));
    int withVolumeByPrice = 0;
    int withBollinger = 0;
    for (orva::document::BookChart* chart : doc.Charts()) {
        const orva::chart::OrvaChart* object = orva::document::ChartObjectOf(chart);
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(chart->GetContractKey().GetContractCode());
        const int last = object->GetBarCount() - 1;
        EXPECT_EQ(object->CURRENT_DATE, last) << "the replay position is the latest bar";
        // A contract younger than a window of bars (the spread's far leg) shows them all.
        if (last >= 75)
            EXPECT_GT(object->DRAW_START, 0) << "not the oldest bars";
        else
            EXPECT_EQ(object->DRAW_START, 0) << "all of a young contract's bars";
        EXPECT_LE(last - object->DRAW_START, 75) << "the latest bars fit a 1280-pixel screen's chart window";
        EXPECT_EQ(object->settings.AUTOSCALE, 1);
        EXPECT_GE(object->CURRENT_INDICATOR, 0) << "a study is shown";
        withVolumeByPrice += object->prefsVBP.SHOW_VOLBP ? 1 : 0;
        withBollinger += object->prefsBollinger.SHOW_BOLL ? 1 : 0;
    }
    EXPECT_GE(withVolumeByPrice, 2);
    EXPECT_GE(withBollinger, 2);
}

TEST(SampleBook, EveryChartCarriesAStrategyOnItsShownStudy) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName));
    int charts = 0, trading = 0;
    for (orva::document::BookChart* chart : doc.Charts()) {
        orva::chart::OrvaChart* object = orva::document::ChartObjectOf(chart);
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(chart->GetContractKey().GetContractCode());
        orva::autopilot::AutopilotEngine& autopilot = object->autopilot;
        EXPECT_NE(autopilot.strategy.System, orva::autopilot::kNoSystem);
        EXPECT_EQ(autopilot.StartDate, object->GetBarDate(0)) << "the saved start date is kept";
        const orva::chart::OrvaChartAutopilot view(*object, autopilot.strategy);
        EXPECT_TRUE(view.ShowsSystemStudy(autopilot.strategy.System, false));
        orva::autopilot::AutopilotRunContext context;
        context.chart = &view;
        EXPECT_EQ(autopilot.GetStatistic(orva::autopilot::kBarsTested, context), object->GetBarCount());
        ++charts;
        if (autopilot.GetStatistic(orva::autopilot::kTradeCount, context) > 0) ++trading;
    }
    EXPECT_GE(charts, 4);
    EXPECT_GE(trading, charts / 2) << "most charts trade their study's signals";
}

TEST(SampleBook, ShownOrdersOfTheAutopilotBecomeMarkersOfTheCurrentChart) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::FakePrompter prompter;
    orva::document::COrvaDoc doc;
    ASSERT_TRUE(doc.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName));
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc.GetCurrentChart());
    ASSERT_NE(chart, nullptr);
    auto autopilotMarkers = [chart] {
        std::vector<orva::tools::ToolOrderFutures*> found;
        for (const auto& t : chart->GetTools())
            if (auto* m = dynamic_cast<orva::tools::ToolOrderFutures*>(t.get());
                m != nullptr && !m->IsMarkedForDeletion() && m->IsAutopilotOrder())
                found.push_back(m);
        return found;
    };
    ASSERT_TRUE(autopilotMarkers().empty());

    orva::autopilot::AutopilotEngine& engine = chart->autopilot;
    engine.ShowOrders = true;
    engine.MarkDirty(true);
    const orva::chart::OrvaChartAutopilot view(*chart, engine.strategy);
    orva::trading::AccountAutopilotOrders sink(doc.GetAccount());
    orva::autopilot::AutopilotRunContext context;
    context.chart = &view;
    context.orders = &sink;
    const double trades = engine.GetStatistic(orva::autopilot::kTradeCount, context);
    ASSERT_GT(trades, 0.0) << "the sample strategy trades";
    const auto shown = autopilotMarkers();
    EXPECT_EQ(static_cast<int>(shown.size()), sink.Shown());
    EXPECT_GE(static_cast<double>(shown.size()), trades) << "at least an entry per trade";
    EXPECT_TRUE(engine.OrdersPlaced);

    // Painted (filled orders shown), the markers take the Autopilot's look: its long or short pen.
    const std::int32_t showFilled = 0;
    orva::settings::SetProgVal(orva::settings::setting::HIDE_FILLED_ORDERS, &showFilled, sizeof showFilled);
    orva::tools::ToolDrawContext area;
    area.priceRect = orva::platform::Rect{0, 0, 2000, 800};
    area.plotRect = area.priceRect;
    area.barSpacing = 4;
    area.firstBar = 0;
    area.lastBar = chart->GetBarCount() - 1;
    float high = 0.0f, low = 0.0f;
    int highBar = 0, lowBar = 0;
    chart->GetOverallHighLow(high, highBar, low, lowBar);
    area.topPrice = high;
    area.bottomPrice = low;
    orva::platform::RecordingSurface dc;
    for (orva::tools::ToolOrderFutures* m : shown) {
        m->SetDrawContext(area);
        m->Draw(dc);
    }
    const orva::tools::MarkerLook look = orva::tools::AutopilotMarkerLook();
    int inLook = 0;
    for (const orva::platform::DrawCall* call : dc.CallsOf(orva::platform::DrawCall::Kind::Polyline))
        if (call->pen.color == look.style.foreground.color ||
            call->pen.color == static_cast<std::uint32_t>(look.style.optional[0]))
            ++inLook;
    EXPECT_GT(inLook, 0) << dc.Dump();

    // A refresh of the markers takes them away and lets the next run show its orders again.
    doc.GetAccount().RefreshChartOrders();
    EXPECT_TRUE(autopilotMarkers().empty());
    EXPECT_FALSE(engine.OrdersPlaced);
}

TEST(SampleBook, IsTheSameOnEveryRunAndAFailedWriteIsReported) {
    orva::platform::ScopedMemoryRegistry registry;
    ASSERT_NE(test::SharedSampleDatabase(), nullptr);
    orva::test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleBook(dir / "book.qvn", error)) << error;
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "book.qvn"),
              orva::test::ReadFileBytes(fs::path(ORVA_SAMPLE_DATA_DIR) / kSampleBookName))
        << "the same book on every run";
    orva::test::FakePrompter prompter;
    orva::platform::ScopedLogCapture log;
    error.clear();
    EXPECT_FALSE(WriteSampleBook(dir / "missing" / "book.qvn", error));
    EXPECT_NE(error.find("book.qvn"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("book.qvn"));
}

}  // namespace
}  // namespace orva::sampledata

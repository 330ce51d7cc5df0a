// The Add Data dialog's fill step and the loop that adds a day to a chart's
// contract, on a symbol whose data file lies in a temporary folder: the new
// bar reaches the chart and the file.
#include "panel/AddDayOfData.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "testsupport/TempDir.h"

namespace orva::panel {
namespace {

using marketdata::VDate;

/// Contract 2024Z with bars on Tuesday 2 to Friday 5 January 2024 and
/// Tuesday 9 January (Monday 8 missing); last trading day 15 January.
class AddDayChart : public ::testing::Test {
protected:
    // Writes five bars to disk, then loads them into a fresh symbol, so each test starts from what
    // the file holds. The bar indices used below follow from this order: 0 is 2 January, 3 is 5
    // January and 4 is 9 January.
    void SetUp() override {
        marketdata::test::MakeSymbolWithBars(nullptr, dir_.Path().string(),
                                             marketdata::test::Terms(32, "AD", "Add Test", "GRAINS", 50),
                                             {{"2024Z", 20240102, 400, 10},
                                              {"2024Z", 20240103, 401, 11},
                                              {"2024Z", 20240104, 402, 12},
                                              {"2024Z", 20240105, 403, 13},
                                              {"2024Z", 20240109, 405, 15}});
        symbol_ = Reload();
        month_ = symbol_->FindContract("2024Z");
        // This leaves room after the last bar: 11 January can be appended, while 16 January is
        // past expiry.
        month_->SetLastTradingDay(VDate::FromYmd(2024, 1, 15));
        chart_ = std::make_unique<chart::OrvaChart>();
        chart_->contractKey = marketdata::ContractKey(symbol_->GetId(), "2024Z");
        // The chart and month_ refer to the same contract, so a test that changes the last trading
        // day through month_ changes what the chart's checks see.
        chart_->futuresMonth = month_;
        chart_->engine.Bind(false);
        // One flag per bar, five at the start; the append test expects the loop to grow this to
        // six.
        chart_->signalFlags.resize(month_->GetRecords().size());
    }
    // Builds a separate symbol from the folder, so its content comes from the disk and not from
    // symbol_. The load is checked with EXPECT because an ASSERT macro cannot be used in a
    // function that returns a value.
    std::shared_ptr<marketdata::VSymbolFutures> Reload() {
        auto symbol = std::make_shared<marketdata::VSymbolFutures>(nullptr, dir_.Path().string(), 32);
        EXPECT_TRUE(symbol->LoadSymbolFile());
        return symbol;
    }
    // Reads the dates through a new symbol, which shows what was really written even when the
    // chart in memory holds something else.
    std::vector<int> FileDates() {
        std::vector<int> dates;
        const auto symbol = Reload();
        const marketdata::FuturesDataHandle month = symbol->FindContract("2024Z");
        for (const auto& r : month->GetRecords()) dates.push_back(r.GetDate().GetYyyymmdd());
        return dates;
    }

    /// Answers the loop from a script: each round's entered date and values,
    /// the confirmations, and records every message shown.
    struct Script {
        std::deque<AddDataValues> entries;  // an empty queue answers Cancel
        std::deque<bool> confirmations;
        std::vector<std::string> shown;
        std::vector<VDate> dialogDates;  // the date each round opened with
        // The hooks capture this, so the Script must outlive the loop call; each test keeps it as
        // a local variable around that call.
        AddDataLoopHooks Hooks() {
            return {[this](AddDataValues& v) {
                        // Recorded before the entry overwrites it, so this is the date the loop
                        // passed in and not the one the user enters.
                        dialogDates.push_back(v.date);
                        if (entries.empty()) return false;
                        v = entries.front();
                        entries.pop_front();
                        return true;
                    },
                    [this] {
                        // An exhausted queue answers no, so a test that forgets a confirmation
                        // does not store a bar by accident.
                        const bool ok = !confirmations.empty() && confirmations.front();
                        if (!confirmations.empty()) confirmations.pop_front();
                        return ok;
                    },
                    [this](const AddDataMessage& m) { shown.push_back(std::string(m.caption) + ": " + m.text); }};
        }
    };
    // Derives the other prices from the close: 406 gives open 405, high 408 and low 404.
    static AddDataValues Entry(int y, int m, int d, float close) {
        AddDataValues v;
        v.date = VDate::FromYmd(y, m, d);
        v.open = close - 1, v.high = close + 2, v.low = close - 2, v.close = close;
        v.volume = 50, v.openInterest = 500;
        return v;
    }

    // Members are destroyed in reverse order, so the registry and the folder declared here outlive
    // the symbol, the contract and the chart that follow them.
    platform::ScopedMemoryRegistry registry_;
    orva::test::TempDir dir_;
    std::shared_ptr<marketdata::VSymbolFutures> symbol_;
    marketdata::FuturesDataHandle month_;
    std::unique_ptr<chart::OrvaChart> chart_;
};

TEST_F(AddDayChart, TheDialogFillsItsValuesFromTheBarOfThePickedDate) {
    struct Case {
        const char* name;
        VDate picked;
        bool filled;    // false: a weekend leaves everything as it was
        float close;    // the close the dialog then holds
    };
    // The 777 rows show that a weekend leaves the old close standing, where a date without a bar
    // would set it to 0. Monday 8 January has no bar and takes the close of the 9th, 405.
    const std::vector<Case> cases{
        {"existing bar", VDate::FromYmd(2024, 1, 4), true, 402},
        {"gap takes the next later bar", VDate::FromYmd(2024, 1, 8), true, 405},
        {"last bar", VDate::FromYmd(2024, 1, 9), true, 405},
        {"day after the last bar clears", VDate::FromYmd(2024, 1, 10), true, 0},
        {"before the first bar clears", VDate::FromYmd(2023, 12, 29), true, 0},
        {"Saturday keeps the values", VDate::FromYmd(2024, 1, 6), false, 777},
        {"Sunday keeps the values", VDate::FromYmd(2024, 1, 7), false, 777},
    };
    for (const Case& c : cases) {
        AddDataValues v;
        v.close = 777;
        // A date that none of the cases picks, so the date check below can tell a replaced date
        // from an untouched one.
        v.date = VDate::FromYmd(2020, 1, 1);
        EXPECT_EQ(FillAddDataFromChart(*chart_, c.picked, v), c.filled) << c.name;
        EXPECT_FLOAT_EQ(v.close, c.close) << c.name;
        EXPECT_EQ(v.date, c.filled ? c.picked : VDate::FromYmd(2020, 1, 1)) << c.name;
    }
    AddDataValues v;
    ASSERT_TRUE(FillAddDataFromChart(*chart_, VDate::FromYmd(2024, 1, 3), v));
    // Index 1 is the bar of 3 January; the fields that the table does not cover are compared with
    // the chart itself.
    EXPECT_FLOAT_EQ(v.open, chart_->GetOpen(1));
    EXPECT_FLOAT_EQ(v.high, chart_->GetHigh(1));
    EXPECT_FLOAT_EQ(v.low, chart_->GetLow(1));
    EXPECT_FLOAT_EQ(v.volume, chart_->GetVolume(1));
    EXPECT_FLOAT_EQ(v.openInterest, chart_->GetOpenInterest(1));
}

TEST_F(AddDayChart, AddDataIsOfferedOnlyWithALastTradingDayNotBeforeTheLastBar) {
    EXPECT_TRUE(ChartCanAddData(*chart_));
    // One day before the last bar of 9 January, so no day is left that could be added.
    month_->SetLastTradingDay(VDate::FromYmd(2024, 1, 8));
    EXPECT_FALSE(ChartCanAddData(*chart_));
    // A default date stands for a last trading day that is not set.
    month_->SetLastTradingDay(VDate());
    EXPECT_FALSE(ChartCanAddData(*chart_));
    // The proposal depends on the last bar alone, so it still gives the 10th although the last
    // trading day was just removed.
    EXPECT_EQ(ProposedAddDateOf(*chart_), VDate::FromYmd(2024, 1, 10));
}

TEST_F(AddDayChart, AppendedDayReachesTheChartAndTheFile) {
    Script script;
    script.entries = {Entry(2024, 1, 13, 0),    // Saturday: message, again
                      Entry(2024, 1, 16, 0),    // past the last trading day: message, again
                      Entry(2024, 1, 11, 406),  // declined: again
                      Entry(2024, 1, 11, 407)};
    // Two answers serve four entries, because the Saturday and the expired date are turned away
    // before the question is asked.
    script.confirmations = {false, true};
    const AddDataOutcome out = RunAddDataLoop(*chart_, script.Hooks());
    EXPECT_TRUE(out.stored);
    EXPECT_TRUE(out.finish);
    EXPECT_EQ(out.writeError, "");
    ASSERT_EQ(script.shown.size(), 2u);
    EXPECT_EQ(script.shown[0],
              "Invalid Date: You have Entered in a date that is on a weekend.\nChange the date and try again.");
    EXPECT_EQ(script.shown[1],
              "Invalid Date: You have Entered in a date that is past the contract's expiration date.\nChange the "
              "date and try again.");
    // The dialog opened on the proposed date, then kept the user's entries.
    ASSERT_EQ(script.dialogDates.size(), 4u);
    EXPECT_EQ(script.dialogDates[0], VDate::FromYmd(2024, 1, 10));
    // The second round opens on the rejected Saturday and not on the proposal again.
    EXPECT_EQ(script.dialogDates[1], VDate::FromYmd(2024, 1, 13));
    // Five loaded bars plus the appended one; the new bar sits at index 5 with the close of the
    // confirmed fourth entry, 407, not the declined 406.
    ASSERT_EQ(chart_->GetBarCount(), 6);
    EXPECT_EQ(chart_->signalFlags.size(), 6u);
    EXPECT_FLOAT_EQ(chart_->GetClose(5), 407);
    EXPECT_EQ(FileDates(), (std::vector<int>{20240102, 20240103, 20240104, 20240105, 20240109, 20240111}));
}

TEST_F(AddDayChart, EarlierDayReplacesItsBarOrIsDroppedWhenItFindsNoPlace) {
    {
        Script script;
        script.entries = {Entry(2024, 1, 4, 450)};
        script.confirmations = {true};
        const AddDataOutcome out = RunAddDataLoop(*chart_, script.Hooks());
        EXPECT_TRUE(out.stored);
        // 4 January is index 2; its close changes from 402 to 450 while the count stays at five,
        // so the bar is replaced and not added a second time.
        EXPECT_FLOAT_EQ(chart_->GetClose(2), 450);
        EXPECT_EQ(chart_->GetBarCount(), 5);
    }
    {
        // Monday 8 January lies just before the last bar: no place for it.
        // Nothing changes, and no later write brings it into the file.
        Script script;
        script.entries = {Entry(2024, 1, 8, 460)};
        script.confirmations = {true};
        const AddDataOutcome out = RunAddDataLoop(*chart_, script.Hooks());
        EXPECT_FALSE(out.stored);
        EXPECT_TRUE(out.finish);
        EXPECT_EQ(chart_->GetBarCount(), 5);
        EXPECT_TRUE(symbol_->PendingFuturesRecords().empty());
        // Forces a later write on purpose: a record left in the pending list would show up in the
        // file here.
        ASSERT_TRUE(symbol_->WriteFuturesFile());
        EXPECT_EQ(FileDates(), (std::vector<int>{20240102, 20240103, 20240104, 20240105, 20240109}));
    }
    {
        // A declined insert ends the loop too.
        Script script;
        script.entries = {Entry(2024, 1, 3, 470), Entry(2024, 1, 3, 471)};
        script.confirmations = {false};
        RunAddDataLoop(*chart_, script.Hooks());
        // One of the two entries is left, so the dialog was not opened again after the refusal.
        EXPECT_EQ(script.entries.size(), 1u);
        EXPECT_FLOAT_EQ(chart_->GetClose(1), 401);
    }
}

TEST_F(AddDayChart, WithoutALastTradingDayTheLoopSaysSoAndStops) {
    month_->SetLastTradingDay(VDate());
    Script script;
    script.entries = {Entry(2024, 1, 11, 406), Entry(2024, 1, 12, 406)};
    const AddDataOutcome out = RunAddDataLoop(*chart_, script.Hooks());
    // False tells the caller that the loop stopped early; a cancelled or completed loop gives
    // true.
    EXPECT_FALSE(out.finish);
    EXPECT_FALSE(out.stored);
    ASSERT_EQ(script.shown.size(), 1u);
    EXPECT_EQ(script.shown[0],
              "Last Trading Day Missing: Can't add Data, because there is\nno date for the last trading day");
    // Only the first entry was used: the missing day is noticed after the dialog has closed, and
    // no second round follows.
    EXPECT_EQ(script.entries.size(), 1u);
}

TEST_F(AddDayChart, AFailedWriteIsReportedAndTheBarKept) {
    std::filesystem::remove(dir_ / "32.fut");
    // A directory that takes the data file's name makes the write fail, while the symbol already
    // loaded in memory stays usable.
    std::filesystem::create_directory(dir_ / "32.fut");
    Script script;
    script.entries = {Entry(2024, 1, 10, 406)};
    script.confirmations = {true};
    const AddDataOutcome out = RunAddDataLoop(*chart_, script.Hooks());
    // The bar counts as stored although the write failed, and the error text is the only sign that
    // the file lacks it.
    EXPECT_TRUE(out.stored);
    EXPECT_NE(out.writeError, "");
    EXPECT_EQ(chart_->GetBarCount(), 6);
}

}  // namespace
}  // namespace orva::panel

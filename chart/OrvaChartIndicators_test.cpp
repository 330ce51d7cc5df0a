#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

#include "chart/ChartStudyTable.h"
#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"
#include "platform/Registry.h"

namespace orva::chart {
namespace {

using orva::indicators::GroupSeries;
using orva::indicators::Series;
using test::MonthFixture;

class ChartIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        month_.AddWeekdayBars(kBars);
        month_.BindTo(chart_);
        chart_.CURRENT_DATE = kBars - 1;
    }
    static constexpr int kBars = 200;
    orva::platform::ScopedMemoryRegistry registry_;
    MonthFixture month_;
    OrvaChart chart_;
};

// Each id read through the chart equals the engine's routine run with the
// chart's settings (a few ids per family of routines).
TEST_F(ChartIndicatorTest, ValuesEqualTheEngineRoutineWithTheChartSettings) {
    const auto& s = chart_.settings;
    const orva::indicators::IndicatorEngine& e = chart_.engine;
    const ChartBarSource bars(chart_);
    orva::indicators::SignalSlots signals(kBars);
    struct Case {
        int id;
        std::function<double(int)> expected;
    };
    GroupSeries<5> rsi;
    e.ComputeRSI(
        bars, rsi,
        {.period = s.PERIOD_RSI, .smoothing = s.SMOOTH_RSI, .upper = s.RSI_THRESH[0], .lower = s.RSI_THRESH[1]},
        &signals);
    GroupSeries<12> macd;
    e.ComputeMACD(bars, macd,
                  {.fastPeriod = s.PERIOD_MACD1,
                   .slowPeriod = s.PERIOD_MACD2,
                   .triggerPeriod = s.PERIOD_MACDT,
                   .signalLines = s.MOD_MACD,
                   .triggerShown = s.PEN_MACDT.style != 5,
                   .zeroFilter = s.MACD_FILTER_AB_ZERO != 0,
                   .bandsShown = s.MACD_BB_SHOW != 0,
                   .bandPeriod = s.MACD_BB_PERIOD,
                   .bandWidth = s.MACD_BB_STDDEV},
                  signals);
    Series atr;
    e.ComputeATR(bars, atr, s.ATR_PERIOD, s.ATR_CALC);
    GroupSeries<3> alligator;
    Series w1, w2, w3;
    e.ComputeAlligator(bars, alligator, {.averageType = s.ALL_TYPE, .priceField = s.ALL_DATA, .jawPeriod = s.ALL_JAWS_PERIOD, .teethPeriod = s.ALL_TEETH_PERIOD, .lipsPeriod = s.ALL_LIPS_PERIOD}, w1, w2, w3);
    GroupSeries<10> dmi;
    const PrefsIndicatorDMI& dmiPrefs = chart_.prefsDMI;
    e.ComputeDMI(bars, dmi,
                 {.diPeriod = dmiPrefs.PERIOD_DMI,
                  .adxPeriod = dmiPrefs.PERIOD_ADX,
                  .adxFilter = dmiPrefs.SHOW_DMI_UPP,
                  .levelFilter = dmiPrefs.SHOW_DMI_TURN,
                  .confirmation = dmiPrefs.SHOW_DMI_EX,
                  .threshold = dmiPrefs.DMI_THRESH[0]},
                 signals);
    Series roc;
    e.ComputeROC(bars, roc, {.period = s.ROC_PERIOD, .buyLevel = s.ROC_THRESH[0], .sellLevel = s.ROC_THRESH[1]},
                 signals);
    const Case cases[] = {
        {22, [&](int b) { return rsi[b][0]; }},      {44, [&](int b) { return macd[b][0]; }},
        {43, [&](int b) { return macd[b][1]; }},     {116, [&](int b) { return macd[b][7]; }},
        {1, [&](int b) { return atr[b]; }},          {86, [&](int b) { return alligator[b][1]; }},
        {49, [&](int b) { return dmi[b][1]; }},      {48, [&](int b) { return dmi[b][3]; }},
        {21, [&](int b) { return roc[b]; }},
    };
    for (const Case& c : cases) {
        for (int bar : {0, 1, 30, kBars - 1})
            EXPECT_FLOAT_EQ(chart_.GetIndicatorValue(c.id, bar), static_cast<float>(c.expected(bar)))
                << "id " << c.id << " bar " << bar;
    }
}

TEST_F(ChartIndicatorTest, EveryIdReadsAndMarksItsGroup) {
    // Ids served by the engine routines available to the chart: each read
    // computes its group once and yields a number at the last bar. (Quartz
    // Nine needs the symbol database; its test reads the symbol's files.)
    const std::set<int> wired = {0,  71, 1,  2,  3,  4,  6,  47, 48, 49, 8,  82, 9,  10, 83, 44, 43, 45, 46, 115,
                                 114, 117, 116, 12, 13, 70, 14, 16, 81, 17, 18, 20, 80, 21, 22, 24, 32, 86, 87,
                                 33, 84, 85, 36, 124, 125, 126, 127, 39, 72, 7, 40, 25, 41, 27, 79, 28, 34,
                                 107, 113, 99, 106, 50, 51, 52, 53, 54, 65, 128, 129};
    for (int id = 0; id <= 131; ++id) {
        SCOPED_TRACE(id);
        const float v = chart_.GetIndicatorValue(id, kBars - 1);
        EXPECT_FALSE(std::isnan(v));
        if (wired.count(id)) {
            const bool macdLine = id == 43 || id == 44 || id == 45 || id == 46 || (id >= 114 && id <= 117);
            EXPECT_TRUE(chart_.IsIndicatorComputed(macdLine ? 11 : id));
            EXPECT_NE(v, -1.0f);
        }
    }
}

TEST_F(ChartIndicatorTest, ValuesWithoutABarOrAnId) {
    struct Case {
        const char* name;
        int id;
        int bar;
        float value;
    };
    const Case cases[] = {
        {"before the first bar", 22, -1, 0.0f},   {"at the bar count", 22, kBars, 0.0f},
        {"option value panel", 15, 0, -1.0f},     {"MACD study number", 11, 0, -1.0f},
        {"no such id", 132, 0, -1.0f},            {"COT has no id value", 5, 0, -1.0f},
        {"overlay without value id", 97, 0, -1.0f}, {"above every id", 140, 0, -1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(chart_.GetIndicatorValue(c.id, c.bar), c.value) << c.name;
    EXPECT_TRUE(chart_.IsIndicatorComputed(11));  // the MACD id computes its group
    EXPECT_FALSE(chart_.IsIndicatorComputed(44));
    EXPECT_TRUE(chart_.IsIndicatorComputed(200));
}

TEST(ChartStudyTable, EveryLineIsServedByOneStudyRow) {
    std::set<std::string_view> names;
    for (const ChartStudy& row : ChartStudyTable::Rows()) {
        EXPECT_TRUE(names.insert(row.name).second) << "study listed twice: " << row.name;
        // A study that keeps values (computed, read or marked stale) can be emptied.
        if (row.compute || row.read || row.markStale) EXPECT_NE(row.clear, nullptr) << row.name;
    }
    for (const orva::indicators::IndicatorLine& line : orva::indicators::IndicatorLines()) {
        const ChartStudy* row = ChartStudyTable::Find(line.study);
        ASSERT_NE(row, nullptr) << "id " << line.id << " names " << line.study;
        EXPECT_NE(row->compute, nullptr) << line.id;
        EXPECT_NE(row->read, nullptr) << line.id;
    }
}

// Each panel number, overlay code and Autopilot system has one row, each
// panel and overlay a switch of its own: switching one row changes no other.
TEST_F(ChartIndicatorTest, EachSwitchAndSystemHasOneRow) {
    std::set<int> panels, overlays;
    std::set<std::pair<int, bool>> systems;
    const auto rows = ChartStudyTable::Rows();
    for (const ChartStudy& row : rows) {
        if (row.panel >= 0) EXPECT_TRUE(panels.insert(row.panel).second) << "panel " << row.panel << " twice";
        if (row.overlay >= 0) EXPECT_TRUE(overlays.insert(row.overlay).second) << "overlay " << row.overlay << " twice";
        EXPECT_FALSE(row.panel >= 0 && row.overlay >= 0) << row.name << " is a panel and an overlay";
        if (row.system.number >= 0)
            EXPECT_TRUE(systems.insert({row.system.number, row.system.trendOnly}).second)
                << "system " << row.system.number << " twice";
        if (row.panel < 0 && row.overlay < 0) continue;
        ASSERT_TRUE(row.shown.own != nullptr || chart_.RecordShowFlag(row.shown.recordTag) != nullptr)
            << row.name << " has no switch";
    }
    for (const ChartStudy& row : rows) ChartStudyTable::SetShown(chart_, row, false);
    for (const ChartStudy& switched : rows) {
        if (switched.panel < 0 && switched.overlay < 0) continue;
        ChartStudyTable::SetShown(chart_, switched, true);
        for (const ChartStudy& row : rows)
            EXPECT_EQ(ChartStudyTable::IsShown(chart_, row), &row == &switched)
                << "switching " << switched.name << " on; " << row.name;
        EXPECT_EQ(switched.panel >= 0 ? chart_.IsStudyShown(switched.panel) : chart_.IsOverlayShown(switched.overlay),
                  true)
            << switched.name;
        ChartStudyTable::SetShown(chart_, switched, false);
    }
    // The systems the Autopilot offers with a study behind them.
    for (int system : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26})
        EXPECT_NE(ChartStudyTable::FindSystem(system, false), nullptr) << "system " << system;
    EXPECT_EQ(ChartStudyTable::FindSystem(25, false), nullptr) << "the ATR stop is a trend system only";
    EXPECT_NE(ChartStudyTable::FindSystem(25, true), nullptr);
}

TEST_F(ChartIndicatorTest, InvalidatingOneLineClearsTheWholeStudy) {
    struct Case {
        int invalidated, other;
    } cases[] = {{36, 125}, {34, 110}, {99, 104}, {37, 129}, {124, 36}, {114, 44}, {50, 57}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invalidated);
        const float before = chart_.GetIndicatorValue(c.other, kBars - 1);
        ASSERT_NE(before, -1.0f);
        chart_.InvalidateIndicator(c.invalidated);
        const bool macd = c.other == 44;
        EXPECT_FALSE(chart_.IsIndicatorComputed(macd ? 11 : c.other));
        EXPECT_EQ(chart_.GetIndicatorValue(c.other, kBars - 1), before);
    }
}

TEST_F(ChartIndicatorTest, SeasonalLinesReadTheirOwnElements) {
    // Outside contract daily charts only the seasonal line (19) answers, with 0.
    chart_.TYPE = chart_type::kLongTermDaily;
    EXPECT_EQ(chart_.GetIndicatorValue(19, 3), 0.0f);
    for (int id : {23, 66, 68, 69}) EXPECT_EQ(chart_.GetIndicatorValue(id, 3), -1.0f) << id;
    chart_.TYPE = chart_type::kContractDaily;
    // Each id reads the element the id table gives it.
    for (int id : {19, 23, 66, 68, 69}) {
        const auto line = orva::indicators::FindIndicatorLine(id);
        ASSERT_TRUE(line.has_value());
        const float v = chart_.GetIndicatorValue(id, 3);
        ASSERT_LT(std::size_t(3), chart_.caches.seasonal.size());
        EXPECT_EQ(v, static_cast<float>(chart_.caches.seasonal[3][static_cast<std::size_t>(line->element)])) << id;
    }
    // Past the stored series, line 19 answers 0.
    EXPECT_EQ(chart_.GetIndicatorValue(19, 1 << 20), 0.0f);
}

// Every id and accessor of the chart read at a bar (which computes every
// study the chart has).
std::vector<float> ReadEveryStudy(OrvaChart& chart, int bar) {
    std::vector<float> v;
    for (int id = 0; id <= orva::indicators::kLastIndicatorId; ++id) v.push_back(chart.GetIndicatorValue(id, bar));
    for (int line = 0; line <= 10; ++line) v.push_back(chart.GetMovingAverageValue(line, bar));
    for (int band = 0; band < 3; ++band) v.push_back(chart.GetBollingerValue(band, bar));
    for (int which = 0; which < 2; ++which) {
        v.push_back(chart.GetDonchianValue(which, bar));
        v.push_back(chart.GetCrestLinesValue(which, bar));
        v.push_back(chart.GetCOTValue(which, bar));
    }
    for (int series = 0; series < 3; ++series) v.push_back(chart.GetHerdTideValue(series, bar));
    v.push_back(static_cast<float>(chart.GetHerdTideState(bar)));
    v.push_back(static_cast<float>(chart.GetZigZagBarState(bar)));
    v.push_back(static_cast<float>(chart.GetZigZagPointCount()));
    return v;
}

// A chart brought up to date after bars were appended reads what a chart
// computed over all bars from scratch reads, for every id and accessor.
TEST_F(ChartIndicatorTest, AppendedBarsGiveTheValuesOfAFullComputation) {
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    growing.Records().resize(kBars - 5);
    OrvaChart chart;
    growing.BindTo(chart);
    chart.SetCurrentBar(kBars - 6);
    ReadEveryStudy(chart, kBars - 6);
    // Every series took room ahead when it was computed: appended bars go
    // into that room, and no series moves.
    std::vector<const void*> places;
    chart.caches.ForEachBarSeries([&](const auto& series) { places.push_back(series.data()); });
    for (int n = kBars - 4; n <= kBars; ++n) {
        growing.Records().assign(all.begin(), all.begin() + n);
        chart.BarsAppended();
        chart.SetCurrentBar(n - 1);
        OrvaChart fresh;
        growing.BindTo(fresh);
        fresh.SetCurrentBar(n - 1);
        for (int bar : {n - 3, n - 2, n - 1}) {
            const std::vector<float> want = ReadEveryStudy(fresh, bar), got = ReadEveryStudy(chart, bar);
            ASSERT_EQ(want.size(), got.size());
            for (std::size_t k = 0; k < want.size(); ++k)
                EXPECT_TRUE(want[k] == got[k] || (std::isnan(want[k]) && std::isnan(got[k])))
                    << "bars " << n << " bar " << bar << " value " << k << " want " << want[k] << " got " << got[k];
        }
        for (std::size_t b = 0; b < static_cast<std::size_t>(n); ++b)
            for (int line = 0; line <= 10; ++line)
                for (int kind = 0; kind <= 4; ++kind) {
                    ASSERT_EQ(chart.signalFlags[b].BuyBits(line, kind), fresh.signalFlags[b].BuyBits(line, kind))
                        << "bars " << n << " bar " << b << " slot " << line << "/" << kind;
                    ASSERT_EQ(chart.signalFlags[b].SellBits(line, kind), fresh.signalFlags[b].SellBits(line, kind))
                        << "bars " << n << " bar " << b << " slot " << line << "/" << kind;
                }
        std::size_t k = 0;
        chart.caches.ForEachBarSeries([&](const auto& series) {
            EXPECT_EQ(series.data(), places[k]) << "bars " << n << ": series " << k << " moved";
            ++k;
        });
    }
}

// An append continues every series from its last stored bar, whether it is
// the first one after a full computation or follows others: no study
// computes again from an earlier bar. The first half of every series (bar 0
// aside, which some routines set on every call) is overwritten with a
// pattern no routine writes; after the append it must still be there.
TEST_F(ChartIndicatorTest, AppendsWriteOnlyTheLastStoredBarAndTheNewOnes) {
    constexpr int kLong = 1500;  // longer than every default period, so the tails never read the first half
    constexpr unsigned char kPattern = 0xA5;
    const struct {
        const char* name;
        int earlier;     // bars appended one at a time before the one checked
        bool lastOnly;   // the last bar changes instead of a bar being added
    } cases[] = {
        {"the first append after a full computation", 0, false},
        {"an append after two others", 2, false},
        {"the last bar changed after a full computation", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonthFixture growing;
        growing.AddWeekdayBars(kLong);
        const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
        const int full = c.lastOnly ? kLong : kLong - 1 - c.earlier;
        growing.Records().resize(static_cast<std::size_t>(full));
        OrvaChart chart;
        growing.BindTo(chart);
        chart.SetCurrentBar(full - 1);
        ReadEveryStudy(chart, full - 1);
        for (int n = full + 1; n < kLong; ++n) {
            growing.Records().assign(all.begin(), all.begin() + n);
            chart.BarsAppended();
            chart.SetCurrentBar(n - 1);
            ReadEveryStudy(chart, n - 1);
        }
        std::vector<std::size_t> stored, marked;  // series by series: elements stored, elements overwritten
        chart.caches.ForEachBarSeries([&](auto& series) {
            const std::size_t n = series.size() / 2;
            stored.push_back(series.size());
            marked.push_back(n);
            if (n > 1) std::memset(static_cast<void*>(series.data() + 1), kPattern, (n - 1) * sizeof(series[0]));
        });
        if (c.lastOnly) {
            orva::marketdata::VDataRecInterval& last = growing.Records().back();
            last.SetClose(last.GetClose() + 1.0f);
            last.SetHigh(std::max(last.GetHigh(), last.GetClose()));
        } else {
            growing.Records().assign(all.begin(), all.end());
        }
        chart.BarsAppended();
        chart.SetCurrentBar(kLong - 1);
        ReadEveryStudy(chart, kLong - 1);
        std::size_t k = 0, checked = 0;
        chart.caches.ForEachBarSeries([&](const auto& series) {
            const std::size_t n = marked[k];
            checked += n > 1;
            const auto* bytes = reinterpret_cast<const unsigned char*>(series.data());
            for (std::size_t bar = 1; bar < std::min(n, series.size()); ++bar) {
                const auto* element = bytes + bar * sizeof(series[0]);
                if (std::any_of(element, element + sizeof(series[0]), [&](unsigned char b) { return b != kPattern; })) {
                    ADD_FAILURE() << "series " << k << " (" << sizeof(series[0]) << "-byte elements, " << stored[k]
                                  << " stored) was written at bar " << bar << " of the " << n << " overwritten";
                    break;
                }
            }
            EXPECT_GE(series.size(), n) << "series " << k << " was cut";
            ++k;
        });
        EXPECT_GT(checked, std::size_t{60}) << "the studies must have left series to check";
    }
}

// The crossing marks of the first two averages, kept while bars are appended
// and the last bar corrected, are those of a chart computed from scratch.
TEST_F(ChartIndicatorTest, AverageCrossingsOfAppendedBarsAreThoseOfAFullComputation) {
    using namespace orva::indicators;
    auto show = [](OrvaChart& chart) {
        auto& s = chart.settings;
        s.MAVG_PER1 = 3;
        s.MAVG_PER2 = 8;
        s.MAVG_SHOW1 = s.MAVG_SHOW2 = 1;
    };
    auto marks = [](OrvaChart& chart) {
        chart.GetMovingAverageValue(0, 0);
        chart.GetMovingAverageValue(1, 0);
        std::vector<std::pair<int, int>> v;
        for (const SignalFlags& f : chart.signalFlags)
            v.push_back({f.BuyBits(kOverlaySignalLine, kOverlaySignalKind), f.SellBits(kOverlaySignalLine, kOverlaySignalKind)});
        return v;
    };
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    constexpr int kFirst = kBars - 30;
    growing.Records().resize(kFirst);
    OrvaChart chart;
    show(chart);
    growing.BindTo(chart);
    marks(chart);
    int crossings = 0;
    for (int n = kFirst + 1; n <= kBars; ++n) {
        // The new bar first comes with another close (a provisional record), then as recorded.
        for (float shift : {n % 2 == 0 ? 6.0f : -6.0f, 0.0f}) {
            growing.Records().assign(all.begin(), all.begin() + n);
            orva::marketdata::VDataRecInterval& last = growing.Records().back();
            last.SetClose(last.GetClose() + shift);
            last.SetHigh(std::max(last.GetHigh(), last.GetClose()));
            last.SetLow(std::min(last.GetLow(), last.GetClose()));
            chart.BarsAppended();
            OrvaChart fresh;
            show(fresh);
            growing.BindTo(fresh);
            const auto want = marks(fresh), got = marks(chart);
            ASSERT_EQ(want.size(), got.size());
            for (std::size_t b = 0; b < want.size(); ++b) {
                EXPECT_EQ(got[b], want[b]) << "bars " << n << " shift " << shift << " bar " << b;
                crossings += want[b] != std::pair{0, 0};
            }
        }
    }
    EXPECT_GT(crossings, 0) << "the bars must cross for the test to see the marks";
}

TEST_F(ChartIndicatorTest, VolumeByPriceWithoutAPriceRange) {
    chart_.SetCurrentBar(0);  // a profile ending at the first bar has no range
    for (int id : {38, 130, 131}) EXPECT_EQ(chart_.GetIndicatorValue(id, 3), 0.0f) << id;
    EXPECT_EQ(chart_.prefsVBP.rowHeight, 0.0);
    chart_.prefsVBP.VAL_VOLBP_NUM_BARS = 0;  // no rows: an empty profile
    chart_.SetCurrentBar(kBars - 1);
    EXPECT_EQ(chart_.GetIndicatorValue(130, 3), 0.0f);
    chart_.prefsVBP.VAL_VOLBP_NUM_BARS = 20;
    chart_.SetCurrentBar(kBars - 1);
    chart_.GetIndicatorValue(38, 0);
    EXPECT_GT(chart_.prefsVBP.rowHeight, 0.0);
    EXPECT_LE(chart_.prefsVBP.rangeLow, chart_.prefsVBP.rangeHigh);
    // The row key is not a bar: keys past the bar count are still looked up.
    EXPECT_EQ(chart_.GetIndicatorValue(130, kBars + 5), -1.0f);
}

TEST_F(ChartIndicatorTest, VolumeByPriceOfAFlatWindowFillsTheLastRow) {
    for (auto& r : month_.Records()) {
        r.SetOpen(399.0f);
        r.SetClose(400.0f);
    }
    chart_.prefsVBP.VAL_VOLBP_NUM_BARS = 12;
    chart_.prefsVBP.VAL_VOLBP_NUM_PRICE_BARS_BACK = 20;
    chart_.SetCurrentBar(kBars - 1);
    chart_.GetIndicatorValue(38, 0);
    EXPECT_EQ(chart_.prefsVBP.rowHeight, 0.0);
    EXPECT_EQ(chart_.prefsVBP.rangeLow, 400.0);
    EXPECT_EQ(chart_.prefsVBP.rangeHigh, 400.0);
    // Bars kBars - 19 to kBars - 2 close up, each with the volume of the record
    // after it; the current bar brings none.
    double volume = 0;
    for (int i = kBars - 18; i < kBars; ++i) volume += static_cast<int>(month_.Records()[std::size_t(i)].GetVolume());
    EXPECT_EQ(chart_.GetIndicatorValue(130, 11), static_cast<float>(volume));
    EXPECT_EQ(chart_.GetIndicatorValue(131, 11), 0.0f);
    for (int row = 0; row < 11; ++row) EXPECT_EQ(chart_.GetIndicatorValue(130, row), 0.0f) << row;
    EXPECT_EQ(chart_.prefsVBP.maxRowVolume, static_cast<std::int64_t>(volume));
}

// The volume-by-price range spans the closes of the window (the `back` bars
// to the current one) as the records hold them, compared in turn from the
// window's first, and the rows are the routine's over that range; also after
// bars are appended. The reference reads each record's close.
TEST_F(ChartIndicatorTest, VolumeByPriceRangeIsTheExtremesOfTheWindowsCloses) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Close {
        int back;  ///< bars before the current one
        float value;
    };
    const struct {
        const char* name;
        int back, bars, beforeLast;  ///< window length, bars, bars after the current one
        std::vector<Close> closes;
    } cases[] = {
        {"the highest close on the current bar", 20, 200, 0, {{0, 999.0f}}},
        {"the lowest close on the window's first bar", 20, 200, 0, {{19, 1.0f}}},
        {"extremes just before the window", 20, 200, 0, {{20, 999.0f}, {21, 1.0f}}},
        {"a window ending before the last bar", 20, 200, 5, {{0, 999.0f}, {-1, 1000.0f}}},
        {"a window longer than the bars", 500, 60, 0, {{59, 999.0f}, {58, 1.0f}}},
        {"two bars back", 2, 200, 0, {{1, 1.0f}}},
        {"one bar back: no range", 1, 200, 0, {}},
        {"a NaN close on the window's first bar", 20, 200, 0, {{19, kNaN}}},
        {"a NaN close inside the window", 20, 200, 0, {{7, kNaN}}},
        {"an infinite close", 20, 200, 0, {{3, kInf}}},
        {"a negative infinite close", 20, 200, 0, {{3, -kInf}}},
        {"zeros of both signs, the first negative", 4, 200, 0, {{3, -0.0f}, {2, 0.0f}, {1, -0.0f}, {0, 0.0f}}},
        {"zeros of both signs, the first positive", 4, 200, 0, {{3, 0.0f}, {2, -0.0f}, {1, 0.0f}, {0, -0.0f}}},
    };
    auto bitsOf = [](double x) {
        std::uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MonthFixture growing;
        growing.AddWeekdayBars(c.bars + 3);
        std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
        const int current = c.bars - 1 - c.beforeLast;
        for (const Close& k : c.closes) all[static_cast<std::size_t>(current - k.back)].SetClose(k.value);
        growing.Records().assign(all.begin(), all.begin() + c.bars);
        OrvaChart chart;
        growing.BindTo(chart);
        chart.prefsVBP.VAL_VOLBP_NUM_BARS = 12;
        chart.prefsVBP.VAL_VOLBP_NUM_PRICE_BARS_BACK = c.back;
        chart.SetCurrentBar(current);
        // The first read, then bars appended one at a time with the current bar on the last.
        for (int n = c.bars; n <= c.bars + 3; ++n) {
            if (n > c.bars) {
                growing.Records().assign(all.begin(), all.begin() + n);
                chart.BarsAppended();
                chart.SetCurrentBar(n - 1);
            }
            chart.GetIndicatorValue(38, 0);
            const auto& records = growing.Records();
            const int end = std::min(n, chart.CURRENT_DATE + 1);
            const int start = std::max(end - c.back + 1, 1);
            PrefsOverlayVBP want = chart.prefsVBP;
            want.ClearCache();
            bool ranged = false;
            if (start < end) {
                float high = records[static_cast<std::size_t>(start - 1)].GetClose();
                float low = high;
                for (int i = start - 1; i <= end - 1; ++i) {
                    high = std::max(high, records[static_cast<std::size_t>(i)].GetClose());
                    low = std::min(low, records[static_cast<std::size_t>(i)].GetClose());
                }
                ranged = want.SetRange(high, low);
            }
            const PrefsOverlayVBP& got = chart.prefsVBP;
            EXPECT_EQ(bitsOf(got.rangeHigh), bitsOf(want.rangeHigh))
                << "bars " << n << ": high " << got.rangeHigh << ", want " << want.rangeHigh;
            EXPECT_EQ(bitsOf(got.rangeLow), bitsOf(want.rangeLow))
                << "bars " << n << ": low " << got.rangeLow << ", want " << want.rangeLow;
            EXPECT_EQ(bitsOf(got.rowHeight), bitsOf(want.rowHeight))
                << "bars " << n << ": row height " << got.rowHeight << ", want " << want.rowHeight;
            orva::indicators::VolumeRows wantRows;
            if (ranged) {
                orva::indicators::BarRange range(chart.Bars(), static_cast<std::size_t>(end));
                chart.engine.ComputeVolumeByPrice(range, wantRows, c.back, want.rowHeight, want.rangeLow, 12);
            }
            EXPECT_TRUE(chart.GetVolumeByPriceRows() == wantRows) << "bars " << n << ": the rows differ";
        }
    }
}

TEST_F(ChartIndicatorTest, SeriesAreComputedOnceUntilInvalidated) {
    const float before = chart_.GetIndicatorValue(44, 100);
    chart_.settings.PERIOD_MACD1 += 5;
    EXPECT_EQ(chart_.GetIndicatorValue(44, 100), before);  // cached
    chart_.InvalidateIndicator(45);                          // any id of the group drops it
    const float after = chart_.GetIndicatorValue(44, 100);
    EXPECT_NE(after, before);
    chart_.settings.PERIOD_MACD1 -= 5;
    chart_.InvalidateIndicator(133);
    EXPECT_FALSE(chart_.IsIndicatorComputed(11));
    EXPECT_EQ(chart_.GetIndicatorValue(44, 100), before);
}

/// Binds chart to all but the last `held` bars of `all`, the last of them current.
void SharedSeriesBindAllBut(MonthFixture& month, const std::vector<orva::marketdata::VDataRecInterval>& all, int held,
                            OrvaChart& chart) {
    month.Records().assign(all.begin(), all.end() - held);
    month.BindTo(chart);
    chart.SetCurrentBar(static_cast<int>(all.size()) - held - 1);
}

/// Brings the chart's month from all but the last `last` bars of `all` to
/// all of them, one bar at a time, reading through read(last bar) after each.
template <class Read>
void SharedSeriesAppendLastBars(MonthFixture& month, const std::vector<orva::marketdata::VDataRecInterval>& all,
                                int last, OrvaChart& chart, Read read) {
    const int count = static_cast<int>(all.size());
    for (int n = count - last + 1; n <= count; ++n) {
        month.Records().assign(all.begin(), all.begin() + n);
        chart.BarsAppended();
        read(n - 1);
    }
}

/// Reads through read(last bar) on the chart bound to all but the last `held`
/// bars of `all`; when `changed`, calls change() and reads again; then brings
/// the month to all the bars one at a time, reading after each.
template <class Read, class Change>
void SharedSeriesReadChangeAppend(MonthFixture& month, const std::vector<orva::marketdata::VDataRecInterval>& all,
                                  int held, OrvaChart& chart, Read read, bool changed, Change change) {
    const int last = static_cast<int>(all.size()) - held - 1;
    read(last);
    if (changed) {
        change();
        read(last);
    }
    SharedSeriesAppendLastBars(month, all, held, chart, read);
}

// The bandwidth and %B compute their bands in the overlay's series when
// their settings are the overlay's, and in working series of their own
// otherwise; either way every value is that of the routine run alone, also
// when the overlay's settings change and when bars are appended.
TEST_F(ChartIndicatorTest, BandwidthAndPercentBShareTheOverlaysBandsOnlyWithItsSettings) {
    using orva::indicators::BollingerOptions;
    const struct {
        const char* name;
        int bandwidthPeriod, percentBPeriod;
        bool overlayFirst, overlayChanged;
        bool bandwidthShares, percentBShares;
    } cases[] = {
        {"same settings, overlay read first", 20, 20, true, false, true, true},
        {"same settings, studies read first", 20, 20, false, false, true, true},
        {"bandwidth of another period", 14, 20, true, false, false, true},
        {"overlay settings changed after sharing", 20, 20, true, true, false, false},
    };
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    for (const auto& c : cases) {
        OrvaChart chart;
        SharedSeriesBindAllBut(growing, all, 5, chart);
        chart.prefsBollinger.BOLL_PRD = 20;
        chart.prefsBollinger.BOLL_TYPE = 0;
        chart.prefsBollinger.BOLL_DATA = 3;
        chart.prefsBollinger.BOLL_PERC = 200.0f;
        auto& s = chart.settings;
        s.BW_PERIOD = c.bandwidthPeriod;
        s.B_PERIOD = c.percentBPeriod;
        s.BW_TYPE = s.B_TYPE = 0;
        s.BW_DATA = s.B_DATA = 3;
        s.BW_DEVIATION = s.B_DEVIATION = 200;
        auto readAll = [&chart](int bar) {
            chart.GetBollingerValue(0, bar);
            chart.GetIndicatorValue(2, bar);
            chart.GetIndicatorValue(18, bar);
        };
        if (c.overlayFirst) chart.GetBollingerValue(1, 10);
        SharedSeriesReadChangeAppend(growing, all, 5, chart, readAll, c.overlayChanged, [&] {
            chart.prefsBollinger.BOLL_PRD = 26;
            chart.InvalidateIndicator(94);
        });
        EXPECT_EQ(chart.caches.bandwidthWork.empty(), c.bandwidthShares) << c.name;
        EXPECT_EQ(chart.caches.percentBWork.empty(), c.percentBShares) << c.name;

        const orva::indicators::IndicatorEngine& e = chart.engine;
        const BollingerOptions overlay{.period = chart.prefsBollinger.BOLL_PRD};
        const BollingerOptions bandwidth{.period = c.bandwidthPeriod}, percentB{.period = c.percentBPeriod};
        GroupSeries<3> overlayBands, bandwidthBands, percentBBands;
        Series wantBandwidth, wantPercentB;
        orva::indicators::SignalSlots signals(kBars);
        e.ComputeBollingerBands(chart.Bars(), overlayBands, overlay);
        e.ComputeBollingerBandwidth(chart.Bars(), wantBandwidth, bandwidth, bandwidthBands);
        e.ComputePercentB(chart.Bars(), wantPercentB, {.bands = percentB}, signals, percentBBands);
        for (int bar = 0; bar < kBars; ++bar) {
            const auto b = static_cast<std::size_t>(bar);
            ASSERT_EQ(chart.GetIndicatorValue(2, bar), static_cast<float>(wantBandwidth[b])) << c.name << " bar " << bar;
            ASSERT_EQ(chart.GetIndicatorValue(18, bar), static_cast<float>(wantPercentB[b])) << c.name << " bar " << bar;
            for (int band = 0; band < 3; ++band)
                ASSERT_EQ(chart.GetBollingerValue(band, bar), static_cast<float>(overlayBands[b][static_cast<std::size_t>(band)]))
                    << c.name << " bar " << bar << " band " << band;
        }
    }
}

// The stochastic RSI reads the RSI study's series when the RSI has its period
// and smoothing and is up to date, and an RSI of its own otherwise (reading it
// never computes the RSI study, so the RSI's signals are set only by the RSI's
// own reads); either way every value and signal is that of the routines run
// alone, also when the RSI's settings change and when bars are appended.
TEST_F(ChartIndicatorTest, StochasticRsiReadsTheRsiStudyOnlyWithItsSettings) {
    namespace bit = orva::indicators::signal_bit;
    enum class Order { kRsiFirst, kStochasticFirst, kStochasticAlone };
    const struct {
        const char* name;
        int stochasticRsiPeriod;
        Order order;
        bool rsiChanged;  ///< the RSI's period made 20 after the first reads
        bool shares;
    } cases[] = {
        {"same settings, RSI read first", 14, Order::kRsiFirst, false, true},
        {"same settings, stochastic RSI read first", 14, Order::kStochasticFirst, false, false},
        {"same settings, stochastic RSI read alone", 14, Order::kStochasticAlone, false, false},
        {"an RSI of another period", 9, Order::kRsiFirst, false, false},
        {"RSI settings changed after sharing", 14, Order::kRsiFirst, true, false},
    };
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    for (const auto& c : cases) {
        OrvaChart chart;
        SharedSeriesBindAllBut(growing, all, 5, chart);
        auto& s = chart.settings;
        s.PERIOD_RSI = 14;
        s.SMOOTH_RSI = s.SRSI_CALC = 2;
        s.SRSI_PERIOD = 10;
        s.SRSI_PERIOD_RSI = c.stochasticRsiPeriod;
        s.RSI_THRESH = s.SRSI_THRESH = {70, 30, 0, 0};
        auto readAll = [&chart, &c](int bar) {
            if (c.order == Order::kRsiFirst) chart.GetIndicatorValue(22, bar);
            chart.GetIndicatorValue(24, bar);
            if (c.order == Order::kStochasticFirst) chart.GetIndicatorValue(22, bar);
        };
        SharedSeriesReadChangeAppend(growing, all, 5, chart, readAll, c.rsiChanged, [&] {
            s.PERIOD_RSI = 20;
            chart.InvalidateIndicator(22);
        });
        EXPECT_EQ(chart.caches.stochasticRsiWork.empty(), c.shares) << c.name;
        EXPECT_EQ(chart.IsIndicatorComputed(22), c.order != Order::kStochasticAlone) << c.name;

        const orva::indicators::IndicatorEngine& e = chart.engine;
        orva::indicators::SignalSlots rsiSignals(kBars), stochasticSignals(kBars);
        GroupSeries<5> wantRsi, rsiWork;
        Series wantStochastic;
        e.ComputeRSI(chart.Bars(), wantRsi, {.period = s.PERIOD_RSI, .smoothing = 2, .upper = 70, .lower = 30},
                     &rsiSignals);
        e.ComputeStochasticRSI(chart.Bars(), wantStochastic,
                               {.stochasticPeriod = 10, .rsiPeriod = c.stochasticRsiPeriod, .rsiSmoothing = 2,
                                .upper = 70, .lower = 30},
                               stochasticSignals, rsiWork);
        // The signals first: reading the RSI's values below computes it.
        for (int bar = 0; bar < kBars; ++bar) {
            const auto b = static_cast<std::size_t>(bar);
            ASSERT_EQ(chart.signalFlags[b].Test(bit::kStochasticRSI, 0, 0), stochasticSignals[b].Test(bit::kStochasticRSI, 0, 0))
                << c.name << " bar " << bar;
            const int rsiSignal = c.order == Order::kStochasticAlone ? 0 : rsiSignals[b].Test(bit::kRSI, 0, 0);
            ASSERT_EQ(chart.signalFlags[b].Test(bit::kRSI, 0, 0), rsiSignal) << c.name << " bar " << bar;
        }
        for (int bar = 0; bar < kBars; ++bar) {
            const auto b = static_cast<std::size_t>(bar);
            ASSERT_EQ(chart.GetIndicatorValue(24, bar), static_cast<float>(wantStochastic[b])) << c.name << " bar " << bar;
            ASSERT_EQ(chart.GetIndicatorValue(22, bar), static_cast<float>(wantRsi[b][0])) << c.name << " bar " << bar;
        }
    }
}

// The Gator continues the Alligator overlay's lines when its settings (its
// offsets aside) are the overlay's, and keeps lines of its own otherwise;
// either way every value is that of the routine run alone, also when bars
// are appended and when the overlay's settings change.
TEST_F(ChartIndicatorTest, GatorSharesTheAlligatorsLinesOnlyWithItsSettings) {
    using orva::indicators::AlligatorOptions;
    const struct {
        const char* name;
        int gatorJaw;
        int gatorJawOffset;
        bool overlayChanged;
        bool shares;
    } cases[] = {
        {"same settings", 13, 8, false, true},
        {"same lines, other offsets", 13, 2, false, true},
        {"another jaw period", 21, 8, false, false},
        {"overlay settings changed after sharing", 13, 8, true, false},
    };
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    for (const auto& c : cases) {
        OrvaChart chart;
        SharedSeriesBindAllBut(growing, all, 5, chart);
        auto& s = chart.settings;
        s.ALL_TYPE = s.GTR_TYPE = orva::indicators::ma_type::kExponential;
        s.ALL_DATA = s.GTR_DATA = 3;
        s.ALL_JAWS_PERIOD = 13;
        s.ALL_TEETH_PERIOD = s.GTR_TEETH_PERIOD = 8;
        s.ALL_LIPS_PERIOD = s.GTR_LIPS_PERIOD = 5;
        s.GTR_JAWS_PERIOD = c.gatorJaw;
        s.GTR_JAWS_OFFSET = c.gatorJawOffset;
        s.GTR_TEETH_OFFSET = 5;
        s.GTR_LIP_OFFSET = 3;
        auto readAll = [&chart](int bar) {
            chart.GetIndicatorValue(32, bar);
            chart.GetIndicatorValue(8, bar);
        };
        SharedSeriesReadChangeAppend(growing, all, 5, chart, readAll, c.overlayChanged, [&] {
            s.ALL_JAWS_PERIOD = 15;
            chart.InvalidateIndicator(32);
        });
        EXPECT_EQ(chart.caches.gatorAlligator.empty(), c.shares) << c.name;

        const orva::indicators::IndicatorEngine& e = chart.engine;
        const AlligatorOptions overlay{.averageType = s.ALL_TYPE, .priceField = 3, .jawPeriod = s.ALL_JAWS_PERIOD,
                                       .teethPeriod = 8, .lipsPeriod = 5};
        const AlligatorOptions gator{.averageType = s.GTR_TYPE, .priceField = 3, .jawPeriod = c.gatorJaw,
                                     .teethPeriod = 8, .lipsPeriod = 5, .jawOffset = c.gatorJawOffset,
                                     .teethOffset = 5, .lipsOffset = 3};
        GroupSeries<3> wantLines, gatorLines;
        GroupSeries<2> wantGator;
        std::array<Series, 3> work, gatorWork;
        e.ComputeAlligator(chart.Bars(), wantLines, overlay, work[0], work[1], work[2]);
        e.ComputeGator(chart.Bars(), wantGator, gator, gatorLines, gatorWork[0], gatorWork[1], gatorWork[2]);
        for (int bar = 0; bar < kBars; ++bar) {
            const auto b = static_cast<std::size_t>(bar);
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(chart.GetIndicatorValue(std::array{32, 86, 87}[static_cast<std::size_t>(k)], bar),
                          static_cast<float>(wantLines[b][static_cast<std::size_t>(k)]))
                    << c.name << " bar " << bar << " line " << k;
            ASSERT_EQ(chart.GetIndicatorValue(8, bar), static_cast<float>(wantGator[b][0])) << c.name << " bar " << bar;
            ASSERT_EQ(chart.GetIndicatorValue(82, bar), static_cast<float>(wantGator[b][1])) << c.name << " bar " << bar;
        }
    }
}

// The ribbon panel reads the overlay's lines when both have the same
// settings, and keeps lines of its own otherwise; either way every value of
// both is that of the routine run alone with their own settings, also when
// bars are appended and when either's settings change after sharing.
TEST_F(ChartIndicatorTest, RibbonPanelSharesTheOverlaysLinesOnlyWithItsSettings) {
    // What changes after the first reads: nothing, the overlay's or the
    // panel's settings (each invalidated), or the overlay's without an
    // invalidation before bars are appended.
    enum class Change { kNone, kOverlay, kPanel, kOverlayUnannounced };
    const struct {
        const char* name;
        int panelStep;
        bool overlayFirst;
        Change change;
        bool shares;
    } cases[] = {
        {"same settings, overlay read first", 10, true, Change::kNone, true},
        {"same settings, panel read first", 10, false, Change::kNone, true},
        {"panel of another step", 7, true, Change::kNone, false},
        {"overlay settings changed after sharing", 10, true, Change::kOverlay, false},
        {"panel settings changed after sharing", 10, false, Change::kPanel, false},
        {"overlay settings changed, then bars appended", 10, true, Change::kOverlayUnannounced, false},
    };
    static constexpr std::array<int, 8> kPanelIds = {34, 107, 108, 109, 110, 111, 112, 113};
    static constexpr std::array<int, 8> kOverlayIds = {99, 100, 101, 102, 103, 104, 105, 106};
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    for (const auto& c : cases) {
        OrvaChart chart;
        SharedSeriesBindAllBut(growing, all, 5, chart);
        auto& s = chart.settings;
        s.RBNO_LEGNTH = s.RBNI_LEGNTH = 5;
        s.RBNO_INCRAMENT = 10;
        s.RBNI_INCRAMENT = c.panelStep;
        auto readAll = [&chart](int bar) {
            chart.GetIndicatorValue(99, bar);
            chart.GetIndicatorValue(34, bar);
        };
        // Every line of both at every bar against the routine run alone.
        auto expectEveryValue = [&chart, &s, &c](const char* when) {
            GroupSeries<8> wantOverlay, wantPanel;
            chart.engine.ComputeRibbon(chart.Bars(), wantOverlay, s.RBNO_LEGNTH, s.RBNO_INCRAMENT, true);
            chart.engine.ComputeRibbon(chart.Bars(), wantPanel, s.RBNI_LEGNTH, s.RBNI_INCRAMENT, true);
            for (int bar = 0; bar < chart.GetBarCount(); ++bar) {
                const auto b = static_cast<std::size_t>(bar);
                for (std::size_t k = 0; k < 8; ++k) {
                    ASSERT_EQ(chart.GetIndicatorValue(kOverlayIds[k], bar), static_cast<float>(wantOverlay[b][k]))
                        << c.name << ", " << when << ": overlay line " << k << " bar " << bar;
                    ASSERT_EQ(chart.GetIndicatorValue(kPanelIds[k], bar), static_cast<float>(wantPanel[b][k]))
                        << c.name << ", " << when << ": panel line " << k << " bar " << bar;
                }
            }
        };
        if (c.overlayFirst) chart.GetIndicatorValue(100, 10);
        readAll(kBars - 6);
        expectEveryValue("before any change");
        if (c.change == Change::kOverlay || c.change == Change::kOverlayUnannounced) s.RBNO_LEGNTH = 8;
        if (c.change == Change::kPanel) s.RBNI_LEGNTH = 8;
        if (c.change == Change::kOverlay) chart.InvalidateIndicator(99);
        if (c.change == Change::kPanel) chart.InvalidateIndicator(34);
        if (c.change == Change::kOverlay || c.change == Change::kPanel) expectEveryValue("after the change");
        SharedSeriesAppendLastBars(growing, all, 5, chart, readAll);
        EXPECT_EQ(chart.caches.ribbonPanel.empty(), c.shares) << c.name;
        EXPECT_EQ(chart.caches.ribbonPanelShared, c.shares) << c.name;
        expectEveryValue("after appends");
    }
}

// Crest Lines and the Alligator (and the Gator through it) continue the
// series of a chart average line of the same period, type and price instead
// of computing that average again; every value of the studies and of the
// lines stays that of the routines run alone, also when a line's settings
// change after sharing, announced or not, and bars are appended.
TEST_F(ChartIndicatorTest, StudiesContinueChartAverageLinesOfTheSameSettings) {
    using orva::indicators::AlligatorOptions;
    namespace ma = orva::indicators::ma_type;
    namespace field = orva::indicators::price_field;
    struct Line {
        int period, type, data;
    };
    enum class Change { kNone, kAnnounced, kUnannounced };
    const struct {
        const char* name;
        std::array<Line, 6> lines;  ///< chart average lines 0 to 5
        bool channelOfHighs;        ///< the 10 x 8 channel's upper line is the simple average of the high
        Change change;              ///< line 4's period made 11 after the first reads
        std::array<bool, 3> crestShares, alligatorShares;
    } cases[] = {
        {"Crest's averages are lines 3 to 5, the Alligator's lines 0 to 2",
         {{{13, ma::kExponential, field::kClose}, {8, ma::kExponential, field::kClose},
           {5, ma::kExponential, field::kClose}, {3, ma::kSimple, field::kClose}, {10, ma::kSimple, field::kHigh},
           {10, ma::kSimple, field::kLow}}},
         false, Change::kNone, {true, true, true}, {true, true, true}},
        {"lines of other periods, types and prices",
         {{{14, ma::kExponential, field::kClose}, {8, ma::kSimple, field::kClose},
           {5, ma::kExponential, field::kHigh}, {4, ma::kSimple, field::kClose}, {11, ma::kSimple, field::kLow},
           {10, ma::kExponential, field::kLow}}},
         false, Change::kNone, {false, false, false}, {false, false, false}},
        {"Crest's high average is the channel's upper line",
         {{{14, ma::kExponential, field::kClose}, {8, ma::kSimple, field::kClose},
           {5, ma::kExponential, field::kHigh}, {4, ma::kSimple, field::kClose}, {11, ma::kSimple, field::kLow},
           {10, ma::kExponential, field::kLow}}},
         true, Change::kNone, {false, true, false}, {false, false, false}},
        {"a shared line's settings changed, then bars appended",
         {{{13, ma::kExponential, field::kClose}, {8, ma::kExponential, field::kClose},
           {5, ma::kExponential, field::kClose}, {3, ma::kSimple, field::kClose}, {10, ma::kSimple, field::kHigh},
           {10, ma::kSimple, field::kLow}}},
         false, Change::kAnnounced, {true, false, true}, {true, true, true}},
        {"a shared line's settings changed unannounced, then bars appended",
         {{{13, ma::kExponential, field::kClose}, {8, ma::kExponential, field::kClose},
           {5, ma::kExponential, field::kClose}, {3, ma::kSimple, field::kClose}, {10, ma::kSimple, field::kHigh},
           {10, ma::kSimple, field::kLow}}},
         false, Change::kUnannounced, {true, false, true}, {true, true, true}},
    };
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    for (const auto& c : cases) {
        OrvaChart chart;
        SharedSeriesBindAllBut(growing, all, 5, chart);
        auto& s = chart.settings;
        std::array<std::int32_t*, 6> periods = {&s.MAVG_PER1, &s.MAVG_PER2, &s.MAVG_PER3,
                                                &s.MAVG_PER4, &s.MAVG_PER5, &s.MAVG_PER6};
        std::array<std::int32_t*, 6> types = {&s.MAVG_TYPE1, &s.MAVG_TYPE2, &s.MAVG_TYPE3,
                                              &s.MAVG_TYPE4, &s.MAVG_TYPE5, &s.MAVG_TYPE6};
        std::array<std::int32_t*, 6> datas = {&s.MAVG_DATA1, &s.MAVG_DATA2, &s.MAVG_DATA3,
                                              &s.MAVG_DATA4, &s.MAVG_DATA5, &s.MAVG_DATA6};
        for (std::size_t k = 0; k < 6; ++k) {
            *periods[k] = c.lines[k].period;
            *types[k] = c.lines[k].type;
            *datas[k] = c.lines[k].data;
        }
        // The channel lines: exponential averages of the open (no study's),
        // or the upper 10 x 8 line the simple average of the high.
        PrefsIndicatorMAC& channels = chart.prefsMAC;
        channels.TYPE_10X8_1 = channels.TYPE_10X8_2 = channels.TYPE_3X3_1 = channels.TYPE_3X3_2 = 2;
        channels.DATA_10X8_1 = channels.DATA_10X8_2 = channels.DATA_3X3_1 = channels.DATA_3X3_2 = 0;
        if (c.channelOfHighs) {
            channels.TYPE_10X8_1 = 0;
            channels.DATA_10X8_1 = 1;
        }
        s.CRS_PERIOD = 3;
        s.CRS_PERIOD2 = 10;
        s.ALL_TYPE = s.GTR_TYPE = ma::kExponential;
        s.ALL_DATA = s.GTR_DATA = field::kClose;
        s.ALL_JAWS_PERIOD = s.GTR_JAWS_PERIOD = 13;
        s.ALL_TEETH_PERIOD = s.GTR_TEETH_PERIOD = 8;
        s.ALL_LIPS_PERIOD = s.GTR_LIPS_PERIOD = 5;
        auto readAll = [&chart](int bar) {
            chart.GetCrestLinesValue(0, bar);
            chart.GetIndicatorValue(32, bar);
            chart.GetIndicatorValue(8, bar);
            for (int line = 0; line <= 10; ++line) chart.GetMovingAverageValue(line, bar);
        };
        readAll(kBars - 6);
        if (c.change != Change::kNone) {
            s.MAVG_PER5 = 11;
            if (c.change == Change::kAnnounced) chart.InvalidateIndicator(97);
        }
        SharedSeriesAppendLastBars(growing, all, 5, chart, readAll);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(chart.caches.crestLinesWork[k].empty(), c.crestShares[k]) << c.name << " Crest average " << k;
            EXPECT_EQ(chart.caches.alligatorWork[k].empty(), c.alligatorShares[k]) << c.name << " Alligator line " << k;
        }

        const orva::indicators::IndicatorEngine& e = chart.engine;
        GroupSeries<2> wantCrest;
        std::array<Series, 3> crestWork, alligatorWork;
        orva::indicators::SignalSlots signals(kBars);
        e.ComputeCrestLines(chart.Bars(), wantCrest, {.period1 = 3, .period2 = 10}, signals, crestWork[0], crestWork[1],
                            crestWork[2]);
        GroupSeries<3> wantAlligator;
        const AlligatorOptions alligator{.averageType = ma::kExponential, .priceField = field::kClose,
                                         .jawPeriod = 13, .teethPeriod = 8, .lipsPeriod = 5};
        e.ComputeAlligator(chart.Bars(), wantAlligator, alligator, alligatorWork[0], alligatorWork[1],
                           alligatorWork[2]);
        std::array<Series, 6> wantLines;
        for (std::size_t k = 0; k < 6; ++k)
            e.ComputeMovingAverage(chart.Bars(), wantLines[k], *periods[k], *types[k], *datas[k]);
        for (int bar = 0; bar < kBars; ++bar) {
            const auto b = static_cast<std::size_t>(bar);
            for (int which = 0; which < 2; ++which)
                ASSERT_EQ(chart.GetCrestLinesValue(which, bar), static_cast<float>(wantCrest[b][static_cast<std::size_t>(which)]))
                    << c.name << " Crest line " << which << " bar " << bar;
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_EQ(chart.GetIndicatorValue(std::array{32, 86, 87}[k], bar), static_cast<float>(wantAlligator[b][k]))
                    << c.name << " Alligator line " << k << " bar " << bar;
            for (std::size_t k = 0; k < 6; ++k)
                ASSERT_EQ(chart.GetMovingAverageValue(static_cast<int>(k), bar), static_cast<float>(wantLines[k][b]))
                    << c.name << " average line " << k << " bar " << bar;
        }
    }
}

// Herd Tide's formulas 3 and 4 continue the Bollinger or Keltner overlay's
// bands when their settings are the overlay's, and keep bands of their own
// otherwise. Either way Herd Tide's values are those of a chart that cannot
// share (its overlays of other settings), and the overlays' values those of
// their routines run alone, also after bars are appended and when the
// overlay's settings change after sharing.
TEST_F(ChartIndicatorTest, HerdTideSharesTheOverlaysBandsOnlyWithTheirSettings) {
    const struct {
        const char* name;
        int formula;
        int bollingerDeviation, keltnerRangePeriod;  ///< Herd Tide's own (the overlays': 200 and 14)
        bool overlayChanged;                        ///< the overlay's period made 24 after the first reads
        bool sharesBollinger, sharesKeltner;
    } cases[] = {
        {"formula 3 with the Bollinger overlay's settings", 3, 200, 14, false, true, false},
        {"formula 3 with another deviation", 3, 150, 14, false, false, false},
        {"formula 4 with the Keltner overlay's settings", 4, 200, 14, false, false, true},
        {"formula 4 with another range period", 4, 200, 10, false, false, false},
        {"formula 3, the overlay's period changed after sharing", 3, 200, 14, true, false, false},
        {"formula 4, the overlay's period changed after sharing", 4, 200, 14, true, false, false},
    };
    MonthFixture growing;
    growing.AddWeekdayBars(kBars);
    const std::vector<orva::marketdata::VDataRecInterval> all = growing.Records();
    // Herd Tide's settings, and the overlays' (period 20 unless told).
    auto setUp = [](OrvaChart& chart, const auto& c, int overlayPeriod) {
        chart.prefsBollinger.BOLL_PRD = overlayPeriod;
        chart.prefsBollinger.BOLL_TYPE = 0;
        chart.prefsBollinger.BOLL_DATA = 3;
        chart.prefsBollinger.BOLL_PERC = 200.0f;
        auto& s = chart.settings;
        s.KLT_PERIOD = overlayPeriod;
        s.KLT_ATR_MULT = 2.5f;
        s.KLT_TYPE = 0;
        s.KLT_WHICH = 1;
        s.KLT_PERIOD_ATR = 14;
        s.SWTC_FORMULA = c.formula;
        s.SWTC_BB_PERIOD = s.SWTC_KLT_PERIOD = 20;
        s.SWTC_BB_TYPE = s.SWTC_KLT_TYPE = 0;
        s.SWTC_BB_DATA = 3;
        s.SWTC_BB_DEV = c.bollingerDeviation;
        s.SWTC_KLT_ATR_MULT = 2.5;
        s.SWTC_KLT_WHICH = 1;
        s.SWTC_KLT_ATR_PERIOD = c.keltnerRangePeriod;
    };
    for (const auto& c : cases) {
        OrvaChart chart;
        SharedSeriesBindAllBut(growing, all, 5, chart);
        setUp(chart, c, 20);
        auto readAll = [&chart](int bar) {
            chart.GetBollingerValue(0, bar);
            chart.GetIndicatorValue(33, bar);
            chart.GetHerdTideValue(0, bar);
        };
        readAll(kBars - 6);
        if (c.overlayChanged) {
            chart.prefsBollinger.BOLL_PRD = chart.settings.KLT_PERIOD = 24;
            chart.InvalidateIndicator(94);
            chart.InvalidateIndicator(33);
            readAll(kBars - 6);
        }
        SharedSeriesAppendLastBars(growing, all, 5, chart, readAll);
        EXPECT_EQ(chart.caches.herdTide.bollinger.empty(), c.formula != 3 || c.sharesBollinger) << c.name;
        EXPECT_EQ(chart.caches.herdTide.keltner.empty(), c.formula != 4 || c.sharesKeltner) << c.name;

        OrvaChart alone;
        growing.BindTo(alone);
        alone.SetCurrentBar(kBars - 1);
        setUp(alone, c, 30);  // overlays of another period: nothing to share
        const orva::indicators::IndicatorEngine& e = chart.engine;
        const int overlayPeriod = chart.prefsBollinger.BOLL_PRD;
        GroupSeries<3> wantBollinger;
        e.ComputeBollingerBands(chart.Bars(), wantBollinger, {.period = overlayPeriod});
        GroupSeries<5> wantKeltner;
        Series range;
        e.ComputeKeltner(chart.Bars(), wantKeltner,
                         {.multiplier = 2.5, .period = overlayPeriod, .bandCalculation = 1, .atrPeriod = 14}, range);
        for (int bar = 0; bar < kBars; ++bar) {
            const auto b = static_cast<std::size_t>(bar);
            for (int series = 0; series < 3; ++series)
                ASSERT_EQ(chart.GetHerdTideValue(series, bar), alone.GetHerdTideValue(series, bar))
                    << c.name << " Herd Tide series " << series << " bar " << bar;
            ASSERT_EQ(chart.GetHerdTideState(bar), alone.GetHerdTideState(bar)) << c.name << " bar " << bar;
            for (std::size_t band = 0; band < 3; ++band)
                ASSERT_EQ(chart.GetBollingerValue(static_cast<int>(band), bar), static_cast<float>(wantBollinger[b][band]))
                    << c.name << " Bollinger band " << band << " bar " << bar;
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_EQ(chart.GetIndicatorValue(std::array{33, 84, 85}[k], bar), static_cast<float>(wantKeltner[b][k]))
                    << c.name << " Keltner line " << k << " bar " << bar;
        }
    }
}

TEST_F(ChartIndicatorTest, InvalidationReachesTheGroupsNamed) {
    chart_.GetIndicatorValue(0, 10);
    chart_.GetIndicatorValue(72, 10);
    chart_.GetCrestLinesValue(0, 10);
    chart_.GetBollingerValue(0, 10);
    chart_.GetIndicatorValue(50, 10);
    chart_.InvalidateIndicator(0);
    EXPECT_FALSE(chart_.IsIndicatorComputed(72));  // the SAR goes with 0
    EXPECT_TRUE(chart_.caches.crestLinesComputed);
    chart_.InvalidateIndicator(30);  // Herd Tide also drops Crest Lines and the bands
    EXPECT_FALSE(chart_.caches.crestLinesComputed);
    EXPECT_FALSE(chart_.caches.bollingerComputed);
    EXPECT_TRUE(chart_.caches.bollinger.empty());
    chart_.GetIndicatorValue(107, 10);
    chart_.InvalidateIndicator(107);  // a member alone: only its flag
    EXPECT_FALSE(chart_.IsIndicatorComputed(107));
    chart_.InvalidateIndicator(132);  // nothing
    chart_.InvalidateIndicator(-4);
}

TEST_F(ChartIndicatorTest, LongTermChartsHaveNoSeasonalValues) {
    chart_.TYPE = chart_type::kLongTermWeekly;
    EXPECT_EQ(chart_.GetIndicatorValue(23, 0), -1.0f);
    EXPECT_EQ(chart_.GetIndicatorValue(19, 0), 0.0f);
    chart_.TYPE = chart_type::kContractDaily;
    EXPECT_EQ(chart_.GetIndicatorValue(23, 0), -1.0f);  // no past years: default records
    EXPECT_EQ(chart_.GetIndicatorValue(19, 0), 0.0f);
    EXPECT_EQ(chart_.caches.seasonal.size(), static_cast<std::size_t>(kBars));
}

TEST_F(ChartIndicatorTest, MovingAverageLinesAndCrossings) {
    using namespace orva::indicators;
    auto& s = chart_.settings;
    s.MAVG_PER1 = 3;
    s.MAVG_PER2 = 12;
    s.MAVG_SHOW1 = s.MAVG_SHOW2 = 1;
    EXPECT_EQ(chart_.GetMovingAverageValue(6, 10), 0.0f);
    EXPECT_EQ(chart_.GetMovingAveragePeriod(7), 10);
    EXPECT_EQ(chart_.GetMovingAveragePeriod(10), 3);
    EXPECT_EQ(chart_.GetMovingAveragePeriod(0), 3);
    chart_.GetMovingAverageValue(0, 10);
    chart_.GetMovingAverageValue(1, 10);
    int crossings = 0;
    for (const auto& f : chart_.signalFlags)
        crossings += f.Test(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind) != 0;
    EXPECT_GT(crossings, 2);
    s.MAVG_SHOW2 = 0;
    chart_.InvalidateIndicator(97);
    chart_.GetMovingAverageValue(1, 10);
    chart_.GetMovingAverageValue(0, 10);
    for (const auto& f : chart_.signalFlags)
        EXPECT_EQ(f.Test(signal_bit::kMovingAverageCross, kOverlaySignalLine, kOverlaySignalKind), 0);
}

TEST_F(ChartIndicatorTest, FamilyAccessorsAnswerZeroOutsideAndWhileEmpty) {
    EXPECT_EQ(chart_.GetDonchianValue(0, -1), 0.0f);
    EXPECT_EQ(chart_.GetDonchianValue(1, kBars), 0.0f);
    EXPECT_GE(chart_.GetDonchianValue(0, 50), chart_.GetDonchianValue(1, 50));
    chart_.settings.ZZ_CHANGE = 50;  // no swing of half the price
    EXPECT_EQ(chart_.GetZigZagPoint(-111), (std::pair<std::int32_t, std::int32_t>{-1, 0}));
    chart_.settings.ZZ_CHANGE = 2;
    chart_.InvalidateIndicator(98);
    EXPECT_GT(chart_.GetZigZagPointCount(), 2);
    EXPECT_EQ(chart_.GetZigZagPoint(-111), chart_.GetZigZagPoint(chart_.GetZigZagPointCount() - 1));
    EXPECT_EQ(chart_.GetZigZagBarState(-1), -1);
    EXPECT_EQ(chart_.GetHerdTideState(-1), 2);
    EXPECT_EQ(chart_.GetHerdTideState(kBars + 3), 2);
    EXPECT_NE(chart_.GetHerdTideValue(0, kBars - 1), 0.0f);
    EXPECT_EQ(chart_.GetHerdTideValue(0, kBars), 0.0f);
    const int state = chart_.GetHerdTideState(kBars - 1);
    EXPECT_TRUE(state >= 0 && state <= 2);
    EXPECT_EQ(chart_.GetCOTValue(2, 5), 0.0f);
}

// ---- COT -----------------------------------------------------------------------

void AddCot(MonthFixture& m, orva::marketdata::VDate date, int commercialLong, int commercialShort, int second = 0) {
    orva::marketdata::CotFileRecord row;
    row.words[0] = date.GetYyyymmdd();
    row.words[2] = 1000;
    row.words[5] = commercialLong;
    row.words[6] = commercialShort;
    row.words[12] = commercialLong + second;
    row.words[13] = commercialShort;
    m.symbol->GetCotSet().SetRecord(orva::marketdata::VDataRecCOT(date, row));
}

TEST_F(ChartIndicatorTest, CotLinesAverageTheCommercialNet) {
    auto& s = chart_.settings;
    s.COT_PERIOD1 = 4;
    s.COT_PERIOD2 = 3;
    s.COT_DATA = 0;
    const auto& r = month_.Records();
    AddCot(month_, r[0].GetDate(), 500, 200);  // net 300
    AddCot(month_, r[8].GetDate(), 900, 100);  // net 800, inside the windows of bars 8 to 11
    AddCot(month_, r[9].GetDate(), 100, 500);  // net -400
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 0), 300);
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 4), 300);   // bars 0 to P1 carry the first net
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 10), 200);  // (800 - 400) / 2
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 20), 0);    // no report in the window
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(1, 2), 300);   // bars 0 to P2 carry line 0 at bar 0
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(1, 10), (800.0f + 200 + 200) / 3);  // line 0 of bars 8 to 10
    EXPECT_FLOAT_EQ(chart_.cotLargestNet, 800);
    // The second figure set.
    s.COT_DATA = 1;
    chart_.InvalidateIndicator(5);
    AddCot(month_, r[10].GetDate(), 100, 100, 50);
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 10), (800.0f - 400 + 50) / 3);
    // A spread chart has no COT lines.
    chart_.TYPE = chart_type::kSpread;
    EXPECT_EQ(chart_.GetCOTValue(0, 10), 0.0f);
}

TEST_F(ChartIndicatorTest, CotRecomputationNeverLeavesABarBuyAndSell) {
    using orva::indicators::signal_bit::kCOT;
    auto& s = chart_.settings;
    s.COT_PERIOD1 = 2;
    s.COT_PERIOD2 = 3;
    s.COT_DATA = 0;
    const auto& r = month_.Records();
    // Nets that rise and fall, so that the two lines cross both ways.
    const int nets[] = {100, 400, 900, 300, -200, -700, 100, 800, 200, -500, 600, -100};
    auto report = [&](bool swapped) {
        for (int k = 0; k < 12; ++k) {
            const int longs = 1000 + nets[k], shorts = 1000;
            AddCot(month_, r[static_cast<std::size_t>(3 + 4 * k)].GetDate(), swapped ? shorts : longs,
                   swapped ? longs : shorts);
        }
    };
    auto count = [&](int& buys, int& sells) {
        buys = sells = 0;
        for (const auto& f : chart_.signalFlags) {
            const bool buy = (f.BuyBits(0, 0) & kCOT) != 0, sell = (f.SellBits(0, 0) & kCOT) != 0;
            buys += buy;
            sells += sell;
            EXPECT_FALSE(buy && sell) << "a bar is marked both buy and sell";
        }
    };
    report(false);
    chart_.GetCOTValue(0, 0);
    int buys, sells;
    count(buys, sells);
    ASSERT_GT(buys, 0);
    ASSERT_GT(sells, 0);
    // The reports change to their mirror image: every buy becomes a sell and
    // every sell a buy at the same bar.
    report(true);
    chart_.InvalidateIndicator(5);
    chart_.GetCOTValue(0, 0);
    int buysAfter, sellsAfter;
    count(buysAfter, sellsAfter);
    EXPECT_EQ(buysAfter, sells);
    EXPECT_EQ(sellsAfter, buys);
}

TEST_F(ChartIndicatorTest, CotPeriodsOnWeeklyChartsAreInWeeks) {
    chart_.settings.COT_PERIOD1 = 26;
    chart_.settings.COT_PERIOD2 = 26;
    const auto& r = month_.Records();
    AddCot(month_, r[0].GetDate(), 500, 200);
    AddCot(month_, r[7].GetDate(), 900, 100);
    chart_.TYPE = chart_type::kLongTermWeekly;
    // 26 becomes 6: bar 7 averages its own window, bar 6 still carries the first net.
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 6), 300);
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 7), 800);
    chart_.TYPE = chart_type::kLongTermMonthly;
    chart_.InvalidateIndicator(5);
    EXPECT_FLOAT_EQ(chart_.GetCOTValue(0, 7), 300);
}

}  // namespace
}  // namespace orva::chart

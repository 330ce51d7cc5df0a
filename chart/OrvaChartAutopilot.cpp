/*
 * Adapts a chart to what the Autopilot's back-test asks for. The constructor first has the studies
 * behind the strategy's three systems computed, along with a parabolic SAR or ATR trailing line,
 * and then copies dates and prices into bars_. Other answers come from the chart at the time of
 * the call, so the chart must outlive the view, and a later settings change reaches them but not
 * the copied bars. The static methods need no view and start from a lookup in ChartStudyTable.
 */
#include "chart/OrvaChartAutopilot.h"

#include <cmath>

#include "chart/ChartStudyTable.h"
#include "chart/OrvaChart.h"
#include "indicators/IndicatorIds.h"

namespace orva::chart {

// The systems are a column of the study table: each row names the system that
// trades its signals, how it is read and its parameters.
int OrvaChartAutopilot::StudyOfSystem(std::int32_t system) {
    // The lookup is for a main system, so a number that has a row only as a trend, such as 25,
    // gives -1 here.
    const ChartStudy* row = ChartStudyTable::FindSystem(system, false);
    return row != nullptr ? row->panel : -1;
}

int OrvaChartAutopilot::KindOfSystem(std::int32_t system, bool forTrend) {
    // forTrend decides which rows match: system 25 finds its study with true and gives -1 with
    // false.
    const ChartStudy* row = ChartStudyTable::FindSystem(system, forTrend);
    return row != nullptr ? ChartStudyTable::InvalidationId(*row) : -1;
}

void OrvaChartAutopilot::ComputeSystemStudy(OrvaChart& chart, std::int32_t system, bool forTrend) {
    // The reads below ask for bar 0, which an empty chart does not have.
    if (chart.GetBarCount() <= 0) return;
    const ChartStudy* row = ChartStudyTable::FindSystem(system, forTrend);
    if (row == nullptr) return;
    // A row with a reader of its own is computed through it; the others are read by indicator id.
    // The value is dropped, because the read is made for its side effect on the chart.
    if (row->system.read != nullptr)
        row->system.read(chart);
    else
        chart.GetIndicatorValue(ChartStudyTable::InvalidationId(*row), 0);
}

OrvaChartAutopilot::OrvaChartAutopilot(OrvaChart& chart, const orva::autopilot::AutopilotStrategy& strategy)
    : chart_(chart) {
    const int count = chart.GetBarCount();
    if (count > 0) {
        // Computing a study marks its signals in the chart's flags.
        for (auto [system, trend] : {std::pair{strategy.System, false}, std::pair{strategy.System2, false},
                                     std::pair{strategy.TrendSystem, true}})
            ComputeSystemStudy(chart, system, trend);
        // The trailing line is no system of its own, so the loop above does not cover it; reading
        // bar 0 has it computed before the run asks TrailingValue for it.
        if (strategy.TrailingStop == orva::autopilot::kTrailPsar) chart.GetIndicatorValue(orva::indicators::line::kParabolicSar, 0);
        if (strategy.TrailingStop == orva::autopilot::kTrailAtrStop) chart.GetIndicatorValue(orva::indicators::line::kAtrStop, 0);
    }
    bars_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Only the date and the four prices are filled in; the bar at index i stays the chart's
        // bar i, so indexes from FindBarByDate and the signal flags fit bars_.
        orva::marketdata::VDataRecInterval bar(chart.GetBarDate(i));
        bar.SetOpen(chart.GetOpen(i));
        bar.SetHigh(chart.GetHigh(i));
        bar.SetLow(chart.GetLow(i));
        bar.SetClose(chart.GetClose(i));
        bars_.push_back(bar);
    }
}

// Hands out the chart's own flags by reference, not a copy, so a study computed later shows here
// too.
const orva::indicators::SignalSlots& OrvaChartAutopilot::Signals() const { return chart_.signalFlags; }

int OrvaChartAutopilot::CurrentBar() const { return chart_.GetCurrentBar(); }

int OrvaChartAutopilot::FindBarByDate(const orva::marketdata::VDate& date) const { return chart_.FindBarByDate(date); }

// This is a code, not yet a price step: it goes through TickFromCode before prices are snapped to
// it.
double OrvaChartAutopilot::TickSizeCode() const { return chart_.GetTickSize(); }

double OrvaChartAutopilot::PointValue() const { return chart_.GetPointValue(); }

double OrvaChartAutopilot::InitialMargin() const { return chart_.GetInitialMargin(); }

std::int32_t OrvaChartAutopilot::ChartId() const { return chart_.GetInstanceId(); }

std::wstring OrvaChartAutopilot::ContractText() const { return chart_.GetContractText(); }

std::wstring OrvaChartAutopilot::FormatPrice(double price) const { return chart_.FormatPrice(price); }

bool OrvaChartAutopilot::OffersSystem(const OrvaChart& chart, std::int32_t system) {
    const ChartStudy* row = ChartStudyTable::FindSystem(system, false);
    // The null test must come first, since IsShown takes the row itself. System 4 has a study but
    // is refused here whatever its flags say.
    if (row == nullptr || system == 4 || !ChartStudyTable::IsShown(chart, *row)) return false;
    // The arrow setting of the system's study: 0 displays its arrows.
    const ChartSettings& s = chart.settings;
    // With its study shown, system 7 is offered while SHOW_RSI_AROW is 0 and refused when it is 1.
    // A new system needs a case here, or it falls to the default and is not offered.
    switch (system) {
        case 0: return s.CRS_SHOW_ARRW == 0;
        case 1: return s.SWTC_SHOW_ARRW == 0;
        case 2: return s.SHOW_ZZ_ARW == 0;
        case 5: return s.MACD_SHOW_ARROW == 0;
        case 6: return chart.prefsSSTO.SHOW_SSTO_AROW == 0;
        case 7: return s.SHOW_RSI_AROW == 0;
        case 8: return s.SHOW_CCI_AROW == 0;
        case 9: return s.B_SHOW_ARROW == 0;
        case 10: return s.WAD_SHOW_ARROW == 0;
        case 11: return s.CMF_SHOW_ARROW == 0;
        case 12: return chart.prefsDMI.SHOW_DMI_AROW == 0;
        case 13: return chart.prefsFSTO.SHOW_STO_AROW == 0;
        case 14: return s.KST_SHOW_ARROW == 0;
        case 15: return s.MFI_SHOW_ARROW == 0;
        case 16: return chart.prefsMOM.MOM_SHOW_ARROW == 0;
        case 17: return s.PPO_SHOW_ARROW == 0;
        case 18: return s.PVO_SHOW_ARROW == 0;
        case 19: return s.SHOW_WPR_AROW == 0;
        case 20: return s.SRSI_SHOW_ARROW == 0;
        case 21: return s.TRIX_SHOW_ARROW == 0;
        case 22: return s.ULT_SHOW_ARROW == 0;
        case 23: return s.SHOW_MA_ARW == 0;
        case 26: return s.PAT_SHOW_ARROW == 0;
        default: return false;
    }
}

bool OrvaChartAutopilot::ShowsSystemStudy(std::int32_t system, bool forTrend) const {
    const ChartStudy* row = ChartStudyTable::FindSystem(system, forTrend);
    if (row == nullptr) return true;  // a number without a study (the ATR as a main system too)
    // The flag is read at each call, so hiding a study after the view was built takes effect on
    // the next question.
    return ChartStudyTable::IsShown(chart_, *row);
}

int OrvaChartAutopilot::HerdTideState(int bar) const { return chart_.GetHerdTideState(bar); }

double OrvaChartAutopilot::TrailingValue(std::int32_t trailingStop, int bar) const {
    float value;
    switch (trailingStop) {
        case orva::autopilot::kTrailPsar: value = chart_.GetIndicatorValue(orva::indicators::line::kParabolicSar, bar); break;
        case orva::autopilot::kTrailHerdTide: value = chart_.GetHerdTideValue(0, bar); break;
        case orva::autopilot::kTrailAtrStop: value = chart_.GetIndicatorValue(orva::indicators::line::kAtrStop, bar); break;
        // NaN stands for "no trailing value", both for other stop kinds and for bars without one.
        // It compares unequal even to itself, so test it with std::isnan.
        default: return std::nan("");
    }
    // The studies answer -1 where they have no value.
    return value == -1.0f ? std::nan("") : static_cast<double>(value);
}

orva::autopilot::IndicatorParameters OrvaChartAutopilot::SystemParameters(std::int32_t system) const {
    // Looking up as a trend finds the row of system 25 as well as those of main systems such as 7,
    // so one call serves both roles.
    const ChartStudy* row = ChartStudyTable::FindSystem(system, true);
    if (row == nullptr || row->system.parameters == nullptr) return {};
    return row->system.parameters(chart_);
}

}  // namespace orva::chart

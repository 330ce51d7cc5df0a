#include "chart/OrvaChartAutopilot.h"

#include <cmath>

#include "chart/OrvaChart.h"

namespace orva::chart {
namespace {

// Reads that compute a study from the chart's settings (and so mark its signals).
void ReadIndicator(OrvaChart& chart, int kind) { chart.GetIndicatorValue(kind, 0); }
void ReadCrestLines(OrvaChart& chart, int) { chart.GetCrestLinesValue(1, 0); }
void ReadHerdTide(OrvaChart& chart, int) { chart.GetHerdTideState(0); }
void ReadZigZag(OrvaChart& chart, int) { chart.GetZigZagPoint(0); }
// The cross of the first two lines is marked once both are computed.
void ReadMovingAverages(OrvaChart& chart, int) {
    chart.GetMovingAverageValue(0, 0);
    chart.GetMovingAverageValue(1, 0);
}

struct SystemStudy {
    std::int32_t system;
    int study;  // the indicator's study number; -1 for an overlay
    int kind;   // the indicator kind: what is invalidated after a change of its settings
    std::uint8_t ChartSettings::*overlayShown;
    void (*read)(OrvaChart&, int kind);
};
// The study behind each signal system.
const SystemStudy kSystemStudies[] = {
    {0, -1, 31, &ChartSettings::SHOW_CRS, ReadCrestLines},   {1, -1, 30, &ChartSettings::SHOW_SWTC, ReadHerdTide},
    {2, -1, 98, &ChartSettings::SHOW_ZZ, ReadZigZag},        {4, -1, 72, &ChartSettings::SHOW_PSAR, ReadIndicator},
    {5, 11, 44, nullptr, ReadIndicator},                     {6, 25, 25, nullptr, ReadIndicator},
    {7, 22, 22, nullptr, ReadIndicator},                     {8, 3, 3, nullptr, ReadIndicator},
    {9, 18, 18, nullptr, ReadIndicator},                     {10, 0, 0, nullptr, ReadIndicator},
    {11, 4, 4, nullptr, ReadIndicator},                      {12, 6, 6, nullptr, ReadIndicator},
    {13, 7, 7, nullptr, ReadIndicator},                      {14, 10, 10, nullptr, ReadIndicator},
    {15, 12, 12, nullptr, ReadIndicator},                    {16, 13, 13, nullptr, ReadIndicator},
    {17, 16, 16, nullptr, ReadIndicator},                    {18, 20, 20, nullptr, ReadIndicator},
    {19, 17, 17, nullptr, ReadIndicator},                    {20, 24, 24, nullptr, ReadIndicator},
    {21, 27, 27, nullptr, ReadIndicator},                    {22, 28, 28, nullptr, ReadIndicator},
    {23, -1, 97, &ChartSettings::MAVG_SHOW, ReadMovingAverages}, {26, -1, 37, &ChartSettings::SHOW_PAT, ReadIndicator},
};
// The ATR stop gives signals only as a trend system.
const SystemStudy kAtrStopTrend = {25, -1, 39, &ChartSettings::SHOW_ATRO, ReadIndicator};
constexpr int kAtrStopId = 39;
constexpr int kPsarId = 72;

const SystemStudy* FindSystem(std::int32_t system, bool forTrend = false) {
    if (system == 25) return forTrend ? &kAtrStopTrend : nullptr;
    for (const SystemStudy& row : kSystemStudies)
        if (row.system == system) return &row;
    return nullptr;
}

}  // namespace

int OrvaChartAutopilot::StudyOfSystem(std::int32_t system) {
    const SystemStudy* row = FindSystem(system);
    return row != nullptr ? row->study : -1;
}

int OrvaChartAutopilot::KindOfSystem(std::int32_t system, bool forTrend) {
    const SystemStudy* row = FindSystem(system, forTrend);
    return row != nullptr ? row->kind : -1;
}

void OrvaChartAutopilot::ComputeSystemStudy(OrvaChart& chart, std::int32_t system, bool forTrend) {
    if (chart.GetBarCount() <= 0) return;
    if (const SystemStudy* row = FindSystem(system, forTrend)) row->read(chart, row->kind);
}

OrvaChartAutopilot::OrvaChartAutopilot(OrvaChart& chart, const orva::autopilot::AutopilotStrategy& strategy)
    : chart_(chart) {
    const int count = chart.GetBarCount();
    if (count > 0) {
        // Computing a study marks its signals in the chart's flags.
        for (auto [system, trend] : {std::pair{strategy.System, false}, std::pair{strategy.System2, false},
                                     std::pair{strategy.TrendSystem, true}})
            ComputeSystemStudy(chart, system, trend);
        if (strategy.TrailingStop == orva::autopilot::kTrailPsar) chart.GetIndicatorValue(kPsarId, 0);
        if (strategy.TrailingStop == orva::autopilot::kTrailAtrStop) chart.GetIndicatorValue(kAtrStopId, 0);
    }
    bars_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        orva::marketdata::VDataRecInterval bar(chart.GetBarDate(i));
        bar.SetOpen(chart.GetOpen(i));
        bar.SetHigh(chart.GetHigh(i));
        bar.SetLow(chart.GetLow(i));
        bar.SetClose(chart.GetClose(i));
        bars_.push_back(bar);
    }
}

std::span<const orva::indicators::SignalFlags> OrvaChartAutopilot::Signals() const { return chart_.signalFlags; }

int OrvaChartAutopilot::CurrentBar() const { return chart_.GetCurrentBar(); }

int OrvaChartAutopilot::FindBarByDate(const orva::marketdata::VDate& date) const { return chart_.FindBarByDate(date); }

double OrvaChartAutopilot::TickSizeCode() const { return chart_.GetTickSize(); }

double OrvaChartAutopilot::PointValue() const { return chart_.GetPointValue(); }

double OrvaChartAutopilot::InitialMargin() const { return chart_.GetInitialMargin(); }

std::int32_t OrvaChartAutopilot::ChartId() const { return chart_.GetInstanceId(); }

std::wstring OrvaChartAutopilot::ContractText() const { return chart_.GetContractText(); }

std::wstring OrvaChartAutopilot::FormatPrice(double price) const { return chart_.FormatPrice(price); }

bool OrvaChartAutopilot::ShowsSystemStudy(std::int32_t system, bool forTrend) const {
    if (system == 25 && !forTrend) return true;
    const SystemStudy* row = FindSystem(system, forTrend);
    if (row == nullptr) return true;  // a number without a study
    if (row->overlayShown != nullptr) return chart_.settings.*(row->overlayShown) != 0;
    return chart_.IsStudyShown(row->study);
}

int OrvaChartAutopilot::HerdTideState(int bar) const { return chart_.GetHerdTideState(bar); }

double OrvaChartAutopilot::TrailingValue(std::int32_t trailingStop, int bar) const {
    float value;
    switch (trailingStop) {
        case orva::autopilot::kTrailPsar: value = chart_.GetIndicatorValue(kPsarId, bar); break;
        case orva::autopilot::kTrailHerdTide: value = chart_.GetHerdTideValue(0, bar); break;
        case orva::autopilot::kTrailAtrStop: value = chart_.GetIndicatorValue(kAtrStopId, bar); break;
        default: return std::nan("");
    }
    // The studies answer -1 where they have no value.
    return value == -1.0f ? std::nan("") : static_cast<double>(value);
}

orva::autopilot::IndicatorParameters OrvaChartAutopilot::SystemParameters(std::int32_t system) const {
    const ChartSettings& s = chart_.settings;
    orva::autopilot::IndicatorParameters p;
    auto thresholds = [&](const std::array<double, 4>& t) { p.reals = {t[0], t[1]}; };
    switch (system) {
        case 0: p.ints = {s.CRS_PERIOD, s.CRS_PERIOD2}; break;
        case 1:
            p.ints = {s.SWTC_PERIOD};
            p.variant = s.SWTC_FORMULA;
            p.switches = {s.SWTC_FILTER1 != 0, s.SWTC_FILTER2 != 0, s.SWTC_FILTER3 != 0, s.SWTC_FILTER4 != 0};
            break;
        case 2: p.reals = {s.ZZ_CHANGE}; break;
        case 4: p.ints = {s.PSAR_INIT, s.PSAR_ADD, s.PSAR_LIMIT}; break;
        case 5:
            p.ints = {s.PERIOD_MACD1, s.PERIOD_MACD2, s.PERIOD_MACDT, s.MACD_BB_PERIOD};
            p.reals = {s.MACD_BB_STDDEV};
            p.switches = {s.MOD_MACD != 0, s.MACD_BB_SHOW != 0};
            break;
        case 6: {
            const PrefsIndicatorSSTO& r = chart_.prefsSSTO;
            p.ints = {r.PERIOD_SSTO, r.SMOOTH_SSTO1, r.SMOOTH_SSTO2};
            thresholds(r.SSTO_THRESH);
            p.switches = {r.FORMULA_SSTO == 1};
            break;
        }
        case 7: p.ints = {s.PERIOD_RSI}; thresholds(s.RSI_THRESH); break;
        case 8: p.ints = {s.PERIOD_CCI}; thresholds(s.CCI_THRESH); break;
        case 9: p.ints = {s.B_PERIOD}; break;
        case 10: p.ints = {s.PERIOD_WAD}; break;
        case 11: p.ints = {s.CMF_PERIOD}; break;
        case 12:
            p.ints = {chart_.prefsDMI.PERIOD_DMI, chart_.prefsDMI.PERIOD_ADX};
            p.reals = {chart_.prefsDMI.DMI_THRESH[0]};
            break;
        case 13: {
            const PrefsIndicatorFSTO& r = chart_.prefsFSTO;
            p.ints = {r.PERIOD_FSTO, r.SMOOTH_FSTO};
            thresholds(r.FSTO_THRESH);
            p.switches = {r.FORMULA_STO == 1};
            break;
        }
        case 14:
            p.ints = {s.KST_ROC_PERIOD1, s.KST_ROC_PERIOD2, s.KST_ROC_PERIOD3, s.KST_ROC_PERIOD4, s.KST_PERIOD1};
            break;
        case 15: p.ints = {s.MFI_PERIOD}; thresholds(s.MFI_THRESH); break;
        case 16: p.ints = {chart_.prefsMOM.PERIOD_MOM, chart_.prefsMOM.PERIOD_MOMMA}; break;
        case 17: p.ints = {s.PPO_PERIOD1, s.PPO_PERIOD2, s.PPO_PERIOD3}; break;
        case 18: p.ints = {s.PVO_PERIOD1, s.PVO_PERIOD2, s.PVO_PERIOD3}; break;
        case 19: p.ints = {s.PERIOD_WPR}; thresholds(s.WPR_THRESH); break;
        case 20: p.ints = {s.SRSI_PERIOD}; thresholds(s.SRSI_THRESH); break;
        case 21: p.ints = {s.TRIX_PERIOD, s.TRIX_TRIG_PERIOD}; break;
        case 22: p.ints = {s.ULT_PERIOD1, s.ULT_PERIOD2, s.ULT_PERIOD3}; thresholds(s.ULT_THRESH); break;
        default: break;
    }
    return p;
}

}  // namespace orva::chart

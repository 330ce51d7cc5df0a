#include "prefs/MacdPage.h"

#include "chart/ChartSettings.h"
#include "prefs/LineCombos.h"
#include "prefs/PageRowBuilders.h"

namespace orva::prefs {

namespace {

constexpr std::wstring_view kMacdChartItems[] = {L"MACD", L"Difference", L"Both"};
constexpr std::wstring_view kMacdDisplayItems[] = {L"Histogram", L"Line"};
constexpr unsigned kMacdComputes = effect::kInvalidate | effect::kAutopilot;

/// "Display as" means nothing while both are charted.
bool MacdDisplayAsEnabled(const orva::chart::ChartSettings& s) { return s.MOD_MACD != 2; }
/// The trigger's colour, style and the zero filter follow the "Trigger" check box.
bool MacdTriggerOn(const orva::chart::ChartSettings& s) { return s.PEN_MACDT.style != kNullPenStyle; }
bool MacdBandsOn(const orva::chart::ChartSettings& s) { return s.MACD_BB_SHOW != 0; }

std::vector<PageRow> MacdRows() {
    using namespace rows;
    PageRow display = Combo(macd::kDisplayAs, "STYLE_MACD", kMacdDisplayItems, kMacdComputes, MacdDisplayAsEnabled, true);
    display.nonzeroSelectsLast = true;
    display.invalidateId = kMacdSeries;
    PageRow chartMode = Combo(macd::kChartMode, "MOD_MACD", kMacdChartItems, kMacdComputes, nullptr, true);
    chartMode.invalidateId = kMacdSeries;
    PageRow stdDev;
    stdDev.control = macd::kStdDev;
    stdDev.kind = Control::PositiveEdit;
    stdDev.setting = "MACD_BB_STDDEV";
    stdDev.effects = kMacdComputes;
    stdDev.invalidateId = kMacdSeries;
    stdDev.enabled = MacdBandsOn;
    stdDev.fallback = 1.0;
    stdDev.joins = true;
    PageRow trigger;
    trigger.control = macd::kTrigger;
    trigger.kind = Control::PenSwitch;
    trigger.setting = "PEN_MACDT";
    trigger.pen = PenPart::Style;
    trigger.caption = L"Trigger";
    trigger.effects = kMacdComputes;
    trigger.invalidateId = kMacdSeries;
    return Join({
        {Label(L"EMA Periods"), Period(macd::kPeriod1, "PERIOD_MACD1", kMacdComputes, kMacdSeries, nullptr, true),
         Period(macd::kPeriod2, "PERIOD_MACD2", kMacdComputes, kMacdSeries, nullptr, true), Label(L"Display"), Line(),
         Label(L"Bearish")},
        Pen("PEN_MACD1", {460, 818, 845}),
        {Label(L"Bullish")},
        Pen("PEN_MACD2", {464, 822, 849}),
        {Check(1021, "SHOW_GRADIENT_MACD", L"Show Gradient Color"),
         Check(873, "MACD_COLOR_DIR", L"Color in direction of movement"), Label(L"Chart"), chartMode,
         Label(L"Display as"), display, Line(), Label(L"Trigger Period"),
         Period(macd::kTriggerPeriod, "PERIOD_MACDT", kMacdComputes, kMacdSeries, nullptr, true)},
        Pen("PEN_MACDT", {macd::kTriggerColour, macd::kTriggerStyle, macd::kTriggerWidth, MacdTriggerOn, MacdTriggerOn}),
        {Check(macd::kFilterZero, "MACD_FILTER_AB_ZERO", L"Filter Above/Below Zero", kMacdComputes, kMacdKind,
               MacdTriggerOn),
         Check(macd::kBands, "MACD_BB_SHOW", L"MACD - Bollinger Bands", kMacdComputes, kMacdSeries), Line(),
         Label(L"Period"), Period(macd::kBandPeriod, "MACD_BB_PERIOD", kMacdComputes, kMacdSeries, MacdBandsOn, true),
         Label(L"Std Dev."), stdDev, Label(L"Neutral Color")},
        Pen("MACD_BB_PEN", {macd::kBandColour, macd::kBandStyle, macd::kBandWidth, MacdBandsOn, MacdBandsOn,
                            MacdBandsOn}),
        {Colour(macd::kNeutralColour, "MACD_BB_NCOLOR", MacdBandsOn), Label(L"Thresholds"), Line()},
        Thresholds({.shownSetting = "MACD_DISP_THRESH",
                    .valueSetting = "MACD_THRESH",
                    .modeSetting = "MACD_PV_THRESH",
                    .penSetting = "MACD_PEN_THRESH"}),
        {Label(L"Buy/Sell Arrows"), Line()},
        Arrows("MACD_SHOW_ARROW", macd::kArrowColour, "PEN_MACD_AROW", true),
        {Label(L"When calculating Buy/Sell arrows:\n  If MACD BB is checked it is used, else if Trigger is checked it "
               L"is used, otherwise zero crossover is used."),
         trigger},
    });
}

}  // namespace

const PageDef& MacdPageDef() {
    static const std::vector<PageRow> rows = MacdRows();
    static const PageDef def{.kind = kMacdKind, .system = kMacdSystem, .rows = rows, .hooks = {}};
    return def;
}

}  // namespace orva::prefs

/*
 * Drives the page on which a user edits the automatic trading strategy of the active chart.
 * Handlers look up the document and chart anew, write straight into the strategy object the chart
 * owns, and then mark the back-test results stale and ask for a repaint. Refresh goes the other
 * way and rebuilds the controls from the strategy. The updating_ flag keeps the two directions
 * apart: while it is set, handlers return before storing anything. Named strategies sit in
 * numbered slots of the user's registry profile, and choosing one loads it into the chart and
 * refreshes the page.
 */
#include "panel/AutopilotTab.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "autopilot/AutopilotEngine.h"
#include "autopilot/AutopilotStrategy.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartAutopilot.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "panel/AutopilotResultsBar.h"
#include "document/OrvaBookChart.h"
#include "platform/NumberText.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"

namespace orva::panel {

namespace {

using autopilot::AutopilotStrategy;
using autopilot::kAutopilotProfileKey;
using autopilot::kNoSystem;
namespace c = apctl;

constexpr const wchar_t* kIndicatorNotOnCaption = L"Indicator not on";
constexpr const wchar_t* kIndicatorNotOn =
    L"Warning! The System you have selected is not able to work with out the related indicator.";
constexpr const wchar_t* kConditionalNotOn =
    L"Warning! The System you have selected is not able to work with out the related conditional indicator.";

// Widens byte by byte, which is right only for ASCII. The callers here pass formatted numbers;
// names that may hold other characters go through Utf8ToWide instead.
std::wstring TabWide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
std::wstring TabInt(std::int32_t v) { return TabWide(std::to_string(v)); }

/// One tic's dollar value: tick size (a stored -n being 1/n) times point
/// value in single precision; 0 for a chart without symbol data.
double TabTicValue(const chart::OrvaChart& chart) {
    const document::BookAutopilot::TicValue tic = document::BookAutopilot::TicOf(chart);
    return static_cast<double>(tic.tickSize * tic.pointValue);
}

/// A profile value of the Autopilot's key read quietly as a 32-bit integer.
std::int32_t TabReadInt(const std::string& name, std::int32_t fallback) {
    const std::string bytes = settings::GetStringFromRegistry(kAutopilotProfileKey, name,
                                                              platform::RegRoot::CurrentUser, true);
    // A value of the wrong size is treated like a missing one. The check also keeps the memcpy
    // below within the bytes that were read.
    if (bytes.size() != sizeof(std::int32_t)) return fallback;
    std::int32_t v;
    std::memcpy(&v, bytes.data(), sizeof v);
    return v;
}

// Stores the four raw bytes of the integer, the form TabReadInt expects. A value written as text
// or in another width would be read back as the fallback.
void TabWriteInt(const std::string& name, std::int32_t v) {
    settings::SetValToRegistry(kAutopilotProfileKey, name, &v, sizeof v);
}

std::string SlotValueName(std::int32_t slot) { return "AP_STRATEGY_" + std::to_string(slot); }

// Returns the name held by a slot. An empty result means the slot is free: deleting a strategy
// blanks its name and leaves the other slots where they are, so callers must test for it.
std::wstring ReadSlotName(std::int32_t slot) {
    std::string bytes = settings::GetStringFromRegistry(kAutopilotProfileKey, SlotValueName(slot),
                                                        platform::RegRoot::CurrentUser, true);
    // A name stored with its terminating zero ends there.
    if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    return platform::Utf8ToWide(bytes);
}

// The clamp keeps a damaged count from driving the slot loops below zero or past the slot limit.
// The count includes emptied slots, so it is the end of the range to scan and not the number of
// strategies.
std::int32_t StrategySlotCount() {
    return std::clamp(TabReadInt("AP_STRATEGY_COUNT", 0), 0, autopilot::kMaxStrategySlots);
}

// Returns the position of the first item carrying the given data. The -1 for no match is also the
// value Select takes to clear a list, but callers here test for it before using the index.
int IndexOfData(const std::vector<TabListItem>& items, std::int32_t data) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].data == data) return static_cast<int>(i);
    return -1;
}

}  // namespace

// What a handler works on, looked up for one event. The pointers own nothing, and s points at the
// strategy inside the chart itself, so a write through it changes the chart at once with no
// copying back.
struct AutopilotTab::Current {
    document::COrvaDoc* doc;
    chart::OrvaChart* chart;
    AutopilotStrategy* s;
};

// The systems in the order the lists show them, with the number a strategy stores as data. The
// order matters beyond display: the first system offered for a chart becomes the default when none
// is chosen. The list is built on first use and the returned reference stays valid afterwards.
const std::vector<TabListItem>& AutopilotSystemItems() {
    static const std::vector<TabListItem> kItems{
        {L"Herd Tide", 1}, {L"Crest Lines", 0}, {L"Zig Zag", 2}, {L"Candlestick Auto-Recognition", 26},
        {L"Moving Averages", 23}, {L"MACD", 5}, {L"SSTO", 6}, {L"RSI", 7}, {L"CCI", 8}, {L"% B", 9},
        {L"AD", 10}, {L"CMF", 11}, {L"DMI", 12}, {L"FSTO", 13}, {L"KST", 14}, {L"MFI", 15}, {L"MOM", 16},
        {L"PPO", 17}, {L"PVO", 18}, {L"% R", 19}, {L"SRSI", 20}, {L"TRIX", 21}, {L"ULT", 22},
    };
    return kItems;
}

// Filters the systems down to those the given chart can run and keeps their order. The result may
// be empty, so callers check before taking the front item.
std::vector<TabListItem> OfferedSystems(const chart::OrvaChart& chart) {
    std::vector<TabListItem> offered;
    for (const TabListItem& item : AutopilotSystemItems())
        if (chart::OrvaChartAutopilot::OffersSystem(chart, item.data)) offered.push_back(item);
    return offered;
}

// Picks the mode for a calculator button beside a system list. Other systems use their own number,
// so MACD gives 5. Herd Tide depends on the chart's formula: formulas 0 to 2 give 1, and formula 3
// gives -42. An unlisted formula leaves the button's present mode, which is why the caller passes
// it in.
int QCalcModeOfSystem(std::int32_t system, const chart::OrvaChart& chart, int currentMode) {
    if (system != autopilot::kHerdTideSystem) return system;
    switch (chart.settings.SWTC_FORMULA) {
    case 0:
    case 1:
    case 2: return 1;
    case 3: return -42;
    case 4: return -44;
    case 5: return -45;
    default: return currentMode;
    }
}

std::wstring StopAmountText(double amount, std::int32_t stopStyle) {
    // Tics are whole, bars back take one decimal and dollars two, so 12.5 reads "12.50" as dollars
    // and "12.5" as bars back.
    const int decimals = stopStyle == autopilot::kStopTics ? 0 : stopStyle == autopilot::kStopBarsBack ? 1 : 2;
    return TabWide(platform::FixedText(amount, decimals));
}

std::wstring LimitAmountText(double amount, bool tics) { return TabWide(platform::FixedText(amount, tics ? 0 : 2)); }

AutopilotTab::AutopilotTab(AutopilotTabView& view, AutopilotTabServices services)
    : view_(view), services_(std::move(services)) {}

// Returns nothing when there is no document callback, no active document, or no chart object
// behind the current chart. Handlers call it again for each event because the active chart can
// change between them, so the pointers must not be kept.
std::optional<AutopilotTab::Current> AutopilotTab::CurrentChart() const {
    document::COrvaDoc* doc = services_.activeDoc ? services_.activeDoc() : nullptr;
    if (doc == nullptr) return std::nullopt;
    chart::OrvaChart* chart = document::ChartObjectOf(doc->GetCurrentChart());
    if (chart == nullptr) return std::nullopt;
    return Current{doc, chart, &chart->autopilot.strategy};
}

// Called once a handler has stored its value, so that whatever reacts to the mark or the refresh
// finds the new setting. The refresh callback is optional.
void AutopilotTab::Changed(const Current& cur) {
    cur.doc->MarkAutopilotDirty(false);
    if (services_.postRefresh) services_.postRefresh();
}

int AutopilotTab::ReadIntEdit(int id) const {
    // Base-10 as atoi reads it: blanks, a sign and digits; anything else reads as 0.
    const std::wstring text = view_.GetText(id);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    // Without a sign the test fails and the index stays put. With one, the comparison reads the
    // sign and the increment steps past it. Only one sign is taken, so "--5" gives 0 while "-5x"
    // gives -5.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        v = v * 10 + (text[i] - L'0');
        // Stopping at INT_MAX + 1 prevents the accumulator from overflowing on long input and
        // still leaves room for the lowest integer. Typing -2147483648 stops at 2147483648 and
        // negates to INT_MIN, while the same digits without the sign are clamped to 2147483647.
        if (v > INT_MAX) {
            v = static_cast<long long>(INT_MAX) + 1;
            break;
        }
    }
    v = negative ? -v : v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}


// Gives the buttons beside plain number fields their fixed modes. These are negative so they
// cannot meet the system numbers, which start at 0. The buttons of the two system lists are left
// to Refresh and OnSelect, since their mode follows the chosen system, and the trend button's
// value here is only a starting one.
void AutopilotTab::InitQCalcModes() {
    const std::pair<int, int> modes[] = {{c::kQCalcCondBars, -1}, {c::kQCalcEntry, -2},    {c::kQCalcGap, -3},
                                         {c::kQCalcThrust, -4},   {c::kQCalcStop, -5},     {c::kQCalcLimit, -6},
                                         {c::kQCalcProfit, -10},  {c::kQCalcTrend, -11},   {c::kQCalcInactive, -12},
                                         {c::kQCalcProfit2, -13}};
    for (const auto& [id, mode] : modes) view_.SetQCalcMode(id, mode);
}

double AutopilotTab::ReadRealEdit(int id) const { return ReadLeadingNumber(view_.GetText(id)); }

void AutopilotTab::ShowAverageBar(const Current& cur) {
    document::BookAutopilot ap(cur.doc);
    view_.SetText(c::kAverageBar, TabWide(platform::FixedText(ap.Statistic(autopilot::kAverageBarRange), 2)));
}

// --- Refresh ---------------------------------------------------------------

void AutopilotTab::Refresh(bool warn) {
    const auto cur = CurrentChart();
    if (!cur) return;
    AutopilotStrategy& s = *cur->s;
    // A full copy, compared at the end to tell whether the refresh itself altered the strategy.
    const AutopilotStrategy before = s;
    // From here on, change notifications caused by filling the controls must not be taken for user
    // edits.
    updating_ = true;

    const std::vector<TabListItem> offered = OfferedSystems(*cur->chart);
    view_.SetItems(c::kSystem, offered);
    view_.SetItems(c::kSystem2, offered);
    view_.Select(c::kSystem, -1);
    view_.Select(c::kSystem2, -1);

    // The within-bars fields may be 0 and the others start at 1, matching the lower limits
    // OnEditChange applies. The upper limits bind only the spin buttons, because OnEditChange sets
    // no maximum for typed text.
    const std::pair<int, std::pair<int, int>> ranges[] = {
        {c::kSpinStop, {1, 500}},          {c::kSpinLimit, {1, 500}},         {c::kSpinAboveBelow, {1, 300}},
        {c::kSpinWithinBars2, {0, 100}},   {c::kSpinWithinBars, {0, 100}},    {c::kSpinThrustPts, {1, 500}},
        {c::kSpinNonActivePts, {1, 500}},  {c::kSpinThrustBars, {1, 100}},    {c::kSpinNonActiveBars, {1, 100}},
        {c::kSpinGap, {1, 100}},           {c::kSpinProfitPts, {1, 500}},     {c::kSpinProfitPts2, {1, 500}},
        {c::kSpinProfitBars, {1, 100}},    {c::kSpinProfitBars2, {1, 100}},   {c::kSpinProfit2Bars, {1, 100}},
        {c::kSpinProfit2Bars2, {1, 100}}};
    for (const auto& [id, range] : ranges) view_.SetSpinRange(id, range.first, range.second);

    // An unset system takes the first one offered before selectSystem runs, so a strategy with
    // nothing chosen yet does not raise the warning meant for a system that has gone missing.
    if (s.System == kNoSystem && !offered.empty()) s.System = offered.front().data;
    if (s.System2 == kNoSystem && !offered.empty()) s.System2 = offered.front().data;
    // Selects the stored system or falls back to the first one offered, writing that choice into
    // the strategy through the reference so that list and strategy agree. When the chart offers
    // nothing, the list stays unselected and the stored system is kept.
    auto selectSystem = [&](int list, std::int32_t& system, const wchar_t* text) {
        const int index = IndexOfData(offered, system);
        if (index >= 0) {
            view_.Select(list, index);
            return;
        }
        if (warn) platform::ShowMessageBox(text, kIndicatorNotOnCaption, platform::kMbOk, platform::PromptOwner::MainWindow);
        if (!offered.empty()) {
            view_.Select(list, 0);
            system = offered.front().data;
        }
    };
    selectSystem(c::kSystem, s.System, kIndicatorNotOn);
    selectSystem(c::kSystem2, s.System2, kConditionalNotOn);
    // Must follow selectSystem, which may just have replaced the system this mode is derived from.
    view_.SetQCalcMode(c::kQCalcSystem, QCalcModeOfSystem(s.System, *cur->chart, view_.GetQCalcMode(c::kQCalcSystem)));
    view_.SetQCalcMode(c::kQCalcSystem2,
                       QCalcModeOfSystem(s.System2, *cur->chart, view_.GetQCalcMode(c::kQCalcSystem2)));

    s.UseMartingale = false;
    ShowValues(s);
    view_.Select(c::kEntryType, std::clamp(s.EntryType, 0, 2));
    FillTrendChartList();
    SelectTrendChart(*cur);
    // Enabling starts from a clean slate because ApplyEnabling mostly just switches controls off.
    // Without this call, controls greyed for the previous strategy would stay grey.
    view_.EnableAll();
    ApplyEnabling(s);
    // FillTrendIndicatorList does nothing while the flag is set, so the flag is lifted for this
    // one call. The trend chart has to be selected by now, since that selection decides which
    // systems are listed.
    updating_ = false;
    FillTrendIndicatorList();
    updating_ = true;
    // EnableAll also switched on the trend controls. They apply only when the side is taken from a
    // trend.
    if (s.TakeSides != autopilot::kSidesTrend) {
        for (int id : {c::kTrendChart, c::kTrendSystem, c::kQCalcTrend}) view_.EnableControl(id, false);
    }
    // The flag must be set again here. FillStrategyList ends in OnStrategySelected, which would
    // otherwise load the strategy and call Refresh, and the two would go on calling each other.
    FillStrategyList();
    updating_ = false;
    // The results are marked only when the refresh itself changed the
    // strategy, so showing the page never runs the back-test twice.
    if (s != before) cur->doc->MarkAutopilotDirty(false);
    ShowAverageBar(*cur);
    if (services_.postRefresh) services_.postRefresh();
}

// Copies the strategy into the controls and changes nothing in it. Refresh calls it with updating_
// set, so the text and check changes are not stored back as edits. Some boxes show the opposite of
// their field: the exit-on-signals box is checked when Remain is false, and LimitStyle is true for
// tics and false for dollars.
void AutopilotTab::ShowValues(const AutopilotStrategy& s) {
    view_.SetCheck(c::kMarketEntry, s.UseMktSignal);
    view_.SetCheck(c::kOrderEntry, !s.UseMktSignal);
    view_.SetText(c::kAboveBelow, TabInt(s.AboveBelow));
    view_.SetCheck(c::kUseStop, s.UseStop);
    view_.SetCheck(c::kUseLimit, s.UseLimit);
    view_.SetCheck(c::kStopTics, s.StopStyle == autopilot::kStopTics);
    view_.SetCheck(c::kStopBarsBack, s.StopStyle == autopilot::kStopBarsBack);
    view_.SetCheck(c::kStopDollars, s.StopStyle == autopilot::kStopDollars);
    view_.SetCheck(c::kTrailNone, s.TrailingStop == autopilot::kTrailNone);
    view_.SetCheck(c::kTrailContinuous, s.TrailingStop == autopilot::kTrailContinuous);
    view_.SetCheck(c::kTrailPsar, s.TrailingStop == autopilot::kTrailPsar);
    view_.SetCheck(c::kTrailHerdTide, s.TrailingStop == autopilot::kTrailHerdTide);
    view_.SetCheck(c::kTrailAtr, s.TrailingStop == autopilot::kTrailAtrStop);
    view_.SetCheck(c::kBreakEven, s.UseBreakEven);
    view_.SetText(c::kStopAmount, StopAmountText(s.StopAmount, s.StopStyle));
    view_.SetText(c::kLimitAmount, LimitAmountText(s.LimitAmount, s.LimitStyle));
    view_.SetCheck(c::kExitOnSignals, !s.Remain);
    view_.SetCheck(c::kQtyContracts, !s.UsePercentQty);
    view_.SetCheck(c::kQtyPercent, s.UsePercentQty);
    view_.SetText(c::kQty, TabInt(s.Qty));
    view_.SetText(c::kPercentQtyMax, TabInt(s.PercentQtyMax));
    view_.Select(c::kTakeSides, std::clamp(s.TakeSides, 0, 3));
    view_.SetCheck(c::kBarsBackFilter, s.UseBarsBackFilter);
    view_.SetCheck(c::kHtdExit, s.UseHtdExit);
    // This exit belongs to Herd Tide alone, so the box is hidden for other systems. OnSelect
    // repeats the rule when the user picks another system.
    view_.ShowControl(c::kHtdExit, s.System == autopilot::kHerdTideSystem);
    view_.SetCheck(c::kUseCond, s.UseCond);
    view_.SetText(c::kWithinBars, TabInt(s.WithinBars));
    view_.SetText(c::kWithinBars2, TabInt(s.WithinBars2));
    view_.SetCheck(c::kLimitDollars, !s.LimitStyle);
    view_.SetCheck(c::kLimitTics, s.LimitStyle);
    view_.SetCheck(c::kUseThrust, s.UseThrust);
    view_.SetText(c::kThrustPts, TabInt(s.ThrustPts));
    view_.SetText(c::kThrustBars, TabInt(s.ThrustBars));
    view_.SetCheck(c::kUseNonActive, s.UseNonActive);
    view_.SetText(c::kNonActivePts, TabInt(s.NonActivePts));
    view_.SetText(c::kNonActiveBars, TabInt(s.NonActiveBars));
    view_.SetCheck(c::kUseGap, s.UseGap);
    view_.SetText(c::kGapPts, TabInt(s.GapPts));
    view_.SetCheck(c::kUseProfit, s.UseProfit);
    view_.SetText(c::kProfitPts, TabInt(s.ProfitPts));
    view_.SetText(c::kProfitBars, TabInt(s.ProfitBars));
    view_.SetText(c::kProfitBars2, TabInt(s.ProfitBars2));
    view_.SetCheck(c::kUseProfit2, s.UseProfit2);
    view_.SetText(c::kProfitPts2, TabInt(s.ProfitPts2));
    view_.SetText(c::kProfit2Bars, TabInt(s.Profit2Bars));
    view_.SetText(c::kProfit2Bars2, TabInt(s.Profit2Bars2));
}

// Greys out what the strategy's settings make irrelevant. Many branches only disable, so it
// depends on EnableAll having run first. It also reads the trailing-stop choice from the view, so
// ShowValues must have set that already.
void AutopilotTab::ApplyEnabling(const AutopilotStrategy& s) {
    for (int id : {c::kSystem2, c::kWithinBars2, c::kWithinBars, c::kWithinLabel, c::kBarsLabel, c::kAndLabel,
                   c::kSpinWithinBars2, c::kSpinWithinBars, c::kQCalcCondBars, c::kQCalcSystem2})
        view_.EnableControl(id, s.UseCond);
    view_.EnableControl(c::kBarsBackFilter, s.StopStyle == autopilot::kStopBarsBack);
    for (int id : {c::kPercentQtyMax, c::kPercentLabel, c::kMaxLabel}) view_.ShowControl(id, s.UsePercentQty);
    if (!s.UseStop) {
        for (int id : {c::kStopTics, c::kStopBarsBack, c::kStopDollars, c::kStopAmount, c::kTrailNone, c::kTrailPsar,
                       c::kTrailContinuous, c::kTrailHerdTide, c::kTrailAtr, c::kBreakEven, c::kQCalcStop})
            view_.EnableControl(id, false);
    } else if (view_.GetCheck(c::kTrailNone)) {
        view_.EnableControl(c::kBreakEven, false);
    }
    for (int id : {c::kSpinLimit, c::kLimitAmount, c::kLimitDollars, c::kLimitTics, c::kQCalcLimit})
        view_.EnableControl(id, s.UseLimit);
    // A market entry has no order price, so the distance, type and gap controls all go grey. For
    // an order entry the gap box stays available and only its amount controls depend on UseGap.
    if (s.UseMktSignal) {
        for (int id : {c::kAboveBelow, c::kEntryTicsLabel, c::kSpinAboveBelow, c::kEntryType, c::kUseGap,
                       c::kGapWithinLabel, c::kGapTicsLabel, c::kGapPts, c::kSpinGap, c::kQCalcEntry, c::kQCalcGap})
            view_.EnableControl(id, false);
    } else if (!s.UseGap) {
        for (int id : {c::kGapPts, c::kSpinGap, c::kQCalcGap}) view_.EnableControl(id, false);
    }
    if (!s.UseStop && !s.UseLimit) view_.EnableControl(c::kExitOnSignals, false);
    if (!s.UseThrust)
        for (int id : {c::kThrustPts, c::kThrustBars, c::kQCalcThrust}) view_.EnableControl(id, false);
    if (!s.UseNonActive)
        for (int id : {c::kNonActivePts, c::kNonActiveBars, c::kQCalcInactive}) view_.EnableControl(id, false);
    if (!s.UseProfit)
        for (int id : {c::kProfitPts, c::kProfitBars, c::kProfitBars2, c::kQCalcProfit}) view_.EnableControl(id, false);
    if (!s.UseProfit2)
        for (int id : {c::kProfitPts2, c::kProfit2Bars, c::kProfit2Bars2, c::kQCalcProfit2}) view_.EnableControl(id, false);
}

// --- Trend lists -------------------------------------------------------------

void AutopilotTab::FillTrendChartList() {
    std::vector<TabListItem> items;
    document::COrvaDoc* doc = services_.activeDoc ? services_.activeDoc() : nullptr;
    if (doc != nullptr) {
        for (document::BookChart* bc : doc->Charts()) {
            const chart::OrvaChart* chart = document::ChartObjectOf(bc);
            if (chart == nullptr) continue;
            // Each chart goes to the top: the list shows the book's charts in reverse order.
            items.insert(items.begin(),
                         TabListItem{chart->GetSymbolRawNameText() + L" " + chart->GetContractText(), chart->GetInstanceId()});
        }
    }
    view_.SetItems(c::kTrendChart, items);
}

namespace {

// Returns null both when no chart has the id and when the matching entry has no chart object. The
// lists take their ids from the chart object while this compares the book entry's id, so the two
// must agree.
const chart::OrvaChart* TabChartById(document::COrvaDoc& doc, std::int32_t id) {
    for (document::BookChart* bc : doc.Charts())
        if (bc->GetInstanceId() == id) return document::ChartObjectOf(bc);
    return nullptr;
}

}  // namespace

// Selects the stored trend chart, or falls back to the top entry and records its id and contract
// in the strategy. As the list is reversed, charts A, B, C fall back to C. An empty list leaves
// the strategy untouched.
void AutopilotTab::SelectTrendChart(const Current& cur) {
    const std::vector<TabListItem> items = view_.GetItems(c::kTrendChart);
    const int index = IndexOfData(items, cur.s->TrendChartId);
    if (index >= 0) {
        view_.Select(c::kTrendChart, index);
        return;
    }
    if (items.empty()) return;
    view_.Select(c::kTrendChart, 0);
    cur.s->TrendChartId = items.front().data;
    const chart::OrvaChart* trend = TabChartById(*cur.doc, items.front().data);
    cur.s->TrendChartSymbol = trend != nullptr ? trend->GetContractText() : std::wstring();
}

// Lists the systems offered by the selected trend chart, which need not be the chart being edited.
// It takes the chart from the list's selection, so that must be set first. A stored system the
// trend chart does not offer is kept but left unselected; only an unset one is replaced by the
// first offered.
void AutopilotTab::FillTrendIndicatorList() {
    if (updating_) return;
    const auto cur = CurrentChart();
    if (!cur) return;
    const std::vector<TabListItem> charts = view_.GetItems(c::kTrendChart);
    const int sel = view_.GetSelection(c::kTrendChart);
    if (sel < 0 || sel >= static_cast<int>(charts.size())) return;
    const chart::OrvaChart* trend = TabChartById(*cur->doc, charts[static_cast<std::size_t>(sel)].data);
    if (trend == nullptr) return;
    const std::vector<TabListItem> offered = OfferedSystems(*trend);
    view_.SetItems(c::kTrendSystem, offered);
    const int index = IndexOfData(offered, cur->s->TrendSystem);
    if (index >= 0) view_.Select(c::kTrendSystem, index);
    if (cur->s->TrendSystem == kNoSystem && !offered.empty()) {
        view_.Select(c::kTrendSystem, 0);
        cur->s->TrendSystem = offered.front().data;
        view_.SetQCalcMode(c::kQCalcTrend, cur->s->TrendSystem);
    }
}

void AutopilotTab::OnTakeSides() {
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    const int sel = view_.GetSelection(c::kTakeSides);
    // The list position is the stored value. No selection comes back as -1 and is stored as 0.
    cur->s->TakeSides = std::clamp(sel, 0, 3);
    Changed(*cur);
    const bool trend = cur->s->TakeSides == autopilot::kSidesTrend;
    for (int id : {c::kTrendChart, c::kTrendSystem, c::kQCalcTrend}) view_.EnableControl(id, trend);
    if (!trend) return;
    // Three steps in a fixed order: the charts are listed, one is selected, and the systems are
    // then read from the selected chart.
    FillTrendChartList();
    SelectTrendChart(*cur);
    FillTrendIndicatorList();
}

void AutopilotTab::OnTrendChart() {
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    const std::vector<TabListItem> items = view_.GetItems(c::kTrendChart);
    const int sel = view_.GetSelection(c::kTrendChart);
    if (sel < 0 || sel >= static_cast<int>(items.size())) return;
    const std::int32_t id = items[static_cast<std::size_t>(sel)].data;
    // A new chart clears the trend system, and FillTrendIndicatorList then picks the first one the
    // new chart offers. Choosing the same chart again keeps the system the user had.
    const bool changed = id != cur->s->TrendChartId;
    cur->s->TrendChartId = id;
    const chart::OrvaChart* trend = TabChartById(*cur->doc, id);
    cur->s->TrendChartSymbol = trend != nullptr ? trend->GetContractText() : std::wstring();
    if (changed) cur->s->TrendSystem = kNoSystem;
    Changed(*cur);
    FillTrendIndicatorList();
}

// --- Handlers ------------------------------------------------------------------

void AutopilotTab::StopControlsEnabled(bool stop) {
    for (int id : {c::kStopTics, c::kStopBarsBack, c::kStopDollars, c::kStopAmount, c::kTrailNone, c::kTrailPsar,
                   c::kTrailContinuous, c::kTrailHerdTide, c::kTrailAtr, c::kBreakEven, c::kQCalcStop})
        view_.EnableControl(id, stop);
    if (stop && view_.GetCheck(c::kTrailNone)) view_.EnableControl(c::kBreakEven, false);
}

// Keeps a position from being left with no way out. While a stop or a limit is in use the user may
// choose; otherwise the box is forced on and greyed. It runs after UseStop and UseLimit have been
// updated because it reads both.
void AutopilotTab::ExitOnSignalsRule(AutopilotStrategy& s) {
    if (s.UseLimit || s.UseStop) {
        view_.EnableControl(c::kExitOnSignals, true);
        return;
    }
    // A strategy with neither a stop nor a limit always exits on signals.
    s.Remain = false;
    view_.SetCheck(c::kExitOnSignals, true);
    view_.EnableControl(c::kExitOnSignals, false);
}

// Handles a click in three stages. The stop and limit boxes first update their dependent controls,
// even with no chart open. Clicks that have their own handler are then passed on, and those
// handlers do their own checks. What remains needs a current chart and follows one pattern: store
// the value, report the change, adjust the enabling.
void AutopilotTab::OnClick(int id) {
    // The stop and limit boxes enable their controls before anything else.
    if (id == c::kUseStop) StopControlsEnabled(view_.GetCheck(c::kUseStop));
    if (id == c::kUseLimit)
        for (int ctl : {c::kLimitAmount, c::kQCalcLimit}) view_.EnableControl(ctl, view_.GetCheck(c::kUseLimit));
    switch (id) {
    case c::kNew: OnNewStrategy(); return;
    case c::kSave: OnSaveStrategy(); return;
    case c::kDelete: OnDeleteStrategy(); return;
    case c::kStopTics:
    case c::kStopBarsBack:
    case c::kStopDollars: OnStopStyle(id); return;
    case c::kLimitTics:
    case c::kLimitDollars: OnLimitStyle(id); return;
    default: break;
    }
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    AutopilotStrategy& s = *cur->s;
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int ctl : ids) view_.EnableControl(ctl, on);
    };
    switch (id) {
    case c::kUseCond:
        // Flips the stored value without reading the box, as several cases below do. This holds
        // only while box and field agree, which ShowValues sets up, and while one click arrives
        // for one change.
        s.UseCond = !s.UseCond;
        Changed(*cur);
        enable({c::kSystem2, c::kWithinBars2, c::kWithinBars, c::kWithinLabel, c::kBarsLabel, c::kAndLabel,
                c::kSpinWithinBars2, c::kSpinWithinBars, c::kQCalcCondBars, c::kQCalcSystem2},
               s.UseCond);
        return;
    case c::kQtyContracts:
    case c::kQtyPercent:
        s.UsePercentQty = id == c::kQtyPercent;
        Changed(*cur);
        for (int ctl : {c::kPercentQtyMax, c::kPercentLabel, c::kMaxLabel}) view_.ShowControl(ctl, s.UsePercentQty);
        return;
    case c::kMarketEntry:
        s.UseMktSignal = view_.GetCheck(c::kMarketEntry);
        Changed(*cur);
        enable({c::kAboveBelow, c::kEntryTicsLabel, c::kSpinAboveBelow, c::kEntryType, c::kUseGap, c::kGapWithinLabel,
                c::kGapTicsLabel, c::kGapPts, c::kSpinGap, c::kQCalcEntry, c::kQCalcGap},
               false);
        return;
    case c::kOrderEntry:
        s.UseMktSignal = !view_.GetCheck(c::kOrderEntry);
        Changed(*cur);
        enable({c::kAboveBelow, c::kEntryTicsLabel, c::kSpinAboveBelow, c::kEntryType, c::kUseGap, c::kGapWithinLabel,
                c::kGapTicsLabel, c::kQCalcEntry},
               true);
        // The gap amount controls come back only if the gap rule is on. The gap box itself was
        // enabled just above, so the user can still turn the rule on.
        enable({c::kGapPts, c::kSpinGap, c::kQCalcGap}, s.UseGap);
        return;
    case c::kUseGap:
        s.UseGap = !s.UseGap;
        Changed(*cur);
        enable({c::kGapPts, c::kSpinGap, c::kQCalcGap}, s.UseGap);
        return;
    case c::kUseThrust:
        s.UseThrust = !s.UseThrust;
        Changed(*cur);
        enable({c::kThrustPts, c::kThrustBars, c::kQCalcThrust}, s.UseThrust);
        return;
    case c::kUseNonActive:
        s.UseNonActive = !s.UseNonActive;
        Changed(*cur);
        enable({c::kNonActivePts, c::kNonActiveBars, c::kQCalcInactive}, s.UseNonActive);
        return;
    case c::kUseStop:
        s.UseStop = view_.GetCheck(c::kUseStop);
        Changed(*cur);
        ExitOnSignalsRule(s);
        // The filter needs both conditions: a stop in use and that stop measured in bars back.
        view_.EnableControl(c::kBarsBackFilter, s.StopStyle == autopilot::kStopBarsBack && s.UseStop);
        return;
    case c::kBarsBackFilter:
        s.UseBarsBackFilter = !s.UseBarsBackFilter;
        Changed(*cur);
        return;
    case c::kTrailNone:
    case c::kTrailContinuous:
    case c::kTrailPsar:
    case c::kTrailHerdTide:
    case c::kTrailAtr:
        s.TrailingStop = id == c::kTrailNone         ? autopilot::kTrailNone
                         : id == c::kTrailContinuous ? autopilot::kTrailContinuous
                         : id == c::kTrailPsar       ? autopilot::kTrailPsar
                         : id == c::kTrailHerdTide   ? autopilot::kTrailHerdTide
                                                     : autopilot::kTrailAtrStop;
        Changed(*cur);
        view_.EnableControl(c::kBreakEven, id != c::kTrailNone);
        return;
    case c::kBreakEven:
        s.UseBreakEven = view_.GetCheck(c::kBreakEven);
        Changed(*cur);
        return;
    case c::kUseLimit:
        s.UseLimit = view_.GetCheck(c::kUseLimit);
        Changed(*cur);
        ExitOnSignalsRule(s);
        enable({c::kSpinLimit, c::kLimitAmount, c::kLimitDollars, c::kLimitTics, c::kQCalcLimit}, s.UseLimit);
        return;
    case c::kUseProfit:
        s.UseProfit = !s.UseProfit;
        Changed(*cur);
        enable({c::kProfitPts, c::kProfitBars, c::kProfitBars2, c::kQCalcProfit}, s.UseProfit);
        return;
    case c::kUseProfit2:
        s.UseProfit2 = !s.UseProfit2;
        Changed(*cur);
        enable({c::kProfitPts2, c::kProfit2Bars, c::kProfit2Bars2, c::kQCalcProfit2}, s.UseProfit2);
        return;
    case c::kExitOnSignals:
        s.Remain = !view_.GetCheck(c::kExitOnSignals);
        Changed(*cur);
        return;
    case c::kHtdExit:
        s.UseHtdExit = !s.UseHtdExit;
        Changed(*cur);
        return;
    default: return;
    }
}

// Switches the unit of the stop and converts the amount where a conversion exists. With a tic
// worth 12.50, 50.00 dollars become 4 tics, and 4 tics become 50.00 dollars. Bars back has no
// price equivalent, so leaving it starts from one tic, or from its value in dollars when that is
// known.
void AutopilotTab::OnStopStyle(int id) {
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    AutopilotStrategy& s = *cur->s;
    const double tic = TabTicValue(*cur->chart);
    const std::int32_t old = s.StopStyle;
    if (id == c::kStopTics) {
        if (old == autopilot::kStopBarsBack) s.StopAmount = 1.0;
        // A chart without a tic value keeps the amount (nothing to convert by).
        else if (old == autopilot::kStopDollars && tic > 0.0) s.StopAmount /= tic;
        s.StopStyle = autopilot::kStopTics;
    } else if (id == c::kStopBarsBack) {
        // Uses the stored eight-byte value if there is one and 1 bar otherwise. The previous
        // amount is dropped, even when the style was bars back already.
        double amount = 1.0;
        const std::string bytes = settings::GetStringFromRegistry(kAutopilotProfileKey, "QCALC_5_5",
                                                                  platform::RegRoot::CurrentUser, true);
        if (bytes.size() == sizeof amount) std::memcpy(&amount, bytes.data(), sizeof amount);
        s.StopAmount = amount;
        s.StopStyle = autopilot::kStopBarsBack;
    } else {
        if (old == autopilot::kStopTics) s.StopAmount *= tic > 0.0 ? tic : 1.0;
        else if (old == autopilot::kStopBarsBack && tic > 0.0) s.StopAmount = tic;
        // A dollar stop may not be smaller than one tic. Without symbol data the tic value is 0
        // and this has no effect on a positive amount.
        if (s.StopAmount < tic) s.StopAmount = tic;
        s.StopStyle = autopilot::kStopDollars;
    }
    Changed(*cur);
    // The amount is already stored. With the flag set, writing its rounded text does not send it
    // through the edit handler again.
    updating_ = true;
    view_.SetText(c::kStopAmount, StopAmountText(s.StopAmount, s.StopStyle));
    updating_ = false;
    view_.EnableControl(c::kBarsBackFilter, s.StopStyle == autopilot::kStopBarsBack);
}

void AutopilotTab::OnLimitStyle(int id) {
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    AutopilotStrategy& s = *cur->s;
    const double tic = TabTicValue(*cur->chart);
    if (id == c::kLimitTics) {
        // Converts only on a real change of unit, so a second click on the same button does not
        // divide the amount again. With a tic worth 12.50, 60 dollars become 4.8 tics; the text
        // shown below has no decimals, and reading it back leaves a whole number in the strategy.
        if (!s.LimitStyle && tic > 0.0) s.LimitAmount /= tic;
        s.LimitStyle = true;
    } else {
        if (s.LimitStyle && tic > 0.0) s.LimitAmount *= tic;
        s.LimitStyle = false;
        if (s.LimitAmount < tic) s.LimitAmount = tic;
    }
    Changed(*cur);
    // Shown without the guard: the amount rule then stores the shown value.
    view_.SetText(c::kLimitAmount, LimitAmountText(s.LimitAmount, s.LimitStyle));
    OnEditChange(c::kLimitAmount);
}

// Passes the lists that need more work to their own handlers and stores the others here. System
// lists store the data of the chosen item, because their positions depend on what the chart
// offers. The entry type stores the position itself.
void AutopilotTab::OnSelect(int id) {
    if (id == c::kStrategies) {
        OnStrategySelected();
        return;
    }
    if (id == c::kTakeSides) {
        OnTakeSides();
        return;
    }
    if (id == c::kTrendChart) {
        OnTrendChart();
        return;
    }
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    AutopilotStrategy& s = *cur->s;
    const int sel = view_.GetSelection(id);
    const std::vector<TabListItem> items = view_.GetItems(id);
    // Guards the indexing below against a cleared selection or one past the end of the list.
    const bool valid = sel >= 0 && sel < static_cast<int>(items.size());
    switch (id) {
    case c::kSystem:
        if (!valid) return;
        s.System = items[static_cast<std::size_t>(sel)].data;
        Changed(*cur);
        // The average bar figure is refreshed after the new system has been stored and the results
        // marked.
        ShowAverageBar(*cur);
        view_.ShowControl(c::kHtdExit, s.System == autopilot::kHerdTideSystem);
        view_.SetQCalcMode(c::kQCalcSystem, QCalcModeOfSystem(s.System, *cur->chart, view_.GetQCalcMode(c::kQCalcSystem)));
        return;
    case c::kSystem2:
        if (!valid) return;
        s.System2 = items[static_cast<std::size_t>(sel)].data;
        Changed(*cur);
        view_.SetQCalcMode(c::kQCalcSystem2,
                           QCalcModeOfSystem(s.System2, *cur->chart, view_.GetQCalcMode(c::kQCalcSystem2)));
        return;
    case c::kEntryType:
        if (sel < 0) return;
        s.EntryType = std::clamp(sel, 0, 2);
        Changed(*cur);
        return;
    case c::kTrendSystem:
        if (!valid) return;
        s.TrendSystem = items[static_cast<std::size_t>(sel)].data;
        Changed(*cur);
        view_.SetQCalcMode(c::kQCalcTrend,
                           QCalcModeOfSystem(s.TrendSystem, *cur->chart, view_.GetQCalcMode(c::kQCalcTrend)));
        return;
    default: return;
    }
}

// Stores the text of an edit field in the strategy and raises values below their minimum. An empty
// field reads as 0 and so becomes the minimum as well. Text written back here is guarded by
// updating_, or the correction would come in as another edit.
void AutopilotTab::OnEditChange(int id) {
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    AutopilotStrategy& s = *cur->s;
    // At least `low`, the edit shows the corrected value when `show` is set.
    auto atLeast = [&](std::int32_t& field, std::int32_t low, bool show) {
        field = ReadIntEdit(id);
        if (field >= low) return;
        field = low;
        if (show) {
            updating_ = true;
            view_.SetText(id, TabInt(low));
            updating_ = false;
        }
    };
    const double tic = TabTicValue(*cur->chart);
    switch (id) {
    case c::kWithinBars2: atLeast(s.WithinBars2, 0, true); break;
    case c::kWithinBars: atLeast(s.WithinBars, 0, true); break;
    // The two quantity fields are corrected in the strategy only. The user can clear the box to
    // type a new number while the strategy holds 1.
    case c::kQty: atLeast(s.Qty, 1, false); break;
    case c::kPercentQtyMax: atLeast(s.PercentQtyMax, 1, false); break;
    case c::kAboveBelow: atLeast(s.AboveBelow, 1, true); break;
    case c::kGapPts: atLeast(s.GapPts, 1, true); break;
    case c::kThrustPts: atLeast(s.ThrustPts, 1, true); break;
    case c::kThrustBars: atLeast(s.ThrustBars, 1, true); break;
    case c::kNonActivePts: atLeast(s.NonActivePts, 1, true); break;
    case c::kNonActiveBars: atLeast(s.NonActiveBars, 1, true); break;
    // The profit points have no lower limit, so zero and negative values are stored as typed.
    case c::kProfitPts: s.ProfitPts = ReadIntEdit(id); break;
    case c::kProfitBars: atLeast(s.ProfitBars, 1, true); break;
    case c::kProfitBars2: atLeast(s.ProfitBars2, 1, true); break;
    case c::kProfitPts2: s.ProfitPts2 = ReadIntEdit(id); break;
    case c::kProfit2Bars: atLeast(s.Profit2Bars, 1, true); break;
    case c::kProfit2Bars2: atLeast(s.Profit2Bars2, 1, true); break;
    case c::kStopAmount:
    case c::kLimitAmount: {
        // Two minimums apply in turn. A dollar amount is first raised to one tic, so with a tic
        // worth 12.50 an entry of 5 becomes 12.50. Then any amount below 1 becomes 1, whatever the
        // unit, which also covers charts whose tic is worth less than a dollar or is unknown.
        const bool dollars = id == c::kStopAmount ? s.StopStyle == autopilot::kStopDollars : !s.LimitStyle;
        double& amount = id == c::kStopAmount ? s.StopAmount : s.LimitAmount;
        amount = ReadRealEdit(id);
        updating_ = true;
        if (dollars && amount < tic) {
            amount = tic;
            view_.SetText(id, TabWide(platform::FixedText(amount, 2)));
        }
        if (amount < 1.0) {
            amount = 1.0;
            view_.SetText(id, L"1");
        }
        updating_ = false;
        break;
    }
    default: return;
    }
    Changed(*cur);
}

// --- The strategy list ---------------------------------------------------------

void AutopilotTab::FillStrategyList() {
    std::int32_t count = StrategySlotCount();
    const std::int32_t def = TabReadInt("AP_STRATEGY_DEFAULT", -1);
    const auto cur = CurrentChart();
    // An empty profile gets a first strategy made from the chart's present settings. A count of 0
    // means no slot was ever used; after deleting all strategies the count stays above 0, so this
    // does not run again.
    if (count == 0) {
        TabWriteInt("AP_STRATEGY_DEFAULT", 0);
        settings::SetValToRegistry(kAutopilotProfileKey, SlotValueName(0), std::string_view("Strategy 1"));
        TabWriteInt("AP_STRATEGY_COUNT", 1);
        if (cur) cur->chart->autopilot.SaveStrategy(L"Strategy 1");
        count = 1;
    }
    std::vector<TabListItem> items;
    std::vector<std::pair<std::int32_t, std::wstring>> names;
    // Emptied slots are skipped, but the slot number travels with the name. With "A" in slot 0,
    // slot 1 empty, "B" in slot 2 and 2 as default, the items are B with 2 and then A with 0.
    for (std::int32_t slot = 0; slot < count; ++slot)
        if (std::wstring name = ReadSlotName(slot); !name.empty()) names.emplace_back(slot, std::move(name));
    for (const auto& [slot, name] : names)
        if (slot == def) items.push_back({name, slot});
    for (const auto& [slot, name] : names)
        if (slot != def) items.push_back({name, slot});
    view_.SetItems(c::kStrategies, items);
    // The list sorts its items: find the chart's strategy among them as shown.
    const std::vector<TabListItem> shown = view_.GetItems(c::kStrategies);
    int select = shown.empty() ? -1 : 0;
    if (cur)
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i].text == cur->s->StrategyName) {
                select = static_cast<int>(i);
                break;
            }
    view_.Select(c::kStrategies, select);
    OnStrategySelected();
}

// Loads the selected strategy into the chart. The name is read from the slot given by the item's
// data and not from the list text. It returns early while updating_ is set, which ends the chain
// when Refresh refills the list.
void AutopilotTab::OnStrategySelected() {
    const std::vector<TabListItem> items = view_.GetItems(c::kStrategies);
    const int sel = view_.GetSelection(c::kStrategies);
    if (sel < 0 || sel >= static_cast<int>(items.size()) || updating_) return;
    const std::wstring name = ReadSlotName(items[static_cast<std::size_t>(sel)].data);
    const auto cur = CurrentChart();
    if (name.empty() || !cur) return;
    cur->chart->autopilot.LoadStrategy(name);
    // Set before Refresh, which refills the strategy list and finds the entry to select by this
    // name.
    cur->s->StrategyName = name;
    Refresh(true);
    // Refresh marks the results only for changes it makes itself. Loading replaced the strategy
    // before that, so the results are marked here in any case.
    Changed(*cur);
}

// Saves the chart's current settings under a new name. The dialog shows a description of those
// settings, and nothing is written if the user cancels it.
void AutopilotTab::OnNewStrategy() {
    const auto cur = CurrentChart();
    if (!cur || updating_ || !services_.askNewStrategy) return;
    const chart::OrvaChartAutopilot view(*cur->chart, *cur->s);
    const std::wstring description = cur->chart->autopilot.Describe(view);
    const std::optional<NewStrategyAnswer> answer = services_.askNewStrategy(L"New Strategy Name", description);
    if (!answer) return;
    const std::int32_t count = StrategySlotCount();
    // The first emptied slot is reused, and a new one is added only when there is none. With a
    // count of 3 and slot 1 empty, the strategy goes into slot 1 and the count stays 3. With all
    // three in use it goes into slot 3 and the count becomes 4.
    std::int32_t slot = count;
    for (std::int32_t i = 0; i < count; ++i)
        if (ReadSlotName(i).empty()) {
            slot = i;
            break;
        }
    if (answer->isDefault) TabWriteInt("AP_STRATEGY_DEFAULT", slot);
    // The view refers to a temporary UTF-8 string that lives until the end of this statement, so
    // it must not be moved into a variable of its own.
    settings::SetValToRegistry(kAutopilotProfileKey, SlotValueName(slot), std::string_view(platform::WideToUtf8(answer->name)));
    cur->chart->autopilot.SaveStrategy(answer->name);
    // The settings are saved and the name set before the list is refilled, because
    // FillStrategyList selects by this name and loads what was saved.
    cur->s->StrategyName = answer->name;
    if (slot == count) TabWriteInt("AP_STRATEGY_COUNT", count + 1);
    FillStrategyList();
}

// Overwrites the strategy selected in the list with the chart's current settings. Saving must come
// before FillStrategyList, which loads the stored strategy back into the chart and would otherwise
// discard the edits.
void AutopilotTab::OnSaveStrategy() {
    const std::vector<TabListItem> items = view_.GetItems(c::kStrategies);
    const int sel = view_.GetSelection(c::kStrategies);
    if (sel < 0 || sel >= static_cast<int>(items.size())) return;
    const std::wstring name = ReadSlotName(items[static_cast<std::size_t>(sel)].data);
    if (name.empty()) return;
    if (const auto cur = CurrentChart(); cur && !updating_) {
        cur->chart->autopilot.SaveStrategy(name);
        cur->s->StrategyName = name;
    }
    FillStrategyList();
}

// Deletes by blanking the slot's name after the user confirms. Neither the count nor the other
// slots change, so slot numbers held elsewhere, such as the default, still point to the same
// strategies.
void AutopilotTab::OnDeleteStrategy() {
    const auto cur = CurrentChart();
    if (!cur || updating_) return;
    const std::vector<TabListItem> items = view_.GetItems(c::kStrategies);
    const int sel = view_.GetSelection(c::kStrategies);
    if (sel < 0 || sel >= static_cast<int>(items.size())) return;
    const std::int32_t slot = items[static_cast<std::size_t>(sel)].data;
    const std::wstring name = ReadSlotName(slot);
    if (name.empty()) return;
    const int answer =
        platform::ShowMessageBox(L"Are you sure you would like to delete strategy:\n\n\"" + name + L"\"?", L"",
                                 platform::kMbYesNo, platform::PromptOwner::MainWindow);
    if (answer != platform::kIdYes) return;
    settings::SetValToRegistry(kAutopilotProfileKey, SlotValueName(slot), std::string_view());
    // A deleted default is no default any more: the next new strategy takes
    // the emptied slot and must not become the default unasked.
    if (TabReadInt("AP_STRATEGY_DEFAULT", -1) == slot) TabWriteInt("AP_STRATEGY_DEFAULT", -1);
    // With the name cleared, no entry matches and FillStrategyList selects and loads the first
    // remaining strategy. If none remains, nothing is selected and the chart keeps its present
    // settings.
    cur->s->StrategyName.clear();
    FillStrategyList();
}

}  // namespace orva::panel

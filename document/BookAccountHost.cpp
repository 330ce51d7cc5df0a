/*
 * Adapts the book document and its charts to the interfaces through which the simulated account
 * works. Account calls enter through the host, which finds the chart object behind a book chart
 * and hands out a cached view of it; the view then forwards to the chart, checking bar indexes and
 * turning values that mark "nothing here" into empty optionals. Changes go the other way, through
 * the document or the current chart. A book without a current chart object yields null, an empty
 * list or no action.
 */
#include "document/BookAccountHost.h"

#include <algorithm>
#include <cmath>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/IndicatorIds.h"

namespace orva::document {

orva::marketdata::ContractKey AccountChartView::GetContractKey() const { return chart_.GetContractKey(); }

int AccountChartView::GetChartType() const { return chart_.GetChartType(); }

// Other negative results pass through unchanged, so a caller still has to test for them.
int AccountChartView::FindBarByDate(const orva::marketdata::VDate& date) const {
    const int bar = chart_.FindBarByDate(date);
    // The chart says -2 before its first bar: that is the first bar on or after the date.
    return bar == -2 ? 0 : bar;
}

orva::marketdata::VDate AccountChartView::GetBarDate(int index) const {
    // std::clamp needs a lower bound no greater than the upper one, so an empty chart has to leave
    // first. With 10 bars, index 12 reads bar 9 and index -3 reads bar 0.
    if (GetBarCount() <= 0) return orva::marketdata::VDate{0};
    return chart_.GetBarDate(std::clamp(index, 0, GetBarCount() - 1));
}

int AccountChartView::GetBarCount() const { return chart_.GetBarCount(); }

float AccountChartView::GetClose(int index) const {
    if (index < 0 || index >= GetBarCount()) return 0.0f;
    return chart_.GetClose(index);
}

int AccountChartView::GetCurrentBar() const { return chart_.GetCurrentBar(); }

std::wstring AccountChartView::GetUnitAbbrevText() const { return chart_.GetUnitAbbrevText(); }

double AccountChartView::GetPointValue() const { return chart_.GetPointValue(); }

namespace {

/// A series value the account may follow: finite and not the mark of a bar without one.
std::optional<double> Level(float value) {
    // NaN compares false with everything, so the comparison alone would let it through.
    if (!std::isfinite(value) || static_cast<double>(value) <= orva::indicators::kNoSar) return std::nullopt;
    return static_cast<double>(value);
}


}  // namespace

std::optional<double> AccountChartView::GetParabolicSar(int index) const {
    if (index < 0 || index >= GetBarCount()) return std::nullopt;
    return Level(chart_.GetIndicatorValue(orva::indicators::line::kParabolicSar, index));
}

std::optional<double> AccountChartView::GetHerdTideStop(int index) const {
    if (index < 0 || index >= GetBarCount()) return std::nullopt;
    return Level(chart_.GetHerdTideValue(0, index));
}

// The stop trails the swing in force at the bar. After a swing high at 100 with ZZ_CHANGE 5 and no
// bar of positive state since, it is 100 - 5 = 95. Once such a bar has come, with its low at 90,
// it is 90 + 4.5 = 94.5. A swing low mirrors this with highs and opposite signs.
std::optional<double> AccountChartView::GetZigZagStop(int index) const {
    if (index < 0 || index >= GetBarCount()) return std::nullopt;
    int k = chart_.GetZigZagPointCount() - 1;
    if (k < 0) return std::nullopt;
    // The last swing at or before the bar.
    auto point = chart_.GetZigZagPoint(k);
    while (point.first > index && k > 0) point = chart_.GetZigZagPoint(--k);
    // The walk back also ends at the first swing, which may still lie after the bar; then no swing
    // is in force yet.
    if (point.first < 0 || point.first > index) return std::nullopt;
    const bool high = point.second != 0;
    bool found = false;
    double level = 0.0;
    // Runs to the end without a break, so the latest bar of positive state sets the level.
    for (int b = point.first + 1; b <= index; ++b) {
        if (chart_.GetZigZagBarState(b) > 0) {
            level = high ? chart_.GetLow(b) : chart_.GetHigh(b);
            found = true;
        }
    }
    if (!found) level = high ? chart_.GetHigh(point.first) : chart_.GetLow(point.first);
    // The absolute value keeps the offset's direction when prices are negative: a level of -40 at
    // 5 percent gives 2, not -2.
    const double offset = std::fabs(level * static_cast<double>(chart_.settings.ZZ_CHANGE) / 100.0);
    if (found) return high ? level + offset : level - offset;
    return high ? level - offset : level + offset;
}

std::optional<orva::marketdata::VDate> AccountChartView::GetOptionExpiration() const {
    const orva::marketdata::VDate expiry = chart_.GetOptionsExpirationDate();
    if (expiry.IsUnset() || expiry.GetDayNumber() <= 0) return std::nullopt;
    return expiry;
}

double AccountChartView::GetOptionPremium(int index, double strike, bool call) const {
    // -1 stands for a bar outside the chart, since 0 could be read as a premium.
    if (index < 0 || index >= GetBarCount()) return -1.0;
    bool estimated = false;
    return chart_.GetOptionPremium(index, static_cast<float>(strike), call ? 'C' : 'P', estimated);
}

int AccountChartView::GetStrikeCount() const {
    return chart_.optionsMonth ? chart_.optionsMonth->GetStrikeCount() : 0;
}

float AccountChartView::GetInitialMargin() const { return chart_.GetInitialMargin(); }

// Each view sits behind its own pointer, so references handed out earlier stay valid when more
// charts are added to the map.
const AccountChartView& BookAccountHost::ViewOf(orva::chart::OrvaChart& chart) const {
    auto& view = views_[&chart];
    if (!view) view = std::make_unique<AccountChartView>(chart);
    return *view;
}

const orva::trading::AccountChart* BookAccountHost::CurrentChart() const {
    orva::chart::OrvaChart* chart = ChartObjectOf(doc_.GetCurrentChart());
    return chart != nullptr ? &ViewOf(*chart) : nullptr;
}

std::vector<const orva::trading::AccountChart*> BookAccountHost::BookCharts() const {
    std::vector<const orva::trading::AccountChart*> all;
    for (BookChart* c : doc_.Charts())
        if (orva::chart::OrvaChart* chart = ChartObjectOf(c)) all.push_back(&ViewOf(*chart));
    return all;
}

std::optional<float> BookAccountHost::ChartCloseOnDate(const orva::marketdata::ContractKey& key,
                                                       const orva::marketdata::VDate& date) const {
    // The first chart with the key decides, even if a later one has the same key. It asks the
    // chart itself, not the view, so a date before the first bar (-2) gives nothing instead of the
    // close of bar 0.
    for (BookChart* c : doc_.Charts()) {
        const orva::chart::OrvaChart* chart = ChartObjectOf(c);
        if (chart == nullptr || chart->GetContractKey() != key) continue;
        const int bar = chart->FindBarByDate(date);
        if (bar < 0 || bar >= chart->GetBarCount()) return std::nullopt;
        return chart->GetClose(bar);
    }
    return std::nullopt;
}

void BookAccountHost::UpdateViews(int hint) { doc_.UpdateAllViews(hint); }

void BookAccountHost::StopPlayback() {
    if (FrameServices* frame = doc_.GetFrameServices()) frame->StopPlayback();
}

void BookAccountHost::SetModified() { doc_.SetModifiedFlag(true); }

// The hint data points at this call's own parameter, so a view that needs the value later has to
// copy it.
void BookAccountHost::UpdateViewsWith(int hint, int value) { doc_.UpdateAllViews(hint, &value); }

bool BookAccountHost::Confirm(int index) { return doc_.AskUser(index) == 1; }

bool BookAccountHost::OpenChart(const orva::marketdata::ContractKey& key) {
    // Looked up before opening, because the result tells whether the chart is new to the book: one
    // already there is still passed to OpenChart but returns false.
    const bool had = doc_.FindChartByName(key) != nullptr;
    doc_.OpenChart(key);
    return !had && doc_.FindChartByName(key) != nullptr;
}

// False covers both a chart already present and a failed add. After an add, the earlier current
// chart is selected again, so the account's own additions don't move the user to another chart.
bool BookAccountHost::EnsureChart(const orva::marketdata::ContractKey& key) {
    if (doc_.FindChartByName(key) != nullptr) return false;
    BookChart* kept = doc_.GetCurrentChart();
    const bool added = doc_.AddChart(key);
    if (added) doc_.SetCurrentChart(kept);
    return added;
}

std::recursive_mutex* BookAccountHost::BookLock() { return &doc_.GetLock(); }

// The pointers are borrowed; the chart keeps ownership of its tools.
std::vector<orva::tools::Tool*> BookAccountHost::CurrentChartTools() {
    std::vector<orva::tools::Tool*> tools;
    if (orva::chart::OrvaChart* chart = ChartObjectOf(doc_.GetCurrentChart()))
        for (const auto& tool : chart->GetTools()) tools.push_back(tool.get());
    return tools;
}

orva::tools::Tool* BookAccountHost::AddCurrentChartTool(std::unique_ptr<orva::tools::Tool> tool) {
    orva::chart::OrvaChart* chart = ChartObjectOf(doc_.GetCurrentChart());
    // Without a current chart the tool is destroyed with the parameter, so the caller must not use
    // an earlier raw pointer to it after a null result.
    return chart != nullptr ? chart->AddTool(std::move(tool)) : nullptr;
}

bool BookAccountHost::HedgingEnabled() const { return doc_.IsHedgingEnabled(); }

void BookAccountHost::OrderMarkersRebuilt() {
    if (orva::chart::OrvaChart* chart = ChartObjectOf(doc_.GetCurrentChart())) chart->autopilot.OrdersPlaced = false;
}

}  // namespace orva::document

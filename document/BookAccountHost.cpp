#include "document/BookAccountHost.h"

#include <algorithm>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"

namespace orva::document {

orva::marketdata::ContractKey AccountChartView::GetContractKey() const { return chart_.GetContractKey(); }

int AccountChartView::GetChartType() const { return chart_.GetChartType(); }

int AccountChartView::FindBarByDate(const orva::marketdata::VDate& date) const {
    const int bar = chart_.FindBarByDate(date);
    // The chart says -2 before its first bar: that is the first bar on or after the date.
    return bar == -2 ? 0 : bar;
}

orva::marketdata::VDate AccountChartView::GetBarDate(int index) const {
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

std::optional<double> AccountChartView::GetParabolicSar(int) const { return std::nullopt; }

std::optional<double> AccountChartView::GetHerdTideStop(int) const { return std::nullopt; }

const AccountChartView& BookAccountHost::ViewOf(const orva::chart::OrvaChart& chart) const {
    auto& view = views_[&chart];
    if (!view) view = std::make_unique<AccountChartView>(chart);
    return *view;
}

const orva::trading::AccountChart* BookAccountHost::CurrentChart() const {
    const orva::chart::OrvaChart* chart = ChartObjectOf(doc_.GetCurrentChart());
    return chart != nullptr ? &ViewOf(*chart) : nullptr;
}

std::vector<const orva::trading::AccountChart*> BookAccountHost::BookCharts() const {
    std::vector<const orva::trading::AccountChart*> all;
    for (BookChart* c : doc_.Charts())
        if (const orva::chart::OrvaChart* chart = ChartObjectOf(c)) all.push_back(&ViewOf(*chart));
    return all;
}

std::optional<float> BookAccountHost::ChartCloseOnDate(const orva::marketdata::ContractKey& key,
                                                       const orva::marketdata::VDate& date) const {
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

}  // namespace orva::document

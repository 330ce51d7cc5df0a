#include "panel/AutopilotQCalc.h"

#include "autopilot/AutopilotEngine.h"
#include "autopilot/QCalcRun.h"
#include "autopilot/QCalcSearch.h"
#include "chart/OrvaChart.h"
#include "chart/OrvaChartQCalc.h"
#include "document/BookAutopilot.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "panel/AutopilotTab.h"

namespace orva::panel {

namespace {

using autopilot::QCalcStrategySearch;
namespace c = apctl;

/// The strategy-setting search of a button; false for the other buttons.
bool QCalcSearchOfButton(int button, QCalcStrategySearch& search) {
    switch (button) {
    case c::kQCalcCondBars: search = QCalcStrategySearch::kCondBars; return true;
    case c::kQCalcEntry: search = QCalcStrategySearch::kEntryTics; return true;
    case c::kQCalcGap: search = QCalcStrategySearch::kGap; return true;
    case c::kQCalcThrust: search = QCalcStrategySearch::kThrust; return true;
    case c::kQCalcInactive: search = QCalcStrategySearch::kInactive; return true;
    case c::kQCalcStop: search = QCalcStrategySearch::kStop; return true;
    case c::kQCalcLimit: search = QCalcStrategySearch::kLimit; return true;
    case c::kQCalcProfit: search = QCalcStrategySearch::kProfitExit; return true;
    case c::kQCalcProfit2: search = QCalcStrategySearch::kProfitExit2; return true;
    default: return false;
    }
}

chart::OrvaChart* QCalcChartById(document::COrvaDoc& doc, std::int32_t id) {
    for (document::BookChart* bc : doc.Charts())
        if (bc->GetInstanceId() == id) return document::ChartObjectOf(bc);
    return nullptr;
}

/// What the tab shows after an indicator search (alone or within a run of all).
void QCalcIndicatorAftermath(const chart::QCalcIndicatorResult& r, QCalcButtonOutcome& out) {
    out.searched |= r.searched;
    out.cancelled |= r.cancelled;
    if (r.kind == autopilot::QCalcIndicatorKind::kPatternPage) out.askPatternPage = true;
    if (!r.message.empty()) out.messages.push_back(r.message);
    if (r.kind != autopilot::QCalcIndicatorKind::kSearch) return;
    out.redraw = true;
    if (r.improved) {
        out.improved = true;
        out.pageHints.emplace_back(r.pageHint, r.indicatorKind);
    }
}

void QCalcSettingAftermath(const autopilot::QCalcResult& r, QCalcButtonOutcome& out) {
    out.searched |= r.searched;
    out.cancelled |= r.cancelled;
    if (!r.message.empty()) out.messages.push_back(r.message);
    if (!r.improved) return;
    out.improved = true;
    out.refresh = true;
    out.edits.insert(out.edits.end(), r.edits.begin(), r.edits.end());
}

}  // namespace

QCalcButtonOutcome RunQCalcButton(document::COrvaDoc* doc, int button, autopilot::QCalcControl* control,
                                  unsigned threads) {
    QCalcButtonOutcome out;
    if (doc == nullptr) return out;
    chart::OrvaChart* current = document::ChartObjectOf(doc->GetCurrentChart());
    if (current == nullptr) return out;
    const autopilot::AutopilotStrategy& s = current->autopilot.strategy;
    const document::BookAutopilotContext context(*doc, *current, false);

    QCalcStrategySearch search{};
    if (QCalcSearchOfButton(button, search)) {
        QCalcSettingAftermath(autopilot::RunStrategyQCalc(current->autopilot, context.Get(), search, control, threads),
                              out);
        return out;
    }
    switch (button) {
    case c::kQCalcSystem:
    case c::kQCalcSystem2: {
        const chart::QCalcWhich which = button == c::kQCalcSystem ? chart::QCalcWhich::kSystem
                                                                  : chart::QCalcWhich::kCondSystem;
        QCalcIndicatorAftermath(chart::RunIndicatorQCalc(*current, *current, which, context.Book(), control, threads),
                                out);
        // The indicator's signals may have changed whatever the search found.
        out.refresh = true;
        return out;
    }
    case c::kQCalcTrend: {
        if (s.TakeSides != autopilot::kSidesTrend || s.TrendSystem == autopilot::kNoSystem) return out;
        chart::OrvaChart* trend = QCalcChartById(*doc, s.TrendChartId);
        if (trend == nullptr) return out;
        QCalcIndicatorAftermath(
            chart::RunIndicatorQCalc(*current, *trend, chart::QCalcWhich::kTrendSystem, context.Book(), control, threads),
            out);
        out.refresh = true;
        return out;
    }
    case c::kQCalcAll: {
        chart::OrvaChart* trend = s.TakeSides == autopilot::kSidesTrend ? QCalcChartById(*doc, s.TrendChartId) : nullptr;
        for (const chart::QCalcAllStep& step : chart::RunAllQCalc(*current, trend, context.Book(), control, threads)) {
            const chart::QCalcIndicatorResult& r = step.result;
            if (r.kind != autopilot::QCalcIndicatorKind::kNone || r.indicatorKind >= 0)
                QCalcIndicatorAftermath(r, out);
            else
                QCalcSettingAftermath(r, out);
        }
        out.refresh = true;
        return out;
    }
    default: return out;
    }
}

}  // namespace orva::panel

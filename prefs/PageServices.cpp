/*
 * Carries out a settings page's requests on whichever book document is active at the moment of
 * each call. The document and its current chart are looked up anew every time and never kept, so a
 * change of book needs no notice here. What needs a window goes through the functions in hooks_,
 * and each one is tested before it is called, because calling an empty std::function throws.
 * Marking an Autopilot joins these paths: the chart or its document does the marking, the
 * document's views repaint, then a hook runs.
 */
#include "prefs/PageServices.h"

#include "chart/OrvaChart.h"
#include "document/ActiveDocument.h"
#include "document/BookChart.h"
#include "document/COrvaDoc.h"
#include "platform/Prompt.h"

namespace orva::prefs {

orva::chart::OrvaChart* BookPageServices::TargetChart() { return document::ActiveChartObject(); }

std::vector<orva::chart::OrvaChart*> BookPageServices::BookCharts() {
    std::vector<orva::chart::OrvaChart*> charts;
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    if (doc == nullptr) return charts;
    // Entries without a chart object are left out, so the result holds no null and an index into
    // it may differ from the position in Charts().
    for (document::BookChart* chart : doc->Charts())
        if (orva::chart::OrvaChart* object = chart ? chart->GetOrvaChart() : nullptr) charts.push_back(object);
    return charts;
}

void BookPageServices::Invalidate(orva::chart::OrvaChart& chart, int seriesId) { chart.InvalidateIndicator(seriesId); }

void BookPageServices::MarkAutopilot(orva::chart::OrvaChart& chart) {
    // The engine marks its results stale only while it recalculates on its
    // own; for the current chart the account then places the chart's order
    // markers again, so the stale run's orders leave the chart.
    document::COrvaDoc* doc = document::GetActiveChartDoc();
    // The current chart is recognised by its address; without a document the chart's own engine is
    // marked directly.
    const bool current = doc != nullptr && document::ActiveChartObject() == &chart;
    const bool marked = current ? doc->MarkAutopilotDirty(false) : chart.autopilot.MarkDirty(false);
    if (marked && doc != nullptr) doc->UpdateAllViews(orva::document::hint::kRepaintAll);
    // Stands outside the condition above, so it runs even when nothing was marked or no book is
    // active.
    if (hooks_.refreshAutopilot) hooks_.refreshAutopilot();
}

void BookPageServices::Hint(int hint) {
    if (document::COrvaDoc* doc = document::GetActiveChartDoc()) doc->UpdateAllViews(hint);
}

void BookPageServices::Beep() {
    if (hooks_.beep) hooks_.beep();
}

bool BookPageServices::HasChartWindow() { return hooks_.hasChartWindow && hooks_.hasChartWindow(); }

void BookPageServices::RecalcAxisWidth() {
    if (hooks_.recalcAxisWidth) hooks_.recalcAxisWidth();
}

ToolDrawingState BookPageServices::DrawingState() {
    return hooks_.drawingState ? hooks_.drawingState() : ToolDrawingState{};
}

bool BookPageServices::HiddenSequenceStep(int step) {
    const document::COrvaDoc* doc = document::GetActiveChartDoc();
    return doc != nullptr && doc->GetHiddenSequenceFlag(step);
}

void BookPageServices::SetHiddenSequenceStep(int step, bool on) {
    if (document::COrvaDoc* doc = document::GetActiveChartDoc()) doc->SetHiddenSequenceFlag(step, on);
}

bool BookPageServices::SearchProgress(std::int64_t done, std::int64_t total) {
    // Without a hook the answer is true, because false would end the search as cancelled.
    return hooks_.searchProgress ? hooks_.searchProgress(done, total) : true;
}

void BookPageServices::Report(const std::wstring& text) {
    platform::ShowMessageBox(text, L"Q-Calc", platform::kMbOk);
}

ToolDrawingState DocumentDrawingState(document::COrvaDoc* doc) {
    ToolDrawingState state;
    if (doc == nullptr) return state;
    state.beingDrawn = doc->GetPendingTool();
    const int kind = doc->GetActiveToolKind();
    // The document's 0 for no type becomes -1 here; a kind of 5 stays 5.
    state.drawingType = kind == 0 ? -1 : kind;
    // The look was filled when its type was picked; a type set otherwise
    // (no look prepared for it) has no template to edit.
    if (kind != 0 && doc->GetCurrentToolStyleType() == kind) state.nextStyle = &doc->EditCurrentToolStyle();
    return state;
}

BookPageServices& ProgramPageServices() {
    // Built on the first call with no hooks, so window requests do nothing until SetFrameHooks is
    // called on it.
    static BookPageServices services;
    return services;
}

}  // namespace orva::prefs

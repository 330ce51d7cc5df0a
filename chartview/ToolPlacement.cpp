/*
 * Turns mouse presses, moves and releases into DragHandle calls on a tool and records in a
 * PlacementEffects what the window has to do. A press creates the tool and stores it in the
 * document as pending; moves let a handle follow (add false), and a later press or release commits
 * it (add true). A finished tool is taken out of the document into fx.finished before End clears
 * the pending slot. With no pending tool, moves with the button down and releases act on the tool
 * last given to Select.
 */
#include "chartview/ToolPlacement.h"

#include <algorithm>
#include <initializer_list>

#include "document/COrvaDoc.h"
#include "document/ViewHints.h"

namespace orva::chartview {

namespace tt = orva::tools::tooltype;

namespace {

bool In(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// These types are complete with handle 1: CreateToolAt commits handle 0 and lets 1 follow, and
// Release commits 1.
bool TwoPoint(int type) {
    return In(type, {tt::kLine2, tt::kRiskReward, tt::kDollarCalc, tt::kArrow, tt::kDayOffset, tt::kFibArcs,
                     tt::kLineAR, tt::kRegression});
}
// These types are stretched by handle 7, against the handle 0 committed at the press.
bool Rectangular(int type) {
    return In(type, {tt::kRect, tt::kCircle, tt::kFifty, tt::kFibonacci, tt::kHChannel, tt::kGannFan, tt::kText,
                     tt::kStamp, tt::kFibTimeZone, tt::kNPercent, tt::kArc});
}
bool OrderMarker(int type) { return In(type, {tt::kOrderFutures, tt::kPlacePut, tt::kPlaceCall, tt::kOrderPhysical}); }
// A type other than the first three comes out as Physical, so callers check OrderMarker first.
OrderEntry OrderEntryOf(int type) {
    return type == tt::kOrderFutures ? OrderEntry::Futures
           : type == tt::kPlacePut   ? OrderEntry::PutOption
           : type == tt::kPlaceCall  ? OrderEntry::CallOption
                                     : OrderEntry::Physical;
}

// Only sets flags and never clears them, so requests already in fx survive. A crosshair asks for
// both areas wherever it was placed.
void AreaOf(const Tool& tool, PlacementEffects& fx) {
    if (tool.GetKind() == tt::kCrosshair) {
        fx.repaintPriceArea = fx.repaintPanel = true;
    } else if (tool.IsInPriceChart()) {
        fx.repaintPriceArea = true;
    } else {
        fx.repaintPanel = true;
    }
}

}  // namespace

bool PriceAreaOnlyTool(int type) {
    return In(type,
              {tt::kRiskReward, tt::kDollarCalc, tt::kOrderFutures, tt::kPlacePut, tt::kPlaceCall, tt::kOrderPhysical});
}
bool MultiPointTool(int type) {
    return In(type, {tt::kLineMulti, tt::kHeadShoulders, tt::kElliot, tt::kTChannel, tt::kOneTwoThree, tt::kDart,
                     tt::kTrendFan, tt::kWedge, tt::kBearBull, tt::kPitchfork, tt::kBezier});
}

// Asked of the document at each call and not kept, because the document can drop the tool between
// two mouse events.
Tool* ToolPlacement::Placing() const { return document_ != nullptr ? document_->GetPendingTool() : nullptr; }

// A false return leaves fx as it was, because each refusal comes before the first write to it.
bool ToolPlacement::CreateToolAt(Point p, int type, bool inPrice, PlacementEffects& fx) {
    if (document_ == nullptr || type < tt::kLine2 || type > tt::kLast ||
        In(type, {tt::kPan, tt::kOrderOption, tt::kUnused37}))
        return false;
    if (PriceAreaOnlyTool(type) && !inPrice) return false;
    std::unique_ptr<Tool> tool = maker_ ? maker_(type) : nullptr;
    if (!tool && OrderMarker(type)) {
        // An order tool without a marker of its own enters its order at the press.
        fx.orderEntry = OrderEntryOf(type);
        fx.orderPoint = p;
        // No tool was made, but End still clears whatever the document had pending and asks for
        // the repaint.
        End(fx);
        return true;
    }
    if (!tool) return false;
    tool->SetInPriceChart(inPrice);
    if (OrderMarker(type)) tool->SetDragging(true);
    if (TwoPoint(type) || MultiPointTool(type)) {
        tool->DragHandle(p.x, p.y, 0, true);
        tool->DragHandle(p.x, p.y, 1, false);
    } else if (Rectangular(type)) {
        tool->DragHandle(p.x, p.y, 0, true);
        tool->DragHandle(p.x, p.y, 7, false);
    } else if (type == tt::kCrosshair || type == tt::kOrderFutures || type == tt::kOrderPhysical) {
        tool->DragHandle(p.x, p.y, 0, false);
    } else if (type == tt::kPlacePut || type == tt::kPlaceCall) {
        tool->DragHandle(p.x, p.y, -1, false);
    }
    document_->SetPendingTool(std::move(tool));
    // The pending tool is marked as selected by this flag and not by a pointer: Selected() then
    // asks the document, and gives null once the document has dropped the tool.
    placingSelected_ = true;
    selected_ = nullptr;
    fx.repaintPriceArea = inPrice;
    fx.repaintPanel = !inPrice;
    // An order marker being placed is only a preview: the book changes when
    // its dialog enters the order (the account marks it), never when the
    // dialog is cancelled.
    fx.modified = !OrderMarker(type);
    fx.hints.emplace_back(orva::document::hint::kToolPage, type);
    return true;
}

// The result says whether the press is used up, not whether a handle was set: a line commits
// handle 1 and still returns false.
bool ToolPlacement::PlacePendingPoint(Point p, int type, bool inPrice, PlacementEffects& fx) {
    Tool* placing = Placing();
    if (placing == nullptr || type == tt::kNone) return false;
    Tool& t = *placing;
    bool used = true;
    if (In(type, {tt::kLine2, tt::kArrow, tt::kDayOffset, tt::kLineAR})) {
        t.DragHandle(p.x, p.y, 1, true);
        used = false;
    } else if (In(type, {tt::kLineMulti, tt::kElliot, tt::kTChannel, tt::kOneTwoThree, tt::kDart, tt::kTrendFan,
                         tt::kWedge, tt::kBearBull, tt::kPitchfork, tt::kBezier, tt::kRegression})) {
        // Handle -1 stands here for the next open point, so the same call serves each further
        // press.
        t.DragHandle(p.x, p.y, -1, true);
    } else if (type == tt::kHeadShoulders) {
        t.DragHandle(p.x, p.y, -1, true);
        // The point after the one just committed follows from the press on, without waiting for a
        // move.
        t.DragHandle(p.x, p.y, -1, false);
    } else if (In(type, {tt::kRect, tt::kCircle, tt::kHChannel, tt::kText, tt::kStamp, tt::kNPercent, tt::kArc,
                         tt::kFifty, tt::kFibonacci, tt::kGannFan, tt::kFibTimeZone})) {
        t.DragHandle(p.x, p.y, 7, true);
    } else if (In(type, {tt::kRiskReward, tt::kDollarCalc})) {
        if (!inPrice) return false;
        t.DragHandle(p.x, p.y, 1, true);
    } else if (type == tt::kFibArcs) {
        t.DragHandle(p.x, p.y, 1, true);
    } else if (type == tt::kCrosshair) {
        t.DragHandle(p.x, p.y, 0, true);
    } else if (In(type, {tt::kOrderFutures, tt::kOrderOption, tt::kPlacePut, tt::kPlaceCall, tt::kOrderPhysical})) {
        if (inPrice) t.DragHandle(p.x, p.y, 0, true);
        used = false;
    } else {
        used = false;
    }
    return used;
}

// A pending tool takes precedence: while there is one, the selected tool is left alone.
void ToolPlacement::MoveWithButton(Point p, PlacementEffects& fx) {
    if (Tool* placing = Placing()) {
        Tool& t = *placing;
        const int type = t.GetKind();
        if (In(type, {tt::kLine2, tt::kRiskReward, tt::kArrow, tt::kDayOffset, tt::kFibArcs, tt::kLineAR})) {
            t.DragHandle(p.x, p.y, 1, false);
        } else if (Rectangular(type)) {
            t.DragHandle(p.x, p.y, 7, false);
        } else if (type == tt::kDollarCalc) {
            t.DragHandle(p.x, p.y, 1, false);
            fx.hints.emplace_back(orva::document::hint::kToolPage, tt::kDollarCalc);
        } else if (!In(type, {tt::kPan, tt::kPlacePut, tt::kPlaceCall, tt::kUnused37})) {
            // Reached by the multi-point types, the regression channel, the crosshair and the
            // futures and physical markers. Puts and calls are left out, so they get no drag here,
            // though their area is still repainted.
            t.DragHandle(p.x, p.y, -1, false);
        }
        AreaOf(t, fx);
        return;
    }
    if (selected_ == nullptr) return;
    Tool& t = *selected_;
    if (!t.HasFlag(orva::tools::toolflag::kLocked)) {
        // A negative handle means the whole tool moves; 0 or more names the one handle to reshape.
        if (activeHandle_ < 0) {
            t.MoveBy(p.x, p.y);
            fx.modified = true;
        } else {
            t.DragHandle(p.x, p.y, activeHandle_, false);
            if (t.GetKind() == tt::kOrderPhysical) {
                fx.recomputePhysicalValues = true;
                fx.hints.emplace_back(orva::document::hint::kToolsChanged, 0);
            }
            if (t.GetKind() == tt::kDollarCalc) fx.hints.emplace_back(orva::document::hint::kToolPage, tt::kDollarCalc);
        }
    }
    // Stands outside the lock test: a locked tool is neither moved nor reshaped, but its area is
    // still repainted.
    AreaOf(t, fx);
}

void ToolPlacement::MoveWithoutButton(Point p, PlacementEffects& fx) {
    Tool* placing = Placing();
    if (placing == nullptr) return;
    // A regression channel is otherwise a two-point tool, yet it follows the pointer between
    // presses as the multi-point types do. Other types only get the repaint.
    if (MultiPointTool(placing->GetKind()) || placing->GetKind() == tt::kRegression)
        placing->DragHandle(p.x, p.y, -1, false);
    if (placing->IsInPriceChart()) {
        fx.repaintPriceArea = true;
    } else {
        fx.repaintPanel = true;
    }
}

// Common close of a placement, finished or cancelled. A tool worth keeping must be moved into
// fx.finished first, since this clears the document's pending tool.
void ToolPlacement::End(PlacementEffects& fx) {
    // A finished tool goes to the chart, which owns it from then on: no
    // pointer to it is kept here (the chart may delete it at any time).
    if (fx.finished && selected_ == fx.finished.get()) selected_ = nullptr;
    placingSelected_ = false;
    if (document_ != nullptr) document_->SetPendingTool(nullptr);
    fx.ended = true;
    fx.repaintPriceArea = fx.repaintPanel = true;
}

// A pending tool outside the multi-point types ends at its first release, and a multi-point one
// when its points are complete. With none pending, the release ends a handle drag of the selected
// tool.
void ToolPlacement::Release(Point p, int type, PlacementEffects& fx) {
    Tool* placing = Placing();
    if (placing != nullptr && !MultiPointTool(type)) {
        Tool& t = *placing;
        if (OrderMarker(type)) {
            fx.orderEntry = OrderEntryOf(type);
            fx.orderPoint = p;
            // Read before End, after which the marker is no longer pending and must not be used.
            const orva::settings::ChartPoint at = t.GetHandleChartPoint(0);
            fx.orderBar = at.bar;
            // An option's preview stands on a listed strike, which the order takes.
            if (type == tt::kPlacePut || type == tt::kPlaceCall) fx.orderPrice = at.price;
            selected_ = nullptr;
            End(fx);
            return;
        }
        if (TwoPoint(type)) {
            // Committed before the bars are compared below, so that the comparison sees the
            // release point and not an earlier pointer position.
            t.DragHandle(p.x, p.y, 1, true);
            // A regression channel reaches over the bars between its two
            // points: let go on the bar it was started on (a plain click), it
            // spans none and would draw nothing, so none is placed.
            if (type == tt::kRegression && t.GetHandleChartPoint(1).bar == t.GetHandleChartPoint(0).bar) {
                if (selected_ == placing) selected_ = nullptr;
                End(fx);
                return;
            }
        } else if (type == tt::kText) {
            t.DragHandle(p.x, p.y, 7, true);
            // The properties are edited while the tool is still pending; only afterwards is it
            // taken for the chart.
            t.EditProperties();
        } else if (Rectangular(type)) {
            t.DragHandle(p.x, p.y, 7, true);
        }
        // The tool is handed over with the flag off even if Ctrl is still down.
        t.SetFlag(orva::tools::toolflag::kCtrlHeld, false);
        fx.finished = document_->TakePendingTool();
        End(fx);
        return;
    }
    if (placing != nullptr) {
        // The first press commits one handle, so a three-point tool stays pending at the first
        // release and ends at the release that finds three placed.
        if (placing->GetHandlesPlaced() >= placing->GetPointCount()) {
            fx.finished = document_->TakePendingTool();
            End(fx);
        }
        return;
    }
    if (selected_ != nullptr && !selected_->HasFlag(orva::tools::toolflag::kLocked) && activeHandle_ >= 0) {
        selected_->DragHandle(p.x, p.y, activeHandle_, false);
        activeHandle_ = -1;
        const int t = selected_->GetKind();
        if (t == tt::kOrderFutures || t == tt::kOrderPhysical) {
            selected_->SetDragging(false);
            // A futures order placed by the Autopilot sends no hint; a physical marker sends it
            // either way.
            if (t == tt::kOrderPhysical || !selected_->IsAutopilotOrder())
                fx.hints.emplace_back(orva::document::hint::kCurrentChanged, 0);
        }
        fx.repaintPriceArea = fx.repaintPanel = true;
    }
}

void ToolPlacement::RightPress(Point p, PlacementEffects& fx) {
    Tool* placing = Placing();
    if (placing == nullptr) return;
    const int type = placing->GetKind();
    placingSelected_ = false;
    if (type == tt::kLineMulti || type == tt::kTrendFan) {
        placing->SetSelected(true);
        // The number of handles placed is also the index of the next one: with one placed, this
        // commits handle 1.
        placing->DragHandle(p.x, p.y, placing->GetHandlesPlaced(), true);
        // End finds this equal to fx.finished and clears it, so the tool keeps its own selected
        // mark while no pointer to it stays here.
        selected_ = placing;
        fx.finished = document_->TakePendingTool();
    } else {
        selected_ = nullptr;
    }
    End(fx);
}

bool ToolPlacement::DeletePlacing(PlacementEffects& fx) {
    const Tool* placing = Placing();
    if (placing == nullptr) return false;
    // Looked up before End, which removes the tool from the document.
    const bool preview = OrderMarker(placing->GetKind());
    selected_ = nullptr;
    End(fx);
    fx.modified = !preview;
    return true;
}

void ToolPlacement::CtrlChanged(bool down, const std::vector<Tool*>& chartTools) {
    using orva::tools::toolflag::kCtrlHeld;
    if (Tool* placing = Placing()) {
        placing->SetFlag(kCtrlHeld, down);
    } else if (down) {
        if (Tool* selected = Selected()) selected->SetFlag(kCtrlHeld, true);
    } else {
        // Another tool may have been selected when Ctrl went down, so letting go clears the flag
        // on every chart tool passed in.
        for (Tool* t : chartTools) t->SetFlag(kCtrlHeld, false);
    }
}

// Borrows the tool without owning it; Forget has to be called when the tool is deleted, or the
// next move would use a dead pointer.
void ToolPlacement::Select(Tool* tool, int handle) {
    placingSelected_ = false;
    selected_ = tool;
    activeHandle_ = handle;
}

}  // namespace orva::chartview

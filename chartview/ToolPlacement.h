#pragma once
// Placing and dragging drawing tools with the mouse: which handles a press
// commits or lets follow the pointer for each tool type, when a tool is
// finished and handed to the chart, how a selected tool is moved or
// reshaped, and when an order marker hands its point to the account. The
// chart window's controller feeds it the mouse and carries out what it
// reports. The tool being placed lives in the book (its pending tool), so
// the painter, the settings pages and the book's own rules (another chart
// made current, the book emptied) all see and drop the same one.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DrawSurface.h"
#include "tools/Tool.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::chartview {

using orva::platform::Point;

using orva::tools::Tool;

/// Builds a tool of a type (null when the type has no tool class yet).
using ToolMaker = std::function<std::unique_ptr<Tool>(int type)>;

/// Which kind of order entry a finished order marker opens.
enum class OrderEntry { Futures, PutOption, CallOption, Physical };

/// What one step asks of the window.
struct PlacementEffects {
    std::vector<std::pair<int, int>> hints;     ///< hint number and its int argument
    bool modified = false;
    bool repaintPriceArea = false;
    bool repaintPanel = false;
    bool ended = false;                          ///< the placement ended (finished or cancelled)
    std::unique_ptr<Tool> finished;        ///< a tool to add to the head of the chart's list
    std::optional<OrderEntry> orderEntry;        ///< an order marker handed its point on
    Point orderPoint;                            ///< ... at this screen point (handle 0)
    std::optional<float> orderPrice;             ///< ... at this price (an option preview's strike)
    /// ... on this bar: the marker's handle 0, which stands on the current
    /// bar (none: the current bar). Never the bar under the pointer, so no
    /// order is dated on a bar whose prices are already known.
    std::optional<int> orderBar;
    bool recomputePhysicalValues = false;
};

class ToolPlacement {
public:
    /// Tools are placed in `document` (none: nothing can be placed).
    ToolPlacement(ToolMaker maker, orva::document::COrvaDoc* document)
        : maker_(std::move(maker)), document_(document) {}
    void SetDocument(orva::document::COrvaDoc* document) { document_ = document; }

    /// A press that starts a tool of `type` at the point; true when a tool was made.
    bool CreateToolAt(Point p, int type, bool inPriceArea, PlacementEffects& fx);
    /// A press while a tool is being placed; true when the press was used.
    bool PlacePendingPoint(Point p, int type, bool inPriceArea, PlacementEffects& fx);
    /// A move with the left button down (mouse mode none) or up.
    void MoveWithButton(Point p, PlacementEffects& fx);
    void MoveWithoutButton(Point p, PlacementEffects& fx);
    /// The left button's release; `type` the document's current tool type.
    void Release(Point p, int type, PlacementEffects& fx);
    /// A right press in the price area or the panel while a tool is placed:
    /// a polyline or a trend fan is finished at the point, any other tool cancelled.
    void RightPress(Point p, PlacementEffects& fx);
    /// Delete or Backspace while placing: the tool goes.
    bool DeletePlacing(PlacementEffects& fx);
    /// Ctrl down and up: the Ctrl option of the placing or the selected tool.
    void CtrlChanged(bool down, const std::vector<Tool*>& chartTools);

    /// A tool selected by a press (null: none), the handle being dragged (-1: the whole tool).
    void Select(Tool* tool, int handle);
    /// The selected tool is no longer there (the chart deleted it).
    void Forget(const Tool* tool) {
        if (selected_ == tool) selected_ = nullptr;
    }

    /// The book's tool being placed (null: none).
    Tool* Placing() const;
    /// The selected tool: the one being placed while it is, else one of the chart's.
    Tool* Selected() const { return placingSelected_ ? Placing() : selected_; }
    int ActiveHandle() const { return activeHandle_; }

private:
    void End(PlacementEffects& fx);

    ToolMaker maker_;
    orva::document::COrvaDoc* document_ = nullptr;
    /// The tool being placed is the selected one (the book may drop it at any time).
    bool placingSelected_ = false;
    Tool* selected_ = nullptr;
    int activeHandle_ = -1;
};

/// The tool types a press may place only in the price area.
bool PriceAreaOnlyTool(int type);
/// The multi-point types, finished when all their handles are placed.
bool MultiPointTool(int type);

}  // namespace orva::chartview

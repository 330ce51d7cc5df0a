#pragma once
// The marker of a futures or spread order on its chart: a triangle at the
// order's (or its fill's) bar and price, an arrowhead while it waits or is
// dragged, an optional order line across the price panel and a label naming
// side, quantity, type, price and duration. Dragging it moves the order
// under the account's price rules. Without an order it is the preview of
// the futures order tool ("Place Buy order at: ...").
#include <string>
#include <vector>

#include "tools/ToolOrderMarker.h"

namespace orva::tools {

class ToolOrderFutures : public ToolOrderMarker {
public:
    explicit ToolOrderFutures(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override { return HitTestHandle(x, y) == 0; }

    /// The marker rectangle of the current anchor (the shape's box, or the
    /// arrowhead's while the order waits or is dragged).
    void ComputeMarkerRect();
    /// The label the marker shows for an order's values on its chart (the
    /// preview's when it has no order).
    std::string LabelText(const MarkedOrderValues& values) const;
    /// Whether the marker draws its order as bought (a placed spread on its
    /// spread chart by its spread side; the preview by the pointer's price
    /// against the current close).
    bool BuySide(const MarkedOrderValues& values) const;
};

}  // namespace orva::tools

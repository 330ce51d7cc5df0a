#pragma once
// The marker of an option order on the chart of its underlying contract: a
// diamond at the strike on the order's (or its fill's) bar, an optional order
// line and a two-line label (the order; its value, profit, days to expiration
// and delta). Placed orders never move with the mouse. Without an order it is
// the preview of the put or call order tool: a diamond on the current bar
// that snaps to the listed strikes and shows the option's current value.
#include <array>
#include <string>

#include "tools/ToolOrderMarker.h"

namespace orva::tools {

class ToolOrderFuturesOption : public ToolOrderMarker {
public:
    /// `letter`: 'C' or 'P', the option the preview places (0 for markers of orders).
    explicit ToolOrderFuturesOption(ToolChart* owner = nullptr, char letter = 'C');

    void Draw(DrawSurface& dc) override;
    void SetPoint(int bar, float price, int position, int index, bool placed) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void EditProperties() override {}

    /// (x - 7, y - 7, x + 7, y + 7) around the anchor's screen point.
    void ComputeMarkerRect();
    /// 'C' or 'P': the order's right, or the preview's letter.
    char GetOptionLetter() const;
    /// The label's two lines for an order's values (the preview's without an order).
    std::array<std::string, 2> LabelLines(const MarkedOrderValues& values) const;

private:
    char optionLetter_;
};

}  // namespace orva::tools

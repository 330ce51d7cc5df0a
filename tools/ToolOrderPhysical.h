#pragma once
// The marker of a physical-commodity (cash or forward) transaction on the
// futures chart of its commodity: the futures marker's triangle or arrowhead,
// a two-line label (the transaction; its delivery date and counterparty), a
// line to the delivery date, and for a hedged physical position a cash-price
// line with its own label whose drag sets the hedge's basis. Without a
// transaction it is the preview of the physical order tool.
#include <array>
#include <string>

#include "tools/ToolOrderMarker.h"

namespace orva::tools {

class ToolOrderPhysical : public ToolOrderMarker {
public:
    explicit ToolOrderPhysical(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    /// The chart's pass of physical-order labels draws the cash line.
    void DrawLabel(DrawSurface& dc) override { DrawCashLine(dc); }
    void DragHandle(int x, int y, int handle, bool add) override;
    /// 0 the marker or its order line, 1 the cash line, -1 none (also kept as the last hit).
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;

    /// The cash-price line of a hedged physical position, with its label.
    void DrawCashLine(DrawSurface& dc);
    /// The marker rectangle and the handle boxes of the order line and the cash label.
    void ComputeRects();
    /// The label's two lines for a transaction's values (the preview's without one).
    std::array<std::string, 2> LabelLines(const MarkedOrderValues& values) const;
    /// The cash label of a hedge record at a cash price; empty without one to show.
    std::string CashLabel(const MarkedHedge& hedge, double cash) const;
    /// The bar of the delivery date: the chart's bar of the date, or past the
    /// last bar the first index whose (extrapolated) date is not before it;
    /// the search is bounded, so a far-off date cannot hold up a paint.
    int DeliveryBar(const orva::marketdata::VDate& delivery) const;

    const ChartPoint& GetCashPoint() const { return cashPoint_; }
    int GetLastHitHandle() const { return lastHitHandle_; }
    const Rect& GetLineHandleRect() const { return lineHandleRect_; }
    const Rect& GetCashHandleRect() const { return cashHandleRect_; }

    /// The most bars past the last one the delivery search looks.
    static constexpr int kDeliverySearchLimit = 20000;

private:
    ChartPoint cashPoint_{0, 0.0f, 50};
    Point cashLabelPoint_{0, 0};
    int lastHitHandle_ = -1;
    Rect cashHandleRect_{0, 0, 0, 0};
    Rect lineHandleRect_{0, 0, 0, 0};
};

}  // namespace orva::tools

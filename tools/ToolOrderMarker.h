#pragma once
// What the three order markers (futures, option, physical) share: the order
// they show (through the account's MarkedOrder, not owned), where they stand
// on the chart, their hit rectangle, the dragging state the chart window
// sets, selection kept in the order, the look each paint takes (the order's,
// the Autopilot's or the preview's own), the visibility rules of filled and
// hidden orders, and the two passes of a label (erasing, then text).
// Markers are never saved: the account rebuilds them from its orders.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tools/MarkedOrder.h"
#include "tools/Tool.h"

namespace orva::tools {

/// Bits of a marker's text flags.
namespace markerflag {
constexpr std::uint32_t kShowText = 0x1;
constexpr std::uint32_t kTextSide = 0x2;
constexpr std::uint32_t kTextOrderType = 0x4;
constexpr std::uint32_t kTextPrice = 0x8;
constexpr std::uint32_t kTextQuantity = 0x10;
constexpr std::uint32_t kTextDuration = 0x20;      ///< futures
constexpr std::uint32_t kTextExpiration = 0x20;    ///< options
constexpr std::uint32_t kTextStrike = 0x40;        ///< options
constexpr std::uint32_t kTextValue = 0x80;         ///< options
constexpr std::uint32_t kValueAsPaid = 0x100;      ///< options
constexpr std::uint32_t kShowOrderLine = 0x200;
constexpr std::uint32_t kShowFilledText = 0x400;
constexpr std::uint32_t kShowFilledLine = 0x800;
constexpr std::uint32_t kShowFilledTriangle = 0x1000;
constexpr std::uint32_t kShowPendingText = 0x2000;
constexpr std::uint32_t kShowPositionText = 0x4000;
constexpr std::uint32_t kShowPositionLineText = 0x8000;
constexpr std::uint32_t kTextProfit = 0x10000;     ///< options
constexpr std::uint32_t kTextDelivery = 0x20000;   ///< physical
constexpr std::uint32_t kTextDelta = 0x40000;      ///< options
constexpr std::uint32_t kTextYield = 0x80000;      ///< physical
}  // namespace markerflag

/// The look of the Autopilot's futures orders (the program values of the
/// Autopilot order page), and a change of its show-text bit.
MarkerLook AutopilotMarkerLook();
void SetAutopilotMarkerShowText(bool show);
/// The Autopilot order look of the factory values (its transparent flag is
/// the futures orders' stored one), and the look stored whole (every value
/// but the transparent flag, which it does not keep).
MarkerLook FactoryAutopilotMarkerLook();
void SetAutopilotMarkerLook(const MarkerLook& look);

class ToolOrderMarker : public Tool {
public:
    /// The order shown (null: the placement preview). The marker takes the
    /// account's view of the order; the order itself stays the account's.
    void SetOrder(std::unique_ptr<MarkedOrder> order) { order_ = std::move(order); }
    MarkedOrder* GetOrder() const { return order_.get(); }

    void SetDragging(bool dragging) override { dragging_ = dragging; }
    bool IsDragging() const { return dragging_; }
    bool IsAutopilotOrder() const override;
    /// Also selects the order (clearing every other order's selection) or deselects it.
    bool SetSelected(bool selected) override;
    bool SetShowText(bool show) override;
    /// A marker of an order answers with its order's look (the Autopilot's
    /// for an Autopilot order), and changes that look; the preview its own block.
    std::uint32_t GetFontColor() const override;
    void SetFontColor(std::uint32_t color) override;
    orva::platform::LogFont GetLogFont() const override;
    void SetLogFont(const orva::platform::LogFont& font) override;

    /// Where the marker stands and its hit rectangle, as the last paint or
    /// drag left them.
    const ChartPoint& GetAnchor() const { return markerAnchor_; }
    const ChartPoint& GetDragOrigin() const { return dragOrigin_; }
    const Rect& GetMarkerRect() const { return markerRect_; }

    /// A marker stands where its order's price and date put it: the points
    /// a drawing tool stores are not kept (the option preview keeps its own).
    void SetPoint(int /*bar*/, float /*price*/, int /*position*/, int /*index*/, bool /*placed*/) override {}
    void MoveBy(int x, int y) override;
    Point GetHandleScreenPoint(int index) override;
    ChartPoint GetHandleChartPoint(int index) override;
    void Serialize(ToolArchive& archive) override;

protected:
    ToolOrderMarker(ToolChart* owner, int kind);

    /// The look the marker's order paints with: false for the preview or an
    /// order the account no longer holds. `autopilot` tells whether it is the
    /// Autopilot's shared look.
    bool OrderLook(MarkerLook& look, bool& autopilot) const;
    /// Stores a changed look where OrderLook found it.
    void SetOrderLook(const MarkerLook& look, bool autopilot);

    /// The paint's values: false when the marker is to draw nothing at all
    /// (its order is gone or hidden: it then marks itself for removal, or
    /// the filled-order mode hides it). `values` stay default for the preview.
    bool ReadOrderForPaint(MarkedOrderValues& values);
    /// The look this paint takes: the order's own, the Autopilot's for an
    /// Autopilot order, or the preview's look block with the program's
    /// transparent-background value `transparentSetting`.
    MarkerLook PaintLook(const MarkedOrderValues& values, int transparentSetting) const;
    /// Whether the label shows by the flags, the order's state and the selection.
    bool LabelShown(const MarkedOrderValues& values, std::uint32_t flags) const;
    /// Whether the order line shows by the flags and the order's state.
    bool OrderLineShown(const MarkedOrderValues& values, std::uint32_t flags) const;
    /// The pixel scale of the marker shapes: the screen's vertical pixels per inch over 96.
    static float MarkerScale(const DrawSurface& dc);
    /// The scale outside a paint: the installed screen's, else the last paint's.
    float CurrentMarkerScale() const;
    /// c + k pixels at scale s (k negative: c - |k|), the distance rounded to whole pixels.
    static int Offset(int c, int k, float s);
    /// The date of the chart's current bar and the close there (0 without bars).
    orva::marketdata::VDate CurrentBarDate() const;
    float CurrentClose() const;
    /// The chart bar of a date (as the chart answers, -2 and -1 included).
    int BarOfDate(const orva::marketdata::VDate& date) const;
    bool OnSpreadChart() const;
    /// One pass of label texts: `erase` paints them in the chart's background
    /// colour (opaque unless `transparent`), otherwise in `fontColor` transparently.
    struct LabelLine {
        Point at;
        std::string text;
    };
    void LabelPass(DrawSurface& dc, const std::vector<LabelLine>& texts, const orva::platform::LogFont& font,
                   bool erase, bool transparent, std::uint32_t fontColor) const;
    /// The selection rectangle and the cancelled cross over the marker rectangle.
    void DrawSelectionBox(DrawSurface& dc) const;
    void DrawCancelCross(DrawSurface& dc) const;
    /// The geometric pen of a look's pen (style word, width times the print scale, colour).
    static orva::platform::Pen MarkerPen(std::uint32_t style, int width, std::uint32_t color);
    /// The chart's background colour (white without a chart).
    std::uint32_t ChartBackground() const;
    /// A side's pen and fill colour in a look: the long ones for a buy, the short ones for a sell.
    static orva::platform::Pen SidePen(const ToolStyle& look, bool buy);
    static std::uint32_t SideFill(const ToolStyle& look, bool buy);
    /// The futures and physical markers' shapes around (x, y), closed: a
    /// triangle under a buy's point or over a sell's, and the arrowhead
    /// pointing left (`lowerLeg` 5 for an order, 4 for the preview).
    static std::array<Point, 4> MarkerTriangle(int x, int y, bool buy, float s);
    static std::array<Point, 4> MarkerArrowhead(int x, int y, int lowerLeg, float s);
    /// The triangle's first three points filled in `fill`, then the outline.
    static void DrawFilledTriangle(DrawSurface& dc, const std::array<Point, 4>& shape, std::uint32_t fill);
    /// 0 on the marker rectangle or along the order line at the anchor's height, else -1.
    int HitMarkerOrLine(int x, int y) const;

    std::unique_ptr<MarkedOrder> order_;
    bool dragging_ = false;
    ChartPoint markerAnchor_{0, 0.0f, 50};
    ChartPoint dragOrigin_{0, 0.0f, 50};
    Rect markerRect_{0, 0, 0, 0};
    float markerScale_ = 1.0f;
};

}  // namespace orva::tools

#pragma once
// The percent ruler: a price range between two anchors with a dotted line at
// a chosen percentage of it (the `optional` value, measured down from the
// upper range line), labelled "0%", "100%" and the percentage, with the
// dotted line's price.
#include "tools/ToolHChannel.h"

namespace orva::tools {

class ToolFifty : public ToolHChannel {
public:
    explicit ToolFifty(ToolChart* owner = nullptr, int kind = tooltype::kFifty);

    void Draw(DrawSurface& dc) override;
    bool HitTestBody(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;

    enum LabelRow { kUpper = 0, kMiddle = 1, kLower = 2, kPrice = 3 };
    const Rect& GetLabelRect(LabelRow row) const { return labelRects_[row]; }

protected:
    /// The channel's prices stand with the dotted line's, beyond anchor 0,
    /// the percentages having the other end.
    bool PricesBesideAnchor0() const override { return true; }
    /// The rows of the four labels for a text height h.
    void PlaceLabelRows(int h);
    /// The columns of one label: percentages beyond anchor 1, the price beyond anchor 0.
    void PlaceLabelColumn(DrawSurface& dc, Rect& rect, const std::string& text, bool priceLabel);
    /// Upper and lower screen heights of the range and its span.
    int Top() const;
    int Bottom() const;
    int Span() const;

    std::array<Rect, 4> labelRects_{};
};

}  // namespace orva::tools

#pragma once
// The horizontal channel: a horizontal line at each anchor's price between
// the anchors' bars, with each line's price beyond anchor 1's end of it.
#include "tools/ToolRect.h"

namespace orva::tools {

class ToolHChannel : public ToolRect {
public:
    explicit ToolHChannel(ToolChart* owner = nullptr, int kind = tooltype::kHChannel);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// Where the lines' prices were drawn last: 0 the upper line's, 1 the lower line's.
    const Rect& GetPriceLabelRect(int i) const { return priceLabelRects_[i == 0 ? 0 : 1]; }

protected:
    /// The prices stand beyond anchor 1's end of the lines; a tool that puts
    /// other labels there has them beyond anchor 0's end instead.
    virtual bool PricesBesideAnchor0() const { return false; }
    /// Sets the rectangle's left and right for a text of the width beyond
    /// anchor 0's or anchor 1's end of the lines, 10 pixels (printed: scaled)
    /// out on the outer side.
    void PlaceBeyondAnchor(Rect& rect, int width, int anchor) const;

    std::array<Rect, 2> priceLabelRects_{};
};

}  // namespace orva::tools

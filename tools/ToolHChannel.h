#pragma once
// The horizontal channel: a horizontal line at each anchor's price between
// the anchors' bars, with each anchor's price beside its line.
#include "tools/ToolRect.h"

namespace orva::tools {

class ToolHChannel : public ToolRect {
public:
    explicit ToolHChannel(ToolChart* owner = nullptr, int kind = tooltype::kHChannel);

    void Draw(DrawSurface& dc) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// Where the two anchors' prices were drawn last.
    const Rect& GetPriceLabelRect(int i) const { return priceLabelRects_[i == 0 ? 0 : 1]; }

protected:
    std::array<Rect, 2> priceLabelRects_{};
};

}  // namespace orva::tools

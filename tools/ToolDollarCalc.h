#pragma once
// The dollar calculator: a two-point line with both prices and, at its
// middle, the move's money value for a quantity of contracts (`optional`),
// or by option the price difference, the return on margin, the return on
// risk or the number of ticks.
#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolDollarCalc : public ToolLine2 {
public:
    explicit ToolDollarCalc(ToolChart* owner = nullptr);

    static constexpr std::uint32_t kPriceDifference = 0x8000000;
    static constexpr std::uint32_t kReturnOnMargin = 0x4000000;
    static constexpr std::uint32_t kReturnOnRisk = 0x20000000;
    static constexpr std::uint32_t kTicks = 0x40000000;

    void Draw(DrawSurface& dc) override;
    bool HitTestBody(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// The middle label's text; "n/a" where the chart gives a margin, tick
    /// size or price of 0 to divide by.
    std::string MiddleText() const;
    /// The labels at anchor 0, the middle and anchor 1, as drawn last.
    const Rect& GetLabelRect(int i) const { return labelRects_[static_cast<std::size_t>(i)]; }

private:
    std::array<Rect, 3> labelRects_{};
};

}  // namespace orva::tools

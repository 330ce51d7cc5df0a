#pragma once
// The risk/reward tool: four price levels on one bar column (entry, risk,
// reward and an outer level beyond the risk), each gap labelled with its
// price difference or its dollar amount for a number of contracts.
#include <algorithm>

#include "tools/ToolLine2.h"

namespace orva::tools {

class ToolRiskReward : public ToolLine2 {
public:
    explicit ToolRiskReward(ToolChart* owner = nullptr);

    /// Labels show dollar amounts (clear: price differences).
    static constexpr std::uint32_t kShowDollars = 0x10;
    enum Level { kEntry = 0, kRisk = 1, kReward = 2, kOuter = 3 };

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    void MoveBy(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;
    void ComputeHandleRects() override;

    bool IsPlaced() const { return placed_; }
    int GetQuantity() const { return GetOptional(); }
    /// The three label texts (reward, risk, outer) as Draw writes them.
    std::array<std::string, 3> LabelTexts() const;
    /// Where the labels were drawn last (reward, risk, outer).
    const Rect& GetLabelRect(int i) const { return labelRects_[static_cast<std::size_t>(std::clamp(i, 0, 2))]; }

private:
    /// The order rules after level `index` was dragged to its new price.
    void KeepOrder(int index);

    bool placed_ = false;
    std::array<Rect, 3> labelRects_{};
};

}  // namespace orva::tools

#pragma once
// The Fibonacci time zones: vertical lines between the anchors' heights at
// the bars 0, 1, 1, 2, 3, 5, 8, ... bars from anchor 0 toward anchor 1, up to
// anchor 1's bar, each distance written under the lines.
#include "tools/ToolRect.h"

namespace orva::tools {

class ToolFibTimeZone : public ToolRect {
public:
    explicit ToolFibTimeZone(ToolChart* owner = nullptr);

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    void MoveBy(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;
    void Serialize(ToolArchive& archive) override;

    /// The bars of the lines, in drawing order (0, 1, 1, 2, 3, 5 ... bars from anchor 0).
    std::vector<std::pair<int, int>> ZoneBars() const;
    bool IsIntervals() const { return isIntervals_ != 0; }

private:
    std::uint8_t isIntervals_ = 1;
};

}  // namespace orva::tools

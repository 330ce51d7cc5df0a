#pragma once
// The N-percent ruler: the percent ruler with a square on its level line
// that sets the percentage (0 to 100) by dragging it up or down.
#include "tools/ToolFifty.h"

namespace orva::tools {

class ToolNPerc : public ToolFifty {
public:
    explicit ToolNPerc(ToolChart* owner = nullptr);

    /// The handle number of the level square.
    static constexpr int kLevelHandle = 8;

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    int HitTestHandle(int x, int y) override;
    bool HitTestBody(int x, int y) override;
    std::string GetSetText(const std::string& text, int version) override;

    /// The level square as last drawn.
    const Rect& GetLevelHandle() const { return levelHandle_; }

private:
    Rect levelHandle_{};
};

}  // namespace orva::tools

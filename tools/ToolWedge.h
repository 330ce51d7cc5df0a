#pragma once
// The wedge: two lines from a common apex (point 0) to two ends (points 1
// and 2), the area between them optionally filled. A trend channel whose
// fourth corner always equals its third.
#include "tools/ToolTChannel.h"

namespace orva::tools {

class ToolWedge : public ToolTChannel {
public:
    explicit ToolWedge(ToolChart* owner = nullptr, int kind = tooltype::kWedge);

    void Draw(DrawSurface& dc) override;
    void DragHandle(int x, int y, int handle, bool add) override;
    void MoveBy(int x, int y) override;
    void Serialize(ToolArchive& archive) override;
    std::string GetSetText(const std::string& text, int version) override;

protected:
    void JoinEnds() { points_[3] = points_[2]; }
};

/// The bear/bull wedge: points 0 and 1 stand on one bar (the base is one
/// bar's price range), the apex is free.
class ToolBearBull : public ToolWedge {
public:
    explicit ToolBearBull(ToolChart* owner = nullptr);

    void DragHandle(int x, int y, int handle, bool add) override;
    std::string GetSetText(const std::string& text, int version) override;
};

}  // namespace orva::tools

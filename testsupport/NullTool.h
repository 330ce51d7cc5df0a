#pragma once
// A drawing tool for headless tests that has no geometry: it draws nothing,
// keeps no points and is never hit. Tests use it where any tool will do, and
// derive from it to override what they script.
#include "tools/Tool.h"

namespace orva::test {

class NullTool : public orva::tools::Tool {
public:
    using Tool::Tool;

    void Draw(orva::platform::DrawSurface&) override {}
    void SetPoint(int, float, int, int, bool) override {}
    void DragHandle(int, int, int, bool) override {}
    int HitTestHandle(int, int) override { return -1; }
    bool HitTestBody(int, int) override { return false; }
    void MoveBy(int, int) override {}
    orva::platform::Point GetHandleScreenPoint(int) override { return {0, 0}; }
    orva::settings::ChartPoint GetHandleChartPoint(int) override { return {-1, 0.0f, 0}; }
};

}  // namespace orva::test

#include "tools/ToolFactory.h"

#include "tools/ToolCrosshair.h"
#include "tools/ToolElliot.h"
#include "tools/ToolFifty.h"

namespace orva::tools {

namespace {

struct ToolClassRow {
    int type;
    std::unique_ptr<Tool> (*make)(ToolChart* chart);
};

template <class T>
std::unique_ptr<Tool> Make(ToolChart* chart) {
    return std::make_unique<T>(chart);
}

/// One row per tool type with a class.
constexpr ToolClassRow kToolClasses[] = {
    {tooltype::kElliot, &Make<ToolElliot>},
    {tooltype::kFifty, &Make<ToolFifty>},
    {tooltype::kCrosshair, &Make<ToolCrosshair>},
};

}  // namespace

std::unique_ptr<Tool> MakeTool(ToolChart* chart, int type) {
    for (const ToolClassRow& row : kToolClasses)
        if (row.type == type) return row.make(chart);
    return nullptr;
}

bool HasToolClass(int type) {
    for (const ToolClassRow& row : kToolClasses)
        if (row.type == type) return true;
    return false;
}

}  // namespace orva::tools

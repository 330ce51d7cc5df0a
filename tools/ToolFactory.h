#pragma once
// Creates the tool class of a tool type: the one place that knows which
// types have a class of their own.
#include <memory>

#include "tools/Tool.h"

namespace orva::tools {

/// A new tool of `type` for `chart` with the user's look of its type; null
/// for a type without a class (the book then keeps such a tool as its text).
std::unique_ptr<Tool> MakeTool(ToolChart* chart, int type);

/// Whether `type` has a class of its own.
bool HasToolClass(int type);

}  // namespace orva::tools

#include "tools/Tool.h"

namespace orva::tools {

std::string Tool::GetSetText(const std::string& /*text*/, int /*version*/) { return "<ERROR>"; }

}  // namespace orva::tools

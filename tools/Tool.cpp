#include "tools/Tool.h"

namespace orvatools {

std::string Tool::GetSetText(const std::string& /*text*/, int /*version*/) { return "<ERROR>"; }

}  // namespace orvatools

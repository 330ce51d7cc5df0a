#pragma once
// A computed screen value as a whole pixel.
#include <algorithm>
#include <cmath>

namespace orva::chartview {

/// Truncated toward zero, NaN as 0, and held within ±1e8 pixels so that sums
/// of a few coordinates stay inside an int.
inline int PixelTrunc(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -1.0e8, 1.0e8));
}

}  // namespace orva::chartview

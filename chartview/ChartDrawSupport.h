#pragma once
// Small helpers shared by the painter's passes: whole-pixel conversion that
// never overflows, and pens made from stored pen records.
#include <algorithm>
#include <cmath>

#include "platform/DrawSurface.h"
#include "settings/SettingTypes.h"

namespace orva::chartview::support {

/// The value truncated toward zero, held within +-1e9 (not a number gives 0),
/// so that coordinates from extreme prices or scales stay safe to add.
inline int ToInt(double value) {
    if (!(value == value)) return 0;
    return static_cast<int>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

/// Widest pen a stored record may ask for.
inline constexpr int kMaxPenWidth = 100;

/// The geometric pen of a stored pen record (style, width, colour), with the
/// width multiplied by `scale` and held within 0 to kMaxPenWidth.
inline orva::platform::Pen PenFromRecord(const orva::platform::LogPen& record, int scale = 1,
                                         orva::platform::PenCap cap = orva::platform::PenCap::Round) {
    orva::platform::Pen pen = orva::platform::Pen::FromRecord(record, cap);
    pen.width = std::clamp(static_cast<long long>(record.width.x) * scale, 0LL, static_cast<long long>(kMaxPenWidth));
    return pen;
}

}  // namespace orva::chartview::support

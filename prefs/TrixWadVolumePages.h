#pragma once
// The settings pages of the TRIX (whose trigger period also advances the
// book's hidden sequence), the Williams' accumulation/distribution (its
// average's visibility is the style of the average's pen) and the volume
// and open interest (its settings record; nothing there is computed).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kTrixKind = 27, kTrixSystem = 21;
inline constexpr int kWadKind = 0, kWadSystem = 10;
inline constexpr int kVolumeKind = 29;

/// The TRIX trigger period that, entered while the hidden sequence's first
/// step is set, sets its second step.
inline constexpr std::int32_t kTrixHiddenTrigger = 42;

namespace trix {
inline constexpr int kPeriod = 573, kTriggerPeriod = 574, kDisplayAs = 271;
}  // namespace trix
namespace wad {
inline constexpr int kShowAverage = 402, kPeriod = 573, kUseWilliams = 418, kAverageStyle = 822;
}  // namespace wad
namespace volume {
inline constexpr int kUseBoth = 315, kClosedHigher = 455, kClosedLower = 484, kSameScale = 362, kInStatusBar = 415;
}  // namespace volume

const PageDef& TrixPageDef();
const PageDef& WadPageDef();
const PageDef& VolumePageDef();

}  // namespace orva::prefs

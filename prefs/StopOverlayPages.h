#pragma once
// The settings pages of the two stop overlays: the ATR stop (a bad period or
// factor is replaced in the edit by its default, with a beep; it drives the
// Autopilot as system 25; its arrow controls exist but stay hidden) and the
// parabolic SAR (three accelerations under the common period rule).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kAtrStopKind = 39;
inline constexpr int kAtrStopSystem = 25;
inline constexpr int kParabolicSarKind = 72;
inline constexpr int kParabolicSarSystem = 4;

namespace atrstop {
inline constexpr int kPeriod = 1228, kPeriodSpin = 1817, kFactor = 1229, kFactorSpin = 1819;
inline constexpr int kStyle = 286, kColour = 444, kShowArrow = 282, kArrowColour = 1232;
inline constexpr int kArrowHeading = 877, kShowArrowLabel = 1137, kArrowColourLabel = 1138;
/// What replaces a period or factor that is not above 0.
inline constexpr std::int32_t kDefaultPeriod = 20;
inline constexpr double kDefaultFactor = 2.0;
}  // namespace atrstop

namespace psar {
inline constexpr int kInitial = 564, kAdditional = 560, kLimit = 565;
inline constexpr int kStyle = 286, kColour = 444, kShowArrow = 282, kArrowColour = 445;
}  // namespace psar

const PageDef& AtrStopPageDef();
const PageDef& ParabolicSarPageDef();

}  // namespace orva::prefs

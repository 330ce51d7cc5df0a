#pragma once
// The settings pages of the stochastic RSI, the slow stochastics (its
// settings record) and the ultimate oscillator: one shape of periods, a
// line, percentage thresholds whose first two rows are the arrows' levels,
// and the arrows.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kSrsiKind = 24, kSrsiSystem = 20;
inline constexpr int kSstoKind = 25, kSstoSystem = 6;
inline constexpr int kUltKind = 28, kUltSystem = 22;

namespace stochastic {
inline constexpr int kPeriod = 573, kSecondPeriod = 574, kThirdPeriod = 575;
inline constexpr int kSrsiCalculation = 271, kSstoCalculation = 242;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdColour = 250;
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace stochastic

const PageDef& SrsiPageDef();
const PageDef& SstoPageDef();
const PageDef& UltPageDef();

}  // namespace orva::prefs

#pragma once
// The settings pages of the % Bollinger Bands (its bands' period, width,
// averaging and price), the price volume oscillator (two periods and a
// trigger) and the rate of change (one period, no arrows).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kPercentBKind = 18, kPercentBSystem = 9;
inline constexpr int kPvoKind = 20, kPvoSystem = 18;
inline constexpr int kRocKind = 21;

namespace percentb {
inline constexpr int kPeriod = 573, kDeviation = 574, kType = 295, kData = 260, kDisplayAs = 271;
}  // namespace percentb
namespace pvo {
inline constexpr int kPeriod1 = 573, kPeriod2 = 574, kTrigger = 575;
}  // namespace pvo

const PageDef& PercentBPageDef();
const PageDef& PvoPageDef();
const PageDef& RocPageDef();

}  // namespace orva::prefs

#pragma once
// The settings pages of the pivot points overlay (its five lines, the
// calculation, which periods' pivots are drawn, a moving average of the pivot
// and the texts' font and colours) and of the volume-by-price overlay (the
// colours, the bars' length and how many bars it takes in and draws). Both
// edit fields of the chart's settings records.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kPivotPointsKind = 50;
inline constexpr int kVolumeByPriceKind = 38;

namespace pivot {
/// The five lines (second resistance .. second support): display checks and the pens' controls.
inline constexpr int kShow[] = {390, 376, 386, 377, 391};
inline constexpr int kColour[] = {460, 470, 471, 461, 462};
inline constexpr int kStyle[] = {818, 828, 829, 819, 820};
inline constexpr int kWidth[] = {845, 855, 856, 846, 847};
inline constexpr int kCalculation = 242, kHistorical = 379, kDaily = 375, kWeekly = 403, kMonthly = 383;
inline constexpr int kShowAverage = 360, kAveragePeriod = 568, kTextColour = 245, kBackground = 246;
}  // namespace pivot

namespace vbp {
inline constexpr int kUp = 962, kDown = 963, kLength = 959, kLengthText = 961;
inline constexpr int kBarsBack = 512, kBarsBackSpin = 1817, kBars = 960, kBarsSpin = 1819;
inline constexpr int kCountSpinEnd = 32767;
}  // namespace vbp

const PageDef& PivotPointsPageDef();
const PageDef& VolumeByPricePageDef();

}  // namespace orva::prefs

#pragma once
// The settings page of the Moving Average Convergence / Divergence study:
// its periods, what the panel charts and how, its pens, the Bollinger bands
// on the MACD, the four threshold rows and the buy/sell arrows.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kMacdKind = 11;
/// The Autopilot's signal system of the MACD.
inline constexpr int kMacdSystem = 5;
/// The series id the page's computing changes name (a line of the MACD group).
inline constexpr int kMacdSeries = 44;

/// Control identifiers that the page's rules name.
namespace macd {
inline constexpr int kPeriod1 = 573, kPeriod2 = 574, kTriggerPeriod = 575;
inline constexpr int kChartMode = 490, kDisplayAs = 272;
inline constexpr int kTriggerColour = 465, kTriggerStyle = 823, kTriggerWidth = 901, kFilterZero = 310;
inline constexpr int kTrigger = 411, kBands = 899, kBandPeriod = 512, kStdDev = 900;
inline constexpr int kBandColour = 895, kBandStyle = 896, kBandWidth = 897, kNeutralColour = 898;
inline constexpr int kShowArrow = 282, kArrowColour = 447;
inline constexpr int kThresholdShown = 405, kThresholdValue = 553, kThresholdMode = 287, kThresholdColour = 250;
}  // namespace macd

const PageDef& MacdPageDef();

}  // namespace orva::prefs

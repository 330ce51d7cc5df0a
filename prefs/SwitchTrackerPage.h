#pragma once
// The settings page of the Herd Tide overlay (the switch tracker): the
// sensitivity slider whose complement to 100 is the overlay's period, the
// formula (three of which bring band settings of their own, shown only for
// that formula), the colours, the blue light, the history shown, the arrow
// filters (the third forces the first) and the band line. Every computing
// setting drives the Autopilot's Herd Tide system.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kSwitchTrackerKind = 30;
inline constexpr int kSwitchTrackerSystem = 1;

namespace swtc {
inline constexpr int kSlider = 777, kSensitivity = 902, kStyle = 286, kFormula = 274;
inline constexpr int kBullish = 457, kNeutral = 488, kBearish = 476, kBlueLight = 283, kBlueColour = 449;
inline constexpr int kFullHistory = 378, kShownBars = 542, kShownBarsSpin = 1927;
// the Bollinger group
inline constexpr int kBandPeriod = 573, kBandPeriodSpin = 937, kBandType = 295, kBandData = 260;
inline constexpr int kDeviation = 572, kDeviationSpin = 938, kBandHeading = 918;
// the Keltner group
inline constexpr int kKeltnerPeriod = 574, kKeltnerPeriodSpin = 1820, kKeltnerType = 940;
inline constexpr int kOriginal = 729, kAtr = 731, kAtrPeriod = 575, kAtrPeriodSpin = 1822, kAtrMultiple = 577;
inline constexpr int kKeltnerHeading = 923, kAtrPeriodLabel = 929, kAtrMultipleLabel = 928;
// the 10 x 8 group
inline constexpr int kMacType1 = 299, kMacData1 = 261, kMacType2 = 303, kMacData2 = 268, kMacHeading = 930;
// the band line
inline constexpr int kBandLine = 917, kBandColour = 946, kBandStyle = 947, kBandWidth = 948;
// arrows and filters
inline constexpr int kShowArrow = 282, kArrowColour = 445;
inline constexpr int kInsideDays = 873, kHigherLower = 310, kHigherHigh = 884, kAllChanges = 885;
inline constexpr int kBarsBefore = 886, kBarsBeforeCount = 936, kBarsBeforeSpin = 1821, kReverse = 887;
}  // namespace swtc

/// The controls of each formula's group (shown only for that formula) and of the band line.
std::span<const int> SwitchTrackerGroup(int formula);
std::span<const int> SwitchTrackerBandLine();

const PageDef& SwitchTrackerPageDef();

}  // namespace orva::prefs

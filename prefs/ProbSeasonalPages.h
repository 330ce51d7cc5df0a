#pragma once
// The settings pages of the two studies the seasonal computation draws from
// the same contract month of past years: the market probability (its year
// count) and the seasonals (two trend lines with their year counts, the
// filled background, the scaling range).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kProbabilityKind = 19, kSeasonalsKind = 23;

namespace seasonal {
inline constexpr int kProbabilityYears = 305, kYears1 = 306, kYears2 = 307;
inline constexpr int kTrend1 = 363, kTrend2 = 365, kFill = 338, kFillColour = 465;
inline constexpr int kFillTrend1 = 740, kFillTrend2 = 741, kScaleEntire = 734, kScaleLast12 = 735;
}  // namespace seasonal

const PageDef& ProbabilityPageDef();
const PageDef& SeasonalsPageDef();

}  // namespace orva::prefs

#pragma once
// The settings page of the historical averages overlay: two averages of the
// chart's contract month over a number of past years, each with its years
// (chosen or typed in a list of 1 to 20), a "Weighted" switch, a display
// check and a pen.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kHistoricalAveragesKind = 68;

namespace histavg {
inline constexpr int kShow1 = 363, kWeighted1 = 416, kYears1 = 306, kColour1 = 460;
inline constexpr int kShow2 = 365, kWeighted2 = 417, kYears2 = 307, kWidth2 = 849;
}  // namespace histavg

const PageDef& HistoricalAveragesPageDef();

}  // namespace orva::prefs

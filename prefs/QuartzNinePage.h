#pragma once
// The settings page of the Quartz Nine study: one row per line (the chart's
// contract month and the six that follow it), each named after its month
// with a switch and the line's pen, and the two drawing switches. Nothing
// here recomputes the study. A row without a month reads "Doesn't exist"
// and is disabled.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kQuartzNineKind = 35;
inline constexpr int kQuartzNineRows = 7;

namespace quartz {
inline constexpr int kShow[kQuartzNineRows] = {310, 311, 312, 313, 314, 315, 316};
inline constexpr int kColour[kQuartzNineRows] = {460, 908, 464, 465, 466, 467, 468};
inline constexpr int kStyle[kQuartzNineRows] = {818, 909, 822, 823, 824, 825, 826};
inline constexpr int kWidth[kQuartzNineRows] = {845, 910, 849, 850, 851, 852, 853};
inline constexpr int kDifference = 873, kInvert = 917;
}  // namespace quartz

const PageDef& QuartzNinePageDef();

}  // namespace orva::prefs

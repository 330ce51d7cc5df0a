#pragma once
// The settings page of the moving-averages overlay: six lines, each with a
// display check, a pen, a period that also takes a drawing offset ("50 3"),
// an averaging type and a price field; and the overlay's buy/sell arrows.
// The Autopilot trades the cross of the first two lines, so a change of what
// those two compute marks it.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kMovingAveragesKind = 97;
inline constexpr int kMovingAveragesSystem = 23;
inline constexpr int kMovingAverageLines = 6;

namespace movavg {
/// Per line i (0 to 5): the check box, the pen's three controls, the period edit, the type and price lists.
inline constexpr int kShow[] = {368, 369, 370, 371, 372, 373};
inline constexpr int kColour[] = {460, 470, 471, 461, 462, 463};
inline constexpr int kStyle[] = {818, 828, 829, 819, 820, 821};
inline constexpr int kWidth[] = {845, 855, 856, 846, 847, 848};
inline constexpr int kPeriod[] = {573, 574, 575, 576, 577, 578};
inline constexpr int kType[] = {296, 297, 298, 299, 300, 301};
inline constexpr int kData[] = {261, 262, 263, 264, 265, 266};
inline constexpr int kShowArrow = 282, kArrowColour = 445;
}  // namespace movavg

const PageDef& MovingAveragesPageDef();

}  // namespace orva::prefs

#pragma once
// The settings pages of the Know Sure Thing (four rate-of-change components
// with their averages, a trigger, one calculation type) and of the two
// option studies, the options strike value and the strike price, whose
// strike list chooses the option the chart follows.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kKstKind = 10, kKstSystem = 14;
inline constexpr int kOsvKind = 15, kStrikeKind = 26;

namespace kst {
inline constexpr int kPeriods[] = {579, 580, 581, 582};
inline constexpr int kRocPeriods[] = {588, 589, 590, 591};
inline constexpr int kTriggerPeriod = 573, kType = 295, kCalculation = 242;
inline constexpr int kModeIds[] = {287, 291, 292, 293};
}  // namespace kst
namespace strike {
inline constexpr int kList = 285;
inline constexpr int kModeIds[] = {288, 289, 290, 294};
}  // namespace strike

const PageDef& KstPageDef();
const PageDef& OsvPageDef();
const PageDef& StrikePageDef();

}  // namespace orva::prefs

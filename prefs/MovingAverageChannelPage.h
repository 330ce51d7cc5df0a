#pragma once
// The settings page of the 10 x 8 and 3 x 3 moving-average overlay: two
// pairs of average lines, each pair with a display check and each line with
// a pen, an averaging type and a price field.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kMovingAverageChannelKind = 96;

namespace channel {
inline constexpr int kShow10x8 = 364, kShow3x3 = 367;
/// Per line (10 x 8 line 1, line 2, 3 x 3 line 1, line 2): the pen's controls and the type and price lists.
inline constexpr int kColour[] = {460, 470, 471, 461};
inline constexpr int kStyle[] = {818, 828, 829, 819};
inline constexpr int kWidth[] = {845, 855, 856, 846};
inline constexpr int kType[] = {295, 302, 303, 304};
inline constexpr int kData[] = {260, 267, 268, 269};
}  // namespace channel

const PageDef& MovingAverageChannelPageDef();

}  // namespace orva::prefs

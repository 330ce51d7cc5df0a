#pragma once
// The settings pages of two line overlays: Crest Lines (two periods that can
// be typed or set with two sliders keeping the first below the second, its
// pens and buy/sell arrows; it can drive the Autopilot) and the Alligator
// (three shifted averages: jaws, teeth and lips).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kCrestLinesKind = 31;
inline constexpr int kCrestLinesSystem = 0;
inline constexpr int kAlligatorKind = 32;
/// The highest period the second Crest Lines slider reaches (a typed period may be higher).
inline constexpr int kCrestLinesSliderEnd = 40;

namespace crest {
inline constexpr int kPeriod1 = 573, kPeriod2 = 574, kSlider1 = 885, kSlider2 = 886;
inline constexpr int kLine1Colour = 460, kLine2Style = 822, kPredictWidth = 850;
inline constexpr int kShowArrow = 282, kArrowColour = 446;
}  // namespace crest

namespace alligator {
inline constexpr int kJawsPeriod = 583, kJawsShift = 592, kTeethPeriod = 585, kTeethShift = 594;
inline constexpr int kLipsPeriod = 584, kLipsShift = 593, kType = 295, kData = 260;
inline constexpr int kJawsColour = 460, kTeethStyle = 822, kLipsWidth = 850;
}  // namespace alligator

const PageDef& CrestLinesPageDef();
const PageDef& AlligatorPageDef();

}  // namespace orva::prefs

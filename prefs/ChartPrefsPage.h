#pragma once
// The chart preferences page: how the active chart itself looks (price bars
// and their colours, grid and day lines, the contract's marks, the price
// ruler, the cursor, last-price and cash-price lines, the on-screen text,
// scrolling, the span of the buy/sell arrows, autoscaling, printing). Its
// settings are the chart's display section (-1); it has no study, no
// invalidation and no Autopilot rule.
#include "prefs/PageEngine.h"

namespace orva::prefs {

/// Control identifiers that the page's own rules name.
namespace chartpage {
inline constexpr int kHudSize = 273, kHudFace = 604, kHudBold = 427, kHudItalic = 431;
inline constexpr int kRulerSize = 274, kRulerFace = 605;
inline constexpr int kFullContract = 757, kLast = 759, kMonths = 671;
inline constexpr int kBarType = 239, kRulerCount = 1018, kRulerCountSpin = 1019;
inline constexpr int kCursor = 318, kDayOfWeek = 270, kCompare = 244, kHighlight = 276;
}  // namespace chartpage

/// The least and greatest ruler price mark count.
inline constexpr int kLeastRulerCount = 2;
inline constexpr int kMostRulerCount = 20;

const PageDef& ChartPrefsPageDef();

/// The stored bar type codes of the "Price Bar Type" list's items, in item order.
std::span<const int> BarTypeCodes();

}  // namespace orva::prefs

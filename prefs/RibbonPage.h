#pragma once
// The settings page of the ribbon study, which a chart holds twice with
// separate settings: as an indicator panel (kind 34) and as an overlay on the
// price bars (kind 99). One table serves both; each host has its own page.
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kRibbonIndicatorKind = 34;
inline constexpr int kRibbonOverlayKind = 99;

namespace ribbon {
inline constexpr int kBaseLength = 1707, kIncrement = 1708, kFastColour = 1709, kSlowColour = 1220;
inline constexpr int kFastStyle = 286, kFastWidth = 1325;
}  // namespace ribbon

/// The page of the indicator ribbon (true) or of the overlay ribbon (false).
const PageDef& RibbonPageDef(bool asIndicator);

}  // namespace orva::prefs

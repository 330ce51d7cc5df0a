#pragma once
// The settings pages of the band overlays drawn over the price bars: the
// Bollinger bands, the Donchian channels and the Keltner bands. Their main period edit also takes
// a drawing offset ("20 5": period 20, drawn 5 bars to the right).
#include "prefs/PageEngine.h"

namespace orva::prefs {

inline constexpr int kBollingerKind = 94;
inline constexpr int kDonchianKind = 95;
inline constexpr int kKeltnerKind = 33;

/// Control identifiers that the pages' rules name.
namespace band {
inline constexpr int kPeriod = 573, kLowerPeriod = 574;
inline constexpr int kType = 295, kData = 260;
inline constexpr int kDeviation = 572;
inline constexpr int kOriginal = 729, kAtr = 730, kAtrPeriod = 574, kAtrMultiple = 575;
inline constexpr int kUpperColour = 460, kUpperStyle = 818, kUpperWidth = 845;
inline constexpr int kMiddleColour = 464, kMiddleStyle = 822, kMiddleWidth = 849;
inline constexpr int kLowerColour = 465, kLowerStyle = 823, kLowerWidth = 850;
}  // namespace band

/// What the Bollinger "% Deviation" stores, with a beep, when its text is not a number above 0.
inline constexpr double kBollingerDeviationFallback = 200.0;
/// What the Keltner "x" stores, with a beep, when its text is not a number above 0 (its factory value).
inline constexpr double kKeltnerMultipleFallback = 2.5;

const PageDef& BollingerPageDef();
const PageDef& DonchianPageDef();
const PageDef& KeltnerPageDef();

}  // namespace orva::prefs

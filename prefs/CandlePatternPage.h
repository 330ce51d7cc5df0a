#pragma once
// The settings page of the candlestick auto-recognition overlay: each of the
// ten pattern pairs switched on or off with its length and ratio parameters,
// the look of the marks (highlight, texts and their font, arrows), the two
// signal filters and the two trend averages. Its eleven "Q-Calc" buttons,
// enabled while the chart's strategy trades the candle system, search the
// best parameters of their pattern (PatternQCalc).
#include "prefs/PageEngine.h"

namespace orva::prefs {

namespace pattern {
/// The pattern rows' check boxes, in the page's order (hammer first).
inline constexpr int kChecks[] = {1950, 873, 874, 875, 876, 877, 881, 880, 878, 879};
inline constexpr int kHammerRatio = 1951, kHammerRatioSpin = 1952, kHammerLength = 1953, kHammerLengthSpin = 1955;
inline constexpr int kStarRatio = 512, kStarRatioSpin = 1817, kStarLength = 513;
inline constexpr int kMorningLong = 514, kMorningShort = 515, kDojiLong = 516, kPiercingLong = 518;
inline constexpr int kEngulfingShort = 519, kSoldiersLong = 520, kHaramiLong = 521;
inline constexpr int kOutsideShort = 1971, kOutsideShortSpin = 1972, kInsideLong = 1969, kInsideLongSpin = 1970;
inline constexpr int kHighlight = 917, kHighlightColour = 949, kHighlightStyle = 950, kHighlightWidth = 951;
inline constexpr int kFontColour = 245, kShowText = 392, kAbbreviate = 955, kShowArrow = 282, kArrowColour = 445;
inline constexpr int kReverse = 310, kOneForEach = 953, kShowAverages = 952;
inline constexpr int kAverage1Colour = 1956, kAverage1Style = 1957, kAverage1Width = 1325;
inline constexpr int kAverage1Period = 1958, kAverage1Spin = 1967, kAverage1Type = 1959, kAverage1Data = 1960;
inline constexpr int kAverage2Colour = 1961, kAverage2Style = 1962, kAverage2Width = 1966;
inline constexpr int kAverage2Period = 1963, kAverage2Spin = 1968, kAverage2Type = 1964, kAverage2Data = 1965;
/// The Q-Calc buttons (the trend averages' is 220).
inline constexpr int kQCalcButtons[] = {1973, 213, 214, 215, 216, 217, 218, 219, 1974, 1975, 220};
inline constexpr int kAveragesQCalc = 220;
}  // namespace pattern

const PageDef& CandlePatternPageDef();

/// Enables the Q-Calc buttons as the chart's strategy and patterns allow:
/// none unless the strategy trades the candle system; then every button but
/// those of the patterns switched off (the averages' button always).
void UpdatePatternQCalcButtons(PageEngine& engine);
/// Disables every Q-Calc button (while a search runs), or enables them as the chart allows.
void EnablePatternQCalcButtons(PageEngine& engine, bool enable);

}  // namespace orva::prefs

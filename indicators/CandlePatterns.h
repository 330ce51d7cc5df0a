#pragma once
// Candlestick pattern recognition: ten bearish and ten bullish patterns found
// on a chart's daily bars, one code per bar, the two trend averages that tell a
// rising market from a falling one, and the candle-pattern signal bit. The
// chart runs ScanCandlePatterns over its bar source with its settings; the
// pattern tests are free functions over CandleBar views so that they can be
// tried one by one.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/BarSource.h"
#include "indicators/IndicatorEngine.h"

namespace orva::indicators {

/// One bar seen as a candle; prices are read through the engine's selectors
/// (so a spread chart's high and low are its close).
class CandleBar {
public:
    CandleBar(std::size_t bar, const BarSource& bars, const IndicatorEngine& engine);
    /// Bar `bar` with prices already read through the engine.
    CandleBar(std::size_t bar, const Ohlc& prices);

    std::size_t Bar() const { return bar_; }
    double Open() const { return open_; }
    double High() const { return high_; }
    double Low() const { return low_; }
    double Close() const { return close_; }

    double BodyTop() const { return top_; }
    double BodyBottom() const { return bottom_; }
    double BodyHeight() const { return top_ - bottom_; }
    double BodyMiddle() const { return (top_ + bottom_) / 2.0; }
    double UpperShadow() const { return high_ - top_; }
    double LowerShadow() const { return bottom_ - low_; }
    /// Close above (below) the open; a bar with close = open is neither.
    bool IsBullish() const { return close_ > open_; }
    bool IsBearish() const { return close_ < open_; }
    /// bottom < price < top.
    bool BodyContains(double price) const { return bottom_ < price && price < top_; }
    /// This body reaches strictly above and strictly below the other's.
    bool Engulfs(const CandleBar& other) const { return top_ > other.top_ && bottom_ < other.bottom_; }
    bool IsAtOrBelow(const CandleBar& other) const { return top_ <= other.bottom_; }
    bool IsAtOrAbove(const CandleBar& other) const { return bottom_ >= other.top_; }
    /// Body height at most 3 x.
    bool HasSmallBody(double x) const { return BodyHeight() <= 3.0 * x; }
    /// Bearish: bottom at or below the other's body middle; otherwise top at or above it.
    bool ReachesMiddleOf(const CandleBar& other) const {
        return IsBearish() ? bottom_ <= other.BodyMiddle() : top_ >= other.BodyMiddle();
    }

private:
    std::size_t bar_;
    double open_, high_, low_, close_, top_, bottom_;
};

// The pattern tests: c0 is the bar examined, c1 the bar before, c2 the one
// before that. Lengths are already multiplied by the tick size t.
bool IsHammerShape(const CandleBar& c0, double largestBody, double ratio, double t);
bool IsShootingStar(const CandleBar& c0, const CandleBar& c1, double largestBody, double ratio, double t);
bool IsInvertedHammer(const CandleBar& c0, const CandleBar& c1, double largestBody, double ratio, double t);
bool IsEveningStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double smallestFirstBody,
                   double largestStarBody, double t);
bool IsMorningStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double smallestFirstBody,
                   double largestStarBody, double t);
bool IsEveningDojiStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double smallestFirstBody,
                       double t);
bool IsMorningDojiStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double smallestFirstBody,
                       double t);
bool IsDarkCloud(const CandleBar& c0, const CandleBar& c1, double smallestBody);
bool IsPiercingLine(const CandleBar& c0, const CandleBar& c1, double smallestBody);
bool IsBearishEngulfing(const CandleBar& c0, const CandleBar& c1, double largestEngulfedBody);
bool IsBullishEngulfing(const CandleBar& c0, const CandleBar& c1, double largestEngulfedBody);
bool IsBearishHarami(const CandleBar& c0, const CandleBar& c1, double smallestFirstBody);
bool IsBullishHarami(const CandleBar& c0, const CandleBar& c1, double smallestFirstBody);
bool IsThreeOutsideDown(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double length);
bool IsThreeOutsideUp(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double length);
bool IsThreeInsideDown(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double length);
bool IsThreeInsideUp(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double length);
bool IsThreeBlackCrows(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double length);
bool IsThreeWhiteSoldiers(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double length);

/// Pattern codes (the value of the pattern series at a bar): positive bearish,
/// negative bullish, 0 none.
namespace candle_pattern {
inline constexpr int kHangingMan = 1;
inline constexpr int kShootingStar = 3;
inline constexpr int kEveningStar = 4;
inline constexpr int kEveningDojiStar = 5;
inline constexpr int kDarkCloud = 6;
inline constexpr int kBearishEngulfing = 7;
inline constexpr int kThreeOutsideDown = 8;
inline constexpr int kBearishHarami = 9;
inline constexpr int kThreeInsideDown = 10;
inline constexpr int kThreeBlackCrows = 11;
inline constexpr int kHammer = -1;
inline constexpr int kInvertedHammer = -3;
inline constexpr int kMorningStar = -4;
inline constexpr int kMorningDojiStar = -5;
inline constexpr int kPiercingLine = -6;
inline constexpr int kBullishEngulfing = -7;
inline constexpr int kThreeOutsideUp = -8;
inline constexpr int kBullishHarami = -9;
inline constexpr int kThreeInsideUp = -10;
inline constexpr int kThreeWhiteSoldiers = -11;
}  // namespace candle_pattern

/// The name and abbreviation the chart shows for a code.
struct CandlePatternName {
    int code;
    std::string_view name;
    std::string_view abbreviation;
};
std::span<const CandlePatternName> CandlePatternNames();
/// Empty for 0, 2 and any code outside -11 to 11.
std::optional<CandlePatternName> FindCandlePatternName(int code);

/// The chart's pattern settings (lengths in ticks, ratios as plain numbers),
/// with their factory values.
struct CandlePatternSettings {
    bool hammerHangingMan = true;     ///< "PAT_HHM_ENABLED"
    bool shootingStar = true;         ///< "PAT_SSH": shooting star and inverted hammer
    bool star = true;                 ///< "PAT_EMS": evening and morning star
    bool dojiStar = true;             ///< "PAT_DS"
    bool darkCloudPiercing = true;    ///< "PAT_DP"
    bool engulfing = true;            ///< "PAT_E"
    bool threeOutside = true;         ///< "PAT_3O"
    bool harami = true;               ///< "PAT_H"
    bool threeInside = true;          ///< "PAT_3I"
    bool threeCrowsSoldiers = true;   ///< "PAT_3BW"
    int hammerLargestBody = 500;      ///< "PAT_HHM_SMALL_BODY"
    double hammerShadowRatio = 2.0;   ///< "PAT_HHM_SHADOW"
    int shootingLargestBody = 500;    ///< "PAT_CL"
    double shootingShadowRatio = 2.0; ///< "PAT_WBP"
    int starFirstBody = 1;            ///< "PAT_BL"
    int starLargestBody = 500;        ///< "PAT_SML"
    int dojiFirstBody = 1;            ///< "PAT_DML"
    int piercingBody = 1;             ///< "PAT_PCL"
    int engulfedBody = 500;           ///< "PAT_EL"
    int haramiFirstBody = 1;          ///< "PAT_HBL"
    int threeOutsideBody = 500;       ///< "PAT_3OU3OD_SHORT"
    int threeInsideBody = 1;          ///< "PAT_3IU3OD_LONG"
    int threeCrowsBody = 1;           ///< "PAT_BWR"
    bool reverse = false;             ///< "PAT_FILTER_REV": signal the opposite side
    bool alternation = true;          ///< "PAT_FILTER_ONEFOR": alternate bearish and bullish
    int average1Type = 0, average1Field = 3, average1Period = 14;   ///< "PAT_TYPE_MA", "PAT_DATA_MA", "PAT_PERIOD_MA"
    int average2Type = 0, average2Field = 3, average2Period = 28;  ///< "PAT_TYPE_MA2", "PAT_DATA_MA2", "PAT_PERIOD_MA2"
};

/// What a scan leaves for the next one.
struct CandleScanState {
    bool lastBullish = false;  ///< the last pattern marked was bullish
    bool marked = false;       ///< some pattern has been marked
};

/// Scans every bar but the last: fills the pattern series (one code per bar),
/// the two trend averages and the candle-pattern bit (0x20000000 at line 10,
/// kind 4) of the signal slots, appending slots that are missing; the state
/// records whether the last pattern marked was bullish. A bar's pattern
/// depends on that bar and the two before it only, so a call continues at
/// the first bar the previous scan left out (the last stored one) with the
/// state it left; an empty pattern series, or more stored codes than bars,
/// scans from bar 0. tickSize multiplies the lengths.
void ScanCandlePatterns(const IndicatorEngine& engine, const BarSource& bars, double tickSize,
                        const CandlePatternSettings& settings, Series& patterns, Series& average1, Series& average2,
                        SignalSlots& signals, CandleScanState& state);

}  // namespace orva::indicators

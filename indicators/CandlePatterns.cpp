/*
 * Recognises candlestick patterns over the last one to three bars and marks them as buy or sell
 * signals. ScanCandlePatterns compares two moving averages at each bar: a rising market is
 * searched by BearishPattern, a falling one by BullishPattern, and these try the Is... tests in a
 * fixed order with lengths converted from ticks to price units. In the tests c0 is the newest bar,
 * c1 the one before and c2 the one before that. The scan resumes from the size of the stored
 * pattern series, so that series, the averages, the signals and the CandleScanState must be passed
 * back together from call to call.
 */
#include "indicators/CandlePatterns.h"

#include <algorithm>
#include <array>

#include "indicators/EngineSupport.h"

namespace orva::indicators {

// Reads the prices through the engine; the constructor below takes prices already at hand, which
// the scan uses with its price cache.
CandleBar::CandleBar(std::size_t bar, const BarSource& bars, const IndicatorEngine& engine) : bar_(bar) {
    const Ohlc o = engine.OhlcOf(bars, bar);
    open_ = o.open;
    high_ = o.high;
    low_ = o.low;
    close_ = o.close;
    top_ = std::max(open_, close_);
    bottom_ = std::min(open_, close_);
}

CandleBar::CandleBar(std::size_t bar, const Ohlc& o)
    : bar_(bar), open_(o.open), high_(o.high), low_(o.low), close_(o.close) {
    top_ = std::max(open_, close_);
    bottom_ = std::min(open_, close_);
}

// One shape serves both sides: the scan calls it a hanging man in a rising market and a hammer in
// a falling one. With a body height of 2 and r = 2, k is 4, so the lower shadow must be at least 4
// and the upper at most 0.5. s is the largest body allowed.
bool IsHammerShape(const CandleBar& c0, double s, double r, double t) {
    const double k = c0.BodyHeight() * r;
    return !c0.HasSmallBody(t) && c0.BodyHeight() <= s && c0.LowerShadow() >= k && c0.UpperShadow() <= k / 8.0;
}

// The hammer's shadow limits turned upside down, with two conditions on the bar before: it must be
// bullish and c0 must lie at or above it.
bool IsShootingStar(const CandleBar& c0, const CandleBar& c1, double s, double r, double t) {
    const double k = c0.BodyHeight() * r;
    return !c0.HasSmallBody(t) && c1.IsBullish() && c0.IsAtOrAbove(c1) && c0.BodyHeight() <= s &&
           c0.UpperShadow() >= k && c0.LowerShadow() <= k / 8.0;
}

// Same shadows as the shooting star, but after a bearish bar and with no condition on where c0
// lies relative to c1.
bool IsInvertedHammer(const CandleBar& c0, const CandleBar& c1, double s, double r, double t) {
    const double k = c0.BodyHeight() * r;
    return !c0.HasSmallBody(t) && c1.IsBearish() && c0.BodyHeight() <= s && c0.UpperShadow() >= k &&
           c0.LowerShadow() <= k / 8.0;
}

// x is the least body of c2. The middle bar must have a small body here and must not in
// IsEveningStar, so for the same t no three bars pass both. c0 need only be bearish; it does not
// have to reach the middle of c2.
bool IsEveningDojiStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double t) {
    return c1.HasSmallBody(t) && c2.IsBullish() && c2.BodyHeight() >= x && c1.IsAtOrAbove(c2) && c0.IsBearish();
}

bool IsMorningDojiStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double t) {
    return c1.HasSmallBody(t) && c2.IsBearish() && c2.BodyHeight() >= x && c1.IsAtOrBelow(c2) && c0.IsBullish();
}

// x is the least body of c2 and y the largest of c1, the star, which must still be more than a
// small body. c0 has to reach back to the middle of c2.
bool IsEveningStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double y, double t) {
    return !c1.HasSmallBody(t) && c1.BodyHeight() <= y && c2.IsBullish() && c2.BodyHeight() >= x &&
           c1.IsAtOrAbove(c2) && c0.IsBearish() && c0.ReachesMiddleOf(c2);
}

bool IsMorningStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double y, double t) {
    return !c1.HasSmallBody(t) && c1.BodyHeight() <= y && c2.IsBearish() && c2.BodyHeight() >= x &&
           c1.IsAtOrBelow(c2) && c0.IsBullish() && c0.ReachesMiddleOf(c2);
}

// c0 opens above the whole range of c1, not just its body, then closes inside that body below its
// middle. If c1 has a high of 15 and a body middle of 12, c0 must open above 15 and close below
// 12. x is the least body of both bars.
bool IsDarkCloud(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBullish() && c1.BodyHeight() >= x && c0.IsBearish() && c0.BodyHeight() >= x && c0.Open() > c1.High() &&
           c1.BodyContains(c0.Close()) && c1.BodyMiddle() > c0.Close();
}

bool IsPiercingLine(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBearish() && c1.BodyHeight() >= x && c0.IsBullish() && c0.BodyHeight() >= x && c0.Open() < c1.Low() &&
           c1.BodyContains(c0.Close()) && c0.Close() > c1.BodyMiddle();
}

// Here x is an upper limit, on the engulfed body of c1. In the harami tests it is a lower limit,
// on the c1 body that does the engulfing.
bool IsBearishEngulfing(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBullish() && c0.IsBearish() && c1.BodyHeight() <= x && c0.Engulfs(c1);
}

bool IsBullishEngulfing(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBearish() && c0.IsBullish() && c1.BodyHeight() <= x && c0.Engulfs(c1);
}

// The engulfing test with the roles exchanged: the older bar c1 engulfs the newer c0.
bool IsBearishHarami(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBullish() && c1.BodyHeight() >= x && c0.IsBearish() && c1.Engulfs(c0);
}

bool IsBullishHarami(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBearish() && c0.IsBullish() && c1.Engulfs(c0) && c1.BodyHeight() >= x;
}

// An engulfing pair one bar back (c1 over c2), confirmed by a bearish c0 with a strictly lower
// close. x therefore limits the body of c2, the oldest bar.
bool IsThreeOutsideDown(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBearishEngulfing(c1, c2, x) && c0.IsBearish() && c0.Close() < c1.Close();
}

bool IsThreeOutsideUp(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBullishEngulfing(c1, c2, x) && c0.IsBullish() && c0.Close() > c1.Close();
}

// Built like IsThreeOutsideDown but on a harami pair, so x is the least body of c2.
bool IsThreeInsideDown(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBearishHarami(c1, c2, x) && c0.IsBearish() && c0.Close() < c1.Close();
}

bool IsThreeInsideUp(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBullishHarami(c1, c2, x) && c0.IsBullish() && c0.Close() > c1.Close();
}

// Closes must fall strictly from bar to bar, and each newer bar must open within the body of the
// one before, so a gap past that body rules the pattern out.
bool IsThreeBlackCrows(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return c0.IsBearish() && c1.IsBearish() && c2.IsBearish() && c0.BodyHeight() >= x && c1.BodyHeight() >= x &&
           c2.BodyHeight() >= x && c2.Close() > c1.Close() && c1.Close() > c0.Close() && c1.BodyContains(c0.Open()) &&
           c2.BodyContains(c1.Open());
}

bool IsThreeWhiteSoldiers(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return c0.IsBullish() && c1.IsBullish() && c2.IsBullish() && c0.BodyHeight() >= x && c1.BodyHeight() >= x &&
           c2.BodyHeight() >= x && c0.Close() > c1.Close() && c1.Close() > c2.Close() && c1.BodyContains(c0.Open()) &&
           c2.BodyContains(c1.Open());
}

namespace {

// Codes come in pairs, positive for the bearish pattern and negative for its bullish counterpart.
// Names are not unique (7 and -7 are both "Engulfing"), so entries are to be found by code.
constexpr std::array kNames = {
    CandlePatternName{1, "Hanging Man", "HM"},         CandlePatternName{-1, "Hammer", "H"},
    CandlePatternName{3, "Shooting Star", "SS"},       CandlePatternName{-3, "Inverted Hammer", "IH"},
    CandlePatternName{4, "Evening Star", "ES"},        CandlePatternName{-4, "Morning Star", "MS"},
    CandlePatternName{5, "Evening Doji Star", "EDS"},  CandlePatternName{-5, "Morning Doji Star", "MDS"},
    CandlePatternName{6, "Dark Cloud", "DC"},          CandlePatternName{-6, "Piercing Line", "PL"},
    CandlePatternName{7, "Engulfing", "EG"},           CandlePatternName{-7, "Engulfing", "EG"},
    CandlePatternName{8, "3 Outside Down", "3OD"},     CandlePatternName{-8, "3 Outside Up", "3OU"},
    CandlePatternName{9, "Harami", "HR"},              CandlePatternName{-9, "Harami", "HR"},
    CandlePatternName{10, "3 Inside Down", "3ID"},     CandlePatternName{-10, "3 Inside Up", "3IU"},
    CandlePatternName{11, "3 Black Crows", "3BC"},     CandlePatternName{-11, "3 White Soldiers", "3WS"},
};

/// The lengths of the settings in price units (counts of ticks times the tick size).
struct CandleLengths {
    double t, threeCrows, threeOutside, threeInside, dojiFirst, starFirst, starLargest, piercing, engulfed,
        haramiFirst, shootingLargest, hammerLargest;
    // A setting of 10 ticks at a tick size of 0.25 becomes 2.5. t stays one tick and is the limit
    // passed to HasSmallBody.
    CandleLengths(const CandlePatternSettings& s, double tickSize) : t(tickSize) {
        auto ticks = [tickSize](int count) { return static_cast<double>(count) * tickSize; };
        threeCrows = ticks(s.threeCrowsBody);
        threeOutside = ticks(s.threeOutsideBody);
        threeInside = ticks(s.threeInsideBody);
        dojiFirst = ticks(s.dojiFirstBody);
        starFirst = ticks(s.starFirstBody);
        starLargest = ticks(s.starLargestBody);
        piercing = ticks(s.piercingBody);
        engulfed = ticks(s.engulfedBody);
        haramiFirst = ticks(s.haramiFirstBody);
        shootingLargest = ticks(s.shootingLargestBody);
        hammerLargest = ticks(s.hammerLargestBody);
    }
};

// The code of the first pattern switched on that the bars show, in the order
// of precedence (0: none). The tests are tried one at a time and stop at the
// first match.

/// Bearish patterns, looked for in a rising market.
int BearishPattern(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, const CandlePatternSettings& s,
                   const CandleLengths& x) {
    using namespace candle_pattern;
    // The order decides which code a bar gets when several patterns fit, so moving a line changes
    // results. A pattern switched off is passed over and lets a later one match.
    if (s.threeCrowsSoldiers && IsThreeBlackCrows(c0, c1, c2, x.threeCrows)) return kThreeBlackCrows;
    if (s.threeOutside && IsThreeOutsideDown(c0, c1, c2, x.threeOutside)) return kThreeOutsideDown;
    if (s.threeInside && IsThreeInsideDown(c0, c1, c2, x.threeInside)) return kThreeInsideDown;
    if (s.dojiStar && IsEveningDojiStar(c0, c1, c2, x.dojiFirst, x.t)) return kEveningDojiStar;
    if (s.star && IsEveningStar(c0, c1, c2, x.starFirst, x.starLargest, x.t)) return kEveningStar;
    if (s.darkCloudPiercing && IsDarkCloud(c0, c1, x.piercing)) return kDarkCloud;
    if (s.engulfing && IsBearishEngulfing(c0, c1, x.engulfed)) return kBearishEngulfing;
    if (s.harami && IsBearishHarami(c0, c1, x.haramiFirst)) return kBearishHarami;
    if (s.shootingStar && IsShootingStar(c0, c1, x.shootingLargest, s.shootingShadowRatio, x.t)) return kShootingStar;
    if (s.hammerHangingMan && IsHammerShape(c0, x.hammerLargest, s.hammerShadowRatio, x.t)) return kHangingMan;
    return 0;
}

/// Bullish patterns, looked for in a falling market.
int BullishPattern(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, const CandlePatternSettings& s,
                   const CandleLengths& x) {
    using namespace candle_pattern;
    // Keeps the order and the switches of BearishPattern; each switch governs both patterns of its
    // pair.
    if (s.threeCrowsSoldiers && IsThreeWhiteSoldiers(c0, c1, c2, x.threeCrows)) return kThreeWhiteSoldiers;
    if (s.threeOutside && IsThreeOutsideUp(c0, c1, c2, x.threeOutside)) return kThreeOutsideUp;
    if (s.threeInside && IsThreeInsideUp(c0, c1, c2, x.threeInside)) return kThreeInsideUp;
    if (s.dojiStar && IsMorningDojiStar(c0, c1, c2, x.dojiFirst, x.t)) return kMorningDojiStar;
    if (s.star && IsMorningStar(c0, c1, c2, x.starFirst, x.starLargest, x.t)) return kMorningStar;
    if (s.darkCloudPiercing && IsPiercingLine(c0, c1, x.piercing)) return kPiercingLine;
    if (s.engulfing && IsBullishEngulfing(c0, c1, x.engulfed)) return kBullishEngulfing;
    if (s.harami && IsBullishHarami(c0, c1, x.haramiFirst)) return kBullishHarami;
    if (s.shootingStar && IsInvertedHammer(c0, c1, x.shootingLargest, s.shootingShadowRatio, x.t)) return kInvertedHammer;
    if (s.hammerHangingMan && IsHammerShape(c0, x.hammerLargest, s.hammerShadowRatio, x.t)) return kHammer;
    return 0;
}

}  // namespace

std::span<const CandlePatternName> CandlePatternNames() { return kNames; }

// Gives nullopt for 0, the code of a bar without a pattern, and for any other code not in the
// table.
std::optional<CandlePatternName> FindCandlePatternName(int code) {
    for (const CandlePatternName& n : kNames)
        if (n.code == code) return n;
    return std::nullopt;
}

// The last bar is left unexamined, so the last stored code belongs to the first bar still to do.
// With 50 codes stored and 53 bars now, start is 49, bars 49 to 51 are examined and bar 52 gets
// code 0. Called again with the same number of bars, it examines none.
void ScanCandlePatterns(const IndicatorEngine& engine, const BarSource& bars, double tickSize,
                        const CandlePatternSettings& s, Series& patterns, Series& average1, Series& average2,
                        SignalSlots& signals, CandleScanState& state) {
    const std::size_t n = bars.Count();
    const std::size_t stored = patterns.size();
    std::size_t start = 0;
    if (stored >= 1 && stored <= n) {
        // Bars before the last stored one were examined with the same bars.
        start = stored - 1;
    } else {
        // Reached when nothing is stored or the source now has fewer bars than codes. The state is
        // reset too, or alternation would go on from a mark of the discarded scan.
        patterns.clear();
        average1.clear();
        average2.clear();
        state = CandleScanState{};
    }
    // The codes of the bars examined again start at 0 (no pattern).
    GrowUnset(patterns, n);
    // Must cover every element GrowUnset added, since those hold no value and the loop below
    // writes only the bars where a pattern is found.
    std::fill(patterns.begin() + static_cast<std::ptrdiff_t>(start), patterns.end(), 0.0);
    engine.ComputeMovingAverage(bars, average1, s.average1Period, s.average1Type, s.average1Field);
    engine.ComputeMovingAverage(bars, average2, s.average2Period, s.average2Type, s.average2Field);
    const std::size_t w = static_cast<std::size_t>(
        std::max(detail::BoundPeriod(s.average1Period), detail::BoundPeriod(s.average2Period)));
    const CandleLengths lengths(s, tickSize);
    constexpr std::uint32_t kBit = signal_bit::kCandlePattern;
    // `first` is a copy while lastBullish refers into the state, which is why a match below sets
    // state.marked as well as `first`. Through the state, alternation carries over from one call
    // to the next.
    bool first = !state.marked;
    bool& lastBullish = state.lastBullish;
    // Without this return, n - 1 below would wrap around to a huge index.
    if (n == 0) return;
    // A mark left on the last bar by a scan over fewer bars goes too: the last
    // bar is never examined.
    if (signals.size() >= n) signals[n - 1].ClearBits(kBit, kOverlaySignalLine, kOverlaySignalKind);

    // Bars start - 2 to n - 2 as candles (the patterns read two bars back).
    const std::size_t from = start >= 2 ? start - 2 : 0;
    // Indexed by bar number, as in prices[i], whereas verdictAt counts from start.
    const detail::PriceCache prices(engine, bars, from, n);
    // Every bar examined has its slot (the last bar is not examined).
    if (start + 1 < n && signals.size() < n - 1) GrowTo(signals, n - 1);
    // Each examined bar's verdict, handed to the slots after the scan.
    const std::size_t examined = std::max(start, n - 1);
    detail::VerdictRun verdicts(start, examined, detail::VerdictRun::kEveryBarWritten);
    std::int32_t* const verdictAt = verdicts.Data();  // bar start first
    for (std::size_t i = start; i < examined; ++i) {
        // Written before any of the skips below, so that no verdict is left without a value.
        verdictAt[i - start] = detail::kNone;
        // If w is 20, bar 21 is the first one tested. The test against 2 keeps i - 2 from wrapping
        // when both periods are short.
        if (i <= 2 || i <= w) continue;
        // Equal averages count as rising; a NaN in either makes the comparison false and so counts
        // as falling.
        const bool rising = average1[i] >= average2[i];
        // Alternation: after a bearish mark only a bullish one, and the reverse.
        if (s.alternation && !first && rising != lastBullish) continue;
        const CandleBar c0(i, prices[i]), c1(i - 1, prices[i - 1]), c2(i - 2, prices[i - 2]);
        const int code = rising ? BearishPattern(c0, c1, c2, s, lengths) : BullishPattern(c0, c1, c2, s, lengths);
        if (code == 0) continue;
        // The code keeps its sign when s.reverse is set; only the buy or sell verdict is turned
        // round.
        patterns[i] = code;
        // Bearish patterns sell and bullish ones buy, or the reverse.
        verdictAt[i - start] = rising != s.reverse ? detail::kSell : detail::kBuy;
        // Records the kind of pattern, not the verdict, so s.reverse has no effect on alternation.
        // After a bearish mark this is false, and bars in a rising market are skipped until a
        // bullish pattern is marked.
        lastBullish = !rising;
        first = false;
        state.marked = true;
    }
    verdicts.Apply(signals, kBit, kOverlaySignalLine, kOverlaySignalKind);
}

}  // namespace orva::indicators

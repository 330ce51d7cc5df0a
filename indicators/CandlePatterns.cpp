#include "indicators/CandlePatterns.h"

#include <algorithm>
#include <array>

#include "indicators/EngineSupport.h"

namespace orva::indicators {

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

bool IsHammerShape(const CandleBar& c0, double s, double r, double t) {
    const double k = c0.BodyHeight() * r;
    return !c0.HasSmallBody(t) && c0.BodyHeight() <= s && c0.LowerShadow() >= k && c0.UpperShadow() <= k / 8.0;
}

bool IsShootingStar(const CandleBar& c0, const CandleBar& c1, double s, double r, double t) {
    const double k = c0.BodyHeight() * r;
    return !c0.HasSmallBody(t) && c1.IsBullish() && c0.IsAtOrAbove(c1) && c0.BodyHeight() <= s &&
           c0.UpperShadow() >= k && c0.LowerShadow() <= k / 8.0;
}

bool IsInvertedHammer(const CandleBar& c0, const CandleBar& c1, double s, double r, double t) {
    const double k = c0.BodyHeight() * r;
    return !c0.HasSmallBody(t) && c1.IsBearish() && c0.BodyHeight() <= s && c0.UpperShadow() >= k &&
           c0.LowerShadow() <= k / 8.0;
}

bool IsEveningDojiStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double t) {
    return c1.HasSmallBody(t) && c2.IsBullish() && c2.BodyHeight() >= x && c1.IsAtOrAbove(c2) && c0.IsBearish();
}

bool IsMorningDojiStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double t) {
    return c1.HasSmallBody(t) && c2.IsBearish() && c2.BodyHeight() >= x && c1.IsAtOrBelow(c2) && c0.IsBullish();
}

bool IsEveningStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double y, double t) {
    return !c1.HasSmallBody(t) && c1.BodyHeight() <= y && c2.IsBullish() && c2.BodyHeight() >= x &&
           c1.IsAtOrAbove(c2) && c0.IsBearish() && c0.ReachesMiddleOf(c2);
}

bool IsMorningStar(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x, double y, double t) {
    return !c1.HasSmallBody(t) && c1.BodyHeight() <= y && c2.IsBearish() && c2.BodyHeight() >= x &&
           c1.IsAtOrBelow(c2) && c0.IsBullish() && c0.ReachesMiddleOf(c2);
}

bool IsDarkCloud(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBullish() && c1.BodyHeight() >= x && c0.IsBearish() && c0.BodyHeight() >= x && c0.Open() > c1.High() &&
           c1.BodyContains(c0.Close()) && c1.BodyMiddle() > c0.Close();
}

bool IsPiercingLine(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBearish() && c1.BodyHeight() >= x && c0.IsBullish() && c0.BodyHeight() >= x && c0.Open() < c1.Low() &&
           c1.BodyContains(c0.Close()) && c0.Close() > c1.BodyMiddle();
}

bool IsBearishEngulfing(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBullish() && c0.IsBearish() && c1.BodyHeight() <= x && c0.Engulfs(c1);
}

bool IsBullishEngulfing(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBearish() && c0.IsBullish() && c1.BodyHeight() <= x && c0.Engulfs(c1);
}

bool IsBearishHarami(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBullish() && c1.BodyHeight() >= x && c0.IsBearish() && c1.Engulfs(c0);
}

bool IsBullishHarami(const CandleBar& c0, const CandleBar& c1, double x) {
    return c1.IsBearish() && c0.IsBullish() && c1.Engulfs(c0) && c1.BodyHeight() >= x;
}

bool IsThreeOutsideDown(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBearishEngulfing(c1, c2, x) && c0.IsBearish() && c0.Close() < c1.Close();
}

bool IsThreeOutsideUp(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBullishEngulfing(c1, c2, x) && c0.IsBullish() && c0.Close() > c1.Close();
}

bool IsThreeInsideDown(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBearishHarami(c1, c2, x) && c0.IsBearish() && c0.Close() < c1.Close();
}

bool IsThreeInsideUp(const CandleBar& c0, const CandleBar& c1, const CandleBar& c2, double x) {
    return IsBullishHarami(c1, c2, x) && c0.IsBullish() && c0.Close() > c1.Close();
}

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

/// One pattern of a side: whether it is switched on, its code and its test.
struct PatternTest {
    bool on;
    int code;
    bool matches;
};

}  // namespace

std::span<const CandlePatternName> CandlePatternNames() { return kNames; }

std::optional<CandlePatternName> FindCandlePatternName(int code) {
    for (const CandlePatternName& n : kNames)
        if (n.code == code) return n;
    return std::nullopt;
}

void ScanCandlePatterns(const IndicatorEngine& engine, const BarSource& bars, double tickSize,
                        const CandlePatternSettings& s, Series& patterns, Series& average1, Series& average2,
                        SignalSlots& signals, CandleScanState& state) {
    using namespace candle_pattern;
    const std::size_t n = bars.Count();
    const std::size_t stored = patterns.size();
    std::size_t start = 0;
    if (stored >= 1 && stored <= n) {
        // Bars before the last stored one were examined with the same bars.
        start = stored - 1;
    } else {
        patterns.clear();
        average1.clear();
        average2.clear();
        state = CandleScanState{};
    }
    // The codes of the bars examined again start at 0 (no pattern).
    GrowUnset(patterns, n);
    std::fill(patterns.begin() + static_cast<std::ptrdiff_t>(start), patterns.end(), 0.0);
    engine.ComputeMovingAverage(bars, average1, s.average1Period, s.average1Type, s.average1Field);
    engine.ComputeMovingAverage(bars, average2, s.average2Period, s.average2Type, s.average2Field);
    const std::size_t w = static_cast<std::size_t>(
        std::max(detail::BoundPeriod(s.average1Period), detail::BoundPeriod(s.average2Period)));
    const double t = tickSize;
    auto ticks = [t](int count) { return static_cast<double>(count) * t; };
    constexpr std::uint32_t kBit = signal_bit::kCandlePattern;
    bool first = !state.marked;
    bool& lastBullish = state.lastBullish;
    if (n == 0) return;
    // A mark left on the last bar by a scan over fewer bars goes too: the last
    // bar is never examined.
    if (signals.size() >= n) signals[n - 1].ClearBits(kBit, kOverlaySignalLine, kOverlaySignalKind);

    // Bars start - 2 to n - 2 as candles (the patterns read two bars back).
    const std::size_t from = start >= 2 ? start - 2 : 0;
    const detail::PriceCache prices(engine, bars, from, n);
    for (std::size_t i = start; i + 1 < n; ++i) {
        detail::EnsureSlot(signals, i);
        signals[i].ClearBits(kBit, kOverlaySignalLine, kOverlaySignalKind);
        if (i <= 2 || i <= w) continue;
        const CandleBar c0(i, prices[i]), c1(i - 1, prices[i - 1]), c2(i - 2, prices[i - 2]);
        const bool rising = average1[i] >= average2[i];
        if (rising) {
            if (s.alternation && !lastBullish && !first) continue;
            const PatternTest tests[] = {
                {s.threeCrowsSoldiers, kThreeBlackCrows, IsThreeBlackCrows(c0, c1, c2, ticks(s.threeCrowsBody))},
                {s.threeOutside, kThreeOutsideDown, IsThreeOutsideDown(c0, c1, c2, ticks(s.threeOutsideBody))},
                {s.threeInside, kThreeInsideDown, IsThreeInsideDown(c0, c1, c2, ticks(s.threeInsideBody))},
                {s.dojiStar, kEveningDojiStar, IsEveningDojiStar(c0, c1, c2, ticks(s.dojiFirstBody), t)},
                {s.star, kEveningStar,
                 IsEveningStar(c0, c1, c2, ticks(s.starFirstBody), ticks(s.starLargestBody), t)},
                {s.darkCloudPiercing, kDarkCloud, IsDarkCloud(c0, c1, ticks(s.piercingBody))},
                {s.engulfing, kBearishEngulfing, IsBearishEngulfing(c0, c1, ticks(s.engulfedBody))},
                {s.harami, kBearishHarami, IsBearishHarami(c0, c1, ticks(s.haramiFirstBody))},
                {s.shootingStar, kShootingStar,
                 IsShootingStar(c0, c1, ticks(s.shootingLargestBody), s.shootingShadowRatio, t)},
                {s.hammerHangingMan, kHangingMan,
                 IsHammerShape(c0, ticks(s.hammerLargestBody), s.hammerShadowRatio, t)},
            };
            for (const PatternTest& p : tests)
                if (p.on && p.matches) {
                    patterns[i] = p.code;
                    if (s.reverse)
                        signals[i].SetBuy(kBit, kOverlaySignalLine, kOverlaySignalKind);
                    else
                        signals[i].SetSell(kBit, kOverlaySignalLine, kOverlaySignalKind);
                    lastBullish = false;
                    first = false;
                    state.marked = true;
                    break;
                }
        } else {
            if (s.alternation && lastBullish && !first) continue;
            const PatternTest tests[] = {
                {s.threeCrowsSoldiers, kThreeWhiteSoldiers, IsThreeWhiteSoldiers(c0, c1, c2, ticks(s.threeCrowsBody))},
                {s.threeOutside, kThreeOutsideUp, IsThreeOutsideUp(c0, c1, c2, ticks(s.threeOutsideBody))},
                {s.threeInside, kThreeInsideUp, IsThreeInsideUp(c0, c1, c2, ticks(s.threeInsideBody))},
                {s.dojiStar, kMorningDojiStar, IsMorningDojiStar(c0, c1, c2, ticks(s.dojiFirstBody), t)},
                {s.star, kMorningStar,
                 IsMorningStar(c0, c1, c2, ticks(s.starFirstBody), ticks(s.starLargestBody), t)},
                {s.darkCloudPiercing, kPiercingLine, IsPiercingLine(c0, c1, ticks(s.piercingBody))},
                {s.engulfing, kBullishEngulfing, IsBullishEngulfing(c0, c1, ticks(s.engulfedBody))},
                {s.harami, kBullishHarami, IsBullishHarami(c0, c1, ticks(s.haramiFirstBody))},
                {s.shootingStar, kInvertedHammer,
                 IsInvertedHammer(c0, c1, ticks(s.shootingLargestBody), s.shootingShadowRatio, t)},
                {s.hammerHangingMan, kHammer, IsHammerShape(c0, ticks(s.hammerLargestBody), s.hammerShadowRatio, t)},
            };
            for (const PatternTest& p : tests)
                if (p.on && p.matches) {
                    patterns[i] = p.code;
                    if (s.reverse)
                        signals[i].SetSell(kBit, kOverlaySignalLine, kOverlaySignalKind);
                    else
                        signals[i].SetBuy(kBit, kOverlaySignalLine, kOverlaySignalKind);
                    lastBullish = true;
                    first = false;
                    state.marked = true;
                    break;
                }
        }
    }
}

}  // namespace orva::indicators

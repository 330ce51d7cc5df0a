// Candlestick patterns: one small bar fixture per pattern and direction, the
// strict edges of the tests, and the scan with its trend averages, alternation
// and reverse filters.
#include "indicators/CandlePatterns.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orva::indicators {
namespace {

using namespace candle_pattern;
using Row = std::array<double, 4>;  // open, high, low, close

const Row P = {100, 100.5, 99.5, 100};  // a doji: neither bullish nor bearish

VectorBarSource Candles(const std::vector<Row>& rows) {
    std::vector<BarValues> bars;
    std::int32_t date = 20240102;
    for (const Row& r : rows) bars.push_back(BarValues{date++, float(r[0]), float(r[1]), float(r[2]), float(r[3]), 0, 0});
    return VectorBarSource(std::move(bars));
}

using Test3 = std::function<bool(const CandleBar&, const CandleBar&, const CandleBar&)>;

struct Fixture {
    std::string name;
    Row c2, c1, c0;
    int code;   // the code the scan gives when the fixture ends at the bar examined
    Test3 test; // the pattern's own test with the factory lengths and tick 1
};

std::vector<Fixture> Fixtures() {
    const double t = 1.0;
    return {
        {"hanging man / hammer", P, P, {100, 104.5, 92, 104}, kHangingMan,
         [=](auto& c0, auto&, auto&) { return IsHammerShape(c0, 500, 2.0, t); }},
        {"shooting star", P, {95, 99.5, 94.5, 99}, {104, 112, 99.5, 100}, kShootingStar,
         [=](auto& c0, auto& c1, auto&) { return IsShootingStar(c0, c1, 500, 2.0, t); }},
        {"inverted hammer", P, {99, 99.5, 94.5, 95}, {100, 112, 99.5, 104}, kInvertedHammer,
         [=](auto& c0, auto& c1, auto&) { return IsInvertedHammer(c0, c1, 500, 2.0, t); }},
        {"evening star", {90, 100.5, 89.5, 100}, {101, 106.5, 100.5, 106}, {104, 104.5, 93.5, 94}, kEveningStar,
         [=](auto& c0, auto& c1, auto& c2) { return IsEveningStar(c0, c1, c2, 1, 500, t); }},
        {"morning star", {100, 100.5, 89.5, 90}, {89, 89.5, 83.5, 84}, {86, 96.5, 85.5, 96}, kMorningStar,
         [=](auto& c0, auto& c1, auto& c2) { return IsMorningStar(c0, c1, c2, 1, 500, t); }},
        {"evening doji star", {90, 100.5, 89.5, 100}, {101, 102.5, 100.5, 102}, {100, 100.5, 94.5, 95},
         kEveningDojiStar, [=](auto& c0, auto& c1, auto& c2) { return IsEveningDojiStar(c0, c1, c2, 1, t); }},
        {"morning doji star", {100, 100.5, 89.5, 90}, {89, 89.5, 87.5, 88}, {90, 95.5, 89.5, 95}, kMorningDojiStar,
         [=](auto& c0, auto& c1, auto& c2) { return IsMorningDojiStar(c0, c1, c2, 1, t); }},
        {"dark cloud", P, {90, 101, 89, 100}, {102, 102.5, 92.5, 93}, kDarkCloud,
         [](auto& c0, auto& c1, auto&) { return IsDarkCloud(c0, c1, 1); }},
        {"piercing line", P, {100, 101, 89, 90}, {88, 97.5, 87.5, 97}, kPiercingLine,
         [](auto& c0, auto& c1, auto&) { return IsPiercingLine(c0, c1, 1); }},
        {"bearish engulfing", P, {95, 98.5, 94.5, 98}, {99, 99.5, 93.5, 94}, kBearishEngulfing,
         [](auto& c0, auto& c1, auto&) { return IsBearishEngulfing(c0, c1, 500); }},
        {"bullish engulfing", P, {98, 98.5, 94.5, 95}, {94, 99.5, 93.5, 99}, kBullishEngulfing,
         [](auto& c0, auto& c1, auto&) { return IsBullishEngulfing(c0, c1, 500); }},
        {"bearish harami", P, {90, 100.5, 89.5, 100}, {97, 97.5, 92.5, 93}, kBearishHarami,
         [](auto& c0, auto& c1, auto&) { return IsBearishHarami(c0, c1, 1); }},
        {"bullish harami", P, {100, 100.5, 89.5, 90}, {93, 97.5, 92.5, 97}, kBullishHarami,
         [](auto& c0, auto& c1, auto&) { return IsBullishHarami(c0, c1, 1); }},
        {"three outside down", {95, 98.5, 94.5, 98}, {99, 99.5, 93.5, 94}, {94, 94.5, 91.5, 92}, kThreeOutsideDown,
         [](auto& c0, auto& c1, auto& c2) { return IsThreeOutsideDown(c0, c1, c2, 500); }},
        {"three outside up", {98, 98.5, 94.5, 95}, {94, 99.5, 93.5, 99}, {99, 101.5, 98.5, 101}, kThreeOutsideUp,
         [](auto& c0, auto& c1, auto& c2) { return IsThreeOutsideUp(c0, c1, c2, 500); }},
        {"three inside down", {90, 100.5, 89.5, 100}, {97, 97.5, 92.5, 93}, {93, 93.5, 90.5, 91}, kThreeInsideDown,
         [](auto& c0, auto& c1, auto& c2) { return IsThreeInsideDown(c0, c1, c2, 1); }},
        {"three inside up", {100, 100.5, 89.5, 90}, {93, 97.5, 92.5, 97}, {97, 99.5, 96.5, 99}, kThreeInsideUp,
         [](auto& c0, auto& c1, auto& c2) { return IsThreeInsideUp(c0, c1, c2, 1); }},
        {"three black crows", {100, 100.5, 94.5, 95}, {98, 98.5, 91.5, 92}, {94, 94.5, 87.5, 88}, kThreeBlackCrows,
         [](auto& c0, auto& c1, auto& c2) { return IsThreeBlackCrows(c0, c1, c2, 1); }},
        {"three white soldiers", {90, 95.5, 89.5, 95}, {92, 98.5, 91.5, 98}, {96, 102.5, 95.5, 102},
         kThreeWhiteSoldiers, [](auto& c0, auto& c1, auto& c2) { return IsThreeWhiteSoldiers(c0, c1, c2, 1); }},
    };
}

bool RunTest(const Test3& test, const Row& c2, const Row& c1, const Row& c0) {
    const VectorBarSource bars = Candles({c2, c1, c0});
    IndicatorEngine e;
    return test(CandleBar(2, bars, e), CandleBar(1, bars, e), CandleBar(0, bars, e));
}

TEST(CandlePatternTests, EachFixtureHoldsForItsOwnTest) {
    for (const Fixture& f : Fixtures()) EXPECT_TRUE(RunTest(f.test, f.c2, f.c1, f.c0)) << f.name;
}

TEST(CandlePatternTests, NearMissesFailOnTheStrictEdges) {
    std::map<std::string, Test3> tests;
    for (const Fixture& f : Fixtures()) tests[f.name] = f.test;
    struct Miss {
        std::string name, pattern;
        Row c2, c1, c0;
    } misses[] = {
        {"hammer with a lower shadow short of twice the body", "hanging man / hammer", P, P, {100, 104.5, 92.5, 104}},
        {"hammer with a small body (3 ticks)", "hanging man / hammer", P, P, {100, 103.3, 94, 103}},
        {"shooting star body below the previous body", "shooting star", P, {95, 99.5, 94.5, 99},
         {102.5, 110.5, 98, 98.5}},
        {"inverted hammer after a bullish bar", "inverted hammer", P, {95, 99.5, 94.5, 99}, {100, 112, 99.5, 104}},
        {"evening star not reaching the first body's middle", "evening star", {90, 100.5, 89.5, 100},
         {101, 106.5, 100.5, 106}, {104, 104.5, 95.5, 96}},
        {"dark cloud opening at the previous high", "dark cloud", P, {90, 101, 89, 100}, {101, 101.5, 92.5, 93}},
        {"piercing line opening at the previous low", "piercing line", P, {100, 101, 89, 90}, {89, 97.5, 88.5, 97}},
        {"engulfing sharing the bottom", "bearish engulfing", P, {95, 98.5, 94.5, 98}, {99, 99.5, 94.5, 95}},
        {"engulfing of a body above the largest", "bullish engulfing", P, {98, 98.5, 94.5, 95}, {94, 99.5, 93.5, 99}},
        {"harami sharing the top", "bearish harami", P, {90, 100.5, 89.5, 100}, {100, 100.5, 92.5, 93}},
        {"doji after a bullish bar", "bearish engulfing", P, {95, 98.5, 94.5, 98}, {94, 99.5, 93.5, 94}},
        {"crows opening at the previous close", "three black crows", {100, 100.5, 94.5, 95}, {98, 98.5, 91.5, 92},
         {92, 92.5, 87.5, 88}},
        {"soldiers not closing higher", "three white soldiers", {90, 95.5, 89.5, 95}, {92, 98.5, 91.5, 98},
         {96, 98, 95.5, 97.5}},
    };
    for (const Miss& m : misses) {
        Test3 test = tests.at(m.pattern);
        if (m.name == "engulfing of a body above the largest")
            test = [](auto& c0, auto& c1, auto&) { return IsBullishEngulfing(c0, c1, 2.9); };
        EXPECT_FALSE(RunTest(test, m.c2, m.c1, m.c0)) << m.name;
    }
}

TEST(CandleBar, Members) {
    const VectorBarSource bars = Candles({{104, 110, 95, 100}, {100, 100, 100, 100}});
    IndicatorEngine e;
    const CandleBar c(0, bars, e), doji(1, bars, e);
    EXPECT_EQ(c.BodyTop(), 104);
    EXPECT_EQ(c.BodyBottom(), 100);
    EXPECT_EQ(c.BodyHeight(), 4);
    EXPECT_EQ(c.BodyMiddle(), 102);
    EXPECT_EQ(c.UpperShadow(), 6);
    EXPECT_EQ(c.LowerShadow(), 5);
    EXPECT_TRUE(c.IsBearish());
    EXPECT_FALSE(c.IsBullish());
    EXPECT_TRUE(c.BodyContains(101));
    EXPECT_FALSE(c.BodyContains(104));
    EXPECT_TRUE(doji.IsAtOrBelow(c));
    EXPECT_FALSE(doji.IsAtOrAbove(c));
    EXPECT_FALSE(doji.IsBullish() || doji.IsBearish());
    EXPECT_TRUE(c.HasSmallBody(4.0 / 3));
    EXPECT_FALSE(c.HasSmallBody(1.3));
    EXPECT_TRUE(c.ReachesMiddleOf(c));  // bearish: bottom 100 <= middle 102
    EXPECT_FALSE(doji.ReachesMiddleOf(c));  // not bearish: top 100 < 102
    EXPECT_FALSE(c.Engulfs(c));
    // Spread bars: high and low are the close.
    e.Bind(true);
    const CandleBar spread(0, bars, e);
    EXPECT_EQ(spread.UpperShadow(), 100 - 104);
}

TEST(CandlePatternNames, CodesNamesAndAbbreviations) {
    EXPECT_EQ(CandlePatternNames().size(), 20u);
    EXPECT_EQ(FindCandlePatternName(-11)->name, "3 White Soldiers");
    EXPECT_EQ(FindCandlePatternName(8)->abbreviation, "3OD");
    EXPECT_EQ(FindCandlePatternName(-7)->abbreviation, "EG");
    EXPECT_FALSE(FindCandlePatternName(2));
    EXPECT_FALSE(FindCandlePatternName(0));
    EXPECT_FALSE(FindCandlePatternName(12));
}

struct Scan {
    Series patterns, average1, average2;
    SignalSlots signals;
    // Set as a scan over fewer bars could leave it: a scan from bar 0 starts afresh.
    CandleScanState state{true, true};
};

/// Trend averages over one bar: the high against the low makes a rising
/// market (average 1 above average 2), the low against the high a falling one.
CandlePatternSettings Market(bool rising) {
    CandlePatternSettings s;
    s.average1Period = s.average2Period = 1;
    s.average1Field = rising ? 1 : 2;
    s.average2Field = rising ? 2 : 1;
    return s;
}

Scan RunScan(const std::vector<Row>& rows, const CandlePatternSettings& s, double tick = 1.0) {
    Scan r;
    IndicatorEngine e;
    ScanCandlePatterns(e, Candles(rows), tick, s, r.patterns, r.average1, r.average2, r.signals, r.state);
    return r;
}

int Side(const Scan& r, std::size_t i) {
    return i < r.signals.size()
               ? r.signals[i].Test(signal_bit::kCandlePattern, kOverlaySignalLine, kOverlaySignalKind)
               : 0;
}

TEST(ScanCandlePatterns, EachPatternInItsMarket) {
    for (const Fixture& f : Fixtures()) {
        // The hammer shape is the hanging man in a rising market and the hammer in a falling one.
        std::vector<std::pair<bool, int>> runs;
        if (f.code == kHangingMan)
            runs = {{true, kHangingMan}, {false, kHammer}};
        else
            runs = {{f.code > 0, f.code}, {f.code < 0, 0}};  // the other market finds nothing
        for (const auto& [rising, want] : runs) {
            const Scan r = RunScan({P, f.c2, f.c1, f.c0, P}, Market(rising));
            const std::string how = f.name + (rising ? " rising" : " falling");
            ASSERT_EQ(r.patterns.size(), 5u) << how;
            EXPECT_EQ(r.patterns[3], want) << how;
            EXPECT_EQ(Side(r, 3), want > 0 ? -1 : want < 0 ? +1 : 0) << how;
            for (std::size_t i : {0, 1, 2, 4}) EXPECT_EQ(r.patterns[i], 0) << how << " bar " << i;
            if (want != 0) { EXPECT_EQ(r.state.lastBullish, want < 0) << how; }
        }
    }
}

TEST(ScanCandlePatterns, AlternationAndReverseFilters) {
    // Two bearish engulfings in a rising market, at bars 3 and 5.
    const std::vector<Row> twice = {P, P, {95, 98.5, 94.5, 98}, {99, 99.5, 93.5, 94}, {95, 98.5, 94.5, 98},
                                    {99, 99.5, 93.5, 94}, P};
    CandlePatternSettings s = Market(true);
    const Scan on = RunScan(twice, s);
    EXPECT_EQ(on.patterns, (Series{0, 0, 0, 7, 0, 0, 0}));
    s.alternation = false;
    const Scan off = RunScan(twice, s);
    EXPECT_EQ(off.patterns, (Series{0, 0, 0, 7, 0, 7, 0}));
    EXPECT_EQ(Side(off, 5), -1);

    // Reverse: the hanging man marks the buy side, the hammer the sell side;
    // the codes stay.
    const std::vector<Row> hammer = {P, P, P, {100, 104.5, 92, 104}, P};
    CandlePatternSettings rising = Market(true), falling = Market(false);
    rising.reverse = falling.reverse = true;
    const Scan hangingMan = RunScan(hammer, rising), hammerScan = RunScan(hammer, falling);
    EXPECT_EQ(hangingMan.patterns[3], kHangingMan);
    EXPECT_EQ(Side(hangingMan, 3), +1);
    EXPECT_EQ(hammerScan.patterns[3], kHammer);
    EXPECT_EQ(Side(hammerScan, 3), -1);
}

TEST(ScanCandlePatterns, WhichBarsAreExamined) {
    const Row up = {95, 98.5, 94.5, 98}, down = {99, 99.5, 93.5, 94};
    // Four bars or fewer: nothing; the last bar is never examined.
    EXPECT_EQ(RunScan({P, P, up, down}, Market(true)).patterns, (Series{0, 0, 0, 0}));
    // With periods 14 and 28 the first bar that can be marked is bar 29.
    CandlePatternSettings s;
    s.average1Field = 1;  // highs over 14 bars against lows over 28: a rising market
    s.average2Field = 2;
    for (std::size_t end : {28u, 29u}) {
        std::vector<Row> rows(end - 1, P);
        rows.push_back(up);
        rows.push_back(down);
        rows.push_back(P);
        const Scan r = RunScan(rows, s);
        EXPECT_EQ(r.patterns[end], end == 29 ? 7.0 : 0.0) << end;
    }
    // Average 1 equal to average 2 counts as rising: bearish codes only.
    CandlePatternSettings same;
    same.average1Period = same.average2Period = 1;
    EXPECT_EQ(RunScan({P, P, up, down, P}, same).patterns[3], kBearishEngulfing);
    // The tick size scales the lengths: the largest engulfed body of 500 ticks
    // of 0.001 is 0.5, smaller than the engulfed body of 3.
    EXPECT_EQ(RunScan({P, P, up, down, P}, Market(true), 0.001).patterns[3], 0);
}

TEST(ScanCandlePatterns, EverythingOffLeavesNoMarksButTheAverages) {
    CandlePatternSettings s = Market(true);
    s.hammerHangingMan = s.shootingStar = s.star = s.dojiStar = s.darkCloudPiercing = s.engulfing = s.threeOutside =
        s.harami = s.threeInside = s.threeCrowsSoldiers = false;
    std::vector<Row> rows;
    for (const Fixture& f : Fixtures()) {
        rows.push_back(f.c2);
        rows.push_back(f.c1);
        rows.push_back(f.c0);
    }
    rows.push_back(P);
    Scan r = RunScan(rows, s);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(r.patterns[i], 0) << i;
        EXPECT_EQ(Side(r, i), 0) << i;
    }
    ASSERT_EQ(r.average1.size(), rows.size());
    EXPECT_EQ(r.average1[5], rows[5][1]);  // the high over one bar
    EXPECT_EQ(r.average2[5], rows[5][2]);
    EXPECT_GE(r.signals.size(), rows.size() - 1);

    // A scan with the patterns on over the same slots marks bars; scanning
    // again with them off clears every mark (the series emptied first, as the
    // chart does when a setting changes).
    IndicatorEngine e;
    const VectorBarSource bars = Candles(rows);
    CandlePatternSettings on = Market(true);
    on.alternation = false;
    r.patterns.clear();
    ScanCandlePatterns(e, bars, 1.0, on, r.patterns, r.average1, r.average2, r.signals, r.state);
    int marks = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) marks += Side(r, i) != 0;
    EXPECT_GT(marks, 3);
    r.patterns.clear();
    ScanCandlePatterns(e, bars, 1.0, s, r.patterns, r.average1, r.average2, r.signals, r.state);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Side(r, i), 0) << i;
}

}  // namespace
}  // namespace orva::indicators

#pragma once
// The computed series of a chart: one growable series per study or study
// group, with the working series its routine needs and the computed flags of
// the families that have accessors of their own. Index i of a series is bar i.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "chart/SeasonalLayout.h"
#include "indicators/CandlePatterns.h"
#include "indicators/IndicatorEngine.h"
#include "marketdata/VDate.h"

namespace orva::chart {

struct ChartCaches {
    template <std::size_t N>
    using Group = orva::indicators::GroupSeries<N>;
    using Series = orva::indicators::Series;

    Group<2> williamsAD;
    Series parabolicSar;
    orva::indicators::ParabolicSarState parabolicSarState;
    Series atr;
    Series bandwidth;
    Group<3> bandwidthWork;
    Group<4> cci;
    Group<2> chaikinMoneyFlow;
    Group<10> dmi;
    Group<2> fastStochastic;
    Group<2> gator;
    Group<3> gatorAlligator;
    std::array<Series, 3> gatorWork;
    Group<2> historicVolatility;
    Group<2> kst;
    std::array<Series, 8> kstWork;
    Group<12> macd;
    Group<3> moneyFlowIndex;
    Group<2> momentum;
    Series obv;
    Group<2> ppo;
    std::array<Series, 2> ppoWork;
    Series williamsR;
    Series percentB;
    Group<3> percentBWork;
    Group<5> seasonal;
    SeasonalOutputs seasonalStudy;  ///< what the study left, laid again on appended bars
    int seasonalResult = 0;
    SeasonalLaying seasonalLaying;
    Group<2> pvo;
    std::array<Series, 2> pvoWork;
    Series roc;
    Group<5> rsi;
    Series stochasticRsi;
    Group<5> stochasticRsiWork;
    Group<4> slowStochastic;
    Group<5> trix;
    Series ultimateOscillator;
    Series ultimateWork;
    Group<3> alligator;
    std::array<Series, 3> alligatorWork;
    /// The settings the lines in `alligator` were computed with (offsets
    /// aside): the Gator continues those lines when its settings are the
    /// same, instead of computing the same lines again.
    orva::indicators::AlligatorOptions alligatorOptions;
    Group<5> keltner;
    Series keltnerWork;
    /// The settings the bands in `keltner` were computed with (Herd Tide's
    /// formula 4 continues them when its settings are the same).
    orva::indicators::KeltnerOptions keltnerOptions{.period = -1};
    /// The panel's lines when its settings differ from the overlay's; with
    /// the same settings it reads the overlay's lines (ribbonPanelShared).
    Group<8> ribbonPanel;
    bool ribbonPanelShared = false;
    Group<8> quartzNine;
    /// Quartz Nine: where the scan of each following contract month stood
    /// before the last stored bar, so that appended bars continue from there.
    struct QuartzNineFollowing {
        std::size_t index = 0;  ///< the month's first record not yet passed
        bool started = false;   ///< the month's first record is on or before the bar
        double value = 0.0;     ///< the month's latest close so far
    };
    std::vector<QuartzNineFollowing> quartzNineBeforeLastBar;
    Group<5> ichimoku;
    std::array<Series, 3> candlePatterns;
    orva::indicators::CandleScanState candleScan;
    Series atrStop;
    Group<6> dailyPivots;
    Group<5> weeklyPivots;
    Group<5> monthlyPivots;
    Group<8> ribbonOverlay;
    /// The base length and step the lines in `ribbonOverlay` were computed
    /// with: lines of other settings are never continued.
    struct RibbonSettings {
        int length = -1, step = -1;
        bool operator==(const RibbonSettings&) const = default;
    } ribbonOverlaySettings;

    // Families with accessors of their own.
    std::array<Series, 11> movingAverages;
    std::array<bool, 11> movingAverageComputed{};
    /// The period, type and price each line's series was computed with:
    /// studies that need an average of the same settings continue the
    /// line's series instead of one of their own, and a series of other
    /// settings is never continued.
    struct AverageSettings {
        int period = -1, type = -1, data = -1;
        bool operator==(const AverageSettings&) const = default;
    };
    std::array<AverageSettings, 11> movingAverageSettings{};
    /// The bars whose crossing marks of lines 0 and 1 are final: a bar's mark
    /// reads both lines at the bar and the bar before, so the marks are
    /// redone from the first value of either line computed again.
    std::size_t movingAverageCrossBars = 0;
    Group<3> bollinger;
    bool bollingerComputed = false;
    /// The settings the bands in `bollinger` were computed with: the
    /// bandwidth and %B continue those bands when theirs are the same,
    /// instead of computing the same bands again in their working series.
    orva::indicators::BollingerOptions bollingerOptions;
    Group<3> donchian;
    bool donchianComputed = false;
    std::vector<orva::indicators::ZigZagBar> zigZagBars;
    std::vector<orva::indicators::ZigZagPoint> zigZagSwings;
    orva::indicators::ZigZagState zigZagState;
    bool zigZagSwingsComputed = false;
    bool zigZagBarsComputed = false;
    orva::indicators::HerdTideSeries herdTide;
    bool herdTideComputed = false;
    Group<2> crestLines;
    std::array<Series, 3> crestLinesWork;
    bool crestLinesComputed = false;
    std::array<Series, 2> cot;
    bool cotComputed = false;
    /// What the COT lines were computed with, so that appended bars continue them.
    struct CotProgress {
        int period1 = 0, period2 = 0;
        bool secondRow = false;
        bool rowsScanned = false;  ///< some report fell within the scale scan
        orva::marketdata::VDate scannedTo;  ///< the last date the scale scan reached
    } cotProgress;

    /// Hands fn every series above that holds one element per bar (outputs
    /// and working series alike), each a std::vector. A member added above
    /// that is kept per bar belongs here too.
    template <class Fn>
    void ForEachBarSeries(Fn&& fn) {
        auto each = [&fn](auto&... members) { (VisitBarSeries(members, fn), ...); };
        each(williamsAD, parabolicSar, atr, bandwidth, bandwidthWork, cci, chaikinMoneyFlow, dmi, fastStochastic,
             gator, gatorAlligator, gatorWork, historicVolatility, kst, kstWork, macd, moneyFlowIndex, momentum, obv,
             ppo, ppoWork, williamsR, percentB, percentBWork, seasonal, pvo, pvoWork, roc, rsi, stochasticRsi,
             stochasticRsiWork, slowStochastic, trix, ultimateOscillator, ultimateWork, alligator, alligatorWork,
             keltner, keltnerWork, ribbonPanel, quartzNine, ichimoku, candlePatterns, atrStop, dailyPivots,
             weeklyPivots, monthlyPivots, ribbonOverlay, movingAverages, bollinger, donchian, zigZagBars,
             herdTide.states, herdTide.stop, herdTide.band1, herdTide.band2, herdTide.bollinger, herdTide.keltner,
             herdTide.keltnerRange, crestLines, crestLinesWork, cot);
    }

private:
    template <class T, class Fn>
    static void VisitBarSeries(T& member, Fn& fn) {
        if constexpr (requires { member.data(); member.capacity(); })
            fn(member);
        else
            for (auto& each : member) VisitBarSeries(each, fn);
    }
};

}  // namespace orva::chart

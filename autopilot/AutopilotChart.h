#pragma once
// What the Autopilot needs of a chart, declared here because the chart sits
// above the engine: its bars and per-bar signal flags as flat arrays, the
// contract's tick size, point value and margin, which studies it shows, the
// values the trailing stops follow, and the parameters the description shows.
// The chart module implements it; tests implement it over plain vectors.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "indicators/SignalFlags.h"
#include "marketdata/VDataRec.h"
#include "marketdata/VDate.h"

namespace orva::autopilot {

/// The parameters of a system's indicator that the strategy description
/// shows, in the order of its text: whole numbers (periods; for Herd Tide its
/// stored sensitivity), reals (thresholds, percent, deviation) and switches.
struct IndicatorParameters {
    std::vector<std::int32_t> ints;
    std::vector<double> reals;
    std::vector<bool> switches;
    std::int32_t variant = 0;  ///< the Herd Tide formula
};

class AutopilotChart {
public:
    virtual ~AutopilotChart() = default;

    /// The chart's daily bars, oldest first.
    virtual std::span<const orva::marketdata::VDataRecInterval> Bars() const = 0;
    /// The signal flags of every bar (the loop is bounded by the shorter of the two).
    virtual const orva::indicators::SignalSlots& Signals() const = 0;
    /// The last bar revealed to the user.
    virtual int CurrentBar() const = 0;
    /// The bar of that date, -1 when the chart holds none.
    virtual int FindBarByDate(const orva::marketdata::VDate& date) const = 0;
    /// The contract's tick size as stored (-n meaning 1/n).
    virtual double TickSizeCode() const = 0;
    virtual double PointValue() const = 0;
    virtual double InitialMargin() const = 0;
    /// The chart's identity (its instance id) by which a trend chart is found.
    virtual std::int32_t ChartId() const = 0;
    /// The contract's display text.
    virtual std::wstring ContractText() const = 0;
    /// A price as the chart shows prices.
    virtual std::wstring FormatPrice(double price) const = 0;

    /// Whether the chart shows the study that gives a system's signals (the
    /// indicator for 5 to 22, the overlay for 0, 1, 2, 4, 23, 26; with
    /// `forTrend` 25 asks for the ATR stop overlay). Numbers without a study
    /// count as shown.
    virtual bool ShowsSystemStudy(std::int32_t system, bool forTrend) const = 0;
    /// The Herd Tide state of a bar (2 neutral).
    virtual int HerdTideState(int bar) const = 0;
    /// The value a trailing stop follows on a bar: `TrailingStop` 3 the PSAR,
    /// 4 the Herd Tide blue light, 5 the ATR stop; NaN when there is none.
    virtual double TrailingValue(std::int32_t trailingStop, int bar) const = 0;
    /// The chart's parameters of a system's indicator (empty where it has none).
    virtual IndicatorParameters SystemParameters(std::int32_t system) const = 0;
};

/// Reports the back-test's messages (the missing trend chart or study).
class AutopilotNotifier {
public:
    virtual ~AutopilotNotifier() = default;
    virtual void Report(const std::wstring& text, const std::wstring& caption) = 0;
};

/// The book around the chart: finds the trend chart by its identity.
class AutopilotBook {
public:
    virtual ~AutopilotBook() = default;
    /// The book's first chart of that identity, null when none.
    virtual const AutopilotChart* FindChartById(std::int32_t id) const = 0;
};

class AutopilotOrderSink;
struct AutopilotBarSignals;

/// Everything one run reads besides the engine: the chart, the book, the
/// sink of the orders shown on the chart and the message reporter (each may
/// be null; without a chart a run does nothing), and the chart's rounded
/// prices and signals when a search has read them once for all its trials
/// (used only when they were read for the strategy's systems).
struct AutopilotRunContext {
    const AutopilotChart* chart = nullptr;
    const AutopilotBook* book = nullptr;
    AutopilotOrderSink* orders = nullptr;
    AutopilotNotifier* notifier = nullptr;
    const AutopilotBarSignals* barSignals = nullptr;
};

}  // namespace orva::autopilot

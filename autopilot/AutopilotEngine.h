#pragma once
// The strategy back-test engine that every chart owns by value (its last
// member). It holds the chart's strategy, the run settings that belong to the
// chart (start date, initial balance, fee per side, automatic recalculation,
// order display), the results of the last back-test behind its calculated
// flag, and the Student-t state of the "Expected Return" margin. It sees its
// chart only through AutopilotChart, which the caller hands to every run.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "autopilot/AutopilotResults.h"
#include "autopilot/AutopilotStrategy.h"
#include "autopilot/StudentT.h"
#include "marketdata/VDate.h"

namespace orva::autopilot {

class AutopilotChart;
class AutopilotSimulation;
struct AutopilotRunContext;

/// The registry key (under the current user) of the Autopilot's profile values.
inline constexpr const char* kAutopilotProfileKey = "Software\\Velmor Software\\QVN5\\User Profile\\AP";
/// Longest strategy name kept (characters); longer names are cut.
inline constexpr std::size_t kMaxStrategyNameLength = 64;
/// Most strategy slots read from the profile.
inline constexpr std::int32_t kMaxStrategySlots = 1000;

/// The name of a signal-system number ("HTD" for 1); empty for 3, 24, 27 and
/// any number outside 0 to 27.
std::wstring SystemName(std::int32_t system);

/// A strategy name as it may be stored: control characters dropped, at most
/// kMaxStrategyNameLength characters.
std::wstring CleanStrategyName(const std::wstring& name);

/// Brings every number of a strategy read from a file or the profile into the
/// range the Autopilot tab keeps it in; a double that is not finite gets its
/// default; `UseMartingale` becomes false.
void ClampStrategy(AutopilotStrategy& strategy);

class AutopilotEngine {
public:
    /// A fresh engine: the profile's fee and initial balance, the factory
    /// strategy with the user's default named strategy loaded over it, stale
    /// results, the start date today (the date source below).
    AutopilotEngine();
    AutopilotEngine(const AutopilotEngine&) = delete;
    AutopilotEngine& operator=(const AutopilotEngine&) = delete;
    ~AutopilotEngine();

    /// Where new engines take today's date from (the system clock unless a
    /// test installs its own); returns the source it replaced.
    using DateSource = orva::marketdata::VDate (*)();
    static DateSource SetDateSource(DateSource source);
    static orva::marketdata::VDate Today();

    // --- staleness ---------------------------------------------------------
    /// Marks the results stale when `AutoRecalc` is on or `force` is set;
    /// returns true when it did (the caller then has the account rebuild the
    /// chart's order markers). Never runs the back-test.
    bool MarkDirty(bool force);
    bool IsDirty() const { return !calculated_; }
    bool IsCalculated() const { return calculated_; }
    /// Marks the results as current without a run (the results of a run that
    /// the caller has just read back, or a test's stand-in).
    void SetCalculated(bool calculated) { calculated_ = calculated; }

    // --- named strategies in the user profile ---------------------------------
    /// An empty name resets every setting to its default and does nothing
    /// else. Otherwise reads the named strategy's 42 settings over the current
    /// ones (a missing or wrongly sized value keeps its field), clamps them and
    /// marks the results stale. `StrategyName` is left to the caller.
    void LoadStrategy(const std::wstring& name);
    /// Writes the 42 settings under the name; an empty name writes nothing.
    /// False when a value could not be written (the rest are still written).
    bool SaveStrategy(const std::wstring& name) const;
    /// The profile value name of one setting of a named strategy.
    static std::string StrategyValueName(const std::wstring& name, const char* setting);
    /// The 42 setting names in the order they are written and read.
    static std::vector<std::string> StrategySettingNames();

    // --- the chart file's block ------------------------------------------------
    /// With "<GET>": the block's 47 lines. Otherwise reads the block's text
    /// when `version` is 12 or more (nothing for older books) and gives "".
    std::string SerializeTags(int version, const std::string& text);

    // --- the back-test ----------------------------------------------------------
    /// Runs the back-test over the context's chart. A full run (quick false)
    /// rebuilds the trades, the balance curve and the statistics, sets the
    /// calculated flag and returns the final balance; a quick run changes only
    /// the run state and returns the final balance with the open position
    /// valued at the current close. Returns 0 without a chart, and after a
    /// missing trend chart or trend study (reported in a full run; the trend
    /// is then switched off in the strategy).
    double Run(bool quick, const AutopilotRunContext& context);
    /// A quick run of another strategy with this engine's run settings, which
    /// changes nothing (a parameter search scores its trials with it, several
    /// at once): the final balance as Run(true, ...) gives it, 0 without a
    /// chart or when the trend chart or its study is missing.
    double QuickScore(const AutopilotStrategy& trial, const AutopilotRunContext& context) const;
    /// Statistic `index` (0 to 36), running the back-test first when stale;
    /// 0.0 for any other index.
    double GetStatistic(int index, const AutopilotRunContext& context);
    /// Point k of the balance curve (running the back-test first when stale);
    /// a default point (value -1) outside the curve.
    AutopilotEquityPoint GetEquityCurve(int k, const AutopilotRunContext& context);
    /// The results as they stand (no run).
    const std::vector<AutopilotTrade>& Trades() const { return trades_; }
    const std::map<std::int32_t, AutopilotEquityPoint>& EquityCurve() const { return curve_; }
    double StoredStatistic(int index) const;

    // --- the description ------------------------------------------------------------
    /// One line describing the strategy on that chart.
    std::wstring Describe(const AutopilotChart& chart) const;
    /// The chart's parameters of a system's indicator as text; empty for
    /// systems without one (3 and every number above 22).
    std::wstring DescribeIndicator(const AutopilotChart& chart, std::int32_t system) const;

    // --- public settings (the tab, the results bar and Q-Calc write them, then
    // call MarkDirty) ------------------------------------------------------------
    AutopilotStrategy strategy;
    bool AutoRecalc = true;
    orva::marketdata::VDate StartDate;
    double InitialBalance = 50000.0;
    double Fee = 0.0;
    bool ShowOrders = false;
    /// The back-test has placed its order markers since the account last
    /// rebuilt the chart's markers; the account clears it.
    bool OrdersPlaced = false;
    /// The next run starts at the chart's first bar (a new engine); a start
    /// date read from a book clears it.
    bool StartDatePending = true;

    /// The Student-t functions of the "Expected Return" margin.
    StudentT& Student() { return student_; }

private:
    void ResetStatistics();
    double SecondPass(AutopilotSimulation& simulation, const AutopilotChart& chart);

    bool calculated_ = false;
    std::array<double, kStatisticCount> stats_{};
    std::vector<AutopilotTrade> trades_;
    std::map<std::int32_t, AutopilotEquityPoint> curve_;
    StudentT student_;
};

}  // namespace orva::autopilot

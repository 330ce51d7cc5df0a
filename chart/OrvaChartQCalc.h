#pragma once
// Q-Calc of the parameters of the indicator behind a strategy's system: the
// indicator's settings are stepped through their ranges on copies of the
// searched chart (one per thread), each trial computes the indicator again and
// scores the current chart's strategy with a quick back-test; the best
// parameters are then written into the searched chart, or nothing changes.
// Also the run of every search a strategy uses, one after the other.
#include <cstdint>
#include <memory>
#include <string>

#include "autopilot/QCalcRun.h"
#include "autopilot/QCalcSearch.h"
#include "chart/ViewHints.h"

namespace orva::autopilot {
class AutopilotBook;
}

namespace orva::chart {

class OrvaChart;

/// Which system of the strategy a search is for.
enum class QCalcWhich { kSystem = 0, kCondSystem = 1, kTrendSystem = 2 };

/// The text shown for a system whose indicator has no search.
inline constexpr const wchar_t* kQCalcNotAvailable = L"This system does not yet have Q-Calc functionality.";

struct QCalcIndicatorResult : orva::autopilot::QCalcResult {
    std::int32_t system = 27;
    orva::autopilot::QCalcIndicatorKind kind = orva::autopilot::QCalcIndicatorKind::kNone;
    /// The indicator kind searched, and the hint that shows its settings page after a success.
    int indicatorKind = -1;
    int pageHint = 0;
};

/// A chart of the same bars and study settings as `source`, without its
/// tools, order markers or Autopilot state, on which studies are computed
/// away from the chart the window shows. Signal flags are copied as they are.
std::unique_ptr<OrvaChart> StudyCopyOf(const OrvaChart& source);

/// The indicator search of the current chart's `System`, `System2` or
/// `TrendSystem` on `searched` (the current chart, or for the trend system
/// the trend chart); the back-tests score the current chart's strategy.
/// `book` finds the trend chart of a strategy that trades with the trend.
/// A success marks the engine stale (with `runAll`, a Herd Tide success
/// leaves that to the caller); the tab's buttons mark it after the search
/// whatever it did, and redraw the views.
QCalcIndicatorResult RunIndicatorQCalc(OrvaChart& current, OrvaChart& searched, QCalcWhich which,
                                       const orva::autopilot::AutopilotBook* book,
                                       orva::autopilot::QCalcControl* control = nullptr, unsigned threads = 0,
                                       bool runAll = false);

/// One step of a run of every search.
struct QCalcAllStep {
    /// "System", "Cond System", "Cond Bars", "Entry Tics", ...
    std::wstring name;
    QCalcIndicatorResult result;
};

/// Every search the current chart's strategy uses, in the tab's order, each
/// under its switch read when its turn comes and starting from the values the
/// searches before it left: the system's indicator, the conditional system's
/// indicator and bars, the entry tics, the gap, thrust, inactivity, the trend
/// system's indicator on `trend` (may be null), stop, limit and the two
/// profit exits. The engine is marked stale at the end. Stops after a cancel.
std::vector<QCalcAllStep> RunAllQCalc(OrvaChart& current, OrvaChart* trend, const orva::autopilot::AutopilotBook* book,
                                      orva::autopilot::QCalcControl* control = nullptr, unsigned threads = 0);

}  // namespace orva::chart

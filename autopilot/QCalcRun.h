#pragma once
// One Q-Calc search of strategy settings on a chart's engine: the baseline
// quick run, the ranges from the profile, the trials scored on a snapshot of
// the chart (each thread on its own copy of the strategy), and then either
// the best trial's values committed to the strategy (the results marked
// stale) or the strategy left exactly as it was.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "autopilot/QCalcSearch.h"

namespace orva::autopilot {

class AutopilotEngine;
struct AutopilotRunContext;

/// What a search did.
struct QCalcResult {
    /// The trials ran (false: nothing to search, the ranges were refused or the baseline failed).
    bool searched = false;
    /// A trial scored strictly above the baseline and its values were committed.
    bool improved = false;
    bool cancelled = false;
    /// Why nothing was searched, for the user; empty when there is nothing to say.
    std::wstring message;
    double baseline = 0.0;
    double best = 0.0;
    std::int64_t trials = 0;
    std::int64_t progressTotal = 0;
    /// On success: each varied setting's edit box and its new text.
    std::vector<std::pair<int, std::wstring>> edits;
};

/// Runs one strategy-setting search on the engine over the context's chart
/// (the ranges are read from the profile now). `threads` 0 uses every core.
QCalcResult RunStrategyQCalc(AutopilotEngine& engine, const AutopilotRunContext& context, QCalcStrategySearch search,
                             QCalcControl* control = nullptr, unsigned threads = 0);

/// The trend chart's precondition of a baseline: empty when the strategy can
/// run, else why not (the trend chart or its study is missing).
std::wstring QCalcBaselineProblem(const AutopilotEngine& engine, const AutopilotRunContext& context);

/// A value as an edit box shows it ("%d", "%.1f" ...).
std::wstring QCalcEditText(const char* format, double value);

}  // namespace orva::autopilot

#pragma once
// The candle-pattern searches: each "Q-Calc" button of the candle-pattern
// page steps one or two parameters of a pattern (or the periods of the two
// trend averages) through the ranges kept in the user's Autopilot profile,
// scores every combination with a quick back-test of the chart's strategy on
// copies of the chart (several threads, progress and cancel), and keeps the
// first best combination when it beats the settings the user had.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "autopilot/QCalcSearch.h"

namespace orva::autopilot {
class AutopilotBook;
}
namespace orva::chart {
class OrvaChart;
}

namespace orva::prefs {

/// The candle patterns' signal system and study kind.
inline constexpr int kPatternSystem = 26;
inline constexpr int kPatternKind = 37;
/// What a ratio steps by.
inline constexpr double kPatternRatioStep = 0.1;

/// One searched parameter: its chart setting, whether it is a ratio (a
/// double stepped by 0.1) or a length (an integer stepped by 1), the profile
/// values of its range and the search's own defaults for absent ones.
struct PatternSearchParameter {
    const char* lowName;
    const char* highName;
    bool isDouble;
    double low, high;
    void (*write)(orva::chart::OrvaChart&, double);
    double (*read)(const orva::chart::OrvaChart&);
};

struct PatternSearch {
    int button;   ///< the page's Q-Calc button
    int rangeId;  ///< the range settings' mode the button opens
    int enabledBy;  ///< the pattern's check box on the page (0: always enabled)
    std::array<PatternSearchParameter, 2> parameters;
    int count;  ///< 1 or 2 (the first is the outer loop)
};

/// The eleven searches, in the page's order.
std::span<const PatternSearch> PatternSearches();
const PatternSearch* PatternSearchOf(int button);

/// A search's ranges: each parameter's lower and upper bound.
struct PatternRanges {
    std::array<double, 2> low{}, high{};
};
/// The ranges as the profile holds them over the search's defaults.
PatternRanges ReadPatternRanges(const PatternSearch& search);
/// Every trial in loop order (outer slowest): a ratio from its lower bound by
/// repeated additions of 0.1 while at most the upper bound, a length from
/// lower to upper inclusive. Ranges that are not finite, not whole numbers
/// for a length, or would exceed the trial cap are refused; a range whose end
/// lies below its start gives no trial.
orva::autopilot::QCalcPlan PlanPatternSearch(const PatternSearch& search, const PatternRanges& ranges);
/// The count the progress display runs to: for a ratio, the ceiling of
/// (upper - lower) / 0.1 per length (fraction dropped); for lengths the product of their counts.
std::int64_t PatternProgressTotal(const PatternSearch& search, const PatternRanges& ranges);

struct PatternSearchResult {
    bool searched = false;   ///< the trials ran to their end
    bool improved = false;   ///< a trial beat the start and its values are the chart's now
    bool cancelled = false;
    double baseline = 0.0;   ///< the score of the settings the user had
    double best = 0.0;
    std::int64_t trials = 0;
    std::int64_t progressTotal = 0;
    std::vector<double> values;  ///< the values kept (the best trial's, or the previous ones)
    std::wstring message;        ///< why the search did not run
};

/// Runs a search on the chart (its strategy scores each trial); on success
/// the best values are written into the chart and the pattern marks computed
/// again (the caller marks the chart's Autopilot stale). Otherwise the chart
/// is not touched. `book` finds a trend chart (may be null).
PatternSearchResult RunPatternQCalc(orva::chart::OrvaChart& chart, const PatternSearch& search,
                                    const PatternRanges& ranges, const orva::autopilot::AutopilotBook* book,
                                    orva::autopilot::QCalcControl* control = nullptr, unsigned threads = 0);

}  // namespace orva::prefs

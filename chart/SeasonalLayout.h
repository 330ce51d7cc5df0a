#pragma once
// Laying the seasonal study onto a chart's bars: what the study leaves after
// its computation, and the walk that turns it into one record per bar plus the
// projected days past the last bar.
#include <cstdint>
#include <vector>

#include "indicators/IndicatorEngine.h"
#include "marketdata/VDate.h"

namespace orva::chart {

class OrvaChart;

/// The outputs of a seasonal computation over one seasonal year of D days.
struct SeasonalOutputs {
    int yearsLoaded = 0;
    std::vector<orva::marketdata::VDate> dates;       ///< the last date gives the study's last month
    std::vector<std::int32_t> monthStarts;  ///< day index where each month begins
    std::vector<float> seasonal1, seasonal2, history1, history2;
    std::vector<std::int32_t> count1, count2;

    /// D: the number of days every per-day array holds (the shortest of them).
    std::size_t Days() const {
        std::size_t d = seasonal1.size();
        for (std::size_t n : {seasonal2.size(), history1.size(), history2.size(), count1.size(), count2.size()})
            d = n < d ? n : d;
        return d;
    }
};

/// How far a laying went: the bars laid and the study day the walk stood on
/// before the last of them, so that appended bars continue the walk.
struct SeasonalLaying {
    std::size_t bars = 0;
    int dayBeforeLastBar = 0;
};

/// Records of 5 values per bar ([0] seasonal 1, [1] seasonal 2, [2] probability,
/// [3] history 1, [4] history 2), then the projected days. A negative result
/// with no year loaded gives the default record (-1, -1, 0, -1, -1) for every bar.
void LaySeasonalSeries(const OrvaChart& chart, const SeasonalOutputs& study, int computeResult,
                       orva::indicators::GroupSeries<5>& out);

/// The same, continuing a laying of the same study over fewer bars (or the
/// same bars with the last one changed): the bars before the last one laid
/// keep their records. With nothing laid, or more bars laid than the chart
/// has, the whole series is laid again.
void LaySeasonalSeries(const OrvaChart& chart, const SeasonalOutputs& study, int computeResult,
                       orva::indicators::GroupSeries<5>& out, SeasonalLaying& laying);

}  // namespace orva::chart

#pragma once
// Settings record of the volume-by-price overlay (horizontal bars of the
// volume traded at each price level), with the cache of the chart's last
// volume-by-price computation. A new record holds the user defaults.
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsOverlayVBP final : public PrefsRecord<PrefsOverlayVBP> {
public:
    bool SHOW_VOLBP = false;
    orva::platform::LogPen PEN_VOLBP_UP;    ///< up volume
    orva::platform::LogPen PEN_VOLBP_DOWN;  ///< down volume
    std::int32_t VAL_VOLBP_BAR_LENGTH = 0;           ///< longest bar, percent of the pane (as stored)
    std::int32_t VAL_VOLBP_NUM_PRICE_BARS_BACK = 0;  ///< bars summed, back from the current bar (as stored)
    std::int32_t VAL_VOLBP_NUM_BARS = 0;             ///< price rows (as stored)

    // The computation cache: filled by the chart's computation, cleared by its
    // invalidation; never stored, exchanged or copied.
    double rowHeight = 0.0;  ///< price height of one row; 0 means not computed
    std::int64_t maxRowVolume = 0;
    double rangeHigh = 0.0;
    double rangeLow = 0.0;

    /// Loads the factory and then the user defaults, shown state included.
    PrefsOverlayVBP();
    PrefsOverlayVBP(const PrefsOverlayVBP&) = default;
    PrefsOverlayVBP& operator=(const PrefsOverlayVBP&) = default;

    void Validate() override;

    /// Largest row and bar counts used by the computation.
    static constexpr int kMaxCount = 32767;
    /// Rows of the profile: VAL_VOLBP_NUM_BARS up to kMaxCount; 0 (an empty
    /// profile) when the stored count is below 1.
    int RowCount() const;
    /// Bars summed: VAL_VOLBP_NUM_PRICE_BARS_BACK up to kMaxCount; 0 when below 1.
    int BarsBack() const;
    /// Longest bar in percent of the pane, 0 to 100.
    int BarLengthPercent() const;

    /// Sets the price range of the profile and derives the row height. A zero
    /// range (a flat window) gives row height 0, whose profile holds all
    /// volume in the last row. An empty profile (no rows, or a range that is
    /// inverted, not finite or too small to split) clears the cache and
    /// answers false.
    bool SetRange(double high, double low);
    /// Empties the cache.
    void ClearCache();

private:
    friend class PrefsRecord<PrefsOverlayVBP>;
    void CopyPersisted(const PrefsOverlayVBP& other);
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsOverlayVBP>;

}  // namespace orva::chart

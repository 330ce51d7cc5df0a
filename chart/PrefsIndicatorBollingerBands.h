#pragma once
// Settings record of the Bollinger Bands overlay: the three band pens, price,
// average, period, width in standard deviations, shift and visibility. Holds
// zeros until the chart loads its defaults.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorBollingerBands final : public PrefsRecord<PrefsIndicatorBollingerBands> {
public:
    orva::platform::LogPen PEN_BOLL_TOP;
    orva::platform::LogPen PEN_BOLL_MID;
    orva::platform::LogPen PEN_BOLL_BTM;
    std::int32_t BB_OFFSET = 0;  ///< bars by which the bands are shifted when drawn
    std::int32_t BOLL_DATA = 0;  ///< price: 0 open, 1 high, 2 low, 3 close (as stored)
    std::int32_t BOLL_TYPE = 0;  ///< average: 0 simple, 1 linear weighted, 2 exponential
    std::int32_t BOLL_PRD = 0;   ///< period in bars (as stored; bounded where used)
    std::int32_t BOLL_DSP = 0;   ///< stored and exchanged only
    float BOLL_PERC = 0.0f;      ///< band width in standard deviations ("% Deviation")
    bool SHOW_BOLL = false;
    /// Run-time: upper, middle, lower line picked in the chart view. Never
    /// stored, exchanged or copied; cleared by LoadUserDefaults.
    std::array<bool, 3> selectedLines{};

    void Validate() override;

    /// BOLL_DATA when it names a price field, else 3 (close).
    int PriceField() const;
    /// BOLL_TYPE when it names an average, else 0 (simple).
    int AverageType() const;

private:
    friend class PrefsRecord<PrefsIndicatorBollingerBands>;
    void AfterUserLoad() { selectedLines = {}; }
    void AfterTagRead();
    void CopyPersisted(const PrefsIndicatorBollingerBands& other);
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorBollingerBands>;

}  // namespace orva::chart

#pragma once
// Settings record of the pivot points overlay: the calculation, the pen and
// display flag of each of the five levels (second resistance, first
// resistance, pivot point, first support, second support), which periods are
// shown (daily, weekly, monthly) with four more flags per period, a moving
// average of the pivot point, and the font and colours of the level labels.
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorPivot final : public PrefsRecord<PrefsIndicatorPivot> {
public:
    std::int32_t PIVOT_TYPE = 0;  ///< 0 traditional, 1 variation 1, 2 variation 2 (as stored)
    orva::platform::LogPen PEN_PIVOT1;  ///< second resistance
    orva::platform::LogPen PEN_PIVOT2;  ///< first resistance
    orva::platform::LogPen PEN_PIVOT3;  ///< pivot point
    orva::platform::LogPen PEN_PIVOT4;  ///< first support
    orva::platform::LogPen PEN_PIVOT5;  ///< second support
    bool DISPLAY_PIVOT1 = false;
    bool DISPLAY_PIVOT2 = false;
    bool DISPLAY_PIVOT3 = false;
    bool DISPLAY_PIVOT4 = false;
    bool DISPLAY_PIVOT5 = false;
    bool SHOW_DAILY = false;
    bool SHOW_WEKLY = false;
    bool SHOW_MTHLY = false;
    bool SHOW_HIST_DAILY = false;  ///< "Show Historical"
    bool SHOW_HIST_WEKLY = false;
    bool SHOW_HIST_MTHLY = false;
    bool SHOW_PRDIC_DAILY = false;
    bool SHOW_PRDIC_WEKLY = false;
    bool SHOW_PRDIC_MTHLY = false;
    bool SHOW_TXT_DAILY = false;  ///< level labels
    bool SHOW_TXT_WEKLY = false;
    bool SHOW_TXT_MTHLY = false;
    bool SHOW_PRDCT_DAILY = false;
    bool SHOW_PRDCT_WEKLY = false;
    bool SHOW_PRDCT_MTHLY = false;
    std::int32_t PVT_MA_PERIOD = 0;
    bool PVT_SHOW_MA = false;
    orva::platform::LogFont PVT_FONT;
    std::uint32_t PVT_FONT_COLOR = 0;   ///< label text colour
    std::uint32_t PVT_FONT_COLOR2 = 0;  ///< label background colour

    void Validate() override;

    /// PIVOT_TYPE when it names a calculation, else 0 (traditional).
    int Calculation() const;

private:
    friend class PrefsRecord<PrefsIndicatorPivot>;
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorPivot>;

}  // namespace orva::chart

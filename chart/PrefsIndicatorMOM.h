#pragma once
// Settings record of the momentum panel: the momentum line and its moving
// average (shown or hidden through the average pen's style), periods, display
// style, arrows, four threshold lines with their units and the marker text.
// Its visibility flag is byte 13 of the visibility block.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorMOM final : public PrefsRecord<PrefsIndicatorMOM> {
public:
    orva::platform::LogPen PEN_MOM;
    orva::platform::LogPen PEN_MOMMA;  ///< style 5 (null) hides the average
    std::int32_t PERIOD_MOM = 0;
    std::int32_t PERIOD_MOMMA = 0;
    bool SHOW_MOM = false;
    std::int32_t LINES_MOM = 0;  ///< 0 histogram, 1 line
    std::array<bool, 4> MOM_DISP_THRESH{};
    std::array<orva::platform::LogPen, 4> MOM_PEN_THRESH{};
    std::array<std::int32_t, 4> MOM_PV_THRESH{};  ///< 0 the level is a percentage, else a value
    std::array<double, 4> MOM_THRESH{};
    std::int32_t MOM_SHOW_ARROW = 0;  ///< arrow mode: 0 displayed, otherwise not
    orva::platform::LogPen PEN_MOM_AROW;
    std::wstring MARKER_MOM;

    void Validate() override;

    /// True when the buy and sell arrows are displayed (mode 0).
    bool ArrowsShown() const { return MOM_SHOW_ARROW == 0; }
    /// Pen style that hides the moving average.
    static constexpr std::uint32_t kHiddenStyle = 5;
    bool AverageShown() const { return PEN_MOMMA.style != kHiddenStyle; }

private:
    friend class PrefsRecord<PrefsIndicatorMOM>;
    void AfterUserLoad() { AfterTagRead(); }
    void AfterTagRead() {
        if (MOM_SHOW_ARROW == 2) MOM_SHOW_ARROW = 1;
    }
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorMOM>;

}  // namespace orva::chart

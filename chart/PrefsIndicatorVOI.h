#pragma once
// Settings record of the volume and open interest panel: scaling, the volume
// bar colours and the open interest line, the status bar switch, four
// threshold lines with their units and the marker text. Its visibility flag
// is byte 29 of the visibility block.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorVOI final : public PrefsRecord<PrefsIndicatorVOI> {
public:
    bool SHOW_VOI = false;
    bool SAMES_VOI = false;      ///< "Same Scale"
    bool TWO_COLOR_VOI = false;  ///< volume bars in two colours ("Use Both")
    orva::platform::LogPen PEN_OI;    ///< open interest line
    orva::platform::LogPen PEN_VOL;   ///< volume bars ("Closed Lower")
    orva::platform::LogPen PEN_VOL2;  ///< second volume colour ("Closed Higher")
    std::wstring MARKER_VOI;
    bool STATUS_VOI = false;  ///< set when volume is not shown in the status bar
    std::array<bool, 4> VOL_DISP_THRESH{};
    std::array<orva::platform::LogPen, 4> VOL_PEN_THRESH{};
    std::array<double, 4> VOL_THRESH{};
    std::array<std::int32_t, 4> VOL_PV_THRESH{};  ///< 0 the level is a percentage, else a value

    void Validate() override;

private:
    friend class PrefsRecord<PrefsIndicatorVOI>;
    static constexpr bool kRepairFactoryLoad = false;
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorVOI>;

}  // namespace orva::chart

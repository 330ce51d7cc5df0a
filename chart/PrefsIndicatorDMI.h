#pragma once
// Settings record of the DMI panel: the DX/ADX, +DI and -DI lines, periods,
// arrows, the validation switches, four threshold lines and the marker text.
// Its two visibility flags are bytes 6 and 89 of the visibility block.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorDMI final : public PrefsRecord<PrefsIndicatorDMI> {
public:
    orva::platform::LogPen PEN_DMIDX;
    orva::platform::LogPen PEN_DMIPOS;
    orva::platform::LogPen PEN_DMINEG;
    orva::platform::LogPen PEN_DMI_AROW;
    std::int32_t PERIOD_DMI = 0;
    std::int32_t PERIOD_ADX = 0;
    bool DMI_REL = false;     ///< "Use Relative Scaling"
    bool SHOW_DMI = false;    ///< study shown
    bool SHOW_AS_DX = false;  ///< panel drawn in its DX form
    std::wstring MARKER_DMI;
    std::int32_t SHOW_DMI_AROW = 0;  ///< arrow mode: 0 displayed, otherwise not
    bool SHOW_DMI_EX = false;        ///< extreme point validation
    bool SHOW_DMI_TURN = false;      ///< turning point validation
    bool SHOW_DMI_UPP = false;       ///< trend strength (uses threshold index 0)
    std::array<bool, 4> DMI_DISP_THRESH{};
    std::array<orva::platform::LogPen, 4> DMI_PEN_THRESH{};
    std::array<double, 4> DMI_THRESH{};  ///< levels in percent

    void ReadTags(const std::string& text, int& cursor, std::int32_t version) override;
    void Validate() override;

    /// True when the buy and sell arrows are displayed (mode 0).
    bool ArrowsShown() const { return SHOW_DMI_AROW == 0; }

private:
    friend class PrefsRecord<PrefsIndicatorDMI>;
    void AfterUserLoad();
    struct OldThreshold;
    template <class V>
    void Fields(V& v, OldThreshold* old = nullptr);
};

extern template class PrefsRecord<PrefsIndicatorDMI>;

}  // namespace orva::chart

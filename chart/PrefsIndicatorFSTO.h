#pragma once
// Settings record of the fast stochastic panel: the %K and %D lines, period and
// smoothing, the calculation, arrows, four threshold lines (index 0 the upper
// and index 1 the lower one for the arrows) and the marker text. Its
// visibility flag is byte 7 of the visibility block. Text read from books
// before version 11 is left to the chart block reader; reading and writing
// text and saving do not repair pens, so a pen read with width 0 stays so.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorFSTO final : public PrefsRecord<PrefsIndicatorFSTO> {
public:
    orva::platform::LogPen PEN_FSTO1;  ///< %K line
    orva::platform::LogPen PEN_FSTO2;  ///< %D line
    std::int32_t PERIOD_FSTO = 0;
    std::int32_t SMOOTH_FSTO = 0;  ///< %D smoothing
    bool SHOW_FSTO = false;
    std::int32_t FORMULA_STO = 0;  ///< calculation: 0 exponential, 1 simple (as stored)
    std::wstring MARKER_STO;
    std::int32_t SHOW_STO_AROW = 0;  ///< arrow mode: 0 displayed, otherwise not
    orva::platform::LogPen PEN_STO_AROW;
    std::array<bool, 4> FSTO_DISP_THRESH{};
    std::array<orva::platform::LogPen, 4> FSTO_PEN_THRESH{};
    std::array<double, 4> FSTO_THRESH{};  ///< levels in percent

    /// Book version from which the record reads its own elements.
    static constexpr std::int32_t kFirstVersion = 11;

    void Validate() override;

    /// True when the buy and sell arrows are displayed (mode 0).
    bool ArrowsShown() const { return SHOW_STO_AROW == 0; }
    /// FORMULA_STO when it names a calculation, else 0 (exponential).
    int Formula() const { return FORMULA_STO == 0 || FORMULA_STO == 1 ? FORMULA_STO : 0; }

private:
    friend class PrefsRecord<PrefsIndicatorFSTO>;
    static constexpr bool kRepairAroundText = false;
    void AfterUserLoad() { AfterTagRead(); }
    void AfterTagRead() {
        if (SHOW_STO_AROW == 2) SHOW_STO_AROW = 1;
    }
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorFSTO>;

}  // namespace orva::chart

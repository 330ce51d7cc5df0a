#pragma once
// Settings record of the slow stochastic panel: the %K and %D lines, period and
// smoothing, the calculation, arrows, four threshold lines (index 0 the upper
// and index 1 the lower one for the arrows) and the marker text. Its
// visibility flag is byte 25 of the visibility block. Text read from books
// before version 11 is left to the chart block reader; reading and writing
// text and saving do not repair pens, so a pen read with width 0 stays so.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorSSTO final : public PrefsRecord<PrefsIndicatorSSTO> {
public:
    orva::platform::LogPen PEN_SSTO1;  ///< %K line
    orva::platform::LogPen PEN_SSTO2;  ///< %D line
    std::int32_t PERIOD_SSTO = 0;
    std::int32_t SMOOTH_SSTO1 = 0;  ///< %K smoothing
    std::int32_t SMOOTH_SSTO2 = 0;  ///< %D smoothing
    bool SHOW_SSTO = false;
    std::int32_t FORMULA_SSTO = 0;  ///< calculation: 0 exponential, 1 simple (as stored)
    std::wstring MARKER_SSTO;
    std::int32_t SHOW_SSTO_AROW = 0;  ///< arrow mode: 0 displayed, otherwise not
    orva::platform::LogPen PEN_SSTO_AROW;
    std::array<bool, 4> SSTO_DISP_THRESH{};
    std::array<orva::platform::LogPen, 4> SSTO_PEN_THRESH{};
    std::array<double, 4> SSTO_THRESH{};  ///< levels in percent

    /// Book version from which the record reads its own elements.
    static constexpr std::int32_t kFirstVersion = 11;

    void Validate() override;

    /// True when the buy and sell arrows are displayed (mode 0).
    bool ArrowsShown() const { return SHOW_SSTO_AROW == 0; }
    /// FORMULA_SSTO when it names a calculation, else 0 (exponential).
    int Formula() const { return FORMULA_SSTO == 0 || FORMULA_SSTO == 1 ? FORMULA_SSTO : 0; }

private:
    friend class PrefsRecord<PrefsIndicatorSSTO>;
    static constexpr bool kRepairAroundText = false;
    void AfterUserLoad() { AfterTagRead(); }
    void AfterTagRead() {
        if (SHOW_SSTO_AROW == 2) SHOW_SSTO_AROW = 1;
    }
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorSSTO>;

}  // namespace orva::chart

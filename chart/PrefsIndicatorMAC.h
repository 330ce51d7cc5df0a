#pragma once
// Settings record of the moving-average channel overlay: the "10 x 8" channel
// (periods 10 and 8) and the "3 x 3" channel (two lines of period 3), each
// line's pen, price and average, whether each channel is shown, and the
// channel's buy and sell arrows. The arrow pen and mode live in the user
// profile only: they have no element in chart text.
#include <array>
#include <cstdint>
#include <string>

#include "chart/PrefsRecord.h"
#include "settings/SettingTypes.h"

namespace orva::chart {

class PrefsIndicatorMAC final : public PrefsRecord<PrefsIndicatorMAC> {
public:
    orva::platform::LogPen PEN_10X8_1;
    orva::platform::LogPen PEN_10X8_2;
    std::int32_t DATA_10X8_1 = 0;  ///< price: 0 open, 1 high, 2 low, 3 close (as stored)
    std::int32_t DATA_10X8_2 = 0;
    std::int32_t TYPE_10X8_1 = 0;  ///< average: 0 simple, 1 linear weighted, 2 exponential (as stored)
    std::int32_t TYPE_10X8_2 = 0;
    bool SHOW_10X8 = false;
    orva::platform::LogPen PEN_3X3_1;
    orva::platform::LogPen PEN_3X3_2;
    orva::platform::LogPen COLOR_VOI_10X8_ARW;  ///< buy and sell arrows
    std::int32_t DATA_3X3_1 = 0;
    std::int32_t DATA_3X3_2 = 0;
    std::int32_t TYPE_3X3_1 = 0;
    std::int32_t TYPE_3X3_2 = 0;
    bool SHOW_3X3 = false;
    std::int32_t SHOW_10X8_BUYSELL = 0;  ///< arrow mode, kept as stored (0 displayed)
    /// Run-time: 10 x 8 line 1 and 2, 3 x 3 line 1 and 2 picked in the chart
    /// view. Never stored, exchanged or copied; cleared by LoadUserDefaults.
    std::array<bool, 4> selectedLines{};

    void Validate() override;

    /// Lines in selection order: 0 and 1 the 10 x 8 lines, 2 and 3 the 3 x 3 lines.
    /// The price field of a line, or 3 (close) when the stored value names none
    /// or the line does not exist.
    int PriceField(int line) const;
    /// The average type of a line, or 0 (simple) when the stored value names none.
    int AverageType(int line) const;
    /// True when the buy and sell arrows are displayed (mode 0).
    bool ArrowsShown() const { return SHOW_10X8_BUYSELL == 0; }

private:
    friend class PrefsRecord<PrefsIndicatorMAC>;
    void AfterUserLoad() { selectedLines = {}; }
    void CopyPersisted(const PrefsIndicatorMAC& other);
    template <class V>
    void Fields(V& v);
};

extern template class PrefsRecord<PrefsIndicatorMAC>;

}  // namespace orva::chart

#pragma once
// The settings records that a chart block carries between the chart's own
// elements, by their slot in the block (1 Bollinger Bands, 2 moving-average
// channel, 3 pivot points, 4 DMI, 5 momentum, 6 fast stochastic, 7 slow
// stochastic, 8 volume and open interest, 9 volume by price). A null slot
// writes nothing and reads nothing. The two stochastic records are also named
// by their classes, because books before version 11 hold their elements in
// the chart's own stretch.
#include <array>
#include <string>

#include "chart/IPreference.h"
#include "chart/PrefsIndicatorFSTO.h"
#include "chart/PrefsIndicatorSSTO.h"

namespace orva::document {

struct ChartBlockRecords {
    std::array<orva::chart::IPreference*, 10> slots{};  ///< index 1 to 9; 0 unused
    orva::chart::PrefsIndicatorFSTO* fastStochastic = nullptr;
    orva::chart::PrefsIndicatorSSTO* slowStochastic = nullptr;

    orva::chart::IPreference* At(int slot) const {
        return slot > 0 && slot < static_cast<int>(slots.size()) ? slots[slot] : nullptr;
    }
};

/// Reads the stochastic elements that books before version 11 hold at the end
/// of the RSI stretch into the two records (version 0: the old band elements
/// become threshold rows 0 and 1). Null records are read into scratch copies,
/// so that the cursor still passes the elements.
void ReadOldStochasticElements(const std::string& text, int& cursor, int version,
                               orva::chart::PrefsIndicatorFSTO* fast, orva::chart::PrefsIndicatorSSTO* slow);

}  // namespace orva::document

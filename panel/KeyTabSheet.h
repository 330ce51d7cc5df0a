#pragma once
// The Key tab's contents for a chart: the label and value of every contract
// contract-terms row and the paragraph that explains the contract in words;
// and a value the user typed into a row, checked, converted to stored units
// and given to the chart's symbol or contract month, with the symbol file
// written through the symbol's atomic writer.
#include <string>
#include <vector>

#include "panel/KeyTabInput.h"

namespace orva::chart {
class OrvaChart;
}

namespace orva::panel {

struct KeySheetRow {
    KeyRow row;
    std::wstring label;  // the row's label followed by two blanks
    std::wstring value;
    bool editable = false;
};

struct KeySheet {
    bool hasData = false;  // false: the chart holds no contract data (rows left empty)
    std::vector<KeySheetRow> rows;  // 16 for a spread chart, else 21
    std::wstring paragraph;
};

/// The rows and paragraph of a chart (options rows only on a daily contract chart).
KeySheet KeySheetOf(const chart::OrvaChart& chart);

struct KeyEditOutcome {
    bool changed = false;       // the value was taken: the views are to be told (hint::kChartDisplay)
    std::string message;        // a bad number, date or time, to show under kKeyInputErrorCaption
    std::string writeError;     // the symbol file could not be written; the old file is kept
};

/// Applies the text typed into a row's value cell. Refused input (an empty
/// text, a number of 0 or less) changes nothing and says nothing; a number
/// out of its row's range, a bad date or time gives its message. When the symbol took the value and is a futures
/// symbol its ".sym" file is written.
KeyEditOutcome ApplyKeyEdit(chart::OrvaChart& chart, KeyRow row, const std::string& textUtf8);

}  // namespace orva::panel

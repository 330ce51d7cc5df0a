/*
 * Maps the number a chart line is asked for by to the study that computes it and to the element of
 * that study's output holding the line. One constant table carries the whole mapping; one function
 * hands it out whole for walking, the other searches it for a single id. Both only read it, so
 * there is no state to set up and no order of calls to keep. Ids follow neither the table's order
 * nor the elements' order: MACD's element 0 is id 44 and its element 1 is id 43, so an element has
 * to be looked up, not worked out from the id.
 */
#include "indicators/IndicatorIds.h"

#include <algorithm>
#include <array>

namespace orva::indicators {

namespace {

// Ids served by the routines and studies; 11 (MACD's study number), 5 (the
// chart's COT study), 15, 26 and 29 (option and volume panels) have no line.
constexpr std::array kLines = {
    IndicatorLine{0, "WilliamsAD", 0},          IndicatorLine{71, "WilliamsAD", 1},
    IndicatorLine{1, "ATR", 0},                 IndicatorLine{2, "BollingerBandwidth", 0},
    IndicatorLine{3, "CCI", 0},                 IndicatorLine{4, "ChaikinMoneyFlow", 0},
    IndicatorLine{6, "DMI", 0},                 IndicatorLine{49, "DMI", 1},
    IndicatorLine{47, "DMI", 2},                IndicatorLine{48, "DMI", 3},
    IndicatorLine{7, "FastStochastic", 0},      IndicatorLine{40, "FastStochastic", 1},
    IndicatorLine{8, "Gator", 0},               IndicatorLine{82, "Gator", 1},
    IndicatorLine{9, "HistoricVolatility", 0},  IndicatorLine{10, "KST", 0},
    IndicatorLine{83, "KST", 1},                IndicatorLine{44, "MACD", 0},
    IndicatorLine{43, "MACD", 1},               IndicatorLine{45, "MACD", 2},
    IndicatorLine{46, "MACD", 3},               IndicatorLine{115, "MACD", 4},
    IndicatorLine{114, "MACD", 5},              IndicatorLine{117, "MACD", 6},
    IndicatorLine{116, "MACD", 7},              IndicatorLine{12, "MoneyFlowIndex", 0},
    IndicatorLine{13, "Momentum", 0},           IndicatorLine{70, "Momentum", 1},
    IndicatorLine{14, "OBV", 0},                IndicatorLine{16, "PPO", 0},
    IndicatorLine{81, "PPO", 1},                IndicatorLine{17, "WilliamsR", 0},
    IndicatorLine{18, "PercentB", 0},           IndicatorLine{19, "Seasonal", 2},
    IndicatorLine{23, "Seasonal", 0},           IndicatorLine{66, "Seasonal", 1},
    IndicatorLine{68, "Seasonal", 3},           IndicatorLine{69, "Seasonal", 4},
    IndicatorLine{20, "PVO", 0},                IndicatorLine{80, "PVO", 1},
    IndicatorLine{21, "ROC", 0},                IndicatorLine{22, "RSI", 0},
    IndicatorLine{24, "StochasticRSI", 0},      IndicatorLine{25, "SlowStochastic", 0},
    IndicatorLine{41, "SlowStochastic", 1},     IndicatorLine{27, "TRIX", 0},
    IndicatorLine{79, "TRIX", 1},               IndicatorLine{28, "UltimateOscillator", 0},
    IndicatorLine{32, "Alligator", 0},          IndicatorLine{86, "Alligator", 1},
    IndicatorLine{87, "Alligator", 2},          IndicatorLine{33, "Keltner", 0},
    IndicatorLine{84, "Keltner", 1},            IndicatorLine{85, "Keltner", 2},
    IndicatorLine{34, "RibbonPanel", 0},        IndicatorLine{107, "RibbonPanel", 1},
    IndicatorLine{108, "RibbonPanel", 2},       IndicatorLine{109, "RibbonPanel", 3},
    IndicatorLine{110, "RibbonPanel", 4},       IndicatorLine{111, "RibbonPanel", 5},
    IndicatorLine{112, "RibbonPanel", 6},       IndicatorLine{113, "RibbonPanel", 7},
    IndicatorLine{99, "RibbonOverlay", 0},      IndicatorLine{100, "RibbonOverlay", 1},
    IndicatorLine{101, "RibbonOverlay", 2},     IndicatorLine{102, "RibbonOverlay", 3},
    IndicatorLine{103, "RibbonOverlay", 4},     IndicatorLine{104, "RibbonOverlay", 5},
    IndicatorLine{105, "RibbonOverlay", 6},     IndicatorLine{106, "RibbonOverlay", 7},
    IndicatorLine{35, "QuartzNine", 0},         IndicatorLine{118, "QuartzNine", 1},
    IndicatorLine{119, "QuartzNine", 2},        IndicatorLine{120, "QuartzNine", 3},
    IndicatorLine{121, "QuartzNine", 4},        IndicatorLine{122, "QuartzNine", 5},
    IndicatorLine{123, "QuartzNine", 6},        IndicatorLine{36, "Ichimoku", 0},
    IndicatorLine{124, "Ichimoku", 1},          IndicatorLine{125, "Ichimoku", 2},
    IndicatorLine{126, "Ichimoku", 3},          IndicatorLine{127, "Ichimoku", 4},
    IndicatorLine{37, "CandlePatterns", 0},     IndicatorLine{128, "CandlePatterns", 1},
    IndicatorLine{129, "CandlePatterns", 2},    IndicatorLine{38, "VolumeByPrice", 0},
    IndicatorLine{130, "VolumeByPrice", 1},     IndicatorLine{131, "VolumeByPrice", 2},
    IndicatorLine{39, "ATRStop", 0},            IndicatorLine{50, "DailyPivots", 0},
    IndicatorLine{51, "DailyPivots", 1},        IndicatorLine{52, "DailyPivots", 2},
    IndicatorLine{53, "DailyPivots", 3},        IndicatorLine{54, "DailyPivots", 4},
    IndicatorLine{65, "DailyPivots", 5},        IndicatorLine{55, "WeeklyPivots", 0},
    IndicatorLine{56, "WeeklyPivots", 1},       IndicatorLine{57, "WeeklyPivots", 2},
    IndicatorLine{58, "WeeklyPivots", 3},       IndicatorLine{59, "WeeklyPivots", 4},
    IndicatorLine{60, "MonthlyPivots", 0},      IndicatorLine{61, "MonthlyPivots", 1},
    IndicatorLine{62, "MonthlyPivots", 2},      IndicatorLine{63, "MonthlyPivots", 3},
    IndicatorLine{64, "MonthlyPivots", 4},      IndicatorLine{72, "ParabolicSAR", 0},
};

}  // namespace

// The span views the table itself, which has static storage, so it stays valid for the whole run
// and callers need not copy it. Its length comes from the array, whose size is deduced from the
// initialisers, so a row added to the table shows up here without a count to update.
std::span<const IndicatorLine> IndicatorLines() { return kLines; }

// Being at or below kLastIndicatorId does not make an id valid, since the numbering has gaps: 42
// has no row and gives an empty result, as a negative id does. Callers must test the result before
// using it.
std::optional<IndicatorLine> FindIndicatorLine(int id) {
    // A linear scan, because the rows are grouped by study and not sorted by id (0, 71, 1, 2 at
    // the start); a binary search here would miss rows. Each id has one row, so the first match is
    // the only one; a duplicate added later would be hidden behind the earlier row. For example,
    // 19 stops at the row for Seasonal, element 2.
    auto it = std::find_if(kLines.begin(), kLines.end(), [id](const IndicatorLine& l) { return l.id == id; });
    // This test has to come before the dereference below, as the end iterator refers to no row.
    if (it == kLines.end()) return std::nullopt;
    // Returns a copy of the row. Its study name is a view of a string literal, so the name stays
    // valid however long the caller keeps the copy.
    return *it;
}

}  // namespace orva::indicators

/*
 * Holds the fixed table of panel studies and answers lookups, chart-type checks and menu text from
 * it. A caller walks the whole span or finds one row by its number, then passes that row on to the
 * check or the text builder. The table is a constant with static storage, so spans and row
 * pointers stay valid for the life of the program.
 */
#include "chartview/PanelStudies.h"

#include <algorithm>
#include <array>

#include "chart/OrvaChart.h"

namespace orva::chartview {

namespace {

using O = StudyOffer;

// Row position is not the study number: 34 sits between 21 and 22, so number 22 is at index 23.
// The array size must equal the number of rows, since a missing row would still compile, as number
// 0 with null strings.
constexpr std::array<PanelStudy, 32> kStudies{{
    {0, "AD", "Williams' Accum/Dist", O::Always},
    {1, "ATR", "Average True Range", O::Always},
    {2, "BW", "Bollinger Bandwidth", O::Always},
    {3, "CCI", "Commodity Channel Index", O::Always},
    {4, "CMF", "Chakin Money Flow", O::Always},
    {5, "COT", "Commitment of Traders", O::NotSpread},
    {6, "DMI", "Directional Movement Index", O::Always},
    {7, "FSTO", "Fast Stochastics", O::Always},
    {8, "GTR", "Gator", O::Always},
    {9, "HVOL", "Historic Volatility", O::Always},
    {10, "KST", "Know Sure Thing", O::Always},
    {11, "MACD", "Moving Average Conv/Div", O::Always},
    {12, "MFI", "Money Flow Index", O::Always},
    {13, "MOM", "Momentum", O::Always},
    {14, "OBV", "On Balance Volume", O::Always},
    {15, "OSV", "Option Strike Value", O::OptionStudy},
    {16, "PPO", "% Price Oscillator", O::Always},
    {17, "% R", "Williams' % R", O::Always},
    {18, "% B", "% Bollinger Bands", O::Always},
    {19, "PROB", "Market Probability", O::OptionStudy},
    {20, "PVO", "Price Volume Oscillator", O::Always},
    {21, "ROC", "Rate of Change", O::Always},
    {34, "RBN", "Ribbon", O::Always},
    {22, "RSI", "Relative Strength Index", O::Always},
    {23, "SEAS", "Seasonal Trend", O::OptionStudy},
    {24, "SRSI", "Stochastic Relative Strength Index", O::Always},
    {25, "SSTO", "Slow Stochastics", O::Always},
    {26, "STRK", "Strike Price", O::OptionStudy},
    {27, "TRIX", " Trix", O::Always},
    {28, "ULT", " Ultimate Oscillator", O::Always},
    {29, "VOI", "Volume/Open Interest", O::Always},
    {35, "QZ9", "Quartz Nine", O::ContractDaily},
}};


}  // namespace

std::span<const PanelStudy> PanelStudies() { return kStudies; }

// Searches by number because indexing would give the wrong row from index 22 on: 34 finds the row
// after 21, while 30 matches none and gives null.
const PanelStudy* FindPanelStudy(int number) {
    const auto it = std::find_if(kStudies.begin(), kStudies.end(), [number](const PanelStudy& s) {
        return s.number == number;
    });
    return it != kStudies.end() ? &*it : nullptr;
}

bool StudyOffered(const PanelStudy& study, int chartType, bool settingsMenu) {
    switch (study.offer) {
        case O::Always: return true;
        case O::NotSpread: return chartType != chart::chart_type::kSpread;
        // A chart of type 2 therefore gets these studies in the settings menu but not in the
        // Indicators menu.
        case O::OptionStudy: return settingsMenu ? chartType != chart::chart_type::kSpread : chartType == chart::chart_type::kContractDaily;
        case O::ContractDaily: return chartType == chart::chart_type::kContractDaily;
    }
    // Reached only if offer holds a value outside the enum; such a study is not offered.
    return false;
}

std::string StudyMenuText(const PanelStudy& study) { return std::string(study.code) + "\t" + study.name; }

}  // namespace orva::chartview

/*
 * Turns a study's value into the text shown for it, driven by one table of rules. StudyValueText
 * finds the rule, scales fraction studies to per cent, formats through StudyValueFormText and
 * strips the padding. Studies without a rule or with a special form get general text of six
 * significant digits.
 */
#include "chart/StudyValueText.h"

#include "platform/NumberText.h"

namespace orva::chart {

namespace {

using F = StudyValueForm;

// The studies of the indicator panel and how their value reads.
constexpr StudyValueRule kRules[] = {
    {0, "WAD: ", 0, false, F::Fixed52},   {1, "ATR: ", 1, false, F::Fixed52},
    {2, "BW: ", 2, false, F::Fixed52},    {3, "CCI: ", 3, false, F::Fixed52},
    {4, "CMF: ", 4, false, F::Fixed52},   {5, "COT: ", -1, false, F::Special},
    {6, "DX/ADX: ", 6, true, F::Pct22},   {7, "FSTO: ", 7, false, F::Pct22},
    {8, "GTR: ", 8, false, F::Fixed52},   {9, "HVOL: ", 9, true, F::Pct52},
    {10, "KST: ", 10, false, F::Fixed52}, {11, "MACD: ", 44, false, F::Fixed54},
    {12, "MFI: ", 12, false, F::Fixed52}, {13, "MOM: ", 13, false, F::Fixed52},
    {14, "OBV: ", 14, false, F::Fixed50}, {15, "OSV: ", -1, false, F::Special},
    {16, "PPO: ", 16, false, F::Pct52},   {17, "% R: ", 17, false, F::Pct22},
    {18, "% B: ", 18, false, F::Fixed52}, {19, "MPROB: ", 19, false, F::Fixed52},
    {20, "PVO: ", 20, false, F::Fixed52}, {21, "ROC: ", 21, false, F::Fixed52},
    {22, "RSI: ", 22, true, F::Pct22},    {23, "SEAS: ", 23, true, F::Pct22},
    {24, "SRSI: ", 24, false, F::Pct52},  {25, "SSTO: ", 25, false, F::Pct22},
    {26, "STRK: ", -1, false, F::Special}, {27, "TRIX: ", 27, false, F::Fixed52},
    {28, "ULT: ", 28, false, F::Fixed52}, {29, "", -1, false, F::Special},
    {34, "RBN: ", 34, false, F::Fixed52},
};

}  // namespace

// Searches by number because the table has a gap between 29 and 34 and cannot be indexed. The
// pointer refers to static data and stays valid.
const StudyValueRule* FindStudyValueRule(int study) {
    for (const StudyValueRule& r : kRules)
        if (r.study == study) return &r;
    return nullptr;
}

// The arguments after the value are decimals, then minimum width. None and Special give an empty
// string.
std::string StudyValueFormText(StudyValueForm form, double v) {
    using platform::FixedText;
    switch (form) {
        case F::Fixed52: return FixedText(v, 2, 5);
        case F::Fixed54: return FixedText(v, 4, 5);
        case F::Fixed50: return FixedText(v, 0, 5);
        case F::Pct22: return FixedText(v, 2, 2) + "%";
        case F::Pct52: return FixedText(v, 2, 5) + "%";
        case F::None:
        case F::Special: break;
    }
    return {};
}

std::string StudyValueText(int study, double value) {
    const StudyValueRule* rule = FindStudyValueRule(study);
    if (rule == nullptr || rule->form == F::None || rule->form == F::Special)
        return platform::GeneralText(value, 6);
    // The product is taken in float, so its rounding is that of single precision: an RSI of 0.5
    // becomes 50 and reads "50.00%".
    const double shown = rule->single100 ? static_cast<double>(static_cast<float>(value) * 100.0f) : value;
    std::string text = StudyValueFormText(rule->form, shown);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace orva::chart

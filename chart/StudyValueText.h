#pragma once
// How a study's value reads wherever the program writes it as a number: the
// status bar's study pane, the current price bar and the Data tab's cells.
// The studies whose lines are kept as fractions (DMI, historical volatility,
// RSI, seasonal) read as percentages; each study has its own number form.
#include <string>

namespace orva::chart {

enum class StudyValueForm {
    None,     ///< no text
    Fixed52,  ///< "%5.2f"
    Fixed54,  ///< "%5.4f"
    Fixed50,  ///< "%5.0f"
    Pct22,    ///< "%2.2f%%"
    Pct52,    ///< "%5.2f%%"
    Special,  ///< COT, the option studies, volume and open interest: written by their own rules
};

struct StudyValueRule {
    int study;
    const char* label;  ///< the status bar's label in front of the value
    int id;             ///< the indicator id whose value the status bar shows
    bool single100;     ///< taken in single precision and multiplied by 100
    StudyValueForm form;
};

/// The rule of a study number; null for a study without one.
const StudyValueRule* FindStudyValueRule(int study);
/// A number in a form, as the status bar writes it (padded to the form's width).
std::string StudyValueFormText(StudyValueForm form, double value);
/// A line's value of a study as the chart writes it, without the status
/// bar's padding: the study's form, a fraction study's value in per cent.
/// A study without a form of its own (or a special one) gives the value with
/// up to six significant digits.
std::string StudyValueText(int study, double value);

}  // namespace orva::chart

#pragma once
// The studies the indicator panel can show, one row each, in the order the
// chart window's menus list them: the study number, its short code and name
// (the menus' item text is the code, a tab and the name) and the charts on
// which it is offered. The Indicators and Indicator Preferences menus and
// the panel captions read this table.
#include <span>
#include <string>

namespace orva::chartview {

/// On which charts a study is offered.
enum class StudyOffer {
    Always,
    NotSpread,      ///< every chart but a spread chart
    OptionStudy,    ///< Indicators menu: contract daily charts; settings menu: every chart but a spread
    ContractDaily,  ///< contract daily charts only, in both menus
};

struct PanelStudy {
    int number;
    const char* code;
    const char* name;
    StudyOffer offer;
};

/// Every panel study, in menu order (Ribbon after Rate of Change).
std::span<const PanelStudy> PanelStudies();
/// The row of a study number; null for a number that is no panel study.
const PanelStudy* FindPanelStudy(int number);
/// Whether the study is offered on a chart of `chartType` (1 contract daily,
/// 2 to 4 long-term, 5 spread) in the Indicators menu or, with
/// `settingsMenu`, in the Indicator Preferences menu.
bool StudyOffered(const PanelStudy& study, int chartType, bool settingsMenu);
/// The menu item text: code, a tab, name.
std::string StudyMenuText(const PanelStudy& study);

}  // namespace orva::chartview

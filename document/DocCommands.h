#pragma once
// The indicator and overlay commands of the book document, declared as data:
// for every menu command and toolbar button that the document handles or
// updates, what it does and on which charts it applies. COrvaDoc turns a row
// into the command's action and into its enabled and checked state.
#include <span>

namespace orva::document {

class BookChart;

/// Enabled and checked state of a menu command or toolbar button.
struct CommandState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const CommandState&) const = default;
};

/// The charts on which a command is enabled.
enum class ChartLimit {
    Any,                       ///< every chart
    NotSpread,                 ///< every chart but a spread chart
    NotSpreadOrMonthly,        ///< neither a spread nor a long-term monthly chart
    ContractDaily,             ///< contract-daily charts only
    ContractDailyWithStrikes,  ///< contract-daily charts whose options contract month has a strike
};

/// What a command does.
enum class CommandKind {
    StudyToggle,    ///< switches the indicator study `target` on or off
    SecondVolume,   ///< a second volume and open interest button: updated like its toggle, handled elsewhere
    ViewAll,        ///< shows all indicator panels together
    ViewOne,        ///< shows one indicator panel at a time
    StrikeCombo,    ///< the option strike combo box
    ShowForce,      ///< checked with the chart's "SHOW_FORCE"; its command does nothing
    Settings,       ///< opens a settings page (the frame's): only enabled or disabled here
    OverlayToggle,  ///< switches the price overlay whose code is `target`, through the chart window
};

/// One command of the document.
struct DocCommand {
    int id;
    CommandKind kind;
    int target;              ///< study number or overlay code; -1 for none
    ChartLimit limit;
    bool studyToggledHint;   ///< a study toggle that also sends the study-toggled hint
};

/// The commands updated by COrvaDoc::OnUpdateIndicatorCommand.
std::span<const DocCommand> IndicatorCommands();
/// The commands updated by COrvaDoc::OnUpdateOverlayCommand.
std::span<const DocCommand> OverlayCommands();
/// The row of a command id; null when the id is not in the table.
const DocCommand* FindIndicatorCommand(int id);
const DocCommand* FindOverlayCommand(int id);
/// The toggle row of an indicator study; null when no command toggles it.
const DocCommand* FindStudyToggle(int study);
/// Whether the chart is one on which a command with that limit is enabled.
bool ChartMeetsLimit(const BookChart& chart, ChartLimit limit);

}  // namespace orva::document

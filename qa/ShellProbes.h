#pragma once
// Checks of the main frame's shell (status bar, toolbars, playback) that the
// window script runs on the real program: each acts as a user would, lets
// the program settle between its phases and compares what the frame shows
// with the chart it shows it for. What it finds wrong goes to the faults.
#include <memory>
#include <string>
#include <vector>

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {
class CMainFrame;
}  // namespace orva::app

namespace orva::qa {

/// Clicks the toolbar button of a command (on whichever bar shows it)
/// through the X server; false, with the reason in `problem`, when no bar
/// shows it on screen, it is disabled or the click never reached its bar.
bool ClickToolbarButton(app::CMainFrame& frame, int command, std::string& problem);

/// Chooses the item of menu id `id` from the frame's menu bar with the keys
/// (ChooseFromMenuBar, under the menu that holds it); false, with the reason
/// in `problem`, when no menu holds it or it was not reached.
bool ChooseCommandFromMenuBar(app::CMainFrame& frame, int id, std::string& problem);

class ShellProbe {
public:
    virtual ~ShellProbe() = default;
    /// One phase, run once the frame has settled after the previous one;
    /// true when the probe is done.
    virtual bool Tick() = 0;
};

/// The status bar: with the pointer away from the chart window the panes
/// show the current bar as "Last:", with the pointer over a bar left of it
/// that bar as "Cursor:", the study value of that bar and the price under the pointer.
std::unique_ptr<ShellProbe> MakeStatusProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                            std::vector<std::string>& faults);

/// The toolbars: each bar's shown state is reported and checked against the
/// first layout (`restarted` false) or against the layout the first run left
/// (`restarted` true: Charting Tools hidden, Indicator Buttons shown); the
/// bars on screen must have their buttons. Without `restarted` the probe then
/// hides Charting Tools and shows Indicator Buttons through the View menu.
std::unique_ptr<ShellProbe> MakeToolbarProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                             std::vector<std::string>& faults, bool restarted);

/// Playback through the Play Controls buttons: End, Reverse Step 28, then
/// Play until the playback stops by itself at the last bar; after each the
/// chart window paints the new current bar.
std::unique_ptr<ShellProbe> MakePlaybackProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                              std::vector<std::string>& faults);

/// The Help menu: Online Manual, and context help (F1) over the chart window
/// with the pointer tool and the RSI study selected, open their pages (the
/// run writes the pages it would open to the standard output).
std::unique_ptr<ShellProbe> MakeHelpProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                          std::vector<std::string>& faults);

/// The shell's dialogs: the Quick Start window at the frame's first
/// activation (the run lets the program open it as at any start) (a link, "Don't Show Again", Cancel), physical commodities
/// switched on through the Hedger or Speculator setup (Hedger, Grains and
/// Metals), live support with a typed meeting id, and the agreement viewer.
/// In the dialogs every control is clicked and every key typed through the X
/// server (RealInput.h), as a user does, and the commands that open them are
/// chosen from the menu bar with the keys.
std::unique_ptr<ShellProbe> MakeDialogsProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                             std::vector<std::string>& faults);

/// The hidden ball game: shown in the chart pane's place (once, however
/// often asked), painted, left with Escape; shown again and lost, the
/// question declined, the charts come back.
std::unique_ptr<ShellProbe> MakeHiddenGameProbe(app::CMainFrame& frame, std::vector<std::string>& faults);

/// A circle drawn with the mouse after the Circle button takes the circle's
/// look as the user saved it (its pen colour on the painted chart).
std::unique_ptr<ShellProbe> MakeToolLookProbe(app::CMainFrame& frame, orva::document::COrvaDoc& doc,
                                              std::vector<std::string>& faults);

}  // namespace orva::qa

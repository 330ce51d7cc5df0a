/*
 * Checks the height of the row above the lower pane in three phases, one for each Tick, so that
 * the window can settle between them. The first phase clicks a tab to bring up the lower pane, the
 * second compares the divider with the frame's own height and drags it, and the third compares the
 * result with the target. A run after a restart ends with the second phase's comparison and drags
 * nothing. Tick returns true when the probe is over, and failures are appended to the caller's
 * list.
 */
#include "qa/UpperRowProbe.h"

#include <wx/splitter.h>

#include <cstdint>
#include <cstdio>

#include "app/MainFrame.h"
#include "panel/PanelPages.h"
#include "panel/wx/ControlPanel.h"
#include "qa/ControlPanelDrive.h"
#include "qa/RealInput.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::qa {

using namespace orva::app;

namespace {

constexpr int kDragBy = 90;

// Gives -1 unless the setting is read back with exactly four bytes, so a height that was not
// stored shows up as -1 in the report.
int StoredUpperRow() {
    std::int32_t value = -1;
    if (settings::GetProgVal(settings::setting::TAB_DEF_HIT2, &value, sizeof value) != sizeof value) return -1;
    return value;
}


// Holds references to the frame and the fault list, so both must outlive the probe.
class UpperRowProbe : public ShellProbe {
public:
    UpperRowProbe(CMainFrame& frame, std::vector<std::string>& faults, bool restarted)
        : frame_(frame), faults_(faults), restarted_(restarted) {}

    bool Tick() override {
        wxSplitterWindow* splitter = frame_.GetUpperRowSplitter();
        if (!splitter) {
            faults_.push_back("upper row: the frame has no splitter above the lower pane");
            return true;
        }
        // The phase advances before its case runs, so a case that returns false continues with the
        // next one on the following Tick.
        switch (phase_++) {
            case 0: {
                // A click on the Autopilot tab: the control panel asks for the lower pane.
                panel::ControlPanel* panel = frame_.GetControlPanelWindow();
                // The order matters: the panel must exist and be placed before a click can be
                // aimed at it.
                if (panel == nullptr || !WaitUntilPlaced(*panel) || !ClickPanelTab(*panel, panel::PageKind::Autopilot)) {
                    faults_.push_back("upper row: a click on the Autopilot tab did not show it");
                    return true;
                }
                return false;
            }
            case 1: {
                const int sash = splitter->GetSashPosition();
                std::printf("upper row %s: %d pixels (the frame's height %d, stored %d)\n",
                            restarted_ ? "after restart" : "with the lower pane shown", sash,
                            frame_.GetUpperRowHeight(), StoredUpperRow());
                std::fflush(stdout);
                if (sash != frame_.GetUpperRowHeight())
                    faults_.push_back("upper row: the divider is at " + std::to_string(sash) + ", the row's height is " +
                                      std::to_string(frame_.GetUpperRowHeight()));
                if (restarted_) return true;
                // The user drags the divider down with the left button, through the X server.
                target_ = sash + kDragBy;
                if (!WaitUntilPlaced(*splitter)) {
                    faults_.push_back("upper row: the main window is not placed and active to drag in");
                    return true;
                }
                const int x = splitter->GetClientSize().x / 2;
                // Aims at the middle of the divider's thickness. With the sash at 300 and 6 pixels
                // thick, the press is at 303 and the release at 393, which moves the sash to 390,
                // the target.
                const int y = sash + splitter->GetSashSize() / 2;
                WindowInput input(*splitter);
                input.MoveTo(wxPoint(x, y));
                input.Press();
                // A stop after 45 pixels gives the splitter a movement with the button held before
                // the final position.
                input.MoveTo(wxPoint(x, y + kDragBy / 2));
                input.MoveTo(wxPoint(x, y + kDragBy));
                input.Release();
                for (const std::string& problem : input.Problems()) faults_.push_back("upper row: " + problem);
                // Input problems do not end the probe; the last phase still compares where the
                // divider came to rest.
                return false;
            }
            default: {
                const int sash = splitter->GetSashPosition();
                std::printf("upper row dragged to %d pixels: the frame's height %d, stored %d\n", sash,
                            frame_.GetUpperRowHeight(), StoredUpperRow());
                std::fflush(stdout);
                // All three heights must equal the target exactly; a single pixel of difference is
                // a fault.
                if (sash != target_ || frame_.GetUpperRowHeight() != target_ || StoredUpperRow() != target_)
                    faults_.push_back("upper row: dragged to " + std::to_string(target_) + ", the divider is at " +
                                      std::to_string(sash) + ", the row's height " +
                                      std::to_string(frame_.GetUpperRowHeight()) + ", stored " +
                                      std::to_string(StoredUpperRow()));
                return true;
            }
        }
    }

private:
    CMainFrame& frame_;
    std::vector<std::string>& faults_;
    bool restarted_;
    int phase_ = 0;
    // Set just before the drag; stays -1 in a run after a restart.
    int target_ = -1;
};

}  // namespace

std::unique_ptr<ShellProbe> MakeUpperRowProbe(CMainFrame& frame, std::vector<std::string>& faults, bool restarted) {
    return std::make_unique<UpperRowProbe>(frame, faults, restarted);
}

}  // namespace orva::qa

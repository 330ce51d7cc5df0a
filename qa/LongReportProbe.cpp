/*
 * Clicks the Download Data button in the main frame and checks the report box that follows, from
 * its size and focus to scrolling down to its last line and closing it with Return. The first Tick
 * sets up a ModalDialogDriver for the box and clicks; later ticks answer false until the driver
 * has handled a box or stopped. The reading itself happens in the driver's callback, Read. Results
 * gather in one DriveReport, which Finish prints and copies into the caller's fault list before
 * the probe ends.
 */
#include "qa/LongReportProbe.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "app/MainFrame.h"
#include "platform/wx/LongMessageDialog.h"
#include "qa/ChartViewDrive.h"
#include "qa/DialogDrive.h"
#include "qa/RealInput.h"

namespace orva::qa {

namespace {

using app::CMainFrame;

constexpr int kDownloadData = 32836;

// Size first, then the top left corner: 640 by 480 at 10, 20 reads "640x480 at (10, 20)".
std::string RectText(const wxRect& r) {
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at (" + std::to_string(r.x) + ", " +
           std::to_string(r.y) + ")";
}

// Keeps references to the frame and the fault list, so both must outlive the probe.
class LongReportProbe : public ShellProbe {
public:
    LongReportProbe(CMainFrame& frame, std::vector<std::string>& faults) : frame_(frame), faults_(faults) {}

    bool Tick() override {
        if (!driver_) {
            // Set up before the click, so that the box finds its reader whenever it comes up.
            driver_ = std::make_unique<ModalDialogDriver>(platform::LongMessageDialog::kName,
                                                          [this](wxDialog& dialog, int) { Read(dialog); });
            std::string problem;
            if (!ClickToolbarButton(frame_, kDownloadData, problem)) {
                report_.Check(false, "a click on Download Data starts the download", problem);
                return Finish();
            }
            return false;
        }
        // The download runs, then its report waits for the user.
        if (driver_->Runs() == 0 && driver_->IsRunning()) return false;
        // Zero runs means the driver stopped without meeting the box; more than one box fails the
        // step too.
        report_.Check(driver_->Runs() == 1, "the report comes in a box whose text scrolls",
                      "no box \"" + std::string(platform::LongMessageDialog::kName) + "\" came");
        return Finish();
    }

private:
    void Read(wxDialog& dialog) {
        // A dialog of another class leaves box and text null, and the check below then ends the
        // reading before either is used.
        auto* box = dynamic_cast<platform::LongMessageDialog*>(&dialog);
        wxTextCtrl* text = box != nullptr ? box->Text() : nullptr;
        auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
        if (!report_.Check(text != nullptr && ok != nullptr, "the report's box has its text and OK",
                           "no text area or no OK button"))
            return;
        // wxWidgets answers wxNOT_FOUND for a window on no display; the first display is then
        // measured instead.
        const int at = wxDisplay::GetFromWindow(&dialog);
        const wxRect screen = wxDisplay(at == wxNOT_FOUND ? 0u : static_cast<unsigned>(at)).GetGeometry();
        report_.Check(screen.Contains(dialog.GetScreenRect()), "the box fits the screen",
                      "the box " + RectText(dialog.GetScreenRect()) + " on a screen " + RectText(screen));
        // Asked before the click into the text further down, which takes the focus away from OK.
        report_.Check(wxWindow::FindFocus() == ok, "the box opens with the focus on OK",
                      "the focus is elsewhere");
        const wxString whole = text->GetValue();
        // A text ending in a newline gives an empty last line, which fails the check on the whole
        // report.
        const wxString last = whole.AfterLast('\n');
        std::printf("long report: box %s, text %dx%d, %zu lines, the last \"%s\"\n",
                    RectText(dialog.GetScreenRect()).c_str(), text->GetClientSize().x, text->GetClientSize().y,
                    static_cast<std::size_t>(whole.Freq('\n')) + 1, last.utf8_string().c_str());
        std::fflush(stdout);
        report_.Check(whole.Contains("Not everything could be downloaded:") && !last.empty() &&
                          !whole.Contains(wxString::FromUTF8("\u2026")),
                      "the box holds the whole report", "its text: " + whole.Left(300).utf8_string());
        // The last line in sight: its end inside the text area's client area.
        auto lastInSight = [text] {
            // The coordinates count from the client area's top, so a negative y lies above the
            // visible part and one at or past the client height lies below it.
            const wxPoint end = text->PositionToCoords(text->GetLastPosition());
            return end != wxDefaultPosition && end.y >= 0 && end.y < text->GetClientSize().y;
        };
        // A report longer than the box shows is read by scrolling: a click
        // into the text and Page Down until its last line is in sight.
        if (!lastInSight()) {
            report_.Check(true, "the report is longer than its box shows", "");
            ClickOn(*text);
            // At most 20 pages, each given 300 ms to scroll, so a text that does not move costs
            // about six seconds.
            for (int i = 0; i < 20 && !lastInSight(); ++i) {
                PressKey(WXK_PAGEDOWN);
                WaitUntil(lastInSight, 300);
            }
        }
        report_.Check(lastInSight(), "the report's last line can be brought into sight",
                      "the last line \"" + last.utf8_string() + "\" is not in sight after Page Down");
        report_.Check(ok->IsShownOnScreen() && screen.Contains(ok->GetScreenRect()), "OK is on the screen",
                      "OK at " + RectText(ok->GetScreenRect()));
        // The focus is in the text after scrolling but still on OK when the report fitted; Return
        // has to close the box in both cases.
        PressKey(WXK_RETURN);
        report_.Check(WaitUntil([&dialog] { return !dialog.IsShown(); }, 3000), "Return closes the box",
                      "the box is still open");
    }

    // Answers true so that Tick can return it directly as the end of the probe.
    bool Finish() {
        for (const std::string& step : report_.steps) std::printf("long report ok: %s\n", step.c_str());
        for (const std::string& failure : report_.failures) faults_.push_back("long report: " + failure);
        if (report_.Passed()) std::printf("long report passed\n");
        std::fflush(stdout);
        driver_.reset();
        return true;
    }

    CMainFrame& frame_;
    std::vector<std::string>& faults_;
    std::unique_ptr<ModalDialogDriver> driver_;
    DriveReport report_;
};

}  // namespace

std::unique_ptr<ShellProbe> MakeLongReportProbe(CMainFrame& frame, std::vector<std::string>& faults) {
    return std::make_unique<LongReportProbe>(frame, faults);
}

}  // namespace orva::qa

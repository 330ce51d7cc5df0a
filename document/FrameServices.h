#pragma once
// What the book document asks of the main frame. The UI installs its
// implementation on the document; without one (tests, start-up) the document
// does without: nothing is stopped, refreshed or laid out.
#include <string>
#include <vector>

namespace orvadoc {

class FrameServices {
public:
    virtual ~FrameServices() = default;
    /// Sends the frame's stop-playback command (32791) synchronously.
    virtual void StopPlayback() {}
    /// Resets the current chart's Autopilot results and posts "QVNPRO_REFRESH_AP" (wParam 1).
    virtual void RefreshAutopilot() {}
    /// Sends "QVNPRO_REFRESH_AP" (wParam 1) synchronously.
    virtual void SendRefreshAutopilot() {}
    /// The frame re-reads the document's title (the caption shows " (modified)").
    virtual void TitleChanged() {}
    /// Refills the option strike combo box; returns the number of entries
    /// taken (fewer than given when the box refused one), or -1 without a box.
    virtual int FillStrikeCombo(const std::vector<std::wstring>& /*entries*/) { return -1; }
    /// The combo box's selected index, -1 when none or without a box.
    virtual int GetStrikeComboSelection() const { return -1; }
    /// Runs the question dialog with its "Don't ask me again." box and the
    /// "Web Page" button when asked for: 1 OK, 2 "Web Page", 0 Cancel; sets
    /// `dontAskAgain` to the box's state. Without a dialog nobody answers: Cancel.
    virtual int RunQuestion(const std::wstring& /*caption*/, const std::wstring& /*text*/, bool /*webPageButton*/,
                            bool& dontAskAgain) {
        dontAskAgain = false;
        return 0;
    }
    /// Shows or hides the two physical-commodity toolbar buttons and lays out the bars.
    virtual void ShowPhysicalCommodityButtons(bool /*show*/) {}
};

}  // namespace orvadoc

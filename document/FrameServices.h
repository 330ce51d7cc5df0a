#pragma once
// What the book document asks of the main frame. The UI installs its
// implementation on the document; without one (start-up, headless tools) the
// document does without: nothing is stopped, refreshed or laid out. Every
// member is the frame's to build: an implementation names each one (the
// headless tests' frame is testsupport/NullFrameServices.h).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orva::document {

/// The modeless how-to window. Destroying the object destroys the window
/// when it still exists.
class HowToWindow {
public:
    virtual ~HowToWindow() = default;
    virtual bool IsHidden() const = 0;
    virtual bool IsMinimised() const = 0;
    virtual void Show() = 0;
    virtual void Restore() = 0;
};

class FrameServices {
public:
    virtual ~FrameServices() = default;
    /// Sends the frame's stop-playback command (32791) synchronously.
    virtual void StopPlayback() = 0;
    /// Resets the current chart's Autopilot results and posts "QVNPRO_REFRESH_AP" (wParam 1).
    virtual void RefreshAutopilot() = 0;
    /// Sends "QVNPRO_REFRESH_AP" (wParam 1) synchronously.
    virtual void SendRefreshAutopilot() = 0;
    /// The frame re-reads the document's title (the caption shows " (modified)").
    virtual void TitleChanged() = 0;
    /// Refills the option strike combo box; returns the number of entries
    /// taken (fewer than given when the box refused one), or -1 without a box.
    virtual int FillStrikeCombo(const std::vector<std::wstring>& entries) = 0;
    /// The combo box's selected index, -1 when none or without a box.
    virtual int GetStrikeComboSelection() const = 0;
    /// Runs the question dialog with its "Don't ask me again." box and the
    /// "Web Page" button when asked for: 1 OK, 2 "Web Page", 0 Cancel; sets
    /// `dontAskAgain` to the box's state.
    virtual int RunQuestion(const std::wstring& caption, const std::wstring& text, bool webPageButton,
                            bool& dontAskAgain) = 0;
    /// Shows or hides the two physical-commodity toolbar buttons and lays out the bars.
    virtual void ShowPhysicalCommodityButtons(bool show) = 0;
    /// Hands the "HIDE_FILLED_ORDERS" setting to the application.
    virtual void SetHideFilledOrders(int value) = 0;

    /// The chart window switches the price overlay of that code on the current
    /// chart (it sends the overlay's hints and repaints); false without a chart window.
    virtual bool SelectOverlay(int overlayCode) = 0;

    /// The entries of the options tab's strike list; nullopt when there is no such list.
    virtual std::optional<std::vector<std::wstring>> GetOptionsStrikeList() const = 0;
    /// Selects an entry of the options tab's strike list and lets the tab
    /// refresh its history of that strike.
    virtual void SelectOptionsStrike(int index) = 0;

    /// Asks the user where to save the book (a file dialog titled "Save As"
    /// when `replace`, else for a copy; the book file filter). `proposedName`
    /// is the file name offered. nullopt when cancelled.
    virtual std::optional<std::filesystem::path> PromptSavePath(const std::wstring& proposedName, bool replace) = 0;
    /// Adds a saved book to the recent files.
    virtual void AddRecentFile(const std::filesystem::path& path) = 0;
    /// Runs the small download dialog for the whole history of these symbols; returns when done or cancelled.
    virtual void DownloadHistory(const std::set<std::int32_t>& symbolIds) = 0;
    /// Returns and clears the application's request to reset the "Last_Book" setting.
    virtual bool TakeLastBookResetRequest() = 0;

    /// Creates the modeless how-to window; null when it cannot be created.
    virtual std::unique_ptr<HowToWindow> CreateHowToWindow() = 0;
    /// Shows the hidden game in the chart pane's place once the running command is done.
    virtual void PostShowHiddenGame() = 0;
};

}  // namespace orva::document

#pragma once
// The book document: the ordered list of the book's charts with its current
// chart, the book file (read and written as bytes or files), the autosave
// file, the release and reload of market data and the progress text. It shows
// no window: update hints go to its observers, questions and messages through
// the platform prompter, and what it needs of the main frame through the
// FrameServices the UI installs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/BookChart.h"
#include "document/DocCommands.h"
#include "document/DocObserver.h"
#include "document/FrameServices.h"
#include "document/ViewHints.h"
#include "settings/SettingTypes.h"
#include "tools/Tool.h"

namespace orva::marketdata {
class VSymbolDatabase;
}
namespace orva::trading {
class OrvaAccount;
}

namespace orva::document {

class BookAccountHost;

/// The format version that books are written with.
inline constexpr int kBookVersion = 22;
/// The most charts a book may hold; a book file with more chart blocks is refused.
inline constexpr int kMaxBookCharts = 1000;
/// The most of a book file's text a chart's notes keep (16 MB); longer
/// notes are cut, with a message, when the book is read.
inline constexpr std::size_t kMaxChartNotesBytes = std::size_t{16} << 20;
/// The largest book file read (a book of the most charts is far smaller).
inline constexpr std::uintmax_t kMaxBookBytes = std::uintmax_t{1} << 30;

/// The account block of an account without transactions, orders or hedges.
std::string EmptyAccountBlock();
/// The account block of a new book: the opening deposit of 50,000 dollars on day 0.
std::string NewBookAccountBlock();

/// The version byte of the old binary book last read; consulted by the binary
/// readers of the account, the orders and the drawing tools.
int LegacyFileVersion();
void SetLegacyFileVersion(int version);

/// Converts Windows-1252 text (books below version 18) to UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

class COrvaDoc {
public:
    /// The program's book: its charts are chart objects over the process-wide
    /// symbol database (DefaultBookChartFactory).
    COrvaDoc();
    /// `factory` builds the charts of books and of AddChart; the caller keeps it alive.
    explicit COrvaDoc(BookChartFactory& factory);
    ~COrvaDoc();
    COrvaDoc(const COrvaDoc&) = delete;
    COrvaDoc& operator=(const COrvaDoc&) = delete;

    // --- Views and frame -------------------------------------------------
    void AddObserver(DocObserver* observer);
    void RemoveObserver(DocObserver* observer);
    /// Sends a hint to every observer.
    void UpdateAllViews(int hintNumber, void* argument = nullptr);
    /// Installs the frame's services (nullptr: none); the caller keeps them alive.
    void SetFrameServices(FrameServices* frame) { frame_ = frame; }
    FrameServices* GetFrameServices() const { return frame_; }
    /// The document's lock, re-entrant; held by OpenChart and by the chart window while it paints.
    std::recursive_mutex& GetLock() { return lock_; }

    // --- Title and modified flag -----------------------------------------
    bool IsModified() const { return modified_; }
    /// Sets the flag; when it differs from the last one, the frame re-reads the title.
    void SetModifiedFlag(bool modified = true);
    const std::wstring& GetTitle() const { return title_; }
    void SetTitle(std::wstring title);
    /// The title as the frame caption shows it: " (modified)" follows it while modified.
    std::wstring GetCaptionTitle() const;
    const std::filesystem::path& GetPathName() const { return path_; }

    // --- Chart list ------------------------------------------------------
    BookChart* GetCurrentChart() const { return current_; }
    /// Sets the iteration cursor to the first chart and returns it (null when empty).
    BookChart* GetFirstChart();
    /// Moves the cursor to its successor (when it is on a chart) and returns it.
    BookChart* GetNextChart();
    int GetChartCount() const { return static_cast<int>(charts_.size()); }
    /// The charts in list order.
    std::vector<BookChart*> Charts() const;
    /// First chart of that contract; moves the iteration cursor.
    BookChart* FindChartByName(const orva::marketdata::ContractKey& key);

    /// Builds the contract's chart and inserts it in sort order as the current
    /// chart; a chart of that contract already in the book is kept instead
    /// (and not made current). False when the data cannot be loaded, and,
    /// with a message, when the book already holds kMaxBookCharts charts.
    bool AddChart(const orva::marketdata::ContractKey& key);
    /// Whether a chart of that contract fits in the book (it is there already,
    /// or the book holds fewer than kMaxBookCharts charts).
    bool HasRoomForChart(const orva::marketdata::ContractKey& key);
    /// Inserts a built chart as AddChart does; returns the chart kept.
    BookChart* InsertChart(std::unique_ptr<BookChart> chart);
    /// Makes the contract's chart current, adding it when the book has none.
    bool OpenChart(const orva::marketdata::ContractKey& key);
    bool OpenChartAndModify(const orva::marketdata::ContractKey& key);
    /// Makes the chart (or null) current; always true.
    bool SetCurrentChart(BookChart* chart);
    /// Unlinks and deletes the chart; false for null or a chart not in the list.
    bool RemoveChart(BookChart* chart);
    /// Moves the chart to `index` in the list (clamped); false when not in the list.
    bool MoveChart(BookChart* chart, int index);
    /// Re-sorts the list by CompareCharts; current chart and cursor unchanged.
    void SortCharts();
    /// The list's order, by the settings "CHARTS_SORT" and "CHARTS_SORT_ASCEND".
    static int CompareCharts(const BookChart* a, const BookChart* b);
    /// Opens the next or previous chart of the current chart's family (spread or not), wrapping.
    bool ShowNextChart();
    bool ShowPreviousChart();
    bool HasOtherChartOfSameKind() const;
    /// Moves the current bar by `step` within the chart's bars.
    void StepCurrentBar(int step);
    /// Marks the current chart's Autopilot results stale (see
    /// BookChart::MarkAutopilotDirty); when they were marked, the account
    /// makes the chart's order markers anew, the Autopilot's shown orders go
    /// and the next full run shows them again. True when marked.
    bool MarkAutopilotDirty(bool force = false);
    /// Places the current chart's current bar by the opening position setting; returns the mode.
    int PositionCurrentBar();
    /// First chart whose "CHART_INSTANCE_ID" is `instanceId`; moves the cursor to the first chart.
    BookChart* FindChartByLinkedObject(int instanceId);
    /// Switches the current contract between its daily chart (type 1) and its
    /// long-term daily, weekly or monthly chart (2, 3, 4); nothing without a
    /// current chart or when it already has that type.
    void ShowChartType(int chartType);
    /// The contract-daily chart from which the user last switched to a long-term chart.
    const orva::marketdata::ContractKey& GetLastDailyContract() const { return lastDailyContract_; }
    /// Stores the current chart's flag that marks its data as edited by the user.
    void SetCurrentChartEdited(unsigned char edited);
    /// The chart title font (2251, stored as bold Arial when none is stored) or,
    /// for any other id, the factory default of the scroll font (2252).
    static orva::platform::LogFont GetChartFont(int settingId);

    // --- Drawing tool placement and chart window state --------------------
    int GetActiveToolKind() const { return activeToolKind_; }
    void SetActiveToolKind(int kind) { activeToolKind_ = kind; }
    /// The look a newly placed tool takes: the user's look of the tool type
    /// chosen last, and that type (0 while none was chosen). The chart window
    /// copies it into a tool of that type that it creates.
    const orva::settings::ToolStyle& GetCurrentToolStyle() const { return currentToolStyle_; }
    int GetCurrentToolStyleType() const { return currentToolStyleType_; }
    /// The same look, for the tool settings pages to edit while its type is
    /// picked (the chart window copies it as it stands when the tool is placed).
    orva::settings::ToolStyle& EditCurrentToolStyle() { return currentToolStyle_; }
    void SetCurrentToolStyle(int toolType, const orva::settings::ToolStyle& style) {
        currentToolStyleType_ = toolType;
        currentToolStyle_ = style;
    }
    /// The tool being placed with the mouse: the book owns it until the chart
    /// window hands it, finished, to the chart (`TakePendingTool`) or drops it.
    /// Making another chart current and emptying the book delete it.
    orva::tools::Tool* GetPendingTool() const { return pendingTool_.get(); }
    void SetPendingTool(std::unique_ptr<orva::tools::Tool> tool) { pendingTool_ = std::move(tool); }
    std::unique_ptr<orva::tools::Tool> TakePendingTool() { return std::move(pendingTool_); }
    /// While off, the chart window returns to no active tool after one tool was placed ("TOOLBTN_LOCK").
    bool GetToolButtonLock() const { return toolButtonLock_; }
    /// Inverts the lock and stores it.
    void ToggleToolButtonLock();
    /// -1, or the chart window's override of the current chart's hover setting.
    int GetHoverOverride() const { return hoverOverride_; }
    void SetHoverOverride(int value) { hoverOverride_ = value; }
    /// The chart window's hidden key sequence flags (0 to 2).
    bool GetHiddenSequenceFlag(int i) const { return i >= 0 && i < 3 && hiddenSequence_[static_cast<std::size_t>(i)]; }
    void SetHiddenSequenceFlag(int i, bool on) {
        if (i >= 0 && i < 3) hiddenSequence_[static_cast<std::size_t>(i)] = on;
    }

    // --- Book file -------------------------------------------------------
    /// The book container of every chart and the account block, as saved.
    std::string WriteBookText() const;
    /// Reads a book from its bytes, replacing the book. False when the bytes
    /// are not a book (the book is then empty) or hold more than
    /// kMaxBookCharts charts (the book is then untouched). Messages go to the
    /// prompter; a damaged book is said to be damaged and logged.
    bool ReadBookText(std::string_view bytes);
    /// Opens a book file; the book is unmodified afterwards. A file that
    /// cannot be read, or is larger than kMaxBookBytes, is reported.
    bool OpenBookFile(const std::filesystem::path& path);
    /// Opens an autosave file that crash recovery found as an untitled,
    /// modified book. The file stays until the book is saved (then it is
    /// deleted), so that the book is offered again after another crash.
    bool OpenRecoveredAutosave(const std::filesystem::path& file);
    /// What opening the book could not carry (a damaged or truncated file, an
    /// old binary book, drawing tools or strategies of an older form); empty
    /// when nothing. The first save over the book's own file asks first.
    const std::wstring& GetUncarriedSummary() const { return uncarried_; }
    /// Saves the book without ever destroying the previous file: the book goes
    /// to a temporary file beside it that replaces it in one step. On failure
    /// the old file stays, the failure is logged and shown, and false returned.
    bool SaveBookFile(const std::filesystem::path& path);
    /// The book's simulated account (the document owns it for its lifetime).
    orva::trading::OrvaAccount& GetAccount() { return *account_; }
    const orva::trading::OrvaAccount& GetAccount() const { return *account_; }
    /// The account's block as the book file holds it.
    std::string GetAccountBlock() const;
    /// Replaces the account by the one a book block ("<ACCOUNT>" ... "</ACCOUNT>") holds.
    void SetAccountBlock(const std::string& block);
    /// Empties the book (charts and account).
    bool UnloadAll(bool withDeposit);
    /// A new, empty book titled "Untitled Book File".
    bool OnNewDocument();
    /// The book is closed: its autosave file goes.
    void OnCloseDocument();
    /// Asks "Save changes to <title>?" for a modified book: Yes saves (DoSave),
    /// No goes on, Cancel stops. True when the program may go on; the autosave
    /// file is then deleted.
    bool SaveModified();
    /// Saves the book to `path`, or to a path the user chooses when `path` is
    /// empty. With `replace` the book takes the path (Save As) and it goes into
    /// the recent files; without it a copy is written. False when cancelled or failed.
    bool DoSave(const std::filesystem::path& path, bool replace);
    /// The book's symbols that the symbol database has but the user has not
    /// selected are selected, after their history is downloaded (offered
    /// through the frame). Nothing without a symbol database.
    void CheckBookCommodities(std::string_view bookText);
    /// The symbol database the book checks its commodities against and tells about hedging (null: none).
    void SetSymbolDatabase(orva::marketdata::VSymbolDatabase* database) { symbols_ = database; }
    orva::marketdata::VSymbolDatabase* GetSymbolDatabase() const { return symbols_; }

    // --- Autosave --------------------------------------------------------
    /// The file of a slot: `folder` / "Autosave<slot>.sav".
    static std::filesystem::path AutosavePath(int slot, const std::filesystem::path& folder);
    /// The private per-user autosave folder (the private temporary folder, else
    /// the private local data folder); empty when neither can be had.
    static std::filesystem::path DefaultAutosaveFolder();
    /// The slot whose file a successful save deletes (0: none claimed) and its
    /// folder (empty: DefaultAutosaveFolder()).
    void SetAutosaveSlot(int slot, std::filesystem::path folder = {}) {
        autosaveSlot_ = slot;
        autosaveFolder_ = std::move(folder);
    }
    int GetAutosaveSlot() const { return autosaveSlot_; }
    const std::filesystem::path& GetAutosaveFolder() const { return autosaveFolder_; }
    /// Writes the book into the slot's file (mode 0600 in a private folder)
    /// when the book is modified and the slot is claimed (1 to 255). An empty
    /// folder means DefaultAutosaveFolder(). Silent; returns whether a file was written.
    bool WriteAutosave(int slot, const std::filesystem::path& folder = {});
    /// Deletes the slot's file when it exists.
    void DeleteAutosave(int slot, const std::filesystem::path& folder = {});
    /// The frame's autosave timer (2301, every 300 s) and the moment before a
    /// data download: the book goes into the claimed slot's file unless a
    /// download runs. Returns whether a file was written.
    bool OnAutosaveTimer();

    // --- Release and reload, progress ------------------------------------
    void UnloadData();
    void ReloadAll();
    const std::wstring& GetProgressText() const { return progressText_; }
    /// Stores the text, hint::kRedraw, then lets the windows repaint.
    void SetProgressText(std::wstring text);
    bool IsDownloading() const { return downloading_; }
    void SetDownloading(bool downloading) { downloading_ = downloading; }

    // --- Indicator commands ----------------------------------------------
    /// Switches study `study` of the current chart on or off and selects it,
    /// or the next shown study; hint::kStudyPage (with the selected study), hint::kChartDisplay
    /// and, for most studies, hint::kStudyToggled.
    void ToggleIndicator(int study);
    /// Shows all indicator panels together or one at a time (commands 32773, 32774).
    void SetShowAllIndicators(bool all);
    /// Runs an indicator command (toggles, view mode, 32961); false for an id the document does not handle.
    bool OnIndicatorCommand(int commandId);
    /// Runs an overlay toggle through the frame's chart window; false for an
    /// id that is not an overlay toggle. Nothing without a chart window.
    bool OnOverlayCommand(int commandId);
    /// Enabled and checked state of an indicator, view mode, strike box or
    /// indicator settings command; on charts where an indicator does not apply
    /// its shown flag is switched off. Disabled for ids not in the table.
    CommandState OnUpdateIndicatorCommand(int commandId);
    /// The same for the overlay toggles and the overlay settings commands.
    CommandState OnUpdateOverlayCommand(int commandId);

    // --- Option strike selection ------------------------------------------
    /// Refills the frame's strike combo box and the map from the current
    /// chart's options; returns the number of entries (0 without a box, or
    /// when the box refused an entry: it is then emptied).
    int FillStrikeCombo();
    /// Applies the combo box's selected option to the current chart.
    void OnOptionStrikeChanged();
    /// The combo box's selection changed: applies it, then selects the same
    /// option in the options tab's strike list.
    void OnStrikeComboChange();
    const std::map<int, OptionStrikeChoice>& GetStrikeChoices() const { return strikeChoices_; }

    // --- Questions and hedging -------------------------------------------
    /// Asks question `index` unless the user silenced it ("USERS_ANSWERS"):
    /// 1 yes (also when silenced), 2 "Web Page", 0 Cancel.
    int AskUser(int index);
    bool IsHedgingEnabled() const { return hedging_; }
    /// Sets and stores the hedging switch, shows or hides the physical-commodity buttons, hint::kRedraw and hint::kChartDisplay.
    void SetHedgingEnabled(bool on);
    /// The stored colour of 1154, 1155 or 1156 ("COLOR_NEGNUM", "COLOR_POSNUM", "COLOR_TEXTNORM"); 0 for any other id.
    static std::uint32_t GetTextColour(int settingId);

    // --- How-to window -----------------------------------------------------
    /// Creates the how-to window through the frame, or shows it again when it
    /// is hidden or restores it when minimised. A window that cannot be
    /// created is reported ("Unable to create howto video dialog").
    void ShowHowToVideo();
    bool HasHowToWindow() const { return howTo_ != nullptr; }
    /// The window reported that it closed.
    void OnHowToWindowClosed() { howTo_.reset(); }
    /// The frame's first activation with this book: shows the how-to window
    /// when "VIDEO_SHOW" is on, once per book.
    void OnFrameActivated();
    /// A margin call found from now on waits for AskHeldMarginCall (the book
    /// opens before the main window is on the screen).
    void HoldMarginCalls();
    /// Margin calls are asked as they are found again; one found while they
    /// waited is asked now, at the current chart's current bar.
    void AskHeldMarginCall();
    bool GetShowHowToOnActivation() const { return showHowToOnActivation_; }

    int GetPlaybackMotion() const { return playbackMotion_; }
    void SetPlaybackMotion(int motion) { playbackMotion_ = motion; }

private:
    using ChartList = std::list<std::unique_ptr<BookChart>>;
    ChartList::iterator Find(const BookChart* chart);
    void StopPlayback();
    void RefreshAutopilot();
    /// Says once, in one box, which market data files were found damaged and
    /// what was left out, but for the damage already named with a chart that
    /// could not be opened (`toldWithCharts`).
    void TellDataFileDamage(const std::set<std::string>& toldWithCharts);
    void ShowFailedChartsMessage(int failed, int blocks, const std::set<std::string>& unavailable,
                                 const std::set<std::string>& discontinued) const;
    bool ReadLegacyBook(std::string_view bytes);
    void CommonEndOfRead();
    bool SaveTo(const std::filesystem::path& path, bool adoptPath);
    /// Before the first save over the file of a book that was opened with
    /// losses: Yes keeps `target`, No empties it (choose another name), Cancel stops.
    bool ConfirmSaveOverUncarried(std::filesystem::path& target);
    void SyncOptionsTabStrike();
    /// The current chart becomes the account's chart.
    void AttachAccountChart();
    /// Gives every contract the account has orders for a chart, keeping the current chart.
    void EnsureChartsForOrders();
    /// The account checks for a margin call at the date of the current chart's current bar.
    void CheckAccountMarginCall();

    BookChartFactory& factory_;
    std::recursive_mutex lock_;
    std::vector<DocObserver*> observers_;
    FrameServices* frame_ = nullptr;

    ChartList charts_;
    BookChart* current_ = nullptr;
    ChartList::iterator cursor_;  ///< charts_.end() when not on a chart

    std::wstring uncarried_;
    std::filesystem::path recoveredAutosave_;
    std::wstring title_;
    std::filesystem::path path_;
    bool modified_ = false;
    bool titleShowsModified_ = false;  ///< the modified state the title was last refreshed for
    int autosaveSlot_ = 0;
    std::filesystem::path autosaveFolder_;
    int playbackMotion_ = 5;
    bool downloading_ = false;
    bool hedging_ = false;
    std::map<int, OptionStrikeChoice> strikeChoices_;
    int selectedStudy_ = -1;  ///< the argument of hint::kStudyPage
    std::wstring progressText_;
    orva::marketdata::ContractKey lastDailyContract_;
    orva::marketdata::VSymbolDatabase* symbols_ = nullptr;
    int activeToolKind_ = 0;
    int currentToolStyleType_ = 0;
    orva::settings::ToolStyle currentToolStyle_;
    std::unique_ptr<orva::tools::Tool> pendingTool_;
    bool toolButtonLock_ = false;
    int hoverOverride_ = -1;
    std::array<bool, 3> hiddenSequence_{};
    bool showHowToOnActivation_ = true;
    std::unique_ptr<HowToWindow> howTo_;
    // Last: the account goes first, while the charts it looks at still exist.
    std::unique_ptr<BookAccountHost> accountHost_;
    std::unique_ptr<orva::trading::OrvaAccount> account_;
};

}  // namespace orva::document

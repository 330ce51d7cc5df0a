#pragma once
// The book document: the ordered list of the book's charts with its current
// chart, the book file (read and written as bytes or files), the autosave
// file, the release and reload of market data and the progress text. It shows
// no window: update hints go to its observers, questions and messages through
// the platform prompter, and what it needs of the main frame through the
// FrameServices the UI installs.
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "document/BookChart.h"
#include "document/DocObserver.h"
#include "document/FrameServices.h"

namespace orvadoc {

/// Update hints sent by the document.
namespace hint {
inline constexpr int kChartDisplay = 4090;       ///< the current chart's display or bar changed
inline constexpr int kChartInserted = 4091;      ///< a chart was inserted or the list became empty
inline constexpr int kCurrentChanged = 4092;     ///< the current chart changed
inline constexpr int kOpenedAtAccountDate = 4093;
inline constexpr int kStepped = 4094;
inline constexpr int kReloadedToLastBar = 4095;
inline constexpr int kProgress = 4096;           ///< also after the current chart changed
inline constexpr int kOpenedAtLastBar = 4098;
inline constexpr int kStudySelected = 123127;    ///< argument: pointer to the selected study number
inline constexpr int kPositionLastBar = 123130;
inline constexpr int kStudyToggled = 123132;
inline constexpr int kBookOpened = 0xFFF1;
inline constexpr int kBookUnloaded = 0xFFF5;
}  // namespace hint

/// The format version that books are written with.
inline constexpr int kBookVersion = 22;

/// The version byte of the old binary book last read; consulted by the binary
/// readers of the account, the orders and the drawing tools.
int LegacyFileVersion();
void SetLegacyFileVersion(int version);

/// Converts Windows-1252 text (books below version 18) to UTF-8.
std::string Windows1252ToUtf8(const std::string& text);

class COrvaDoc {
public:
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
    BookChart* FindChartByName(const orvadb::ContractKey& key);

    /// Builds the contract's chart and inserts it in sort order as the current
    /// chart; a chart of that contract already in the book is kept instead
    /// (and not made current). False when the data cannot be loaded.
    bool AddChart(const orvadb::ContractKey& key);
    /// Inserts a built chart as AddChart does; returns the chart kept.
    BookChart* InsertChart(std::unique_ptr<BookChart> chart);
    /// Makes the contract's chart current, adding it when the book has none.
    bool OpenChart(const orvadb::ContractKey& key);
    bool OpenChartAndModify(const orvadb::ContractKey& key);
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
    /// Places the current chart's current bar by the opening position setting; returns the mode.
    int PositionCurrentBar();

    // --- Book file -------------------------------------------------------
    /// The book container of every chart and the account block, as saved.
    std::string WriteBookText() const;
    /// Reads a book from its bytes, replacing the book. False when the bytes
    /// are not a book (the book is then empty). Messages go to the prompter.
    bool ReadBookText(const std::string& bytes);
    /// Opens a book file; the book is unmodified afterwards.
    bool OpenBookFile(const std::filesystem::path& path);
    /// Saves the book without ever destroying the previous file: the book goes
    /// to a temporary file beside it that replaces it in one step. On failure
    /// the old file stays, the failure is logged and shown, and false returned.
    bool SaveBookFile(const std::filesystem::path& path);
    /// The account's block as read from the book, written back unchanged.
    const std::string& GetAccountBlock() const { return accountBlock_; }
    void SetAccountBlock(std::string block) { accountBlock_ = std::move(block); }
    /// Empties the book (charts and account).
    bool UnloadAll(bool withDeposit);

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
    /// Writes the book into the slot's file (mode 0600 in a private folder)
    /// when the book is modified and the slot is claimed (1 to 255). An empty
    /// folder means DefaultAutosaveFolder(). Silent; returns whether a file was written.
    bool WriteAutosave(int slot, const std::filesystem::path& folder = {});
    /// Deletes the slot's file when it exists.
    void DeleteAutosave(int slot, const std::filesystem::path& folder = {});

    // --- Release and reload, progress ------------------------------------
    void UnloadData();
    void ReloadAll();
    const std::wstring& GetProgressText() const { return progressText_; }
    /// Stores the text, hint 4096, then lets the windows repaint.
    void SetProgressText(std::wstring text);
    bool IsDownloading() const { return downloading_; }
    void SetDownloading(bool downloading) { downloading_ = downloading; }

    // --- Indicator commands ----------------------------------------------
    /// Switches study `study` of the current chart on or off and selects it,
    /// or the next shown study; hints 123127 (with the selected study), 4090
    /// and, for most studies, 123132.
    void ToggleIndicator(int study);
    /// Shows all indicator panels together or one at a time (commands 32773, 32774).
    void SetShowAllIndicators(bool all);

    // --- Option strike selection ------------------------------------------
    /// Refills the frame's strike combo box and the map from the current
    /// chart's options; returns the number of entries (0 without a box, or
    /// when the box refused an entry: it is then emptied).
    int FillStrikeCombo();
    /// Applies the combo box's selected option to the current chart.
    void OnOptionStrikeChanged();
    const std::map<int, OptionStrikeChoice>& GetStrikeChoices() const { return strikeChoices_; }

    // --- Questions and hedging -------------------------------------------
    /// Asks question `index` unless the user silenced it ("USERS_ANSWERS"):
    /// 1 yes (also when silenced), 2 "Web Page", 0 Cancel.
    int AskUser(int index);
    bool IsHedgingEnabled() const { return hedging_; }
    /// Sets and stores the hedging switch, shows or hides the physical-commodity buttons, hints 4096 and 4090.
    void SetHedgingEnabled(bool on);
    /// The stored colour of 1154, 1155 or 1156 ("COLOR_NEGNUM", "COLOR_POSNUM", "COLOR_TEXTNORM"); 0 for any other id.
    static std::uint32_t GetTextColour(int settingId);

    int GetPlaybackMotion() const { return playbackMotion_; }
    void SetPlaybackMotion(int motion) { playbackMotion_ = motion; }

private:
    using ChartList = std::list<std::unique_ptr<BookChart>>;
    ChartList::iterator Find(const BookChart* chart);
    void StopPlayback();
    void RefreshAutopilot();
    void ShowFailedChartsMessage(int failed, int blocks, const std::set<std::string>& unavailable,
                                 const std::set<std::string>& discontinued) const;
    bool ReadLegacyBook(const std::string& bytes);
    void CommonEndOfRead();

    BookChartFactory& factory_;
    std::recursive_mutex lock_;
    std::vector<DocObserver*> observers_;
    FrameServices* frame_ = nullptr;

    ChartList charts_;
    BookChart* current_ = nullptr;
    ChartList::iterator cursor_;  ///< charts_.end() when not on a chart

    std::string accountBlock_;
    std::wstring title_;
    std::filesystem::path path_;
    bool modified_ = false;
    int autosaveSlot_ = 0;
    std::filesystem::path autosaveFolder_;
    int playbackMotion_ = 5;
    bool downloading_ = false;
    bool hedging_ = false;
    std::map<int, OptionStrikeChoice> strikeChoices_;
    int selectedStudy_ = -1;  ///< the argument of hint 123127
    std::wstring progressText_;
};

}  // namespace orvadoc

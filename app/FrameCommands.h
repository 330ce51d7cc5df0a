#pragma once
// The main frame's commands as data: every menu command and toolbar button
// the frame handles, with its prompt name (the button's tooltip), what it
// does and its argument. FrameCommands runs a row on the book and answers
// its enabled and checked state; the frame binds every row in one loop and
// does itself only what needs its windows (showing a bar, the panel column).
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "document/DocCommands.h"
#include "document/ViewHints.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart
namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {

class Playback;

enum class FrameAction {
    SelectTool,        ///< the next mouse press places a tool of type `arg`
    ChartType,         ///< switches the current contract to chart type `arg`
    CenterChart,       ///< centres the current chart
    NextStudy,         ///< the Space key: the next shown study
    F9Toggle,          ///< the F9 key: the chart's F9 toggle
    Playback,          ///< a Play Controls command (Playback)
    DocIndicator,      ///< an indicator button, run by the book
    DocOverlay,        ///< an overlay button, run by the book
    ToggleBar,         ///< shows or hides the bar `arg` (the frame's own)
    ToggleStatusBar,   ///< shows or hides the status bar (the frame's own)
    HideFilledOrders,  ///< the "Hide Filled Orders" value `arg` (1 all, 2 on a position line)
    RememberLastBook,  ///< reopens the last book at start-up, or not
    ToolButtonLock,    ///< tool buttons stay pressed after a placement, or not
    ShowDrawingTools,  ///< shows or hides the drawing tools
    ResetQuestions,    ///< asks every silenced question again
    RevertSettings,    ///< the factory settings (asks first)
    CollapsePanel,     ///< the H key: collapses or restores the control panel (the frame's own)
    IndicatorPrefs,    ///< shows the settings page of indicator study `arg`
    OverlayPrefs,      ///< shows the settings page of overlay `arg`
    HelpPage,          ///< opens a help page in the browser (`arg`: HelpPageKind)
    ContextHelp,       ///< F1: the help page of what the user looks at (the frame's own)
    DownloadData,      ///< starts a data download (the frame's own: StartDataDownload)
    PositionFilter,    ///< inverts the position filter `arg` (PositionFilter)
    PhysicalCommodities,  ///< switches physical-commodity hedging on or off
    PhysicalCash,      ///< a physical cash transaction: tool `arg` when the chart's contract has a physical position
    SizeBars,          ///< the chart window's bars taller, shorter, narrower or wider (`arg`: BarSizing; the frame's own)
    PhysicalSetup,     ///< opens the physical commodities setup (asks first without a chart)
    Dialog,            ///< opens one of the shell's dialogs (`arg`: ShellDialog; the frame's own)
    FileMenu,          ///< a File bar button: the File menu's command `arg` (FileCommand; the frame's own)
    CommodityChooser,  ///< the Commodity Chooser (the frame's own)
    Window,            ///< a button whose window the frame does not have: always disabled
};

/// The File menu's commands of the File bar's buttons.
enum FileCommand { kFileNew = 1, kFileOpen, kFileSave, kFileCapture };
/// The Sizing Controls' steps.
enum BarSizing { kBarsTaller = 1, kBarsShorter, kBarsNarrower, kBarsWider };

/// The shell's dialogs the Dialog commands open.
enum ShellDialog {
    kEulaDialog = 1,
    kLiveSupportDialog,
    kQuickStartWindow,
    kLongTermDialog,
    kSpreadMarginsDialog,
    kDataDownloadSettingsDialog,
};
/// The Help menu's item of the Quick Start window (the program's own command).
inline constexpr int kQuickStartCommand = 33990;

/// The frame's filters of the positions the chart's order markers show; they
/// live as long as the frame and start cleared.
enum class PositionFilter { All, Physical, FuturesAndOptions, Futures, Options };
struct PositionFilters {
    std::array<bool, 5> hidden{};  ///< by PositionFilter
    bool IsHidden(PositionFilter f) const { return hidden[static_cast<int>(f)]; }
};
/// The kinds of order marker the filters apply to.
enum class MarkerKind { Futures, Option, Physical };
/// Whether the filters hide the markers of that kind.
bool HidesMarker(const PositionFilters& filters, MarkerKind kind);

/// An item of the View menu's position filters.
struct PositionFilterItem {
    int command;
    const char* text;
};
/// The position filter items the View menu shows, in order: with hedging the
/// physical and the futures-and-options filters, without it the futures and
/// the options filters; "Hide All Positions" always first.
std::vector<PositionFilterItem> PositionFilterItems(bool hedging);
/// Every position filter command, shown or not.
inline constexpr int kPositionFilterCommands[] = {33965, 33966, 33967, 33968, 33969};

/// The ids of the frame's commands that code outside the command table names.
namespace frame_cmd {
inline constexpr int kPositionFilterAll = 33965;
inline constexpr int kPositionFilterPhysical = 33966;
inline constexpr int kPositionFilterFutures = 33968;
inline constexpr int kPhysicalCash = 33958;
inline constexpr int kStatusBar = 59393;
inline constexpr int kHideFilledAll = 33954;
inline constexpr int kHideFilledOnPositionLine = 33956;
inline constexpr int kShowDrawingTools = 33894;
inline constexpr int kPhysicalCommodities = 33959;
inline constexpr int kPhysicalSetup = 33961;
inline constexpr int kToolButtonLock = 32953;
inline constexpr int kCollapsePanel = 32859;
inline constexpr int kLongTermSettings = 32945;
inline constexpr int kSpreadMargins = 32952;
inline constexpr int kCenterChart = 32772;
inline constexpr int kOnlineManual = 32856;
inline constexpr int kContextHelp = 57670;
inline constexpr int kVideoTutorials = 32916;
inline constexpr int kKeyboardShortcuts = 32855;
inline constexpr int kLiveSupport = 33895;
inline constexpr int kViewEula = 33916;
inline constexpr int kAccountManager = 32857;
inline constexpr int kReportProblem = 33893;
inline constexpr int kResetQuestions = 32893;
inline constexpr int kRevertSettings = 32858;
inline constexpr int kCommodityChooser = 32844;
inline constexpr int kCommodityChooserButton = 32936;
inline constexpr int kDownloadData = 976;
inline constexpr int kDataDownloadSettings = 33957;
inline constexpr int kRememberLastBook = 32845;
inline constexpr int kPlaceCallOption = 32794;
inline constexpr int kPlacePutOption = 32795;
inline constexpr int kLine = 32873;
inline constexpr int kFifty = 32843;
inline constexpr int kBearBull = 32803;
inline constexpr int kPlaceFuturesOrder = 32796;
}  // namespace frame_cmd

struct FrameCommand {
    int id;
    const char* prompt;  ///< the tooltip name; empty for commands without a button
    FrameAction action;
    int arg;
};

std::span<const FrameCommand> FrameCommandTable();
const FrameCommand* FindFrameCommand(int id);
/// The id of a command's menu item and button in the toolkit, whose item ids
/// stay below 32767: a fixed base plus the command's row; 0 for an unknown command.
int MenuIdOf(int command);
/// The command of a menu item or button id; 0 when it is none of the table's.
int CommandOfMenuId(int menuId);
inline constexpr int kMenuIdBase = 20000;

/// A key the frame answers wherever the focus is, except where text is typed.
struct FrameKey {
    static constexpr int kSpace = ' ';
    static constexpr int kFunctionKey = 0x10000;  ///< F<n> is kFunctionKey + n, beyond the characters
    static constexpr int kF9 = kFunctionKey + 9;
    int key;      ///< a character (upper case for a letter) or a function key
    int command;
};
std::span<const FrameKey> FrameKeyTable();
/// The command of a key without modifiers (a letter in either case); 0 when none.
int CommandOfKey(int key);

/// The tooltip of a button: its prompt name; the play-to-end button's names its mode.
std::string ButtonTooltip(int id);
/// The text of a command in the Chart menu's Play submenu: the button's
/// prompt, the backward Play Chart named with its direction (both buttons
/// say "Play Chart").
std::string PlayMenuText(int id);

/// The pages of the HelpPage commands.
enum HelpPageKind { kOnlineManual = 1, kVideoTutorials, kKeyboardShortcuts, kAccountManager, kReportProblem };

/// The right-click menu of an indicator or overlay button: the pop-up's
/// title and its one item, which opens the button's settings page.
struct ButtonMenu {
    int button;
    const char* title;
    int command;  ///< the settings command of its item ("<title> Preferences")
};
/// The menu of a button of the Indicator Buttons or Advanced Indicator Buttons
/// bar (`overlayBar` false) or of the Overlay Buttons bar; null for a button
/// without one (the view mode buttons, a separator).
const ButtonMenu* FindButtonMenu(int button, bool overlayBar);
/// The text of a settings command's item.
std::string PrefsItemText(int command);

/// The control panel's Delete: deletes the account's first selected order with
/// what belongs to it (the account asks first where it must), then tells the
/// views (hint::kCurrentChanged and hint::kRedraw). False without a book or a selected order.
bool DeleteSelectedOrder(orva::document::COrvaDoc* doc);

class FrameCommands {
public:
    explicit FrameCommands(Playback& playback) : playback_(playback) {}

    /// Runs the command on the book (null: none); false for an id that is not
    /// a frame command or that the frame's own windows handle.
    bool Run(int id, orva::document::COrvaDoc* doc);
    /// The command's enabled and checked state.
    orva::document::CommandState Update(int id, const orva::document::COrvaDoc* doc) const;

    /// Makes a tool type the book's current tool (the pointer 0, panning 31).
    static void SelectTool(int toolType, orva::document::COrvaDoc* doc);
    /// The command whose button shows a tool type as pressed; 0 when none.
    static int CommandOfToolType(int toolType);

    /// The settings page of an indicator study, and of an overlay.
    static void ShowIndicatorPrefs(int study, orva::document::COrvaDoc* doc);
    static void ShowOverlayPrefs(int overlay, orva::document::COrvaDoc* doc);

    /// Opens a web address in the user's browser.
    void SetUrlOpener(std::function<void(const std::string&)> open) { openUrl_ = std::move(open); }
    /// The program's version, for the problem report page.
    void SetVersion(std::string version) { version_ = std::move(version); }

    /// The position filters the order markers read when they draw.
    const PositionFilters& GetPositionFilters() const { return filters_; }

    /// The Hedger or Speculator setup, run modally by the frame when hedging
    /// is switched on for the first time.
    void SetHedgerQuestion(std::function<void()> ask) { askHedger_ = std::move(ask); }
    /// The frame rebuilds its View menu's position filters for the new hedging state.
    void SetHedgingChangedHandler(std::function<void(bool)> changed) { hedgingChanged_ = std::move(changed); }

    /// The application hears of a new "HIDE_FILLED_ORDERS" value.
    void SetHideFilledOrdersHandler(std::function<void(int)> handler) { hideFilledOrders_ = std::move(handler); }

private:
    void SwitchPhysicalCommodities(orva::document::COrvaDoc& doc);
    /// Place Physical Commodity Cash Transaction on the current chart.
    void PlacePhysicalCash(orva::document::COrvaDoc& doc, const orva::chart::OrvaChart& chart, int toolType);
    /// "Physical Commodities Setup": the account's setup dialog; without a
    /// chart the user is asked first (Yes: open a chart first, nothing now).
    void OpenPhysicalSetup(orva::document::COrvaDoc& doc);

    Playback& playback_;
    PositionFilters filters_;
    std::function<void()> askHedger_;
    std::function<void(bool)> hedgingChanged_;
    std::function<void(int)> hideFilledOrders_;
    std::function<void(const std::string&)> openUrl_;
    std::string version_;
};

}  // namespace orva::app

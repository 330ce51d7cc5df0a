/*
 * Turns command numbers into work: one table gives each number its prompt, its action and an
 * argument, and the code after it looks rows up and acts on them. FrameCommands::Run finds the row
 * and switches on its action to change the document, the stored settings or the frame's own
 * filters; Update finds the same row and reports whether the command is enabled and pressed. The
 * state that Update reads, such as the active tool kind or the filled-orders setting, is what Run
 * has written, so the two must agree on what an argument means. Run answers false for actions its
 * caller has to carry out.
 */
#include "app/FrameCommands.h"

#include "trading/AccountDialogs.h"

#include <array>
#include <cstdint>

#include "app/HelpPages.h"
#include "app/Playback.h"
#include "chart/OrvaChart.h"
#include "document/BookChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "tools/Tool.h"
#include "trading/OrvaAccount.h"

namespace orva::app {

namespace {

using A = FrameAction;
namespace tt = orva::tools::tooltype;
using orva::document::CommandState;
namespace setting = orva::settings::setting;

// The meaning of the last field depends on the action: a tool type for SelectTool, a chart type
// for ChartType, an index into the hidden filters for PositionFilter, a page for the preferences.
// The order of rows counts twice. Searches stop at the first match, and a row's position becomes
// its menu id through MenuIdOf, so inserting a row shifts the menu ids of all rows after it. An
// empty prompt makes an empty tooltip.
constexpr FrameCommand kCommands[] = {
    // Tools: the next mouse press on the chart places one of these.
    {32801, "Pointer", A::SelectTool, tt::kNone},
    {frame_cmd::kLine, "Line", A::SelectTool, tt::kLineAR},
    {32874, "Multi Line", A::SelectTool, tt::kLineMulti},
    {32908, "Rectangle", A::SelectTool, tt::kRect},
    {32822, "Circle", A::SelectTool, tt::kCircle},
    {32860, "Head and Shoulders", A::SelectTool, tt::kHeadShoulders},
    {32838, "Elliott Wave", A::SelectTool, tt::kElliot},
    {frame_cmd::kFifty, "50%", A::SelectTool, tt::kFifty},
    {32841, "Fibonacci Ruler", A::SelectTool, tt::kFibonacci},
    {32863, "Narrow Sideways Channel", A::SelectTool, tt::kHChannel},
    {32934, "Trend Channel", A::SelectTool, tt::kTChannel},
    {32792, "123 / ABC", A::SelectTool, tt::kOneTwoThree},
    {32830, "Dart / Blip", A::SelectTool, tt::kDart},
    {32851, "Gann Fan", A::SelectTool, tt::kGannFan},
    {32933, "Trend Fan", A::SelectTool, tt::kTrendFan},
    {32989, "Wedge", A::SelectTool, tt::kWedge},
    {frame_cmd::kBearBull, "Bear Bull", A::SelectTool, tt::kBearBull},
    {32909, "Risk / Reward", A::SelectTool, tt::kRiskReward},
    {32835, "Dollar Calculator", A::SelectTool, tt::kDollarCalc},
    {32932, "Text", A::SelectTool, tt::kText},
    {32925, "Flag", A::SelectTool, tt::kStamp},
    {32802, "Arrow", A::SelectTool, tt::kArrow},
    {32831, "Day Offset", A::SelectTool, tt::kDayOffset},
    {32842, "Fibonacci Time Zones", A::SelectTool, tt::kFibTimeZone},
    {32892, "Andrews Pitchfork", A::SelectTool, tt::kPitchfork},
    {32840, "Fibonacci Arcs", A::SelectTool, tt::kFibArcs},
    {32881, "50% / N%", A::SelectTool, tt::kNPercent},
    {32829, "Crosshair", A::SelectTool, tt::kCrosshair},
    {frame_cmd::kPlaceFuturesOrder, "Place Futures Order", A::SelectTool, tt::kOrderFutures},
    {32800, "Arc", A::SelectTool, tt::kArc},
    {32804, "", A::SelectTool, tt::kBezier},
    {32852, "Directional Movement", A::SelectTool, tt::kPan},
    {frame_cmd::kPlacePutOption, "Place Put Option Order", A::SelectTool, tt::kPlacePut},
    {frame_cmd::kPlaceCallOption, "Place Call Option Order", A::SelectTool, tt::kPlaceCall},
    {33972, "Raff Regression Channel", A::SelectTool, tt::kRegression},
    // Chart types and the chart's own keys.
    {32777, "Daily Chart", A::ChartType, 1},
    {32990, "Long Term Daily", A::ChartType, 2},
    {32778, "Long Term Weekly", A::ChartType, 3},
    {32776, "Long Term Monthly", A::ChartType, 4},
    {frame_cmd::kCenterChart, "Center Chart", A::CenterChart, 0},
    {32931, "", A::NextStudy, 0},
    {1051, "", A::F9Toggle, 0},
    // Play Controls.
    {32935, "", A::Playback, 0},
    {32785, "Beginning", A::Playback, 0},
    {32790, "Reverse Step 28", A::Playback, 0},
    {32789, "Reverse Step 1", A::Playback, 0},
    {32787, "Rewind", A::Playback, 0},
    {32788, "Play Chart", A::Playback, 0},
    {32791, "Stop", A::Playback, 0},
    {32784, "Play Chart", A::Playback, 0},
    {32781, "Fast Forward", A::Playback, 0},
    {32782, "Step 1", A::Playback, 0},
    {32783, "Step 28", A::Playback, 0},
    {32786, "End", A::Playback, 0},
    // Sizing Controls: the chart window's scale and bar spacing.
    {32818, "Bars Taller", A::SizeBars, kBarsTaller},
    {32817, "Bars Shorter", A::SizeBars, kBarsShorter},
    {32819, "Bars Narrower", A::SizeBars, kBarsNarrower},
    {32820, "Bars Wider", A::SizeBars, kBarsWider},
    // File bar.
    {57600, "New", A::FileMenu, kFileNew},
    {57601, "Open", A::FileMenu, kFileOpen},
    {57603, "Save", A::FileMenu, kFileSave},
    {32848, "Screen Capture", A::FileMenu, kFileCapture},
    {frame_cmd::kCommodityChooserButton, "Commodity Chooser", A::CommodityChooser, 0},
    {frame_cmd::kCommodityChooser, "Commodity Chooser", A::CommodityChooser, 0},
    {32836, "Download Data", A::DownloadData, 0},
    {frame_cmd::kDownloadData, "", A::DownloadData, 0},
    // Order placement dialogs of physical commodities.
    {frame_cmd::kPhysicalCash, "Place Physical Commodity Cash Transaction", A::PhysicalCash, tt::kOrderPhysical},
    {33962, "Open Physical Commodities Setup", A::PhysicalSetup, 0},
    // Overlay buttons (run by the book).
    {33912, "Toggle Crest Lines", A::DocOverlay, 0},
    {33913, "Toggle Herd Tide", A::DocOverlay, 0},
    {33914, "Toggle Candlestick AR", A::DocOverlay, 0},
    {33917, "Toggle Ribbon", A::DocOverlay, 0},
    {33918, "Toggle Alligator", A::DocOverlay, 0},
    {33953, "Toggle ATR Stop", A::DocOverlay, 0},
    {33919, "Toggle Bollinger Bands", A::DocOverlay, 0},
    {33920, "Toggle Donchian Channels", A::DocOverlay, 0},
    {33921, "Toggle Historical Averages", A::DocOverlay, 0},
    {33922, "Toggle Ichimoku Kinko Hyo", A::DocOverlay, 0},
    {33923, "Toggle Keltner Bands", A::DocOverlay, 0},
    {33927, "Toggle Moving Averages", A::DocOverlay, 0},
    {33929, "Toggle 10 x 8 MAC", A::DocOverlay, 0},
    {33928, "Toggle Parabolic SAR", A::DocOverlay, 0},
    {33924, "Toggle Pivot Points Daily", A::DocOverlay, 0},
    {33925, "Toggle Pivot Points Weekly", A::DocOverlay, 0},
    {33926, "Toggle Pivot Points Monthly", A::DocOverlay, 0},
    {33930, "Toggle Volume By Price", A::DocOverlay, 0},
    {33931, "Toggle Zig Zag", A::DocOverlay, 0},
    // Indicator buttons (run by the book).
    {32774, "Single Indicator", A::DocIndicator, 0},
    {32773, "Overlay Indicators", A::DocIndicator, 0},
    {32954, "Toggle Williams' Accumulation / Distribution Index", A::DocIndicator, 0},
    {32955, "Toggle Average True Range", A::DocIndicator, 0},
    {32956, "Toggle Bollinger Band Width", A::DocIndicator, 0},
    {32957, "Toggle Commodity Channel Index", A::DocIndicator, 0},
    {32958, "Toggle Chaikin Money Flow", A::DocIndicator, 0},
    {32960, "Toggle Directional Movement Index", A::DocIndicator, 0},
    {32962, "Toggle Fast Stochastics", A::DocIndicator, 0},
    {32963, "Toggle Gator", A::DocIndicator, 0},
    {32964, "Toggle Historic Volatility", A::DocIndicator, 0},
    {32965, "Toggle Know Sure Thing", A::DocIndicator, 0},
    {32966, "Toggle Moving Average Convergence / Divergence", A::DocIndicator, 0},
    {32967, "Toggle Money Flow Index", A::DocIndicator, 0},
    {32968, "Toggle Momentum", A::DocIndicator, 0},
    {32970, "Toggle On Balance Volume", A::DocIndicator, 0},
    {32975, "Toggle Percent Price Oscillator", A::DocIndicator, 0},
    {32976, "Toggle Williams' % R", A::DocIndicator, 0},
    {32977, "Toggle % Bollinger Bands", A::DocIndicator, 0},
    {32978, "Toggle Price Volume Oscillator", A::DocIndicator, 0},
    {32979, "Toggle Rate of Change", A::DocIndicator, 0},
    {32980, "Toggle Relative Strength Index", A::DocIndicator, 0},
    {32982, "Toggle Stochastic Relative Strength Index", A::DocIndicator, 0},
    {32983, "Toggle Slow Stochastics", A::DocIndicator, 0},
    {32985, "Toggle TRIX", A::DocIndicator, 0},
    {32986, "Toggle Ultimate Oscillator", A::DocIndicator, 0},
    {32811, "Toggle Volume and Open Interest", A::DocIndicator, 0},
    {33911, "Toggle Quartz Nine", A::DocIndicator, 0},
    {32981, "Toggle Seasonals", A::DocIndicator, 0},
    {32969, "Toggle Market Probability", A::DocIndicator, 0},
    {32959, "Toggle Commitment of Traders", A::DocIndicator, 0},
    {32973, "Toggle Option Strike Value", A::DocIndicator, 0},
    {32984, "Toggle Option Strike Indicator", A::DocIndicator, 0},
    {32974, "OSV Strike", A::DocIndicator, 0},
    // View menu: the bars (by their identifiers) and the chart's filters.
    {59392, "", A::ToggleBar, 313},
    {32947, "", A::ToggleBar, 336},
    {32939, "", A::ToggleBar, 328},
    {32946, "", A::ToggleBar, 335},
    {32937, "", A::ToggleBar, 323},
    {33963, "", A::ToggleBar, 1237},
    {32938, "", A::ToggleBar, 326},
    {33932, "", A::ToggleBar, 343},
    {32941, "", A::ToggleBar, 332},
    {33898, "", A::ToggleBar, 342},
    {32951, "", A::ToggleBar, 340},
    {32940, "", A::ToggleBar, 32940},
    {frame_cmd::kPositionFilterAll, "", A::PositionFilter, static_cast<int>(PositionFilter::All)},
    {frame_cmd::kPositionFilterPhysical, "", A::PositionFilter, static_cast<int>(PositionFilter::Physical)},
    {33967, "", A::PositionFilter, static_cast<int>(PositionFilter::FuturesAndOptions)},
    {frame_cmd::kPositionFilterFutures, "", A::PositionFilter, static_cast<int>(PositionFilter::Futures)},
    {33969, "", A::PositionFilter, static_cast<int>(PositionFilter::Options)},
    {frame_cmd::kPhysicalCommodities, "", A::PhysicalCommodities, 0},
    {frame_cmd::kPhysicalSetup, "", A::PhysicalSetup, 0},
    {frame_cmd::kViewEula, "", A::Dialog, kEulaDialog},
    {frame_cmd::kLiveSupport, "", A::Dialog, kLiveSupportDialog},
    {frame_cmd::kLongTermSettings, "", A::Dialog, kLongTermDialog},
    {frame_cmd::kSpreadMargins, "", A::Dialog, kSpreadMarginsDialog},
    {frame_cmd::kDataDownloadSettings, "", A::Dialog, kDataDownloadSettingsDialog},
    {kQuickStartCommand, "", A::Dialog, kQuickStartWindow},
    {frame_cmd::kHideFilledAll, "", A::HideFilledOrders, 1},
    {frame_cmd::kHideFilledOnPositionLine, "", A::HideFilledOrders, 2},
    {frame_cmd::kRememberLastBook, "", A::RememberLastBook, 0},
    {frame_cmd::kToolButtonLock, "", A::ToolButtonLock, 0},
    {frame_cmd::kShowDrawingTools, "", A::ShowDrawingTools, 0},
    {frame_cmd::kResetQuestions, "", A::ResetQuestions, 0},
    {frame_cmd::kRevertSettings, "", A::RevertSettings, 0},
    {frame_cmd::kCollapsePanel, "", A::CollapsePanel, 0},
    {frame_cmd::kStatusBar, "", A::ToggleStatusBar, 0},
    // The settings pages of the indicator buttons' menus.
    {32797, "", A::IndicatorPrefs, 0},
    {33862, "", A::IndicatorPrefs, 1},
    {33889, "", A::IndicatorPrefs, 2},
    {32813, "", A::IndicatorPrefs, 3},
    {33834, "", A::IndicatorPrefs, 4},
    {32823, "", A::IndicatorPrefs, 5},
    {32833, "", A::IndicatorPrefs, 6},
    {32849, "", A::IndicatorPrefs, 7},
    {33877, "", A::IndicatorPrefs, 8},
    {32861, "", A::IndicatorPrefs, 9},
    {33880, "", A::IndicatorPrefs, 10},
    {32876, "", A::IndicatorPrefs, 11},
    {33850, "", A::IndicatorPrefs, 12},
    {32879, "", A::IndicatorPrefs, 13},
    {33826, "", A::IndicatorPrefs, 14},
    {32890, "", A::IndicatorPrefs, 15},
    {33827, "", A::IndicatorPrefs, 16},
    {32912, "", A::IndicatorPrefs, 17},
    {33891, "", A::IndicatorPrefs, 18},
    {32896, "", A::IndicatorPrefs, 19},
    {33828, "", A::IndicatorPrefs, 20},
    {33814, "", A::IndicatorPrefs, 21},
    {32910, "", A::IndicatorPrefs, 22},
    {32914, "", A::IndicatorPrefs, 23},
    {32798, "", A::IndicatorPrefs, 24},
    {32897, "", A::IndicatorPrefs, 25},
    {32929, "", A::IndicatorPrefs, 26},
    {32888, "", A::IndicatorPrefs, 26},
    {33825, "", A::IndicatorPrefs, 27},
    {33824, "", A::IndicatorPrefs, 28},
    {32987, "", A::IndicatorPrefs, 29},
    {33915, "", A::IndicatorPrefs, 35},
    // The settings pages of the overlay buttons' menus.
    {33934, "", A::OverlayPrefs, 31},
    {33935, "", A::OverlayPrefs, 30},
    {33936, "", A::OverlayPrefs, 37},
    {33937, "", A::OverlayPrefs, 99},
    {33938, "", A::OverlayPrefs, 32},
    {33952, "", A::OverlayPrefs, 39},
    {33939, "", A::OverlayPrefs, 94},
    {33940, "", A::OverlayPrefs, 95},
    {33941, "", A::OverlayPrefs, 68},
    {33942, "", A::OverlayPrefs, 36},
    {33943, "", A::OverlayPrefs, 33},
    {33947, "", A::OverlayPrefs, 97},
    {33949, "", A::OverlayPrefs, 96},
    {33948, "", A::OverlayPrefs, 72},
    {33944, "", A::OverlayPrefs, 50},
    {33945, "", A::OverlayPrefs, 50},
    {33946, "", A::OverlayPrefs, 50},
    {33950, "", A::OverlayPrefs, 38},
    {33951, "", A::OverlayPrefs, 98},
    // Help.
    {frame_cmd::kOnlineManual, "", A::HelpPage, kOnlineManual},
    {frame_cmd::kVideoTutorials, "", A::HelpPage, kVideoTutorials},
    {frame_cmd::kKeyboardShortcuts, "", A::HelpPage, kKeyboardShortcuts},
    {frame_cmd::kAccountManager, "", A::HelpPage, kAccountManager},
    {frame_cmd::kReportProblem, "", A::HelpPage, kReportProblem},
    {frame_cmd::kContextHelp, "", A::ContextHelp, 0},
};

// The pop-ups of the indicator and overlay buttons' right-click menus.
constexpr ButtonMenu kIndicatorMenus[] = {
    {32811, "VOI", 32987},  {32954, "AD", 32797},    {32955, "ATR", 33862},  {32956, "BW", 33889},
    {32957, "CCI", 32813},  {32958, "CMF", 33834},   {32959, "COT", 32823},  {32960, "DMI", 32833},
    {32962, "FSTO", 32849}, {32963, "GTR", 33877},   {32964, "HVOL", 32861}, {32965, "KST", 33880},
    {32966, "MACD", 32876}, {32967, "MFI", 33850},   {32968, "MOM", 32879},  {33911, "QZ9", 33915},
    {32969, "PROB", 32896}, {32970, "OBV", 33826},   {32973, "OSV", 32890},  {32974, "OSVSTRK", 32888},
    {32975, "PPO", 33827},  {32976, "% R", 32912},   {32977, "% B", 33891},  {32978, "PVO", 33828},
    {32979, "ROC", 33814},  {32980, "RSI", 32910},   {32981, "SEAS", 32914}, {32982, "SRSI", 32798},
    {32983, "SSTO", 32897}, {32984, "STRK", 32929},  {32985, "TRIX", 33825}, {32986, "ULT", 33824},
};
// Each entry holds the button, the short title and the preferences command its menu offers. That
// command needs its own OverlayPrefs row in the command table, or Run will not know it. The three
// pivot point buttons keep separate commands, 33944 to 33946, though all three rows lead to
// overlay 50.
constexpr ButtonMenu kOverlayMenus[] = {
    {33912, "CRS", 33934},  {33913, "HTD", 33935},  {33914, "CNDL", 33936}, {33917, "RBN", 33937},
    {33918, "AL", 33938},   {33953, "ATRO", 33952}, {33919, "BB", 33939},   {33920, "DON", 33940},
    {33921, "HIST", 33941}, {33922, "IKH", 33942},  {33923, "KLT", 33943},  {33927, "MA", 33947},
    {33929, "MAC", 33949},  {33928, "PSAR", 33948}, {33924, "PVTD", 33944}, {33925, "PVTW", 33945},
    {33926, "PVTM", 33946}, {33930, "VBP", 33950},  {33931, "ZZ", 33951},
};

// The zero set beforehand is what the caller gets if GetProgVal writes nothing into the variable,
// so a switch read here counts as off in that case.
std::uint8_t ReadByte(int id) {
    std::uint8_t v = 0;
    settings::GetProgVal(id, &v, sizeof v);
    return v;
}
// Stores four bytes. Settings that are read back with ReadByte go through WriteByte instead, so
// that the size written matches the size read.
void WriteInt(int id, std::int32_t v) { settings::SetProgVal(id, &v, sizeof v); }
void WriteByte(int id, std::uint8_t v) { settings::SetProgVal(id, &v, sizeof v); }

// Returns 0 when there is no current chart, and Update relies on that: a type of 0 disables the
// drawing tools and the chart type commands.
int ChartTypeOf(const orva::document::COrvaDoc& doc) {
    const orva::document::BookChart* chart = doc.GetCurrentChart();
    return chart != nullptr ? chart->GetChartType() : 0;
}

}  // namespace

// The table lives as long as the program, so the span and pointers into it may be kept.
std::span<const FrameCommand> FrameCommandTable() { return kCommands; }

// Searches from the top, so if two rows shared an id the first would win. The pointer leads into
// the static table and must not be freed; it is null for an unknown id.
const FrameCommand* FindFrameCommand(int id) {
    for (const FrameCommand& c : kCommands)
        if (c.id == id) return &c;
    return nullptr;
}

// The menu id is the row's index added to kMenuIdBase, not the command number itself. Command
// 32874 stands in the third row, index 2, and so gets kMenuIdBase + 2. An unknown command gives 0.
int MenuIdOf(int command) {
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (kCommands[i].id == command) return kMenuIdBase + static_cast<int>(i);
    return 0;
}

// Undoes MenuIdOf: kMenuIdBase + 2 gives row 2 and so command 32874. An id below the base makes a
// negative row and one past the table a row too large; both give 0 before the table is touched.
int CommandOfMenuId(int menuId) {
    const int row = menuId - kMenuIdBase;
    return row >= 0 && row < static_cast<int>(std::size(kCommands)) ? kCommands[row].id : 0;
}

// Takes the bar as well as the button because the two bars keep separate tables. Null means that
// the button has no preferences menu in the table of that bar.
const ButtonMenu* FindButtonMenu(int button, bool overlayBar) {
    // Both branches are turned into spans by hand because the arrays differ in length and so in
    // type, and the conditional operator needs one common type.
    const std::span<const ButtonMenu> menus = overlayBar ? std::span<const ButtonMenu>(kOverlayMenus)
                                                         : std::span<const ButtonMenu>(kIndicatorMenus);
    for (const ButtonMenu& m : menus)
        if (m.button == button) return &m;
    return nullptr;
}

// Searches by the preferences command, not by the button that owns the menu: 33934 gives "CRS
// Preferences". A command found in neither table gives an empty string.
std::string PrefsItemText(int command) {
    // Command 32888 is listed under the title OSVSTRK, but its item reads "STRK Preferences", the
    // same as that of 32929. Both commands carry the argument 26 and so open the same page.
    for (const ButtonMenu& m : kIndicatorMenus)
        if (m.command == command) return std::string(m.command == 32888 ? "STRK" : m.title) + " Preferences";
    for (const ButtonMenu& m : kOverlayMenus)
        if (m.command == command) return std::string(m.title) + " Preferences";
    return {};
}

// Sends two hints in a fixed order, first the one that selects the preferences and then the one
// that names the study's page. Both carry the address of a variable local to this call, so a view
// has to read the number during the update and not keep the pointer. Without a document nothing
// happens.
void FrameCommands::ShowIndicatorPrefs(int study, orva::document::COrvaDoc* doc) {
    if (doc == nullptr) return;
    int tab = 0;
    doc->UpdateAllViews(orva::document::hint::kSelectPrefs, &tab);
    doc->UpdateAllViews(orva::document::hint::kStudyPage, &study);
}

void FrameCommands::ShowOverlayPrefs(int overlay, orva::document::COrvaDoc* doc) {
    if (doc == nullptr) return;
    // Unlike the indicator pages, the first hint carries the overlay too.
    int first = overlay;
    // The first hint gets its own copy of the number, so a view that writes through that pointer
    // cannot change the overlay sent with the second hint.
    doc->UpdateAllViews(orva::document::hint::kSelectPrefs, &first);
    doc->UpdateAllViews(orva::document::hint::kOverlayPage, &overlay);
}

// The play-to-end button is the exception to the table: its text follows the current mode, so it
// has to be asked for again after the mode changes. Any other id takes its table prompt, and an
// unknown one gives an empty string.
std::string ButtonTooltip(int id) {
    if (id == playback_cmd::kPlayToEnd) return Playback::PlayToEndTip(Playback::PlayToEndMode());
    const FrameCommand* c = FindFrameCommand(id);
    return c != nullptr ? c->prompt : "";
}

// The table prompts two playback buttons alike, "Play Chart", so the backward command gets a text
// of its own for the menu. The other commands share the tooltip's text.
std::string PlayMenuText(int id) {
    if (id == playback_cmd::kPlayBackward) return "Play Chart (backward)";
    return ButtonTooltip(id);
}

// Finds the button that stands for the active tool; Update compares its own id with the result to
// decide which button is pressed. The exceptions in the switch come before the table search, and 0
// means that no button is shown as pressed.
int FrameCommands::CommandOfToolType(int toolType) {
    switch (toolType) {
        case tt::kLine2: return frame_cmd::kLine;   // the older line type shows as the line
        case tt::kOrderOption: return frame_cmd::kPlacePutOption;  // an option order marker
        // The first three of these types do have rows in the table, so without this early return
        // the search below would find them. Returning 0 keeps their buttons from being shown as
        // pressed.
        case tt::kFifty:
        case tt::kBearBull:
        case tt::kBezier:
        case tt::kUnused37: return 0;
        default: break;
    }
    // The action has to be compared along with the argument, because other actions use the same
    // numbers for other things: 1 is also the daily chart and the first hide-filled choice. The
    // physical cash tool is not found here either, since its row has the action PhysicalCash, and
    // Update checks that one by itself.
    for (const FrameCommand& c : kCommands)
        if (c.action == A::SelectTool && c.arg == toolType) return c.id;
    return 0;
}

// Makes a tool type active for the next press on the chart. The tool kind goes to the document
// first, then the current chart drops its selection, the document receives the look for new tools,
// and the views are told at the end, when all of this is in place.
void FrameCommands::SelectTool(int toolType, orva::document::COrvaDoc* doc) {
    if (doc == nullptr) return;
    // Set before the chart is looked up, so the document keeps the chosen kind even when there is
    // no current chart. In that case the look, the setting and the hints below are skipped.
    doc->SetActiveToolKind(toolType);
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(doc->GetCurrentChart());
    if (chart == nullptr) return;
    chart->DeselectAllTools();
    // A drawing or order tool: its type's look (the factory look under the
    // user's saved one) becomes the look the next placed tool takes.
    if (toolType != tt::kNone && toolType != tt::kPan) {
        const int commandId = orva::tools::Tool::CommandIdOfType(toolType);
        orva::tools::ToolStyle look;
        // Both calls fill the same look, so the later one has the last word. With the two swapped,
        // the factory values would cover the user's.
        orva::tools::Tool::LoadLookOfCommand(commandId, false, look);
        orva::tools::Tool::LoadLookOfCommand(commandId, true, look);
        doc->SetCurrentToolStyle(toolType, look);
    }
    // Choosing any tool shows the drawing tools again.
    WriteByte(setting::SHOW_TOOLS, 1);
    // Types 0 and 31 are sent as -1; any other type, 5 for instance, is sent as itself. The number
    // is copied into a local because the hint takes its address.
    int hinted = toolType == 0 || toolType == 31 ? -1 : toolType;
    doc->UpdateAllViews(orva::document::hint::kRedraw);
    doc->UpdateAllViews(orva::document::hint::kToolPage, &hinted);
}

// The filters overlap, and one that matches is enough to hide a marker. With Futures off but
// FuturesAndOptions on, a futures marker is hidden and so is an option marker, while a physical
// one stays until Physical or All is set.
bool HidesMarker(const PositionFilters& filters, MarkerKind kind) {
    using F = PositionFilter;
    if (filters.IsHidden(F::All)) return true;
    switch (kind) {
        case MarkerKind::Futures: return filters.IsHidden(F::Futures) || filters.IsHidden(F::FuturesAndOptions);
        case MarkerKind::Option: return filters.IsHidden(F::Options) || filters.IsHidden(F::FuturesAndOptions);
        case MarkerKind::Physical: return filters.IsHidden(F::Physical);
    }
    // Reached only for a value outside the three kinds, which is then shown.
    return false;
}

// Removes one order per call, the first flagged one in the account; several flagged orders take
// several calls. False means that there was nothing to delete and that no view was told, so the
// caller can use the key press or command for something else.
bool DeleteSelectedOrder(orva::document::COrvaDoc* doc) {
    if (doc == nullptr) return false;
    orva::trading::OrderBase* order = doc->GetAccount().FindFirstFlaggedOrder();
    if (order == nullptr) return false;
    // The order pointer is not used after this call. The hints follow the deletion so that the
    // views redraw from the account as it then stands.
    doc->GetAccount().DeleteOrder(order, true);
    doc->UpdateAllViews(orva::document::hint::kCurrentChanged);
    doc->UpdateAllViews(orva::document::hint::kRedraw);
    return true;
}

// The choice of items depends on hedging: a hedging book gets the physical filter, with futures
// and options joined in one item, and another book gets futures and options apart. The ids have to
// match the PositionFilter rows of the command table, since Run finds the filter to flip through
// them.
std::vector<PositionFilterItem> PositionFilterItems(bool hedging) {
    // The doubled ampersand in the last text shows as a single one in a menu; written once, it
    // would mark the next character as the shortcut.
    if (hedging)
        return {{33965, "Hide All Positions"},
                {33966, "Hide All Physical Positions"},
                {33967, "Hide All Futures && Options Positions"}};
    return {{33965, "Hide All Positions"}, {33968, "Hide All Futures Positions"}, {33969, "Hide All Options Positions"}};
}

// Works as a switch: the new state is the opposite of the document's present one. On the way on,
// the user may first be asked, and a refusal returns before any setting or the document is changed
// here. Otherwise the settings are written first, then the document, then the views and the
// callback are told.
void FrameCommands::SwitchPhysicalCommodities(orva::document::COrvaDoc& doc) {
    const bool enable = !doc.IsHedgingEnabled();
    // The first switch-on asks whether the user hedges at all; a speculator's
    // answer leaves everything as it was.
    if (enable && ReadByte(setting::IS_HEDGING_ENABLED_ONETIMEPOP) == 0) {
        if (askHedger_) askHedger_();
        // The answer comes back through the setting, not through the callback's return value.
        // Returning here leaves the one-time mark unset, so a user who declined is asked again at
        // the next attempt; after a yes the mark is 1 and the question is skipped.
        if (ReadByte(setting::IS_HEDGING_ENABLED) == 0) return;
        WriteByte(setting::IS_HEDGING_ENABLED_ONETIMEPOP, 1);
    }
    if (enable) {
        // The values 2 here and 1 in the other branch are the arguments of the two
        // HideFilledOrders rows, so Update shows the matching menu choice as pressed.
        WriteInt(setting::HIDE_FILLED_ORDERS, 2);
        WriteByte(setting::Last_Book, 1);
    } else {
        WriteInt(setting::HIDE_FILLED_ORDERS, 1);
        if (hideFilledOrders_) hideFilledOrders_(1);
    }
    // The document is changed before the hint and the callback go out, so whoever asks it about
    // hedging while handling them finds the new state.
    doc.SetHedgingEnabled(enable);
    doc.UpdateAllViews(orva::document::hint::kHedgingChanged);
    if (hedgingChanged_) hedgingChanged_(enable);
    // A new hedger starts by entering the physical positions.
    if (enable) OpenPhysicalSetup(doc);
}

// Looks for the chart's contract among the account's hedge records. If it is there, the cash tool
// becomes active as any other tool does. If not, the setup window is offered and the tool is not
// selected, even when the user enters a position there: the command has to be chosen again
// afterwards.
void FrameCommands::PlacePhysicalCash(orva::document::COrvaDoc& doc, const orva::chart::OrvaChart& chart,
                                      int toolType) {
    // A cash transaction offsets a physical position of the chart's contract.
    const auto& records = doc.GetAccount().HedgeRecords();
    if (records.find(chart.GetContractKey()) != records.end()) {
        SelectTool(toolType, &doc);
        return;
    }
    const int answer = platform::ShowMessageBox(
        L"Before you are able to place a physical commodity transaction, you must first have a physical commodity "
        L"position (or short obligation) that the transaction offsets.\n\nWould you like to open the Physical "
        L"Commodities Setup window now?",
        L"Physical Commodity Position Setup Required", platform::kMbYesNo, platform::PromptOwner::MainWindow);
    // Any answer other than Yes ends here, with the active tool left as it was.
    if (answer != platform::kIdYes) return;
    // The dialogs are reached through a pointer that may be null, and then nothing opens. The
    // chart's contract goes along, so the setup concerns the position that was found lacking.
    if (orva::trading::AccountDialogs* dialogs = orva::trading::GetAccountDialogs())
        dialogs->PhysicalCommoditySetup(chart.GetContractKey(), std::wstring());
}

// Letters have to be entered as capitals, because CommandOfKey turns the pressed key into a
// capital before it compares.
std::span<const FrameKey> FrameKeyTable() {
    // The frame's own keys; the menus' shortcuts are written in their items.
    static constexpr FrameKey kKeys[] = {
        {FrameKey::kSpace, 32931},
        {FrameKey::kF9, 1051},
        {'H', 32859},
    };
    // The array is static, so the span stays valid after the return; with an ordinary local array
    // it would point at storage that is gone.
    return kKeys;
}

// Turns small letters into capitals by arithmetic: 'h' is 104, minus 97 plus 65 gives 72, which is
// 'H' and leads to 32859. Every code from 97 to 122 is shifted this way, so a table entry with a
// code in that range would never match. A key without an entry gives 0.
int CommandOfKey(int key) {
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    for (const FrameKey& k : FrameKeyTable())
        if (k.key == key) return k.command;
    return 0;
}

// Opens the setup window directly when the document has a current chart, and asks first when it
// has none. It is the last step of switching hedging on as well as a command of its own.
void FrameCommands::OpenPhysicalSetup(orva::document::COrvaDoc& doc) {
    if (doc.GetCurrentChart() == nullptr) {
        const int answer = platform::ShowMessageBox(
            L"It is recommended you have a chart open when you open the Physical Commodity Setup screen.\n\n"
            L"This pre-fills the Physical Commodity Setup screen with the charts' default data.\n\n"
            L"          YES\t- close this message, open a chart, and then open Setup.\n"
            L"          NO\t- continue opening the Setup screen without a chart.\n",
            L"Physical Commodity Setup: no current chart", platform::kMbYesNo, platform::PromptOwner::MainWindow);
        // Yes stops here, the reverse of the other prompts in this code, where Yes goes ahead: the
        // user has agreed to open a chart first. Any other answer carries on to the setup window.
        if (answer == platform::kIdYes) return;
    }
    // Passes an empty contract key, with or without a chart, while PlacePhysicalCash names the
    // contract of the chart.
    if (orva::trading::AccountDialogs* dialogs = orva::trading::GetAccountDialogs())
        dialogs->PhysicalCommoditySetup(orva::marketdata::ContractKey(), std::wstring());
}

// True means that the command was dealt with here, which includes doing nothing because a document
// or chart is lacking or the user said no. False means that the id is unknown or that the caller
// has to carry the action out. Playback commands return whatever the playback object answers.
bool FrameCommands::Run(int id, orva::document::COrvaDoc* doc) {
    const FrameCommand* c = FindFrameCommand(id);
    if (c == nullptr) return false;
    // Null when there is no document or no current chart. The cases below test book and chart
    // themselves before using them.
    orva::document::BookChart* book = doc != nullptr ? doc->GetCurrentChart() : nullptr;
    orva::chart::OrvaChart* chart = orva::document::ChartObjectOf(book);
    switch (c->action) {
        case A::SelectTool:
            if (doc == nullptr) return true;
            // Only the two option order tools go through these checks. Each failed one returns
            // true, so the command counts as handled while the previous tool stays active.
            if (id == frame_cmd::kPlaceCallOption || id == frame_cmd::kPlacePutOption) {
                // An option order needs the chart's options and a date before their expiration.
                if (chart != nullptr && !chart->optionsMonth) {
                    platform::ShowMessageBox(L"You've not selected options for this chart in the Commodity Chooser.",
                                             L"Options Data", platform::kMbOk);
                    return true;
                }
                // The check above has returned if the options month was not set, so it can be
                // followed here.
                if (chart != nullptr && chart->optionsMonth->GetStrikeCount() == 0) {
                    platform::ShowMessageBox(
                        L"There are no option strikes available for this chart. Check the Options Tab Strikes to "
                        L"confirm.",
                        L"Options Data", platform::kMbOk);
                    return true;
                }
                // Without a chart the command ends with no message; the two checks above let a
                // null chart through to this line.
                if (chart == nullptr) return true;
                // Compares with the chart's current bar, not with today, which is why rewinding
                // the chart helps. The bar must be strictly earlier: with an expiration on the
                // 20th, a bar of the 19th passes and a bar of the 20th is refused.
                if (!(chart->GetBarDate(chart->GetCurrentBar()) < chart->GetOptionsExpirationDate())) {
                    const std::wstring text = L"The options expiration date was " + chart->GetOptionsExpirationText() +
                                              L".\n\nTo place an options order, rewind the chart to before this "
                                              L"date.\n\nWould you like to see the options expiration date line "
                                              L"displayed on the chart?";
                    if (platform::ShowMessageBox(text, L"Options Expiration Date", platform::kMbYesNo) ==
                        platform::kIdYes) {
                        // Each chart carries its own settings, so the line is switched on in every
                        // chart of the book, and the stored setting is written as well. The order
                        // tool is still not selected afterwards, since the bar is no earlier than
                        // before.
                        for (orva::document::BookChart* each : doc->Charts())
                            if (orva::chart::OrvaChart* o = orva::document::ChartObjectOf(each))
                                o->settings.SHOW_OPEXP = 1;
                        WriteByte(setting::SHOW_OPTEXP, 1);
                        doc->UpdateAllViews(orva::document::hint::kRedraw);
                    }
                    return true;
                }
            }
            SelectTool(c->arg, doc);
            return true;
        case A::ChartType:
            if (doc != nullptr) doc->ShowChartType(c->arg);
            return true;
        case A::CenterChart:
            if (doc != nullptr) doc->UpdateAllViews(orva::document::hint::kShowCurrentBar);
            return true;
        case A::NextStudy:
            if (doc != nullptr && book != nullptr) {
                // Starts from the selected study and lets the book name the one to show next. The
                // result is held in a local because the hint takes its address.
                int next = book->NextShownStudy(book->GetSelectedStudy());
                doc->UpdateAllViews(orva::document::hint::kShowStudy, &next);
            }
            return true;
        case A::F9Toggle:
            if (doc == nullptr) return true;
            // Flips the flag of the current chart alone; the other charts of the book keep theirs.
            // The display hint goes out even when there is no chart.
            if (chart != nullptr) chart->settings.F9_TOGGLE = chart->settings.F9_TOGGLE ? 0 : 1;
            doc->UpdateAllViews(orva::document::hint::kChartDisplay);
            return true;
        case A::Playback: return playback_.Run(id, doc);
        // Passes the command id on, not the row's argument, which is 0 in all rows of this action:
        // the document tells the studies apart by id. The overlay case works the same way.
        case A::DocIndicator:
            if (doc != nullptr) doc->OnIndicatorCommand(id);
            return true;
        case A::DocOverlay:
            if (doc != nullptr) doc->OnOverlayCommand(id);
            return true;
        case A::PositionFilter:
            // The filters belong to the frame and not to a document, so they flip even with no
            // book open. The argument is used directly as an index, so it has to be one of the
            // PositionFilter values.
            filters_.hidden[c->arg] = !filters_.hidden[c->arg];
            if (doc != nullptr) doc->UpdateAllViews(orva::document::hint::kRedraw);
            return true;
        case A::PhysicalCommodities:
            if (doc != nullptr) SwitchPhysicalCommodities(*doc);
            return true;
        case A::PhysicalSetup:
            if (doc != nullptr) OpenPhysicalSetup(*doc);
            return true;
        case A::PhysicalCash:
            if (doc != nullptr && chart != nullptr) PlacePhysicalCash(*doc, *chart, c->arg);
            return true;
        case A::HideFilledOrders: {
            // Pressing a pressed filter shows the filled orders again.
            const std::int32_t now = settings::GetProgInt(setting::HIDE_FILLED_ORDERS);
            // One number holds both choices, so they exclude each other. With 2 stored, the
            // command with argument 1 stores 1, and the command with argument 2 stores 0.
            const std::int32_t next = now == c->arg ? 0 : c->arg;
            WriteInt(setting::HIDE_FILLED_ORDERS, next);
            if (hideFilledOrders_) hideFilledOrders_(next);
            if (doc != nullptr) doc->UpdateAllViews(orva::document::hint::kRedraw);
            return true;
        }
        case A::RememberLastBook:
            WriteByte(setting::Last_Book, ReadByte(setting::Last_Book) ? 0 : 1);
            return true;
        case A::ToolButtonLock:
            if (doc != nullptr) doc->ToggleToolButtonLock();
            return true;
        case A::ShowDrawingTools:
            // Choosing a tool also writes 1 to this setting, so tools hidden here come back with
            // the next tool chosen on a chart.
            WriteByte(setting::SHOW_TOOLS, ReadByte(setting::SHOW_TOOLS) ? 0 : 1);
            if (doc != nullptr) doc->UpdateAllViews(orva::document::hint::kRedraw);
            return true;
        case A::ResetQuestions: {
            // All 255 answers are set to 1 and stored as one block; the array's length is also the
            // byte count given to SetProgVal.
            std::array<std::uint8_t, 255> answers;
            answers.fill(1);
            settings::SetProgVal(setting::USERS_ANSWERS, answers.data(), static_cast<int>(answers.size()));
            WriteByte(setting::VIDEO_SHOW, 1);
            WriteInt(setting::SHOW_DELETE_CLOSED_SESSIONS, 0);
            return true;
        }
        case A::RevertSettings: {
            if (platform::ShowMessageBox(L"This will revert all of your user preferences to the factory "
                                         L"settings.\n\nAre you sure you want to do this?",
                                         L"Revert to Factory Settings",
                                         platform::kMbYesNo | platform::kMbIconWarning) != platform::kIdYes)
                return true;
            // Every group of the program's profile goes: the numbered settings,
            // the window placement, the recent files and the bars' layout.
            platform::GetRegistry().DeleteKeyTree(platform::RegRoot::CurrentUser, settings::kProfileKey);
            // Has to come after the deletion: written earlier, this mark would be wiped out with
            // the rest of the profile.
            WriteByte(setting::RESET_TOOLBARS, 1);
            platform::ShowMessageBox(L"The factory settings have been restored.\n\nClosing and reopening QVN is "
                                     L"recommended in order to\nfully repopulate QVN with these settings.",
                                     L"Revert to Factory Settings", platform::kMbOk);
            return true;
        }
        // Counts as handled even without a document, when the two preferences methods simply
        // return.
        case A::IndicatorPrefs: ShowIndicatorPrefs(c->arg, doc); return true;
        case A::OverlayPrefs: ShowOverlayPrefs(c->arg, doc); return true;
        // Picks the address first and hands it to the callback afterwards. With no callback
        // installed nothing opens, yet the command still counts as handled. An argument that is
        // not listed returns before the callback.
        case A::HelpPage: {
            std::string url;
            switch (c->arg) {
                case kOnlineManual: url = HelpPageUrl("node/1457"); break;
                case kVideoTutorials:
                    // The video page is the only help page here that needs an open document.
                    if (doc == nullptr) return true;
                    url = kVideoPage;
                    break;
                case kKeyboardShortcuts: url = HelpPageUrl("node/1474"); break;
                case kAccountManager: url = kAccountPage; break;
                case kReportProblem: url = ReportProblemUrl(version_); break;
                default: return true;
            }
            if (openUrl_) openUrl_(url);
            return true;
        }
        // These commands are known but are the caller's to carry out, so the answer is the same
        // false as for an unknown id. They are listed one by one, with no default label, so that a
        // compiler that checks switches can point out an action added later.
        case A::ToggleBar:
        case A::ToggleStatusBar:
        case A::CollapsePanel:
        case A::SizeBars:
        case A::FileMenu:
        case A::CommodityChooser:
        case A::ContextHelp:
        case A::DownloadData:
        case A::Dialog:
        case A::Window: return false;
    }
    return false;
}

// The first value of the state is whether the command is enabled, the second whether it is
// pressed. An unknown id, and several actions without a document, get the default state. It has to
// follow Run: a new action needs a case in both.
CommandState FrameCommands::Update(int id, const orva::document::COrvaDoc* doc) const {
    const FrameCommand* c = FindFrameCommand(id);
    if (c == nullptr) return {};
    switch (c->action) {
        case A::SelectTool: {
            if (doc == nullptr) return {};
            if (id == frame_cmd::kFifty || id == frame_cmd::kBearBull) return {true, false};  // no rule: enabled, never pressed
            const int t = ChartTypeOf(*doc);
            // Most tools need only some chart; the lines below narrow this for orders. On a weekly
            // chart, type 3, the Line tool is enabled while futures and option orders are not.
            // Type 5 allows a futures order but no option order.
            bool enabled = t != 0;
            if (id == frame_cmd::kPlaceCallOption || id == frame_cmd::kPlacePutOption) enabled = t == 1;
            if (id == frame_cmd::kPlaceFuturesOrder) enabled = t == 1 || t == 5;
            // The comparison goes through the command and not the tool type, so an active option
            // order marker shows the put button as pressed and the older line type shows the Line
            // button.
            return {enabled, id == CommandOfToolType(doc->GetActiveToolKind())};
        }
        case A::ChartType: {
            if (doc == nullptr) return {};
            const int t = ChartTypeOf(*doc);
            // With no chart nothing is enabled. A chart of type 5 leaves only the daily command,
            // argument 1, enabled, and none of the four is pressed, because 5 matches none of
            // their arguments.
            const bool enabled = t != 0 && (c->arg == 1 || t != 5);
            return {enabled, t == c->arg};
        }
        case A::CenterChart: return {doc != nullptr && doc->GetCurrentChart() != nullptr, false};
        case A::Playback: return playback_.Update(id, doc);
        case A::DocIndicator: {
            if (doc == nullptr) return {};
            // The cast lets this const method call a method of the document that is not open to
            // const access. If that method changes the document, the object itself must not have
            // been defined const.
            return const_cast<orva::document::COrvaDoc*>(doc)->OnUpdateIndicatorCommand(id);
        }
        case A::DocOverlay: {
            if (doc == nullptr) return {};
            return const_cast<orva::document::COrvaDoc*>(doc)->OnUpdateOverlayCommand(id);
        }
        // Read from the settings at each call, so it follows both Run and the hedging switch. A
        // stored 0 leaves both choices unpressed.
        case A::HideFilledOrders: return {true, settings::GetProgInt(setting::HIDE_FILLED_ORDERS) == c->arg};
        // Enabled without a document too, since Run flips the filter in that case as well.
        case A::PositionFilter: return {true, filters_.hidden[c->arg]};
        case A::PhysicalCommodities: return {doc != nullptr, doc != nullptr && doc->IsHedgingEnabled()};
        // Needs a hedging book with a daily chart. The pressed state compares the active tool kind
        // directly, because CommandOfToolType searches SelectTool rows only and would give 0 for
        // this tool.
        case A::PhysicalCash:
            return {doc != nullptr && doc->IsHedgingEnabled() && ChartTypeOf(*doc) == 1,
                    doc != nullptr && doc->GetActiveToolKind() == c->arg};
        // Run leaves the sizing itself to its caller, but the state is worked out here all the
        // same.
        case A::SizeBars: return {doc != nullptr && doc->GetCurrentChart() != nullptr, false};
        case A::CommodityChooser: return {doc != nullptr && doc->GetSymbolDatabase() != nullptr, false};
        case A::Window: return {};
        case A::PhysicalSetup:
            // The toolbar's button needs a daily chart of a hedging book; the menu item a book.
            if (id == 33962)
                return {doc != nullptr && doc->IsHedgingEnabled() && ChartTypeOf(*doc) == 1, false};
            return {doc != nullptr, false};
        case A::RememberLastBook: return {true, ReadByte(setting::Last_Book) != 0};
        case A::ToolButtonLock: return {doc != nullptr, doc != nullptr && doc->GetToolButtonLock()};
        case A::ShowDrawingTools: return {true, ReadByte(setting::SHOW_TOOLS) != 0};
        // These actions have no state of their own here: they are enabled with or without a
        // document and not shown as pressed. The break leads to the common return after the
        // switch.
        case A::IndicatorPrefs:
        case A::OverlayPrefs:
        case A::HelpPage:
        case A::ContextHelp:
        case A::DownloadData:
        case A::NextStudy:
        case A::F9Toggle:
        case A::ResetQuestions:
        case A::RevertSettings:
        case A::ToggleBar:
        case A::ToggleStatusBar:
        case A::CollapsePanel:
        case A::FileMenu:
        case A::Dialog: break;
    }
    return {true, false};
}

}  // namespace orva::app

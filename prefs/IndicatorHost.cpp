/*
 * Keeps the table of indicator pages and shows one of them at a time in the host's window. The
 * constructor registers each table entry together with its page definition. ShowIndicatorPrefs
 * then creates the page's window on first use, loads its controls from the chart, and has the
 * window lay out the pages and show the chosen one. The kind is the key throughout: it finds the
 * table entry, the definition, the engine and the window, and the last one asked for is remembered
 * for the help address.
 */
#include "prefs/IndicatorHost.h"
#include "chartview/HelpAddress.h"

#include <array>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "platform/Prompt.h"
#include "prefs/AtrBwGatorPages.h"
#include "prefs/CciCmfPages.h"
#include "prefs/CotPage.h"
#include "prefs/DmiFstoPages.h"
#include "prefs/KstStrikePages.h"
#include "prefs/MacdPage.h"
#include "prefs/RibbonPage.h"
#include "prefs/MomentumPage.h"
#include "prefs/PercentBPvoRocPages.h"
#include "prefs/PpoHvolMfiObvPages.h"
#include "prefs/ProbSeasonalPages.h"
#include "prefs/QuartzNinePage.h"
#include "prefs/RsiWprPages.h"
#include "prefs/SrsiSstoUltPages.h"
#include "prefs/TrixWadVolumePages.h"

namespace orva::prefs {

namespace {

// An entry's position is not its kind: the kinds run from 0 to 29 and go on at 34 and 35, so kind
// 34 sits at index 30. Look entries up with IndicatorPageOf instead of indexing. The size is
// written out, so adding an entry without raising 32 does not compile.
constexpr std::array<IndicatorPageInfo, 32> kIndicatorPages{{
    {0, L"Williams' Accumulation / Distribution Index", L"AD Preferences Dialog", "node/1539"},
    {1, L"Average True Range", L"ATR Preferences Dialog", "node/1540"},
    {2, L"Bollinger BandWidth", L"BW Preferences Dialog", "node/1541"},
    {3, L"Commodity Channel Index", L"CCI Preferences Dialog", "node/1542"},
    {4, L"Chaikin Money Flow", L"CMF Preferences Dialog", "node/1543"},
    {5, L"Commitment of Traders", L"COT Preferences Dialog", "node/1606"},
    {6, L"Directional Movement Index", L"DMI Preferences Dialog", "node/1544"},
    {7, L"Fast Stochastics", L"FSTO Preferences Dialog", "node/1545"},
    {8, L"Gator", L"GTR Preferences Dialog", "node/1546"},
    {9, L"Historical Volatility", L"HVOL Preferences Dialog", "node/1547"},
    {10, L"Know Sure Thing", L"KST Preferences Dialog", "node/1548"},
    {11, L"Moving Average Convergence / Divergence", L"MACD Preferences Dialog", "node/1549"},
    {12, L"Money Flow Index", L"MFI Preferences Dialog", "node/1550"},
    {13, L"Momentum", L"MOM Preferences Dialog", "node/1551"},
    {14, L"On Balance Volume", L"OBV Preferences Dialog", "node/1552"},
    {15, L"Options Strike Value", L"OSV Preferences Dialog", "node/1591"},
    {16, L"Percent Price Oscillator", L"PPO Preferences Dialog", "node/1553"},
    {17, L"Williams' % R", L"WPR Preferences Dialog", "node/1554"},
    {18, L"% Bollinger Bands", L"% B Preferences Dialog", "node/1555"},
    {19, L"Market Probability", L"PROB Preferences Dialog", "node/1597"},
    {20, L"Price Volume Oscillator", L"PVO Preferences Dialog", "node/1556"},
    {21, L"Rate Of Change", L"ROC Preferences Dialog", "node/1557"},
    {22, L"Relative Strength Index", L"RSI Preferences Dialog", "node/1558"},
    {23, L"Seasonals", L"SEAS Preferences Dialog", "node/1596"},
    {24, L"Stochastic Relative Strength Index", L"SRSI Preferences Dialog", "node/1559"},
    {25, L"Slow Stochastics", L"SSTO Preferences Dialog", "node/1560"},
    {26, L"Strike Price", L"STRK Preferences Dialog", "node/1588"},
    {27, L"TRIX", L"TRIX Preferences Dialog", "node/1561"},
    {28, L"Ultimate Oscillator", L"ULT Preferences Dialog", "node/1562"},
    {29, L"Volume / Open Interest", L"VOL Preferences Dialog", "node/1563"},
    {34, L"Ribbon Indicator", L"RBN Preferences Dialog", "node/1611"},
    {35, L"Quartz Nine", L"QZ9 Preferences Dialog", "node/1807"},
}};

}  // namespace

// The span refers to the constant table itself, so it stays valid for the whole run.
std::span<const IndicatorPageInfo> IndicatorPages() { return kIndicatorPages; }

// Searches the table in order and returns a pointer into it, which the caller must not free. A
// kind that is not listed, such as 30, gives null.
const IndicatorPageInfo* IndicatorPageOf(int kind) {
    for (const IndicatorPageInfo& info : kIndicatorPages)
        if (info.kind == kind) return &info;
    return nullptr;
}

// Maps a kind to its definition. A new page needs a case here as well as a table entry: with the
// entry alone, the constructor would register the kind with a null definition.
const PageDef* IndicatorPageDef(int kind) {
    // One line per built page.
    switch (kind) {
        case kAtrKind: return &AtrPageDef();
        case kBandWidthKind: return &BandWidthPageDef();
        case kCciKind: return &CciPageDef();
        case kCotKind: return &CotPageDef();
        case kCmfKind: return &CmfPageDef();
        case kDmiKind: return &DmiPageDef();
        case kFstoKind: return &FstoPageDef();
        case kGatorKind: return &GatorPageDef();
        case kMacdKind: return &MacdPageDef();
        case kRibbonIndicatorKind: return &RibbonPageDef(true);
        case kMomentumKind: return &MomentumPageDef();
        case kHvolKind: return &HvolPageDef();
        case kMfiKind: return &MfiPageDef();
        case kObvKind: return &ObvPageDef();
        case kPpoKind: return &PpoPageDef();
        case kWprKind: return &WprPageDef();
        case kProbabilityKind: return &ProbabilityPageDef();
        case kSeasonalsKind: return &SeasonalsPageDef();
        case kQuartzNineKind: return &QuartzNinePageDef();
        case kKstKind: return &KstPageDef();
        case kOsvKind: return &OsvPageDef();
        case kStrikeKind: return &StrikePageDef();
        case kTrixKind: return &TrixPageDef();
        case kWadKind: return &WadPageDef();
        case kVolumeKind: return &VolumePageDef();
        case kPercentBKind: return &PercentBPageDef();
        case kPvoKind: return &PvoPageDef();
        case kRocKind: return &RocPageDef();
        case kRsiKind: return &RsiPageDef();
        case kSrsiKind: return &SrsiPageDef();
        case kSstoKind: return &SstoPageDef();
        case kUltKind: return &UltPageDef();
        default: return nullptr;
    }
}

// The base class receives the services and the window first, then the pages are added in table
// order. No page window is asked for here; that waits until a page is shown.
IndicatorHost::IndicatorHost(PageServices& services, HostWindow& window) : SectionPageHost(services, window) {
    for (const IndicatorPageInfo& info : kIndicatorPages) AddPage(info.kind, IndicatorPageDef(info.kind));
}

// Shows the page again with freshly loaded controls, provided there is a target chart; otherwise
// nothing changes.
void IndicatorHost::Refresh(int kind) {
    if (services_.TargetChart() != nullptr) ShowIndicatorPrefs(true, kind);
}

void IndicatorHost::ShowIndicatorPrefs(bool hasChart, int kind) {
    // Without a chart the earlier page, its caption and the remembered kind all stay as they were.
    if (!hasChart) return;
    // Remembered before the lookup and before a window is made, so the help address follows the
    // request even when the page cannot be shown.
    current_ = kind;
    const IndicatorPageInfo* info = IndicatorPageOf(kind);
    bool failed = false;
    if (info != nullptr) {
        // The window is created once and reused by later calls. After a failure there is still
        // none, so the next request for that page tries again.
        if (!window_.HasPageWindow(kind) && !window_.CreatePageWindow(kind)) {
            failed = true;
            platform::ShowMessageBox(info->failureText, kPageFailureCaption, platform::kMbOk);
        }
        // A page is loaded only when it has a window.
        if (window_.HasPageWindow(kind)) {
            // The engine's state is filled before PageLoaded, which tells the window to display
            // that state; in the other order it would show old values.
            if (PageEngine* engine = EngineOf(kind)) engine->LoadControls();
            window_.PageLoaded(kind);
        }
    }
    // Runs after a possible creation, so a new page window gets its place before it is shown.
    window_.LayoutPages();
    // A failed page of kind 29 or below leaves the area empty: kind 3 ends in ShowOnly(-1) with no
    // caption. A failed kind 34 or 35 is still passed on with its own caption. An unlisted kind
    // always shows none.
    const bool showNone = info == nullptr || (failed && kind <= 29);
    // The caption is read only when a page is shown, which implies that info is not null.
    window_.ShowOnly(showNone ? -1 : kind, showNone ? std::wstring() : std::wstring(info->caption));
}

// The test on current_ asks whether a page was ever requested, not whether its kind is nonzero, so
// kind 0 gets its own help page. Before the first request, and for an unlisted kind, an empty path
// is passed on.
std::string IndicatorHost::HelpAddress() const {
    const IndicatorPageInfo* info = current_ ? IndicatorPageOf(*current_) : nullptr;
    return orva::chartview::HelpPageAddress(info ? info->helpPath : std::string_view());
}

}  // namespace orva::prefs

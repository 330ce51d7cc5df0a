/*
 * Describes the overlay settings pages in one fixed table and drives their windows from it. The
 * constructor registers a page table for every row, and Create then walks the same rows to make
 * the windows, so a page can be shown only after Create has reached it. ShowOverlayPrefs records
 * the chosen kind in current_, loads that page's controls and brings it forward.
 * RefreshPatternPrefs and HelpAddress take no kind of their own and work from that same current_.
 */
#include "prefs/OverlayHost.h"
#include "chartview/HelpAddress.h"

#include <array>

#include "chart/OrvaChart.h"
#include "chartview/ChartViewController.h"
#include "platform/Prompt.h"
#include "prefs/BandPages.h"
#include "prefs/CandlePatternPage.h"
#include "prefs/CrestLinesPage.h"
#include "prefs/HistoricalAveragesPage.h"
#include "prefs/IchimokuPage.h"
#include "prefs/MovingAverageChannelPage.h"
#include "prefs/MovingAveragesPage.h"
#include "prefs/PatternQCalc.h"
#include "prefs/PivotPointsPage.h"
#include "prefs/RibbonPage.h"
#include "prefs/StopOverlayPages.h"
#include "prefs/SwitchTrackerPage.h"
#include "prefs/ZigZagPage.h"

namespace orva::prefs {

namespace {

// The status texts are named arrays because the table rows hold only spans over them; a temporary
// list written into a row would be gone before Create read it.
constexpr const char* kOverlayStatusBB[] = {"Bollinger Band Preferences."};
constexpr const char* kOverlayStatusDON[] = {"Donchian Channel Preferences."};
constexpr const char* kOverlayStatusMA[] = {"Moving Averages Preferences."};
// Both texts are sent once the window of kind 39 exists. Kind 72 is created just before it with an
// empty list, so if 72 succeeds and 39 fails, neither text is reported.
constexpr const char* kOverlayStatusATRO[] = {"ATR Stop Overlay Preferences.", "Parabolic SAR Preferences."};
constexpr const char* kOverlayStatusPVT[] = {"Pivot Points Preferences."};
constexpr const char* kOverlayStatusMAC[] = {"MAC Preferences."};
constexpr const char* kOverlayStatusZZ[] = {"Zig Zag Preferences."};
constexpr const char* kOverlayStatusGTR[] = {"Alligator Preferences."};
constexpr const char* kOverlayStatusKLT[] = {"Keltner Bands Preferences."};
constexpr const char* kOverlayStatusSWTC[] = {"Switch Tracker Preferences."};
constexpr const char* kOverlayStatusCRS[] = {"Crest Lines Preferences."};
constexpr const char* kOverlayStatusHIST[] = {"Historical Averages Preferences."};
constexpr const char* kOverlayStatusRBN[] = {"Ribbon Overlay Preferences."};
constexpr const char* kOverlayStatusIKH[] = {"Ichimoku Kinko Hyo Overlay Preferences."};
constexpr const char* kOverlayStatusPAT[] = {"Candle Overlay Preferences."};
constexpr const char* kOverlayStatusVBP[] = {"Volume By Price Overlay Preferences."};

// Row order is behaviour: the constructor registers the pages and Create makes the windows in this
// sequence, so moving a row also changes which pages exist after a failure part way.
const std::array<OverlayPageInfo, 17> kOverlayPages{{
    {94, L"Bollinger Bands", L"Bollinger Bands Preferences Dialog", kOverlayStatusBB, "node/1567"},
    {95, L"Donchian Channels", L"Donchian Channel Preferences Dialog", kOverlayStatusDON, "node/1568"},
    {97, L"Moving Averages", L"Moving Aves Preferences Dialog", kOverlayStatusMA, "node/1570"},
    // Its text follows the ATR stop page's.
    {72, L"Wilder's Parabolic Time/Price", L"Parabolic SAR Preferences Dialog", {}, "node/1571"},
    {39, L"Average True Range Stop", L"Average True Range Stop", kOverlayStatusATRO, "node/2058"},
    {50, L"Pivot Points", L"Pivot Points Preferences Dialog", kOverlayStatusPVT, "node/1572"},
    {96, L"10x8 and 3x3 Moving Average Convergence", L"Mac Preferences Dialog", kOverlayStatusMAC, "node/1573"},
    {98, L"Zig Zag", L"Zig Zag Preferences Dialog", kOverlayStatusZZ, "node/1574"},
    {32, L"Alligator", L"Alligator Preferences Dialog", kOverlayStatusGTR, "node/1566"},
    {33, L"Keltner Bands", L"Keltner Preferences Dialog", kOverlayStatusKLT, "node/1569"},
    {30, L"Herd Tide", L"Switch Tracker Preferences Dialog", kOverlayStatusSWTC, "node/1609"},
    {31, L"Crest Lines", L"Crest Lines Preferences Dialog", kOverlayStatusCRS, "node/1610"},
    {68, L"Historical Averages", L"Historical Averages Preferences Dialog", kOverlayStatusHIST, "node/1598"},
    {99, L"Ribbon Overlay", L"Ribbon Preferences Dialog", kOverlayStatusRBN, "node/1611"},
    {36, L"Ichimoku Kinko Hyo", L"Ichimoku Kinko Hyo Preferences Dialog", kOverlayStatusIKH, "node/1818"},
    {37, L"Candlestick Auto-Recognition", L"Candlestick Auto-Recognition Preferences Dialog", kOverlayStatusPAT,
     "node/1819"},
    {38, L"Volume By Price", L"Volume By Price", kOverlayStatusVBP, "node/1817"},
}};

}  // namespace

std::span<const OverlayPageInfo> OverlayPages() { return kOverlayPages; }

// The returned pointer refers into the constant table and stays valid for the whole run. A kind
// without a row, such as 34, gives null, which callers must test.
const OverlayPageInfo* OverlayPageOf(int kind) {
    for (const OverlayPageInfo& info : kOverlayPages)
        if (info.kind == kind) return &info;
    return nullptr;
}

std::string_view OverlayHelpPath(int kind) {
    if (kind == 34) return "node/1611";  // the ribbon indicator's page, which only the indicator host holds
    const OverlayPageInfo* info = OverlayPageOf(kind);
    return info ? info->helpPath : std::string_view();
}

// A new overlay needs a case here as well as a row in kOverlayPages; with the row alone, the
// constructor would register a null page table for it.
const PageDef* OverlayPageDef(int kind) {
    // One line per built page.
    switch (kind) {
        case kBollingerKind: return &BollingerPageDef();
        case kDonchianKind: return &DonchianPageDef();
        case kMovingAverageChannelKind: return &MovingAverageChannelPageDef();
        case kKeltnerKind: return &KeltnerPageDef();
        case kCrestLinesKind: return &CrestLinesPageDef();
        case kAlligatorKind: return &AlligatorPageDef();
        case kHistoricalAveragesKind: return &HistoricalAveragesPageDef();
        case kIchimokuKind: return &IchimokuPageDef();
        case kMovingAveragesKind: return &MovingAveragesPageDef();
        case kRibbonOverlayKind: return &RibbonPageDef(false);
        case kAtrStopKind: return &AtrStopPageDef();
        case kZigZagKind: return &ZigZagPageDef();
        case kPatternKind: return &CandlePatternPageDef();
        case kPivotPointsKind: return &PivotPointsPageDef();
        case kVolumeByPriceKind: return &VolumeByPricePageDef();
        case kSwitchTrackerKind: return &SwitchTrackerPageDef();
        case kParabolicSarKind: return &ParabolicSarPageDef();
        default: return nullptr;
    }
}

// Only page tables are registered here; no window exists until Create runs.
OverlayHost::OverlayHost(PageServices& services, HostWindow& window) : SectionPageHost(services, window) {
    for (const OverlayPageInfo& info : kOverlayPages) AddPage(info.kind, OverlayPageDef(info.kind));
}

bool OverlayHost::Create(const std::function<void(const char*)>& status) {
    for (const OverlayPageInfo& info : kOverlayPages) {
        // The walk ends at the first failure and keeps what was already made. If kind 97, the
        // third row, fails, the windows of 94 and 95 remain with their texts reported, the box
        // shows 97's failure text, and the later rows are not tried.
        if (!window_.CreatePageWindow(info.kind)) {
            platform::ShowMessageBox(info.failureText, kPageFailureCaption, platform::kMbOk);
            return false;
        }
        // Calling an empty std::function throws, so a caller that wants no progress reports may
        // pass one without a target.
        if (status)
            for (const char* text : info.statusTexts) status(text);
    }
    return true;
}

void OverlayHost::ShowOverlayPrefs(int kind) {
    // This test comes before current_ changes, so a request made without a chart leaves the
    // earlier selection in place.
    if (services_.TargetChart() == nullptr) return;
    if (kind >= 0) current_ = kind;
    // Nothing has been selected yet, which happens when the first request carries a negative kind.
    if (!current_) return;
    const OverlayPageInfo* info = OverlayPageOf(*current_);
    // A page whose window could not be created is neither loaded nor shown.
    const bool shown = info != nullptr && window_.HasPageWindow(*current_);
    if (shown) {
        // The controls are filled from the engine before the window is told they are loaded, and
        // the page is brought forward last, so it does not appear with old values.
        if (PageEngine* engine = EngineOf(*current_)) engine->LoadControls();
        window_.PageLoaded(*current_);
    }
    // When there is nothing to show, the window gets -1 and an empty caption. current_ still keeps
    // the requested kind, so a later call with a negative kind tries it again.
    window_.ShowOnly(shown ? *current_ : -1, shown ? std::wstring(info->caption) : std::wstring());
}

void OverlayHost::RefreshPatternPrefs() {
    if (!current_ || *current_ != kPatternKind || !window_.HasPageWindow(kPatternKind)) return;
    if (PageEngine* engine = EngineOf(kPatternKind)) {
        // Only the button states are worked out again. LoadControls is not called, so the other
        // controls are not reloaded from here.
        UpdatePatternQCalcButtons(*engine);
        window_.PageLoaded(kPatternKind);
    }
}

std::string OverlayHost::HelpAddress() const {
    // Before any selection, and for a kind without a help path, the address is built from an empty
    // path.
    return orva::chartview::HelpPageAddress(current_ ? std::string(OverlayHelpPath(*current_)) : std::string());
}

}  // namespace orva::prefs

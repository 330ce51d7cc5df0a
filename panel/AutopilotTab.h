#pragma once
// The Autopilot tab without its window: it edits the strategy of the active
// book's current chart in place. Every control writes one field the moment
// it changes, marks the chart's results stale and has the results page
// refreshed; the tab keeps no copy of the strategy. Refresh fills the
// controls from the strategy (the signal lists offer the systems whose study
// the chart shows), the enabling rules follow the strategy's switches, and
// the named strategies of the user profile are listed, loaded, saved,
// created and deleted here. The window implements AutopilotTabView; control
// numbers name the controls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orva::autopilot {
struct AutopilotStrategy;
}
namespace orva::chart {
class OrvaChart;
}
namespace orva::document {
class COrvaDoc;
}

namespace orva::panel {

/// The tab's controls by number.
namespace apctl {
// Q-Calc buttons: all settings, then one per group.
inline constexpr int kQCalcAll = 1163, kQCalcCondBars = 1164, kQCalcEntry = 1165, kQCalcGap = 1166,
                     kQCalcThrust = 1167, kQCalcStop = 1168, kQCalcLimit = 1169, kQCalcInactive = 1170,
                     kQCalcSystem = 1171, kQCalcSystem2 = 1172, kQCalcProfit = 1173, kQCalcTrend = 1174,
                     kQCalcProfit2 = 1175;
// Lists.
inline constexpr int kStrategies = 1081, kSystem = 1084, kSystem2 = 1086, kTakeSides = 1118, kEntryType = 1189,
                     kTrendChart = 1190, kTrendSystem = 1191;
// Buttons of the strategy list.
inline constexpr int kNew = 1082, kSave = 1083, kDelete = 1185;
// Check boxes.
inline constexpr int kUseCond = 1085, kUseGap = 1110, kUseThrust = 1113, kUseNonActive = 1150, kUseStop = 409,
                     kBarsBackFilter = 1131, kBreakEven = 1129, kUseLimit = 1130, kUseProfit = 1176,
                     kUseProfit2 = 1195, kExitOnSignals = 1134, kHtdExit = 1139;
// Radio buttons.
inline constexpr int kQtyContracts = 1091, kQtyPercent = 1092, kMarketEntry = 1106, kOrderEntry = 1107,
                     kStopTics = 1119, kStopDollars = 1121, kStopBarsBack = 1120, kTrailNone = 1124,
                     kTrailContinuous = 1126, kTrailPsar = 1125, kTrailHerdTide = 1127, kTrailAtr = 1128,
                     kLimitTics = 1143, kLimitDollars = 1142;
// Edits.
inline constexpr int kWithinBars2 = 1087, kWithinBars = 1089, kQty = 1093, kPercentQtyMax = 1094,
                     kAboveBelow = 1108, kGapPts = 1111, kThrustPts = 1114, kThrustBars = 1116,
                     kNonActivePts = 1151, kNonActiveBars = 1153, kStopAmount = 1122, kLimitAmount = 1132,
                     kProfitPts = 1177, kProfitBars = 1179, kProfitBars2 = 1192, kProfitPts2 = 1196,
                     kProfit2Bars = 1198, kProfit2Bars2 = 1204;
// Spins (each beside the edit before it).
inline constexpr int kSpinWithinBars2 = 1088, kSpinWithinBars = 1090, kSpinAboveBelow = 1109, kSpinGap = 1112,
                     kSpinThrustPts = 1115, kSpinThrustBars = 1117, kSpinNonActivePts = 1152,
                     kSpinNonActiveBars = 1154, kSpinStop = 1123, kSpinLimit = 1133, kSpinProfitPts = 1178,
                     kSpinProfitBars = 1180, kSpinProfitBars2 = 1193, kSpinProfitPts2 = 1197,
                     kSpinProfit2Bars = 1199, kSpinProfit2Bars2 = 1205;
// Labels the rules enable, show or write.
inline constexpr int kWithinLabel = 1140, kBarsLabel = 1141, kAndLabel = 1144, kEntryTicsLabel = 1136,
                     kGapWithinLabel = 1148, kGapTicsLabel = 1149, kPercentLabel = 1137, kMaxLabel = 1138,
                     kAverageBar = 1135;
}  // namespace apctl

/// One item of a drop-down list: its text and its number.
struct TabListItem {
    std::wstring text;
    std::int32_t data = 0;
    bool operator==(const TabListItem&) const = default;
};

/// The window's controls as the tab drives them.
class AutopilotTabView {
public:
    virtual ~AutopilotTabView() = default;
    virtual void SetText(int id, const std::wstring& text) = 0;
    virtual std::wstring GetText(int id) const = 0;
    virtual void SetCheck(int id, bool checked) = 0;
    virtual bool GetCheck(int id) const = 0;
    virtual void EnableControl(int id, bool enabled) = 0;
    virtual void ShowControl(int id, bool shown) = 0;
    /// Replaces a list's items (a sorted list sorts them itself); nothing is selected.
    virtual void SetItems(int id, const std::vector<TabListItem>& items) = 0;
    virtual std::vector<TabListItem> GetItems(int id) const = 0;
    /// Selects an item by its position; -1 selects none.
    virtual void Select(int id, int index) = 0;
    virtual int GetSelection(int id) const = 0;
    virtual void SetSpinRange(int id, int low, int high) = 0;
    /// The search a Q-Calc button runs.
    virtual void SetQCalcMode(int id, int mode) = 0;
    virtual int GetQCalcMode(int id) const = 0;
    /// Every control of the page enabled (Refresh's first enabling step).
    virtual void EnableAll() = 0;
};

/// What the "Save New Strategy" dialog answers.
struct NewStrategyAnswer {
    std::wstring name;
    bool isDefault = false;
};

/// What the tab asks of the program besides its window.
struct AutopilotTabServices {
    /// The active book (null when none).
    std::function<document::COrvaDoc*()> activeDoc;
    /// "QVNPRO_REFRESH_AP" posted to the main window (first parameter 0).
    std::function<void()> postRefresh;
    /// The "Save New Strategy" dialog with the proposed name and the
    /// strategy's description; nothing when cancelled.
    std::function<std::optional<NewStrategyAnswer>(const std::wstring& name, const std::wstring& description)>
        askNewStrategy;
};

/// The signal systems a list offers, in the list's fixed order, with their texts.
const std::vector<TabListItem>& AutopilotSystemItems();
/// The systems of the fixed order whose study the chart shows with its signal
/// arrows displayed (`forTrend` for the trend list).
std::vector<TabListItem> OfferedSystems(const chart::OrvaChart& chart);
/// A Q-Calc button's search for a system: Herd Tide (1) by the chart's
/// formula (3 → -42, 4 → -44, 5 → -45, 0 to 2 → 1, else the current mode).
int QCalcModeOfSystem(std::int32_t system, const chart::OrvaChart& chart, int currentMode);
/// The text of a stop or limit amount in its style's format.
std::wstring StopAmountText(double amount, std::int32_t stopStyle);
std::wstring LimitAmountText(double amount, bool tics);

class AutopilotTab {
public:
    AutopilotTab(AutopilotTabView& view, AutopilotTabServices services);

    /// Fills the page from the current chart's strategy; `warn` shows the
    /// boxes about systems the chart cannot list.
    void Refresh(bool warn);
    /// Q-Calc buttons' fixed modes (once, when the page is made).
    void InitQCalcModes();

    // Control handlers.
    void OnClick(int id);
    void OnSelect(int id);
    void OnEditChange(int id);

    // The strategy list.
    void FillStrategyList();
    void OnStrategySelected();
    void OnNewStrategy();
    void OnSaveStrategy();
    void OnDeleteStrategy();

    bool Updating() const { return updating_; }
    /// Sets the updating guard for the caller's own writes into the
    /// controls (Q-Calc results written back).
    void SetUpdating(bool updating) { updating_ = updating; }

private:
    struct Current;
    /// The active book's current chart and strategy; nothing when missing.
    std::optional<Current> CurrentChart() const;
    /// MarkDirty (unforced) and the refresh post.
    void Changed(const Current& c);
    void ShowValues(const autopilot::AutopilotStrategy& s);
    void ApplyEnabling(const autopilot::AutopilotStrategy& s);
    void StopControlsEnabled(bool stop);
    void ExitOnSignalsRule(autopilot::AutopilotStrategy& s);
    void OnStopStyle(int id);
    void OnLimitStyle(int id);
    void OnTakeSides();
    void OnTrendChart();
    void FillTrendChartList();
    void FillTrendIndicatorList();
    void SelectTrendChart(const Current& c);
    void ShowAverageBar(const Current& c);
    int ReadIntEdit(int id) const;
    double ReadRealEdit(int id) const;

    AutopilotTabView& view_;
    AutopilotTabServices services_;
    bool updating_ = false;
};

}  // namespace orva::panel

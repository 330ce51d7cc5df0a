#pragma once
// One chart of a book: the contract it shows (a futures contract month, a
// long-term continuation or a two-legged spread), that contract's bars, where
// the user stands in them, every display and study setting, the settings
// records, the caches of computed indicator series with their signal flags,
// the drawing tools placed on it and its Autopilot engine.
//
// The chart is used on the main thread only. Without data (no contract month
// bound) every bar and symbol query answers 0, an empty text or the unset
// date. Indicator series are computed on the first read after an
// invalidation and kept until the next one.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "autopilot/AutopilotEngine.h"
#include "chart/ChartCaches.h"
#include "chart/ChartSettings.h"
#include "chart/PrefsIndicatorBollingerBands.h"
#include "chart/PrefsIndicatorDMI.h"
#include "chart/PrefsIndicatorFSTO.h"
#include "chart/PrefsIndicatorMAC.h"
#include "chart/PrefsIndicatorMOM.h"
#include "chart/PrefsIndicatorPivot.h"
#include "chart/PrefsIndicatorSSTO.h"
#include "chart/PrefsIndicatorVOI.h"
#include "chart/PrefsOverlayVBP.h"
#include "indicators/BarSource.h"
#include "indicators/IndicatorEngine.h"
#include "indicators/SignalFlags.h"
#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDate.h"
#include "tools/Tool.h"
#include "tools/ToolChart.h"

namespace orva::marketdata {
class VSymbol;
class VSymbolFutures;
}  // namespace orva::marketdata

namespace orva::chart {

class OrvaChart;
class IPreference;

/// The id a new chart takes: -1 asks for the next number of the process-wide
/// counter; any other value sets the counter to it. The counter then moves on by one.
int NextChartInstanceId(int requested);

/// Chart types (`TYPE`): the tools' names, one home for every layer.
namespace chart_type = orva::tools::chart_type;

/// The chart's bars as the indicator engine reads them: the records of the
/// bound contract month, oldest first (none without data), kept converted to
/// the engine's form so that a read is a plain copy and every record is
/// converted once. Count() brings the copy up to date with the records: bars
/// appended or removed and a changed last bar are converted again. A change
/// to any other stored record (a volume set through the chart, another
/// contract bound, every study invalidated) goes through Forget(), after
/// which every record is converted again on the next read.
class ChartBarSource final : public orva::indicators::BarSource {
public:
    explicit ChartBarSource(const OrvaChart& chart) : chart_(chart) {}
    /// Brings the converted bars up to date with the records.
    std::size_t Count() const override;
    /// The bar as of the latest Count() (std::out_of_range past the last bar).
    orva::indicators::BarValues At(std::size_t i) const override;
    /// Copies a block of bars as of the latest Count() (std::out_of_range past the last bar).
    void Read(std::size_t first, std::size_t n, orva::indicators::BarValues* out) const override;
    /// The converted bars as of the latest Count().
    const orva::indicators::BarValues* Contiguous() const override { return values_.data(); }
    /// The converted prices as columns, as of the latest Count().
    const orva::indicators::PriceColumns* Columns() const override { return &columns_; }
    /// Drops the converted bars.
    void Forget();

private:
    /// Converts the records not yet converted, and the last one converted
    /// when it changed.
    void Sync() const;

    const OrvaChart& chart_;
    mutable std::vector<orva::indicators::BarValues> values_;
    mutable orva::indicators::PriceColumns columns_;
    /// The day number of the last record converted (its prices are in values_).
    mutable std::int32_t lastDay_ = 0;
};

/// A view of one bar for the candlestick pattern scan: the bar the index
/// points to when built, with the top and bottom of its body.
struct CandleBar {
    CandleBar(const int* barIndex, const OrvaChart& chart);
    const int* index;
    const OrvaChart* chart;
    double bodyTop;
    double bodyBottom;
};

/// The volume-by-price profile: row key to up and down volume.
using VolumeByPriceRows = orva::indicators::VolumeRows;

struct ChartStudy;

class OrvaChart : public tools::ToolChart {
public:
    /// A chart with the user's defaults and no contract (load one with LoadContractData).
    OrvaChart();
    /// The user's defaults as another chart holds them.
    struct UserDefaultsOf {
        const OrvaChart& chart;
    };
    /// A chart like OrvaChart() whose user defaults are copied from a chart
    /// that was just built with them, instead of being read from the settings
    /// store again: a book of many charts reads its defaults once.
    explicit OrvaChart(UserDefaultsOf defaults);
    /// Charts are not copied: a copy would share the tools it owns.
    OrvaChart(const OrvaChart&) = delete;
    OrvaChart& operator=(const OrvaChart&) = delete;
    /// Deletes every tool (head first), then the members.
    virtual ~OrvaChart();

    // ---- Identity and whole-object operations ---------------------------------
    const orva::marketdata::ContractKey& GetContractKey() const { return contractKey; }
    int GetChartType() const override { return TYPE; }
    int GetInstanceId() const { return CHART_INSTANCE_ID; }
    /// True when the contract key is a two-leg spread key (whatever TYPE holds).
    bool IsSpread() const { return contractKey.IsSpread(); }
    bool HasData() const { return futuresMonth != nullptr; }
    /// Clears the selected state of every tool.
    void DeselectAllTools();
    /// The bar and study number of the Autopilot trade to mark (-1: none).
    void SetTradeMarker(int bar, int study);
    /// Drops the bars (before a data download); key, settings and tools stay.
    void ReleaseData();
    /// Loads the contract again, keeping the current bar (held within the bars).
    void ReloadData();

    // ---- Contract data ------------------------------------------------------
    /// Binds the chart to the key's bars; true when it has at least one bar.
    bool LoadContractData(const orva::marketdata::ContractKey& key);
    int GetBarCount() const override;
    /// Highest and lowest price between bars first and last (in/out: the bars
    /// of the high and of the low); false (all zero) for a bad range.
    bool ScanHighLow(float& high, float& low, int& first, int& last) const;
    void GetOverallHighLow(float& high, int& highBar, float& low, int& lowBar) const;

    // ---- Bars ---------------------------------------------------------------
    /// Date of bar i; past the last bar an extrapolated date; unset date without data or for i < 0.
    orva::marketdata::VDate GetBarDate(int i) const override;
    /// The bar's date in the locale's short form (empty for an invalid date).
    std::wstring GetBarDateText(int i) const;
    /// Prices of bar i (0 without data; std::out_of_range outside the bars).
    float GetOpen(int i) const override;
    float GetHigh(int i) const override;  ///< the close on spread charts
    float GetLow(int i) const override;   ///< the close on spread charts
    float GetClose(int i) const override;
    /// Volume and open interest of bar i: record i + 1 (record i on monthly charts); 0 outside.
    float GetVolume(int i) const;
    float GetOpenInterest(int i) const;
    void SetBarVolume(int i, float value);
    void SetBarOpenInterest(int i, float value);
    /// Bar of a date: the first bar not before it; -2 before the first bar, -1
    /// after the last; 0 without data.
    int FindBarByDate(const orva::marketdata::VDate& date) const override;
    /// 1 at the first bar, 2 at the last bar, else 0.
    int GetCurrentBarPosition() const;
    int GetCurrentBar() const override { return CURRENT_DATE; }
    /// Sets the current bar, held within the bars, and drops the volume-by-price profile.
    void SetCurrentBar(int bar);

    // ---- Prices as text -----------------------------------------------------
    std::wstring FormatPrice(double price) const override;
    std::wstring FormatOpen(int i) const;
    std::wstring FormatHigh(int i) const;
    std::wstring FormatLow(int i) const;
    std::wstring FormatClose(int i) const;
    std::wstring FormatOptionPrice(double premium) const override;
    double ParsePrice(const std::wstring& text) const;
    double ParseOptionPrice(const std::wstring& text) const;
    void SetPriceFormat(int form);
    /// Names a failure of the chart's work in the log with the chart's contract
    /// (once per text: the failures of a repaint come again with every repaint).
    void LogFailure(std::string_view what, const std::exception& e) const;
    /// The same for a lookup that found nothing, with the reason in words.
    void LogFailure(std::string_view what, std::string_view reason) const;

    // ---- Contract dates and symbol terms ----------------------------
    std::wstring GetLastTradingDayText() const;
    std::wstring GetFirstNoticeDayText() const;
    std::wstring GetOptionsExpirationText() const;
    orva::marketdata::VDate GetOptionsExpirationDate() const override;
    std::wstring GetContractDisplayName(int form) const;
    float GetMaintenanceMargin() const override;
    float GetInitialMargin() const;
    float GetTickSize() const override;
    float GetPointValue() const override;
    float GetContractSize() const override;
    std::wstring GetSymbolCodeText() const;
    std::wstring GetSymbolText() const;
    std::wstring GetSymbolRawNameText() const;
    std::wstring GetSymbolNameText() const;
    std::wstring GetGroupText() const override;
    std::wstring GetExchangeText() const;
    std::wstring GetUnitsText() const;
    std::wstring GetUnitAbbrevText() const override;
    std::wstring GetTicUnitsText() const;
    /// The symbol of the bound contract month (null without data).
    orva::marketdata::VSymbol* GetSymbol() const;

    // ---- Tools --------------------------------------------------------------
    /// Puts the tool at the head of the list (drawn over all others) and makes
    /// this chart its owner; returns it (null for a null tool).
    tools::Tool* AddTool(std::unique_ptr<tools::Tool> tool);
    /// Moves a tool of the list to its tail.
    void SendToolToBack(tools::Tool* tool);
    /// Deletes every tool marked for deletion; returns how many.
    int RemoveMarkedTools();
    /// The tools, head first.
    const std::vector<std::unique_ptr<tools::Tool>>& GetTools() const { return tools; }

    // ---- Indicator values and caches ----------------------------------------
    /// Value of an indicator id at a bar: 0 without data or outside the bars,
    /// -1.0 for an id without a value there.
    float GetIndicatorValue(int id, int bar);
    /// Drops the cached series of an id (133: all).
    void InvalidateIndicator(int id);
    /// Bars were appended to the chart's records (or its last bar changed):
    /// every study keeps its series and is brought up to date from its last
    /// stored element on its next read, at the cost of the new bars only.
    void BarsAppended();
    bool IsIndicatorComputed(int id) const;
    float GetMovingAverageValue(int line, int bar);
    int GetMovingAveragePeriod(int line) const;
    float GetBollingerValue(int band, int bar);
    float GetDonchianValue(int which, int bar);
    std::pair<std::int32_t, std::int32_t> GetZigZagPoint(int k);
    int GetZigZagBarState(int bar);
    int GetZigZagPointCount();
    float GetHerdTideValue(int series, int bar);
    int GetHerdTideState(int bar);
    float GetCrestLinesValue(int which, int bar);
    float GetCOTValue(int line, int bar);
    void ComputeRSI();
    void ComputeFastStochastic();
    void ComputeSlowStochastic();
    void ComputeWilliamsR();
    /// Fills the three candlestick series (pattern codes, two trend averages) and marks 37, 128 and 129.
    void ScanCandlePatterns();
    /// The chart's COT, QZ9 and seasonal studies.
    void ComputeCOT();
    bool ComputeQuartzNine();
    bool ComputeSeasonal();
    /// The volume-by-price profile of the last bars up to the current bar.
    const VolumeByPriceRows& GetVolumeByPriceRows() { return volumeByPriceRows; }

    // ---- Study switches, chart-type limits, options --------------------------
    /// A panel study's shown switch, by its number (false for a number without one).
    bool IsStudyShown(int study) const;
    void SetStudyShown(int study, bool shown);
    /// A price overlay's shown switch, by its code (false for a code without one).
    bool IsOverlayShown(int overlay) const;
    void SetOverlayShown(int overlay, bool shown);
    int NextShownStudy(int study) const;
    /// The first shown study from `study` on (wrapping past the last one);
    /// -1 when none is shown. Any number is taken.
    int ShownStudyFrom(int study) const;
    int ApplyChartTypeLimits();
    bool IsLongTermChart() const;
    int CompareTo(const OrvaChart* other) const;
    float GetOptionPremium(int index, float strike, char letter, bool& estimated) const;
    float GetOptionPremiumValue(int index, float strike, char letter, bool& estimated) const override;
    float GetOptionDelta(float strike, bool call, bool& estimated) const override;
    /// The strike the option chain lists for a price (its 'E' key); false without one.
    bool FindNextStrike(float price, float& strike) const override;
    int GetSpreadLegCount(bool firstLeg) const override { return firstLeg ? firstLegCount : secondLegCount; }
    std::uint32_t GetBackgroundColor() const override;
    bool IsGrainSymbol() const override;
    /// The cash line of a hedged physical position in the chart's spot-price pen, its
    /// on-screen font and text colour.
    tools::CashLineLook GetCashLineLook() const override;
    void PrepareOSV();
    void PrepareSTRK();
    void InitOptionStrike();
    void SetPriceDisplayMode(int mode);
    std::wstring GetContractText() const;
    void MarkBullishPattern(orva::indicators::SignalFlagsRef flags);
    void MarkBearishPattern(orva::indicators::SignalFlagsRef flags);

    // ---- Settings sections --------------------------------------------------
    /// `defaults`: a chart whose user defaults are copied instead of read (null: read them).
    void InitFromUserDefaults(int requestedId, const OrvaChart* defaults = nullptr);
    void LoadAllUserDefaults();
    int LoadFactoryDefaults(int section, bool keepShown);
    int LoadUserDefaults(int section, bool keepShown);
    void SaveUserDefaults(int section, bool keepShown);
    void CopySettingsFrom(const OrvaChart* source, int section);
    /// The settings record at a position (1 Bollinger ... 9 volume by price); null when not held.
    IPreference* Record(int position);
    const IPreference* Record(int position) const;
    /// A visibility flag held by a settings record, by its tag; null when not held.
    bool* RecordShowFlag(std::string_view tag);

    // ---- Members ------------------------------------------------------------
    // A member in upper case (CURRENT_DATE, DRAW_HIGH, NOTES) is stored in the
    // book under that tag; one in camel case (drawLow, firstLegKey) is the
    // program's own and is not stored under its name.
    orva::marketdata::ContractKey contractKey;
    orva::marketdata::ContractKey firstLegKey;
    orva::marketdata::ContractKey secondLegKey;
    std::int32_t firstLegCount = 0;
    std::int32_t secondLegCount = 0;
    float firstLegPointValue = 0;
    float secondLegPointValue = 0;
    bool legsSamePointValue = false;
    bool isValid = true;
    std::int32_t CHART_INSTANCE_ID = 0;
    std::int32_t TYPE = chart_type::kContractDaily;
    std::int32_t CURRENT_DATE = 0;
    orva::marketdata::VDate LT_START;
    std::int32_t longTermFrom = -1;
    std::int32_t longTermLength = -1;
    std::int32_t longTermSkip = -1;

    orva::indicators::IndicatorEngine engine;
    std::array<bool, 132> computedIds{};
    orva::indicators::SignalSlots signalFlags;

    std::int32_t tradeMarkBar = -1;
    std::int32_t tradeMarkStudy = 0;
    std::wstring NOTES;
    orva::marketdata::FuturesDataHandle futuresMonth;
    orva::marketdata::OptionsDataHandle optionsMonth;
    /// The drawing tools and order markers, head (drawn over all others) first.
    std::vector<std::unique_ptr<tools::Tool>> tools;
    float DRAW_HIGH = -3.4028235e38f;
    float drawLow = 3.4028235e38f;
    std::int32_t DRAW_START = 0;
    std::int32_t drawEnd = 0;
    bool keepDrawStart = false;
    /// The display switch of setting id 96 ("SHOW_FLUXOR"), not kept in the
    /// book: switching it on switches the moving averages and both MAC pairs
    /// off (the chart window's overlay switch 96).
    std::uint8_t SHOW_FLUXOR = 0;
    /// One-shot requests that the chart window's next paint honours and
    /// clears (not stored): the chart was just created; restore the stored
    /// first bar and vertical scale (CHART_HEIGHT); keep the bar at the
    /// current bar's pixel column after the bar spacing changed from
    /// `previousGrid` bars per inch; centre the price area on `centrePrice`.
    bool newChart = true;
    bool restoreScale = false;
    bool zoomAnchor = false;
    std::int32_t previousGrid = 0;
    bool centreOnPrice = false;
    float centrePrice = 0.0f;

    ChartSettings settings;
    /// The study shown in the indicator panel (a study number, or -1); held
    /// with the display settings, whose visibility list stores it.
    std::int32_t& CURRENT_INDICATOR = settings.CURRENT_INDICATOR;
    /// The settings records, by value.
    PrefsIndicatorBollingerBands prefsBollinger;
    PrefsIndicatorMAC prefsMAC;
    PrefsIndicatorPivot prefsPivot;
    PrefsIndicatorDMI prefsDMI;
    PrefsIndicatorMOM prefsMOM;
    PrefsIndicatorFSTO prefsFSTO;
    PrefsIndicatorSSTO prefsSSTO;
    PrefsIndicatorVOI prefsVOI;
    /// Also holds the volume-by-price state: row height (0 until derived), range and largest row.
    PrefsOverlayVBP prefsVBP;
    /// Run-time: moving-average lines 0 to 10 picked in the chart view.
    std::array<bool, 11> selectedMovingAverageLines{};
    /// Run-time: the lines of the other price overlays picked in the chart
    /// view, drawn twice as wide (the Bollinger and MAC lines keep theirs in
    /// their records).
    struct SelectedOverlayLines {
        std::array<bool, 2> historical{};  ///< lines 1 and 2
        std::array<bool, 2> donchian{};    ///< upper, lower
        std::array<bool, 3> alligator{};   ///< jaws, teeth, lips
        std::array<bool, 3> keltner{};     ///< upper, middle, lower
        std::array<bool, 2> crestLines{};  ///< line 1, line 2
    };
    SelectedOverlayLines selectedOverlayLines;

    float optionStrike = -1.0f;
    char optionKind = 'E';
    /// Direction of the last candlestick pattern marked (read by the pattern scan).
    bool lastPatternBullish = false;

    /// COT panel scale values: largest net, smallest and largest open interest, largest figure.
    double cotLargestNet = 0;
    double cotSmallestOpenInterest = 0;
    double cotLargestOpenInterest = 0;
    double cotLargestFigure = 0;

    /// The volume-by-price profile: row key to (up volume, down volume).
    VolumeByPriceRows volumeByPriceRows;
    /// What the rows were summed over (appended bars continue the sums).
    orva::indicators::VolumeByPriceState volumeByPriceState;

    /// Herd Tide stop state and last signal side (filled by the routine, only handed on).

    autopilot::AutopilotEngine autopilot;

    /// The computed series (read through the accessors above).
    ChartCaches caches;
    /// The bars as the indicator engine reads them.
    const ChartBarSource& Bars() const { return bars; }
    /// Period, average type and price of moving average line 0 to 5 or 7 to
    /// 10 (false for another line).
    bool MovingAverageLine(int line, int& period, int& type, int& data) const;
    /// Where a study computes a moving average of these settings: the series
    /// of a chart average line of the same settings (emptied first if it
    /// holds values of others), else the study's own working series.
    orva::indicators::Series& AverageFor(int period, int type, int data, orva::indicators::Series& own);


private:
    friend class ChartBarSource;
    const std::vector<orva::marketdata::VDataRecInterval>* Records() const;
    std::vector<orva::marketdata::VDataRecInterval>* Records();
    orva::marketdata::VSymbolFutures* GetFuturesSymbol() const;
    bool BarOutside(int bar) const;
    friend class ChartStudyTable;
    /// Runs a study's routine and marks its ids computed.
    void ComputeStudy(const ChartStudy& study);
    void ComputeVolumeByPriceRows(int barsBack, int rows);
    /// Period, average type and price of moving-average-channel lines 7 to 10.
    bool ChannelLine(int line, int& period, int& type, int& data) const;
    void ComputeVolumeByPrice();
    void ComputeZigZag();
    void ComputeHerdTide();
    void ComputeMovingAverage(int line);
    /// The Bollinger overlay's settings as the engine takes them.
    orva::indicators::BollingerOptions OverlayBollingerOptions() const;
    /// Where a study computes Bollinger bands of these settings: the
    /// overlay's bands when they are (or will be) of the same settings, else
    /// the study's own working series.
    orva::indicators::GroupSeries<3>& BollingerBandsFor(const orva::indicators::BollingerOptions& options,
                                                        orva::indicators::GroupSeries<3>& own);
    /// The Keltner overlay's settings as the engine takes them.
    orva::indicators::KeltnerOptions OverlayKeltnerOptions() const;
    /// The Keltner overlay's bands (its averaged range in caches.keltnerWork),
    /// emptied first when they hold bands of settings other than `options`.
    orva::indicators::GroupSeries<5>& KeltnerBands(const orva::indicators::KeltnerOptions& options);
    void ClearCaches(int id);
    std::wstring FormatRecordPrice(int i, float (orva::marketdata::VDataRecInterval::*field)() const) const;
    std::wstring DateText(const orva::marketdata::VDate& date) const;
    bool SectionOperation(int section, bool keepShown, bool factory);

    ChartBarSource bars{*this};
    bool busy = false;
};

}  // namespace orva::chart

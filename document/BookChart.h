#pragma once
// What the book document needs of a chart. The document keeps its charts
// through this interface, so the list, the book file and autosave work the
// same with the full chart object and with the small charts of the tests.
// Every operation is pure: a chart class states what each one does (the
// document's tests run on the real chart as well as on the test double).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "tools/ToolChart.h"

namespace orva::chart {
class OrvaChart;
}  // namespace orva::chart

namespace orva::document {

/// One option of the strike selection: strike price and 'C' call or 'P' put.
struct OptionStrikeChoice {
    float strike = 0;
    char letter = 'C';
};

/// One chart of a book as the document sees it.
class BookChart {
public:
    virtual ~BookChart() = default;

    /// False when the chart could not be built (its contract or data is missing).
    virtual bool IsValid() const = 0;
    /// The full chart object that the chart window paints; null for charts
    /// that are not backed by one (the small charts of the tests).
    virtual orva::chart::OrvaChart* GetOrvaChart() = 0;
    virtual const orva::marketdata::ContractKey& GetContractKey() const = 0;
    /// The contract's display text ("CL2012Z"), used in progress texts.
    virtual std::wstring GetContractText() const = 0;
    /// 1 contract daily, 2 to 4 long-term daily, weekly, monthly, 5 spread.
    virtual int GetChartType() const = 0;
    bool IsSpread() const { return GetChartType() == orva::tools::chart_type::kSpread; }

    /// The chart's block of the book file, from "<CHART>" CR LF to "</CHART>" CR LF,
    /// written for `version`; exactly "<ERROR>" when it cannot be written.
    virtual std::string WriteBlock(int version) const = 0;

    /// Marks the chart as read from a book file.
    virtual void SetLoadedFromBook() = 0;
    /// Asks the chart window to restore the chart's saved view at its next paint.
    virtual void RequestViewRestore() = 0;

    /// Lets go of the chart's data sets and cached series (around a download).
    virtual void ReleaseData() = 0;
    /// Binds the chart to its contract's data again, keeping its current bar.
    virtual void ReloadData() = 0;
    virtual int GetBarCount() const = 0;
    virtual int GetCurrentBar() const = 0;
    virtual void SetCurrentBar(int bar) = 0;

    /// Indicator studies (numbers 0 to 39): shown flags, the selected study
    /// ("CURRENT_INDICATOR", -1 none) and the all-panels flag ("SHOW_ALL").
    virtual bool IsStudyShown(int study) const = 0;
    virtual void SetStudyShown(int study, bool shown) = 0;
    virtual int GetSelectedStudy() const = 0;
    virtual void SetSelectedStudy(int study) = 0;
    /// The next shown study after `study`, wrapping to 0; -1 when none is shown.
    virtual int NextShownStudy(int study) const = 0;
    virtual bool GetShowAll() const = 0;
    virtual void SetShowAll(bool all) = 0;
    /// Prepares the option strike value study (15) and the strike study (26) before they are shown.
    virtual void PrepareOSV() = 0;
    virtual void PrepareSTRK() = 0;

    /// The options of the chart's options contract month, in its order (empty without one).
    virtual std::vector<OptionStrikeChoice> GetOptionStrikes() const = 0;
    /// A price in the chart's price format.
    virtual std::wstring FormatPrice(double price) const = 0;
    /// The option that the option strike value study follows.
    virtual void SetOsvStrike(const OptionStrikeChoice& choice) = 0;

    /// Texts and order of the chart list's sort.
    virtual std::wstring GetSymbolRawNameText() const = 0;
    virtual std::wstring GetGroupText() const = 0;
    virtual std::wstring GetExchangeText() const = 0;
    /// By symbol, contract year, month, then chart type: negative, 0 or positive.
    virtual int CompareTo(const BookChart& other) const = 0;

    /// The chart's "CHART_INSTANCE_ID", by which the Autopilot and the account name it.
    virtual int GetInstanceId() const = 0;
    /// Price overlays, named by the id of the setting that holds the overlay's
    /// default shown flag (for example 136 Historical Averages, 690 Volume By Price).
    virtual bool IsOverlayShown(int overlayCode) const = 0;
    virtual void SetOverlayShown(int overlayCode, bool shown) = 0;
    /// The force-indicator flag ("SHOW_FORCE").
    virtual bool GetShowForce() const = 0;
    /// Clears the selection of every drawing tool of the chart.
    virtual void DeselectAllTools() = 0;
    /// Stores the flag that marks the chart's data as edited by the user.
    virtual void SetDataEdited(unsigned char edited) = 0;
    /// True from the chart's construction until its first paint.
    virtual bool IsNotYetPainted() const = 0;
    /// Marks the chart's Autopilot results as needing recalculation while its
    /// engine recalculates on its own (always with `force`); true when it did.
    virtual bool MarkAutopilotDirty(bool force) = 0;
    /// Drops a cached indicator series (38: the volume-by-price profile).
    virtual void InvalidateIndicator(int indicatorId) = 0;

    /// What reading the chart's block could not carry (drawing tools,
    /// Autopilot strategies): saving the book would lose them.
    virtual int UncarriedTools() const = 0;
    virtual int UncarriedStrategies() const = 0;
    /// Appends the drawing tools of `duplicate` (a second long-term chart of
    /// the same data read from a book) to this chart's tools; `duplicate` is
    /// left without tools.
    virtual void TakeToolsOf(BookChart& duplicate) = 0;
};

/// Builds charts for the document.
class BookChartFactory {
public:
    virtual ~BookChartFactory() = default;
    /// A chart read from the text of one block (from "<CHART>" up to, not
    /// including, "</CHART>") of a book of `version`. Never null: a chart that
    /// cannot be built reports IsValid() false.
    virtual std::unique_ptr<BookChart> FromBlock(const std::string& blockText, int version) = 0;
    /// Around the charts of one book: between the two calls the factory may
    /// keep what every chart of the book starts from (the user's defaults).
    virtual void BeginBook() = 0;
    virtual void EndBook() = 0;
    /// False for a block that cannot become a chart whatever the data (no
    /// usable chart type or contract line): the book skips it as damaged
    /// without building a chart.
    virtual bool IsUsableBlock(const std::string& blockText) const = 0;
    /// A new chart of the contract with its data loaded; null when the data cannot be loaded.
    virtual std::unique_ptr<BookChart> ForContract(const orva::marketdata::ContractKey& key) = 0;
    /// Names for the failed-chart message: the commodity of a chart that could
    /// not be built, or the discontinued symbols its block names.
    virtual void DescribeFailedChart(const BookChart& chart, const std::string& blockText,
                                     std::set<std::string>& unavailable, std::set<std::string>& discontinued) = 0;
    /// What was found damaged in the market data files the charts were read
    /// from since the last call, one line a file; each damage is given once.
    virtual std::vector<std::string> TakeUntoldDataDamage() = 0;
};

}  // namespace orva::document

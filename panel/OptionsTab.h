#pragma once
// The Options tab without its window: the option chain of the active chart's
// contract month on the current bar ("Date"), the history of one option
// ("Strike") and the interest rates of the symbol database ("Rate"). The tab
// keeps only option keys and bar numbers; every cell is read from the option
// records when the list asks for it (a record is priced on its first read).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"
#include "marketdata/VDataSetOptions.h"
#include "panel/RowsText.h"

namespace orva::chart {
class OrvaChart;
}
namespace orva::marketdata {
class VDataSetInterestRate;
}

namespace orva::panel {

/// The tab's three views, in the order of their buttons.
enum class OptionsView { Date = 0, Strike = 1, Rate = 2 };

struct OptionsColumn {
    const wchar_t* heading;
    int align;  ///< 0 left, 1 centred, 2 right
    int width;  ///< pixels at 96 dots per inch
};
/// The by-date list: strike, type, then the values of the option's record at the current bar.
std::span<const OptionsColumn> OptionsDateColumns();
/// The by-strike list: the bar's date, then the values of that bar's record.
std::span<const OptionsColumn> OptionsStrikeColumns();

/// The values of one option record a list shows.
struct OptionQuote {
    float price = 0;
    float theoretical = 0;
    float impliedVolatility = 0;
    float delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
    bool estimated = false;
};

/// How prices are written: the symbol's price and option price notations
/// and its point value.
struct OptionNotation {
    std::function<std::wstring(double)> price;
    std::function<std::wstring(double)> optionPrice;
    float pointValue = 0;
};

/// The value columns both lists share, in list order after their first columns.
enum class OptionValue { Premium, Theoretical, DollarValue, Change, Diff, IVol, Delta, Gamma, Theta, Vega, Rho };
inline constexpr int kOptionValueCount = 11;

/// One value cell. `previousPrice` is the option's price on the bar before
/// (none on the first bar). The by-strike list leaves a change of exactly 0
/// empty as well (`strikeList`). Implied volatility and sensitivities that
/// are not finite are shown as 0.
std::wstring OptionValueText(OptionValue value, const OptionQuote& quote, std::optional<float> previousPrice,
                             const OptionNotation& notation, bool strikeList);

/// "Call" for the letters 'C' and 'c', else "Put".
std::wstring OptionTypeText(char letter);
/// The date line of the "Date" view: the long date (trading::LongDateText), ", Exp %d days".
std::wstring OptionsDateLine(const marketdata::VDate& date, const marketdata::VDate& expiration);
/// The title line of a view for the contract's display name.
std::wstring OptionsTitle(OptionsView view, const std::wstring& contractName);
/// The note line for the active book's current chart; nothing when the line
/// stays as it is (no active book, or options expiring on the current bar).
std::optional<std::wstring> OptionsNote(bool bookActive, const chart::OrvaChart* chart);
/// True when the chart has an options chain with strikes (else only the "Rate" view shows).
bool ChartHasOptions(const chart::OrvaChart* chart);

class OptionsTabModel {
public:
    /// The chosen view (kept while a chart without options forces "Rate").
    OptionsView GetView() const { return view_; }
    void SetView(OptionsView view) { view_ = view; }
    /// The view shown for the chart: the chosen one, or "Rate" when the chart has no options.
    OptionsView ShownView(const chart::OrvaChart* chart) const;

    /// The chart whose options are shown (null: none). Not owned.
    void SetChart(chart::OrvaChart* chart) { chart_ = chart; }
    chart::OrvaChart* GetChart() const { return chart_; }
    /// True (and the key remembered) when the chart's contract differs from the one last filled for.
    bool TakeContractChange();

    // ---- "Date" ----
    /// One row per option of the chain, sorted by the current sort column and direction.
    void FillDateList();
    int DateRowCount() const { return static_cast<int>(dateRows_.size()); }
    /// The option of a row (null outside the rows).
    const marketdata::OptionStrikeKey* DateRowKey(int row) const;
    /// A cell: empty when the record cannot be read.
    std::wstring DateCell(int row, int column) const;
    /// A click on a column header: the current sort column turns round, column
    /// 0 or 1 becomes the sort column ascending, any other changes nothing.
    void ClickDateHeader(int column);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }

    // ---- "Strike" ----
    /// The strike list: "Select Strike Price" first, then "%s %s" of every option.
    void FillStrikeCombo();
    const std::vector<std::wstring>& ComboTexts() const { return comboTexts_; }
    /// The option of a combo item (null for the prompt or outside the items).
    const marketdata::OptionStrikeKey* ComboKey(int item) const;
    /// The history of the combo item's option: a row per bar from its first
    /// non-zero price; a failure keeps the rows made so far. Returns false
    /// when the last bar's row was not reached.
    bool FillStrikeHistory(int comboItem);
    int StrikeRowCount() const { return static_cast<int>(strikeBars_.size()); }
    int StrikeRowBar(int row) const;
    std::wstring StrikeCell(int row, int column) const;
    /// The row of a bar in the history (-1 when not listed).
    int StrikeRowOfBar(int bar) const;

    // ---- "Rate" ----
    /// One row per rate of the set, newest first.
    void FillRateList(const marketdata::VDataSetInterestRate& rates);
    int RateRowCount() const { return static_cast<int>(rateDates_.size()); }
    marketdata::VDate RateRowDate(int row) const;
    std::wstring RateCell(const marketdata::VDataSetInterestRate& rates, int row, int column) const;
    /// "Add Interest Rate": the rate (a fraction) stored for the date, a rate of that date replaced.
    void AddRate(marketdata::VDataSetInterestRate& rates, const marketdata::VDate& date, double fraction);
    /// "Delete Selected Rate": the rates of the rows removed (after the user's Yes).
    void DeleteRates(marketdata::VDataSetInterestRate& rates, const std::vector<long>& rows);

    /// The rows of a view's list as the clipboard gets them (tab-separated, CR LF).
    std::wstring RowsText(OptionsView view, const std::vector<long>& rows,
                          const marketdata::VDataSetInterestRate* rates) const;

private:
    std::optional<OptionQuote> QuoteAt(const marketdata::OptionStrikeKey& key, int bar) const;
    OptionNotation Notation() const;
    bool RowBefore(const marketdata::OptionStrikeKey& a, const marketdata::OptionStrikeKey& b) const;
    void SortDateRows();

    OptionsView view_ = OptionsView::Date;
    chart::OrvaChart* chart_ = nullptr;
    marketdata::ContractKey lastKey_;
    std::vector<marketdata::OptionStrikeKey> dateRows_;
    int sortColumn_ = 0;
    bool ascending_ = true;
    std::vector<std::wstring> comboTexts_;
    std::vector<marketdata::OptionStrikeKey> comboKeys_;  ///< parallel to the items after the prompt
    marketdata::OptionStrikeKey strikeKey_;
    std::vector<int> strikeBars_;
    std::vector<marketdata::VDate> rateDates_;
};

/// "Export": what the user may write. Choice 0 is every option of the chain
/// on the current bar ("Every option on <date>"); choice i >= 1 is the whole
/// history of the strike list's item i ("<strike> <Call or Put> history").
/// Nothing offered for a chart without options.
std::vector<std::wstring> OptionsExportChoices(chart::OrvaChart* chart);

/// The comma-separated text of an export choice (UTF-8, lines ended by CR LF):
/// the header "Date,Strike,Type,Premium,Theoretical,$ Value,Change,Diff,IVol,
/// Delta,Gamma,Theta,Vega,Rho", then one line per option (the chain, in the
/// "Date" view's order) or per bar (one option's history, oldest first), each
/// cell as the tab's list shows it. Empty for a choice that is not offered.
std::string OptionsCsvText(chart::OrvaChart* chart, int choice);

/// "Add Interest Rate": a rate typed in percent (0 to 100) as a fraction;
/// nothing for a text that is not such a number.
std::optional<double> InterestRateFraction(const std::wstring& percentText);

/// The rate list's question before deleting.
inline constexpr const wchar_t* kDeleteRatesQuestion =
    L"Are you sure that you want to delete the selected interest rate items?";
inline constexpr const wchar_t* kDeleteRatesCaption = L"Confirm Deletion of Interest Rate Data";

}  // namespace orva::panel

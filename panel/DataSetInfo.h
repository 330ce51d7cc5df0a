#pragma once
// The column groups of the Data tab and of its comma-separated export: one
// descriptor per data set a chart can show (the bar dates, the price record,
// one group per indicator, overlay or panel the chart shows), each with its
// columns' short names and the text of one cell. DataSetInfoArray builds the
// descriptors of a chart in their column order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orva::chart {
class OrvaChart;
}
namespace orva::marketdata {
class VDataSetOptions;
}

namespace orva::panel {

/// Type ids of the descriptors. An indicator's or a panel's group is
/// kStudyTypeBase plus the chart's study number; a price overlay's group is
/// kOverlayTypeBase plus the overlay's number (DataOverlay).
inline constexpr int kDateDataSet = 0;
inline constexpr int kPriceDataSet = 1;
inline constexpr int kStudyTypeBase = 100;
inline constexpr int kOverlayTypeBase = 200;

/// The price overlays that have a column group of their own.
enum class DataOverlay { MovingAverages = 0, BollingerBands = 1, Donchian = 2 };

/// The long name of the price record's descriptor.
inline constexpr const wchar_t* kPriceDataSetName = L"O,H,L,C, V,OI Data";

struct DataColumn {
    int id = 0;              ///< the indicator id of a study line; the field number otherwise
    std::wstring shortName;  ///< the header text
};

class DataSetInfo {
public:
    DataSetInfo(int type, std::wstring longName, std::vector<DataColumn> columns);
    virtual ~DataSetInfo() = default;
    DataSetInfo(const DataSetInfo&) = delete;
    DataSetInfo& operator=(const DataSetInfo&) = delete;

    int GetType() const { return type_; }
    const std::wstring& GetLongName() const { return longName_; }
    int GetOrder() const { return order_; }
    void SetOrder(int order) { order_ = order; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    /// The short name of column i; empty out of range.
    std::wstring GetColumnName(int i) const;
    /// The id of column i; -1 out of range.
    int GetColumnId(int i) const;

    /// The text of one cell: column `column` of bar `bar` (empty out of
    /// range). `option` is the option the chart's strike names (FindDataOption),
    /// null when there is none; only the option panels' columns read it.
    virtual std::wstring FormatValue(chart::OrvaChart& chart, marketdata::VDataSetOptions* option, int bar,
                                     int column) const = 0;

private:
    int type_;
    std::wstring longName_;
    std::vector<DataColumn> columns_;
    int order_ = 0;
    bool visible_ = true;
};

/// Where the user put one descriptor type's column group and whether it is
/// shown. Each type keeps its own value in the settings store, so a chart
/// without some group leaves that group's place as it was.
struct DataSetPlace {
    int order = 0;
    bool visible = true;
};
/// The stored place of a type; nothing when none was stored.
std::optional<DataSetPlace> LoadDataSetPlace(int type);
/// False (and logged) when the store refused the value.
bool SaveDataSetPlace(int type, const DataSetPlace& place);

class DataSetInfoArray {
public:
    DataSetInfoArray() = default;
    /// The descriptors of the data sets `chart` can show: the dates, the
    /// price record ("Point" and "Equity" on a spread chart), one group per
    /// price overlay the chart draws (moving averages, Bollinger Bands,
    /// Donchian channel) and one per indicator or panel it shows (the COT,
    /// option and volume panels included), in the stored column order
    /// (each type's LoadDataSetPlace; groups never placed after the placed
    /// ones, shown) with the stored shown flags, numbered 0, 1, 2 ...
    explicit DataSetInfoArray(chart::OrvaChart& chart);

    int Count() const { return static_cast<int>(sets_.size()); }
    DataSetInfo& operator[](int i) const { return *sets_.at(static_cast<std::size_t>(i)); }
    /// The price record's descriptor; null when the array has none.
    const DataSetInfo* PriceSet() const;
    void DeleteAll() { sets_.clear(); }
    /// The user's column choice: descriptors of the types in `order` come
    /// first in that order (the others after them, as they were), those of
    /// the types in `hidden` are not shown; renumbered 0, 1, 2 ...
    void Arrange(const std::vector<int>& order, const std::vector<int>& hidden);

private:
    std::vector<std::unique_ptr<DataSetInfo>> sets_;
};

/// Stores every descriptor's place (its array position and shown flag) under
/// its type; false when the store refused one of them.
bool SaveDataColumnChoice(const DataSetInfoArray& sets);

/// Where a grid column (0 is the bar number) lies among the visible descriptors.
struct DataColumnPlace {
    int set = -1;     ///< the descriptor's index in the array; -1 for the bar number or past the end
    int column = -1;  ///< the column within it
};
DataColumnPlace PlaceOfGridColumn(const DataSetInfoArray& sets, int gridColumn);

/// "Day", then every visible descriptor's short names, in array order.
std::vector<std::wstring> DataHeaderTexts(const DataSetInfoArray& sets);

/// The option whose records the option panels' columns show: for a chart
/// other than a spread chart, the option of the chart's options contract
/// month at the chart's strike and call/put letter (the strike study is
/// prepared first when it has no strike yet); null for a spread chart, a
/// chart without options and a strike the chain does not have.
marketdata::VDataSetOptions* FindDataOption(chart::OrvaChart& chart);

/// The text of a grid cell below the header: row r (1 to n) shows bar n - r,
/// column 0 its number counted from 1 at the oldest bar.
std::wstring DataCellText(chart::OrvaChart& chart, const DataSetInfoArray& sets, int row, int gridColumn,
                          marketdata::VDataSetOptions* option = nullptr);

/// Whether a grid column can be edited: the price record's columns other than "Point" and "Equity".
bool IsDataColumnEditable(const DataSetInfoArray& sets, int gridColumn);

/// What a finished edit of a grid cell did.
enum class DataEdit {
    Ignored,    ///< no contract month or no price descriptor: the typed text stays
    Rebuild,    ///< a negative or unreadable value, or a column that takes none: rebuild the grid
    Unchanged,  ///< the value equals the stored one (or the bar has no record for it)
    Stored,     ///< the bar's record took the value: mark the chart edited, drop its series, redraw
};

/// Applies the text typed into a cell: the field is the column's place within
/// the price descriptor (open, high, low, close, volume, open interest);
/// prices are read in the symbol's notation, volume and open interest as
/// decimal numbers (text that is no number reads 0).
DataEdit ApplyDataEdit(chart::OrvaChart& chart, const DataSetInfoArray& sets, int row, int gridColumn,
                       const std::wstring& text);

/// One field quoted for comma-separated text: a field holding a comma, a
/// double quote, a carriage return or a line feed is enclosed in double
/// quotes with each double quote doubled; a field a spreadsheet would take
/// for a formula (its first character = + - @ or a tab, and no plain number)
/// is quoted so too, after an apostrophe that marks it as text; any other
/// field is written as it is.
std::string CsvField(const std::string& field);

/// The grid's columns as comma-separated text (UTF-8, lines ended by CR LF):
/// the header line, then one line per bar, newest first.
std::string DataCsvText(chart::OrvaChart& chart, const DataSetInfoArray& sets,
                        marketdata::VDataSetOptions* option = nullptr);

/// The price form the Data tab's radio pair shows: 0 decimal, 1 fractional
/// (any form of the symbol other than decimal).
int DataPriceFormChoice(const chart::OrvaChart& chart);

struct PriceFormOutcome {
    bool changed = false;    ///< the symbol took a new form: rebuild the grid, redraw every view
    std::string writeError;  ///< the symbol file could not be written (the old file is kept)
};
/// Sets the symbol's price form from the radio pair: decimal gives form 0;
/// fractional gives form 1, or the abbreviated form 2 when the tick is below
/// 1/32. Nothing happens when the choice is already `fractional`'s. The
/// symbol's ".sym" file is rewritten.
PriceFormOutcome ChoosePriceForm(chart::OrvaChart& chart, bool fractional);

/// Writes the chart's bars, with the user's corrections, to the contract's
/// futures data file through the symbol's atomic writer. Empty on success,
/// else what went wrong (the old file is kept).
std::string SaveChartBars(chart::OrvaChart& chart);

}  // namespace orva::panel

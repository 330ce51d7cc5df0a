/*
 * Builds the column groups of a chart's data table and gives headings, cells and CSV lines their
 * text. DataSetInfoArray makes the groups from what the chart shows when it is constructed, then
 * orders and hides them by the places stored in the registry. Cell texts, edits and the CSV text
 * share one column numbering, in which column 0 is the bar number and hidden groups take no
 * columns. Rows run against the bars: row 1 is the newest. An edit changes the data in memory, and
 * SaveChartBars later queues the contract month's records and writes the symbol's file.
 */
#include "panel/DataSetInfo.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "chart/OrvaChart.h"
#include "chart/StudyValueText.h"
#include "indicators/IndicatorIds.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

namespace orva::panel {

namespace {

using chart::OrvaChart;

// Bars count from 0, the oldest, so the bar count itself is already outside.
bool BarInside(const OrvaChart& chart, int bar) { return bar >= 0 && bar < chart.GetBarCount(); }

class DateDataSet final : public DataSetInfo {
public:
    DateDataSet() : DataSetInfo(kDateDataSet, L"Date", {{0, L"Date"}}) {}
    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions*, int bar, int column) const override {
        if (column != 0 || !BarInside(chart, bar)) return {};
        return chart.GetBarDateText(bar);
    }
};

class PriceDataSet final : public DataSetInfo {
public:
    explicit PriceDataSet(bool spread)
        : DataSetInfo(kPriceDataSet, kPriceDataSetName,
                      spread ? std::vector<DataColumn>{{0, L"Point"}, {1, L"Equity"}}
                             : std::vector<DataColumn>{{0, L"Open"}, {1, L"High"}, {2, L"Low"}, {3, L"Close"},
                                                       {4, L"Vol"}, {5, L"OI"}}),
          spread_(spread) {}

    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions*, int bar, int column) const override {
        // The column count follows the form chosen in the constructor, two for a spread and six
        // otherwise, so this one test serves both.
        if (!BarInside(chart, bar) || column < 0 || column >= GetColumnCount()) return {};
        if (spread_) {
            if (column == 0) return chart.FormatClose(bar);
            // A spread's equity is its close times the point value: 2.5 at 50 a point is 125. The
            // close is widened first so that the product is not rounded to a float.
            const double equity = static_cast<double>(chart.GetClose(bar)) * chart.GetPointValue();
            return platform::Utf8ToWide(platform::FixedText(equity, 2));
        }
        switch (column) {
            case 0: return chart.FormatOpen(bar);
            case 1: return chart.FormatHigh(bar);
            case 2: return chart.FormatLow(bar);
            case 3: return chart.FormatClose(bar);
            case 4: return platform::Utf8ToWide(platform::GeneralText(chart.GetVolume(bar), 12));
            default: return platform::Utf8ToWide(platform::GeneralText(chart.GetOpenInterest(bar), 12));
        }
    }

private:
    bool spread_;
};

class StudyDataSet final : public DataSetInfo {
public:
    StudyDataSet(int study, std::wstring name, std::vector<DataColumn> columns)
        : DataSetInfo(kStudyTypeBase + study, std::move(name), std::move(columns)) {}
    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions*, int bar, int column) const override {
        // GetColumnId answers -1 for a column outside the group, so testing the id covers the
        // column range as well.
        const int id = GetColumnId(column);
        if (id < 0 || !BarInside(chart, bar)) return {};
        // -1 is the chart's mark of a bar the line has no value at (the
        // chart draws nothing there): the cell stays empty.
        const float value = chart.GetIndicatorValue(id, bar);
        if (value == -1.0f) return {};
        // The constructor added kStudyTypeBase to the study number to form the type; taking it off
        // again gives the number the text function expects.
        return platform::Utf8ToWide(chart::StudyValueText(GetType() - kStudyTypeBase, value));
    }
};

/// A price overlay's lines: each column's id is the line the value function reads.
class OverlayDataSet final : public DataSetInfo {
public:
    using LineValue = float (*)(OrvaChart& chart, int line, int bar);
    // The value function is a plain function pointer, so the lambdas passed in AddOverlayDataSets
    // must capture nothing.
    OverlayDataSet(DataOverlay overlay, std::wstring name, std::vector<DataColumn> columns, LineValue value)
        : DataSetInfo(kOverlayTypeBase + static_cast<int>(overlay), std::move(name), std::move(columns)),
          value_(value) {}
    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions*, int bar, int column) const override {
        // The id and the column differ when some lines are off. With only MA 2 and MA 5 shown,
        // column 1 has id 4.
        const int line = GetColumnId(column);
        if (line < 0 || !BarInside(chart, bar)) return {};
        // The overlays read 0 before their period is filled: the chart draws nothing there.
        const float value = value_(chart, line, bar);
        if (value == 0.0f) return {};
        return chart.FormatPrice(value);
    }

private:
    LineValue value_;
};

/// The COT panel: its two lines as the chart computes them.
class CotDataSet final : public DataSetInfo {
public:
    explicit CotDataSet(int study) : DataSetInfo(kStudyTypeBase + study, L"COT", {{0, L"COT 1"}, {1, L"COT 2"}}) {}
    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions*, int bar, int column) const override {
        const int line = GetColumnId(column);
        if (line < 0 || !BarInside(chart, bar)) return {};
        return platform::Utf8ToWide(platform::GeneralText(chart.GetCOTValue(line, bar), 6));
    }
};

/// The volume panel: the bar's volume and open interest.
class VolumeDataSet final : public DataSetInfo {
public:
    explicit VolumeDataSet(int study)
        : DataSetInfo(kStudyTypeBase + study, L"Volume/OI", {{0, L"Volume"}, {1, L"Open Int"}}) {}
    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions*, int bar, int column) const override {
        if (!BarInside(chart, bar) || column < 0 || column > 1) return {};
        return platform::Utf8ToWide(platform::GeneralText(column == 0 ? chart.GetVolume(bar) : chart.GetOpenInterest(bar), 12));
    }
};

/// An option panel (strike premium or option value): the record of the
/// chart's option dated on the bar's date; empty without an option or without
/// a record of that date.
class OptionDataSet final : public DataSetInfo {
public:
    OptionDataSet(int study, std::wstring name)
        : DataSetInfo(kStudyTypeBase + study, std::move(name),
                      {{0, L"Premium"}, {1, L"Theo"}, {2, L"Imp Vol"}, {3, L"Delta"}}) {}
    std::wstring FormatValue(OrvaChart& chart, marketdata::VDataSetOptions* option, int bar,
                             int column) const override {
        if (option == nullptr || !BarInside(chart, bar) || column < 0 || column > 3) return {};
        const marketdata::VDate date = chart.GetBarDate(bar);
        const int index = option->IndexOfDate(date);
        if (index < 0) return {};
        const marketdata::VDataRecOption& record = option->Records()[static_cast<std::size_t>(index)];
        // The index alone does not count as a match. The record's own date must equal the bar's,
        // or the cell stays empty, so that no option figure stands beside another day.
        if (!(record.GetDate() == date)) return {};
        switch (column) {
            case 0: return chart.FormatOptionPrice(record.GetPrice());
            case 1: return chart.FormatOptionPrice(record.GetTheoreticalPrice());
            // The volatility is held as a fraction and shown in percent: 0.2534 becomes 25.34.
            case 2: return platform::Utf8ToWide(platform::FixedText(record.GetImpliedVolatility() * 100.0, 2));
            default: return platform::Utf8ToWide(platform::FixedText(record.GetDelta(), 4));
        }
    }
};

constexpr int kCotStudy = 5;
constexpr int kOptionValueStudy = 15;
constexpr int kStrikeStudy = 26;
constexpr int kVolumeStudy = 29;

/// The group of a panel study that draws no line of the indicator table; null for the others.
std::unique_ptr<DataSetInfo> PanelDataSet(int study) {
    // The constructor of DataSetInfoArray asks here first. Null sends it on to look for the study
    // among the indicator lines.
    switch (study) {
        case kCotStudy: return std::make_unique<CotDataSet>(study);
        case kOptionValueStudy: return std::make_unique<OptionDataSet>(study, L"Option Value");
        case kStrikeStudy: return std::make_unique<OptionDataSet>(study, L"Option Strike");
        case kVolumeStudy: return std::make_unique<VolumeDataSet>(study);
        default: return nullptr;
    }
}

/// The groups of the price overlays the chart draws, in overlay order.
void AddOverlayDataSets(OrvaChart& chart, std::vector<std::unique_ptr<DataSetInfo>>& sets) {
    const auto& s = chart.settings;
    if (s.MAVG_SHOW != 0) {
        // The position in this array is the line number the chart is asked for, 0 to 5, while the
        // heading adds one. Reordering it would put values under the wrong heading.
        const std::uint8_t shown[] = {s.MAVG_SHOW1, s.MAVG_SHOW2, s.MAVG_SHOW3,
                                      s.MAVG_SHOW4, s.MAVG_SHOW5, s.MAVG_SHOW6};
        std::vector<DataColumn> columns;
        for (int line = 0; line < 6; ++line)
            if (shown[line] != 0) columns.push_back({line, L"MA " + std::to_wstring(line + 1)});
        // With all six lines off there is no group, even though the averages as a whole are
        // switched on.
        if (!columns.empty())
            sets.push_back(std::make_unique<OverlayDataSet>(
                DataOverlay::MovingAverages, L"Moving Averages", std::move(columns),
                [](OrvaChart& c, int line, int bar) { return c.GetMovingAverageValue(line, bar); }));
    }
    if (chart.prefsBollinger.SHOW_BOLL)
        sets.push_back(std::make_unique<OverlayDataSet>(
            DataOverlay::BollingerBands, L"Bollinger Bands",
            std::vector<DataColumn>{{0, L"BB Upper"}, {1, L"BB Mid"}, {2, L"BB Lower"}},
            [](OrvaChart& c, int band, int bar) { return c.GetBollingerValue(band, bar); }));
    if (s.SHOW_DON != 0)
        sets.push_back(std::make_unique<OverlayDataSet>(
            DataOverlay::Donchian, L"Donchian Channel", std::vector<DataColumn>{{0, L"Don Upper"}, {1, L"Don Lower"}},
            [](OrvaChart& c, int which, int bar) { return c.GetDonchianValue(which, bar); }));
}

/// The study name the chart's study number draws: the line of that id, or
/// the MACD for its study number (which names no line of its own).
std::string_view StudyNameOf(int study) {
    constexpr int kMacdStudy = 11;
    if (study == kMacdStudy) return "MACD";
    const auto line = indicators::FindIndicatorLine(study);
    return line ? line->study : std::string_view{};
}

constexpr const char* kDataColumnsKey = "Software\\Velmor Software\\QVN5\\User Profile\\DataColumns";
constexpr const char* kDataColumnsValue = "DATA_COLUMNS";

/// The chart's study numbers: 0 to 39 (those with a switch of their own).
constexpr int kLastStudyNumber = 39;

}  // namespace

namespace {

/// The column choice of an earlier version of the program: every type in
/// one value, in the chosen order, each a little-endian 32-bit int and a
/// shown byte. Read only for types that have no value of their own yet.
std::optional<DataSetPlace> LegacyDataSetPlace(int type) {
    platform::RegValue value;
    if (platform::GetRegistry().GetValue(platform::RegRoot::CurrentUser, kDataColumnsKey, kDataColumnsValue, value) !=
        platform::regerr::kSuccess)
        return std::nullopt;
    const std::string& bytes = value.data;
    // Each entry takes five bytes, and its position gives the place: one starting at byte 10 has
    // place 2. An incomplete entry at the end is not read.
    for (std::size_t i = 0; i + 5 <= bytes.size(); i += 5) {
        std::uint32_t stored = 0;
        // Goes from the highest byte down to undo the little-endian order: bytes 2C 01 00 00 give
        // 300.
        for (int k = 3; k >= 0; --k)
            stored = (stored << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if (static_cast<int>(stored) == type) return DataSetPlace{static_cast<int>(i / 5), bytes[i + 4] != 0};
    }
    return std::nullopt;
}

// Each type has a value of its own, so saving one group leaves the others' places alone: type 300
// is kept under DATA_COLUMN_300.
std::string DataSetPlaceValueName(int type) { return "DATA_COLUMN_" + std::to_string(type); }

}  // namespace

// Each type's value: its place as a little-endian 32-bit int and a shown byte.
std::optional<DataSetPlace> LoadDataSetPlace(int type) {
    // Only a failed read turns to the older single value. A value that is there but not five bytes
    // long does not, and the group then counts as never placed.
    platform::RegValue value;
    if (platform::GetRegistry().GetValue(platform::RegRoot::CurrentUser, kDataColumnsKey,
                                         DataSetPlaceValueName(type).c_str(), value) != platform::regerr::kSuccess)
        return LegacyDataSetPlace(type);
    const std::string& bytes = value.data;
    if (bytes.size() != 5) return std::nullopt;  // not a value this program wrote: the group keeps its default place
    std::uint32_t order = 0;
    for (int k = 3; k >= 0; --k) order = (order << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
    return DataSetPlace{static_cast<int>(order), bytes[4] != 0};
}

bool SaveDataSetPlace(int type, const DataSetPlace& place) {
    std::string bytes;
    // Made unsigned so that the shifts work on plain bits. Place 258 is written as 02 01 00 00,
    // followed by the shown byte; LoadDataSetPlace reads the same layout, so the two must change
    // together.
    const auto order = static_cast<std::uint32_t>(place.order);
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>((order >> (8 * k)) & 0xFF));
    bytes.push_back(place.visible ? 1 : 0);
    const long status = platform::GetRegistry().SetValue(platform::RegRoot::CurrentUser, kDataColumnsKey,
                                                         DataSetPlaceValueName(type).c_str(), platform::RegType::Binary,
                                                         bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (status != platform::regerr::kSuccess) {
        platform::LogLine() << "The place of data column group " << type
                            << " could not be stored: " << platform::RegistryErrorText(status);
        return false;
    }
    return true;
}

bool SaveDataColumnChoice(const DataSetInfoArray& sets) {
    // The save stands before the && in the loop, so one failure does not keep the remaining groups
    // from being stored. The result is true only when every group was stored.
    bool stored = true;
    for (int i = 0; i < sets.Count(); ++i)
        stored = SaveDataSetPlace(sets[i].GetType(), DataSetPlace{sets[i].GetOrder(), sets[i].IsVisible()}) && stored;
    return stored;
}

DataSetInfo::DataSetInfo(int type, std::wstring longName, std::vector<DataColumn> columns)
    : type_(type), longName_(std::move(longName)), columns_(std::move(columns)) {}

std::wstring DataSetInfo::GetColumnName(int i) const {
    if (i < 0 || i >= GetColumnCount()) return {};
    return columns_[static_cast<std::size_t>(i)].shortName;
}

int DataSetInfo::GetColumnId(int i) const {
    // The ids in use start at 0, so -1 can mark a missing column, and the FormatValue methods that
    // read ids test for a negative one.
    if (i < 0 || i >= GetColumnCount()) return -1;
    return columns_[static_cast<std::size_t>(i)].id;
}

DataSetInfoArray::DataSetInfoArray(chart::OrvaChart& chart) {
    // The date and price groups are made for every chart, so there is a price group for PriceSet
    // to find.
    sets_.push_back(std::make_unique<DateDataSet>());
    const bool spread = chart.GetChartType() == chart::chart_type::kSpread || chart.IsSpread();
    sets_.push_back(std::make_unique<PriceDataSet>(spread));
    AddOverlayDataSets(chart, sets_);
    for (int study = 0; study <= kLastStudyNumber; ++study) {
        if (!chart.IsStudyShown(study)) continue;
        // The panels with groups of their own must be tried before the name lookup, which would
        // pass over a study without a name.
        if (auto panel = PanelDataSet(study)) {
            sets_.push_back(std::move(panel));
            continue;
        }
        const std::string_view name = StudyNameOf(study);
        if (name.empty()) continue;  // a study that has no values to list
        std::vector<DataColumn> columns;
        std::vector<indicators::IndicatorLine> lines;
        // A study number leads to one line, and the shared study name gathers the rest of that
        // study's lines.
        for (const indicators::IndicatorLine& line : indicators::IndicatorLines())
            if (line.study == name) lines.push_back(line);
        // Sorted by element so that the columns and their numbers follow the study's own order,
        // whatever the order in the table of lines.
        std::sort(lines.begin(), lines.end(),
                  [](const auto& a, const auto& b) { return a.element < b.element; });
        const std::wstring wide = platform::Utf8ToWide(std::string(name));
        // A single line carries the bare study name. With elements 0 and 1 the columns are the
        // name followed by 1 and by 2.
        for (const auto& line : lines)
            columns.push_back({line.id, lines.size() == 1 ? wide
                                                          : wide + L" " + std::to_wstring(line.element + 1)});
        sets_.push_back(std::make_unique<StudyDataSet>(study, wide, std::move(columns)));
    }
    // Each group takes its type's stored place; groups never placed follow
    // the placed ones in the order they were made, shown.
    std::vector<std::pair<std::optional<DataSetPlace>, std::unique_ptr<DataSetInfo>>> placed;
    // Moves each group out, which leaves null pointers in sets_ until it is cleared and filled
    // again below.
    for (auto& set : sets_) {
        const std::optional<DataSetPlace> place = LoadDataSetPlace(set->GetType());
        placed.emplace_back(place, std::move(set));
    }
    // Stored places 4 and 1 and one group never placed come out as 1, 4, then the unplaced one.
    // The sort is stable, so groups with equal places, or with none, keep the order they were made
    // in.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        if (a.first.has_value() != b.first.has_value()) return a.first.has_value();
        return a.first && a.first->order < b.first->order;
    });
    sets_.clear();
    for (auto& [place, set] : placed) {
        // Numbers the groups afresh from 0, which closes the gaps left by stored places of groups
        // this chart does not have.
        set->SetOrder(static_cast<int>(sets_.size()));
        set->SetVisible(!place || place->visible);
        sets_.push_back(std::move(set));
    }
}

void DataSetInfoArray::Arrange(const std::vector<int>& order, const std::vector<int>& hidden) {
    // A type missing from the order ranks behind every listed one. The sort is stable, so such
    // groups keep their present order among themselves.
    auto rank = [&order](const std::unique_ptr<DataSetInfo>& set) {
        const auto it = std::find(order.begin(), order.end(), set->GetType());
        return it == order.end() ? order.size() : static_cast<std::size_t>(it - order.begin());
    };
    std::stable_sort(sets_.begin(), sets_.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    for (std::size_t i = 0; i < sets_.size(); ++i) {
        sets_[i]->SetOrder(static_cast<int>(i));
        // The hidden list is taken as complete: a group not named in it becomes shown, even if it
        // was hidden before. Nothing is stored here; SaveDataColumnChoice does that.
        sets_[i]->SetVisible(std::find(hidden.begin(), hidden.end(), sets_[i]->GetType()) == hidden.end());
    }
}

// Searches by type because the stored places or Arrange may have put the price group anywhere. The
// array keeps ownership of the result.
const DataSetInfo* DataSetInfoArray::PriceSet() const {
    for (const auto& set : sets_)
        if (set->GetType() == kPriceDataSet) return set.get();
    return nullptr;
}

DataColumnPlace PlaceOfGridColumn(const DataSetInfoArray& sets, int gridColumn) {
    // Group columns begin at 1, as column 0 holds the bar number. With Date first and the six
    // price columns next, grid column 3 passes Date, first becomes 2, and the result is group 1,
    // column 1: High. A column past the last group gets the empty place, which callers recognise
    // by its negative set.
    int first = 1;
    for (int s = 0; s < sets.Count() && gridColumn >= 1; ++s) {
        const DataSetInfo& set = sets[s];
        if (!set.IsVisible()) continue;
        if (gridColumn < first + set.GetColumnCount()) return {s, gridColumn - first};
        first += set.GetColumnCount();
    }
    return {};
}

std::vector<std::wstring> DataHeaderTexts(const DataSetInfoArray& sets) {
    // Skips hidden groups just as PlaceOfGridColumn does, so a text's index is its grid column.
    std::vector<std::wstring> texts{L"Day"};
    for (int s = 0; s < sets.Count(); ++s) {
        if (!sets[s].IsVisible()) continue;
        for (int c = 0; c < sets[s].GetColumnCount(); ++c) texts.push_back(sets[s].GetColumnName(c));
    }
    return texts;
}

marketdata::VDataSetOptions* FindDataOption(chart::OrvaChart& chart) {
    if (chart.GetChartType() == chart::chart_type::kSpread || chart.IsSpread()) return nullptr;
    // A strike is prepared only when none is chosen, and tested again afterwards because there may
    // still be none.
    if (chart.optionStrike <= 0) chart.PrepareSTRK();
    if (!chart.optionsMonth || chart.optionStrike <= 0) return nullptr;
    marketdata::VDataSetOptions* option = chart.optionsMonth->FindNextStrikeSeries(chart.optionStrike, chart.optionKind);
    if (option == nullptr) chart.LogFailure("the chosen option strike is not in the chain", "Strike not found");
    return option;
}

std::wstring DataCellText(chart::OrvaChart& chart, const DataSetInfoArray& sets, int row, int gridColumn,
                          marketdata::VDataSetOptions* option) {
    const int n = chart.GetBarCount();
    if (row < 1 || row > n) return {};
    // Of 100 bars, row 1 is bar 99 and shows 100 in column 0, while row 100 is bar 0 and shows 1.
    const int bar = n - row;
    if (gridColumn == 0) return std::to_wstring(bar + 1);
    const DataColumnPlace place = PlaceOfGridColumn(sets, gridColumn);
    if (place.set < 0) return {};
    return sets[place.set].FormatValue(chart, option, bar, place.column);
}

bool IsDataColumnEditable(const DataSetInfoArray& sets, int gridColumn) {
    const DataColumnPlace place = PlaceOfGridColumn(sets, gridColumn);
    if (place.set < 0) return false;
    const DataSetInfo& set = sets[place.set];
    if (set.GetType() != kPriceDataSet) return false;
    // The two columns of a spread are refused by name, as they belong to no single contract's
    // records; those of an outright price group can be edited.
    const std::wstring name = set.GetColumnName(place.column);
    return name != L"Point" && name != L"Equity";
}

DataEdit ApplyDataEdit(chart::OrvaChart& chart, const DataSetInfoArray& sets, int row, int gridColumn,
                       const std::wstring& text) {
    // The result tells the caller what happened. Ignored means the chart has nothing to edit,
    // Rebuild that the text or cell was refused, Unchanged that no new value was kept, and Stored
    // that the data changed.
    marketdata::VContractMonthFutures* month = chart.futuresMonth.get();
    const DataSetInfo* price = sets.PriceSet();
    if (!month || !price || chart.IsSpread()) return DataEdit::Ignored;
    // The field is the column's place after the visible descriptors before the price descriptor.
    int before = 1;
    for (int s = 0; s < sets.Count() && &sets[s] != price; ++s)
        if (sets[s].IsVisible()) before += sets[s].GetColumnCount();
    // With only the Date group before the prices, before is 2, so grid column 5 is field 3, the
    // close. Fields 0 to 5 are open, high, low, close, volume and open interest.
    const int field = gridColumn - before;
    if (!price->IsVisible() || field < 0 || field > 5) return DataEdit::Rebuild;
    const int n = chart.GetBarCount();
    const int bar = n - row;
    // A row past the last bar makes bar negative, and a row below 1 would give a bar past the
    // newest.
    if (row < 1 || bar < 0) return DataEdit::Rebuild;

    double value = 0;
    if (field <= 3) {
        // A price in the symbol's notation; text without a digit, or that the
        // symbol cannot read, is refused (it would otherwise be stored as a
        // price of 0).
        const marketdata::VSymbol* symbol = chart.GetSymbol();
        if (!symbol) return DataEdit::Ignored;
        if (text.find_first_of(L"0123456789") == std::wstring::npos) return DataEdit::Rebuild;
        try {
            value = symbol->ParsePrice(platform::WideToUtf8(text));
        } catch (const std::exception&) {
            return DataEdit::Rebuild;  // not a price: the cell shows its value again
        }
    } else {
        // Leading blanks are skipped; text that is no number reads 0.
        const std::wstring trimmed = text.substr(std::min(text.find_first_not_of(L" \t"), text.size()));
        // When no number can be read, wcstod leaves end at the start of the text. Text of blanks
        // alone was cut to an empty string above and so gives 0 too.
        wchar_t* end = nullptr;
        value = std::wcstod(trimmed.c_str(), &end);
        if (end == trimmed.c_str()) value = 0;
    }
    // Negative values, and values no bar record can hold, are refused.
    if (!(value >= 0) || !std::isfinite(value) || value > std::numeric_limits<float>::max())
        return DataEdit::Rebuild;

    // The tests above keep this conversion within the range of a float. Written as !(value >= 0),
    // they also refuse a value that is not a number, which value < 0 would let through.
    const float stored = static_cast<float>(value);
    std::vector<marketdata::VDataRecInterval>& records = month->GetRecords();
    // The bar was checked against the chart's bar count, but the index goes into the month's own
    // records, so their size is checked as well.
    if (bar >= static_cast<int>(records.size())) return DataEdit::Rebuild;
    marketdata::VDataRecInterval& record = records[static_cast<std::size_t>(bar)];
    switch (field) {
        case 0:
            if (value == static_cast<double>(record.GetOpen())) return DataEdit::Unchanged;
            record.SetOpen(stored);
            break;
        case 1:
            if (value == static_cast<double>(record.GetHigh())) return DataEdit::Unchanged;
            record.SetHigh(stored);
            break;
        case 2:
            if (value == static_cast<double>(record.GetLow())) return DataEdit::Unchanged;
            record.SetLow(stored);
            break;
        case 3:
            if (value == static_cast<double>(record.GetClose())) return DataEdit::Unchanged;
            record.SetClose(stored);
            break;
        case 4: {
            if (stored == chart.GetVolume(bar)) return DataEdit::Unchanged;
            // Goes through the chart and not through this bar's record, because a bar's volume is
            // held in the record after its own. Reading it back shows whether there was a place
            // for it.
            chart.SetBarVolume(bar, stored);
            // The newest bar has no record after its own to hold the value.
            if (chart.GetVolume(bar) != stored) return DataEdit::Unchanged;
            break;
        }
        default: {
            if (stored == chart.GetOpenInterest(bar)) return DataEdit::Unchanged;
            // Open interest is stored and read back in the same way as the volume.
            chart.SetBarOpenInterest(bar, stored);
            if (chart.GetOpenInterest(bar) != stored) return DataEdit::Unchanged;
            break;
        }
    }
    // Indicators are computed from the bars, so all of them are marked for computing again. Edits
    // that changed nothing have returned before this and cost no recomputing.
    chart.InvalidateIndicator(indicators::kAllIndicatorIds);
    return DataEdit::Stored;
}

namespace {

/// A decimal number alone: an optional sign, digits with at most one point.
bool IsPlainNumber(const std::string& field) {
    // Steps over one leading sign. "-1.5" passes, while "1.2.3", "1e5" and "+5-2" do not.
    std::size_t i = field.empty() || (field[0] != '-' && field[0] != '+') ? 0 : 1;
    bool digits = false, point = false;
    for (; i < field.size(); ++i) {
        if (field[i] >= '0' && field[i] <= '9') digits = true;
        else if (field[i] == '.' && !point) point = true;
        else return false;
    }
    // At least one digit is needed, so a sign or a point alone is no number.
    return digits;
}

}  // namespace

std::string CsvField(const std::string& field) {
    // A text that a spreadsheet would run as a formula (it begins with = + - @
    // or a tab and is no plain number) is written as text: quoted, after an
    // apostrophe, the spreadsheets' mark of a text cell.
    const bool formula = !field.empty() && std::string_view("=+-@\t").find(field[0]) != std::string_view::npos &&
                         !IsPlainNumber(field);
    // Plain fields go out as they are, and so does a negative number such as -0.35, which stays a
    // number in the spreadsheet. A comma, quote or line break forces quoting.
    if (!formula && field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string quoted = formula ? "\"'" : "\"";
    for (char c : field) {
        // A quote inside a quoted field is written twice: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string DataCsvText(chart::OrvaChart& chart, const DataSetInfoArray& sets, marketdata::VDataSetOptions* option) {
    std::string out;
    auto line = [&out](const std::vector<std::wstring>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            out += CsvField(platform::WideToUtf8(fields[i]));
        }
        out += "\r\n";
    };
    const std::vector<std::wstring> header = DataHeaderTexts(sets);
    line(header);
    // Lines follow the grid, newest bar first. Each takes as many fields as the header has, so
    // values stay under their headings.
    const int n = chart.GetBarCount();
    for (int row = 1; row <= n; ++row) {
        std::vector<std::wstring> fields;
        for (int c = 0; c < static_cast<int>(header.size()); ++c) fields.push_back(DataCellText(chart, sets, row, c, option));
        line(fields);
    }
    return out;
}

int DataPriceFormChoice(const chart::OrvaChart& chart) {
    const marketdata::VSymbol* symbol = chart.GetSymbol();
    // Both fractional forms, 1 and 2, count as choice 1; a chart without a symbol counts as
    // decimal.
    return symbol && symbol->GetPriceStyle() != 0 ? 1 : 0;
}

PriceFormOutcome ChoosePriceForm(chart::OrvaChart& chart, bool fractional) {
    PriceFormOutcome outcome;
    marketdata::VSymbol* symbol = chart.GetSymbol();
    // Returns before SetPriceStyle when the symbol already has the wanted kind of form, so its
    // file is not written for nothing.
    if (!symbol || DataPriceFormChoice(chart) == (fractional ? 1 : 0)) return outcome;
    // The limit is 1/32. A tick of 1/64, 0.015625, lies below it and takes form 2, while a tick of
    // 0.25 takes form 1.
    constexpr float kThirtySecond = 0.03125f;
    const int form = !fractional ? 0 : (symbol->GetTickSize() < kThirtySecond ? 2 : 1);
    // The symbol writes its ".sym" file as it takes the form.
    const bool written = symbol->SetPriceStyle(form);
    // Read back from the symbol and not taken from the write result, so the caller learns of the
    // form and of the file separately.
    outcome.changed = symbol->GetPriceStyle() == form;
    if (!written) outcome.writeError = "The symbol file could not be written; it keeps the old price form.";
    return outcome;
}

std::string SaveChartBars(chart::OrvaChart& chart) {
    marketdata::VContractMonthFutures* month = chart.futuresMonth.get();
    auto* symbol = dynamic_cast<marketdata::VSymbolFutures*>(chart.GetSymbol());
    if (!month || !symbol || chart.IsSpread()) return "The chart has no futures contract data to save.";
    // Writing goes through the symbol, so the chart's month must be one of the symbol's own
    // contracts. They are compared by address, not by year and month.
    bool held = false;
    for (auto it = symbol->ContractsBegin(); it != symbol->ContractsEnd() && !held; ++it)
        held = it->second.get() == month;
    if (!held) return "The chart's contract month is not in its symbol's data.";
    // Each bar's record replaces the file's record of the same contract month and date.
    std::vector<marketdata::FuturesFileRecord>& pending = symbol->PendingFuturesRecords();
    for (const marketdata::VDataRecInterval& record : month->GetRecords()) {
        marketdata::FuturesFileRecord bar = record.GetBar();
        // The date and contract are set on a copy, so the month's records stay as they are.
        // Together they say which record in the file this one replaces.
        bar.date = record.GetDate().GetYyyymmdd();
        bar.year = static_cast<std::int16_t>(month->GetYear());
        bar.month = static_cast<std::int16_t>(month->GetMonth());
        pending.push_back(bar);
    }
    if (!symbol->WriteFuturesFile()) {
        // The records stay queued for the next write; the old file is kept.
        return "The data file " + symbol->FilePath(".fut").string() + " could not be written; it keeps its old data.";
    }
    // An empty text means the file was written; every other return carries a message for the user.
    return {};
}

}  // namespace orva::panel

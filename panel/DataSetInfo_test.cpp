// The Data tab's columns, cells, edits, comma-separated export and Save on a
// chart bound to a contract month of a symbol whose data file lies in a
// temporary folder.
#include "panel/DataSetInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "testsupport/TempDir.h"

namespace orva::panel {
namespace {

/// A daily chart of contract 2024Z with five bars (2 to 8 January 2024,
/// weekdays), read back from its symbol's files.
class DataTabChart : public ::testing::Test {
protected:
    // Writes the symbol's files first and then builds the chart from what is read back, so a test
    // starts from the stored form of the bars. The last two numbers of a row are the close and the
    // volume: the last bar closes at 404, and its record holds volume 14. The highs read one above
    // the close.
    void SetUp() override {
        marketdata::test::MakeSymbolWithBars(nullptr, dir_.Path().string(),
                                             marketdata::test::Terms(31, "DT", "Data Test", "GRAINS", 50),
                                             {{"2024Z", 20240102, 400, 10},
                                              {"2024Z", 20240103, 401, 11},
                                              {"2024Z", 20240104, 402, 12},
                                              {"2024Z", 20240105, 403, 13},
                                              {"2024Z", 20240108, 404, 14}});
        // A second symbol object loads the files just written. The tests keep this one, and a
        // price form chosen through the chart shows up in it.
        symbol_ = Reload();
        month_ = symbol_->FindContract("2024Z");
        chart_ = std::make_unique<chart::OrvaChart>();
        chart_->contractKey = marketdata::ContractKey(symbol_->GetId(), "2024Z");
        chart_->TYPE = chart::chart_type::kContractDaily;
        chart_->futuresMonth = month_;
        chart_->engine.Bind(false);
        // One flag entry per record of the month, so the size has to be taken after the month is
        // found.
        chart_->signalFlags.resize(month_->GetRecords().size());
    }
    // Builds a new symbol object from the folder, so the result shows what is on disk and none of
    // the edits the chart holds in memory. A test compares the two to tell an edit from a save.
    // The load is checked with EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    std::shared_ptr<marketdata::VSymbolFutures> Reload() {
        auto symbol = std::make_shared<marketdata::VSymbolFutures>(nullptr, dir_.Path().string(), 31);
        EXPECT_TRUE(symbol->LoadSymbolFile());
        return symbol;
    }
    /// The grid column of a header text; -1 when there is none.
    static int ColumnOf(const DataSetInfoArray& sets, const std::wstring& name) {
        // The header's index is the grid column, since "Day" fills place 0 just as the bar number
        // fills column 0. Names must match exactly, which keeps "Vol" of the price record apart
        // from "Volume" of the volume panel. A hidden group has no header texts, so its columns
        // give -1.
        const std::vector<std::wstring> header = DataHeaderTexts(sets);
        for (std::size_t i = 0; i < header.size(); ++i)
            if (header[i] == name) return static_cast<int>(i);
        return -1;
    }

    // Holds the stored column places in memory for one test. Members are built in the order of
    // declaration and destroyed in reverse, so this one is in place before the chart exists and
    // outlasts it.
    platform::ScopedMemoryRegistry registry_;
    // Declared before the symbol and the chart, so the folder is removed only after both are gone.
    orva::test::TempDir dir_;
    std::shared_ptr<marketdata::VSymbolFutures> symbol_;
    marketdata::FuturesDataHandle month_;
    std::unique_ptr<chart::OrvaChart> chart_;
};

// Checks the column layout first, then the row arithmetic, then the cell texts, then which columns
// take edits.
TEST_F(DataTabChart, ColumnsOfTheDatesThePricesAndEveryShownIndicator) {
    chart::OrvaChart& chart = *chart_;
    for (int study = 0; study <= 39; ++study) chart.SetStudyShown(study, false);
    // RSI is switched on before DMI, yet DMI's columns come first below: with no place stored, the
    // order of switching on does not matter.
    chart.SetStudyShown(22, true);  // RSI: one line
    chart.SetStudyShown(6, true);   // DMI: four lines
    const DataSetInfoArray sets(chart);
    // The four groups are the dates, the prices, DMI and RSI. With "Day" in front they give 1 + 1
    // + 6 + 4 + 1 = 13 header texts.
    ASSERT_EQ(sets.Count(), 4);
    EXPECT_EQ(sets[0].GetType(), kDateDataSet);
    EXPECT_EQ(sets[1].GetLongName(), kPriceDataSetName);
    for (int i = 0; i < sets.Count(); ++i) EXPECT_EQ(sets[i].GetOrder(), i);
    EXPECT_EQ(DataHeaderTexts(sets),
              (std::vector<std::wstring>{L"Day", L"Date", L"Open", L"High", L"Low", L"Close", L"Vol", L"OI", L"DMI 1",
                                         L"DMI 2", L"DMI 3", L"DMI 4", L"RSI"}));
    // The price record has columns 0 to 5, so 6 is the first index past the end and -1 the first
    // one before the start.
    EXPECT_EQ(sets[1].GetColumnName(6), L"");
    EXPECT_EQ(sets[1].GetColumnName(-1), L"");

    // Row 1 is the newest bar; column 0 counts from 1 at the oldest.
    const int n = chart.GetBarCount();
    ASSERT_EQ(n, 5);
    EXPECT_EQ(DataCellText(chart, sets, 1, 0), L"5");
    EXPECT_EQ(DataCellText(chart, sets, 5, 0), L"1");
    // Row r shows bar n - r, so with five bars row 1 is bar 4 and row 5 is bar 0.
    EXPECT_EQ(DataCellText(chart, sets, 1, 1), chart.GetBarDateText(4));
    EXPECT_EQ(DataCellText(chart, sets, 1, ColumnOf(sets, L"Close")), chart.FormatClose(4));
    EXPECT_EQ(DataCellText(chart, sets, 5, ColumnOf(sets, L"High")), chart.FormatHigh(0));
    EXPECT_EQ(DataCellText(chart, sets, 2, ColumnOf(sets, L"Vol")), L"14");  // bar 3's volume is record 4's
    // An indicator's cell holds its value as the status bar writes it (RSI
    // and the seasonal study, kept as fractions, in per cent with two
    // decimals), or nothing where the line has none (the seasonal study has
    // no value on the bars of a contract without history).
    chart.SetStudyShown(23, true);
    // The descriptors are chosen when the array is built. The seasonal study switched on after
    // `sets` was made therefore needs a new array, while `sets` keeps its old columns for the
    // checks further down.
    const DataSetInfoArray withSeasonal(chart);
    int empty = 0;
    for (const auto& [name, id] : {std::pair<std::wstring, int>{L"RSI", 22}, {L"Seasonal 1", 23}}) {
        const int column = ColumnOf(withSeasonal, name);
        ASSERT_GE(column, 0) << platform::WideToUtf8(name);
        for (int row = 1; row <= n; ++row) {
            const std::string text = platform::WideToUtf8(DataCellText(chart, withSeasonal, row, column));
            const float value = chart.GetIndicatorValue(id, n - row);
            // An indicator marks a bar without a value by exactly -1, so comparing floats with ==
            // is right here. The price overlays use 0 for the same purpose.
            if (value == -1.0f) {
                EXPECT_EQ(text, "") << platform::WideToUtf8(name) << " row " << row;
                ++empty;
            } else {
                ASSERT_FALSE(text.empty()) << platform::WideToUtf8(name) << " row " << row;
                EXPECT_EQ(text.back(), '%') << platform::WideToUtf8(name) << " row " << row << ": " << text;
                // In a text such as "48.25%" the point is at index 2 of 6 characters, which leaves
                // 4: the point, two digits and the per cent sign.
                EXPECT_EQ(text.size() - text.find('.'), 4u) << "two decimals: " << text;
                // std::stod stops at the per cent sign. The cell is rounded to two decimals and
                // can differ from the value by up to 0.005, so the tolerance lies just above that.
                EXPECT_NEAR(std::stod(text), 100.0 * value, 0.0051) << platform::WideToUtf8(name) << " row " << row;
            }
        }
    }
    // Without this count the loop would also pass if no bar had ever reached the branch for empty
    // cells.
    EXPECT_GE(empty, 1) << "a seasonal line without history has empty cells";
    // Row 0 is the header and would mean bar 5, row 6 would mean bar -1. Both lie outside bars 0
    // to 4 and give an empty text.
    EXPECT_EQ(DataCellText(chart, sets, 0, 1), L"");
    EXPECT_EQ(DataCellText(chart, sets, 6, 1), L"");

    // Only the price columns can be edited.
    for (int c = 0; c < static_cast<int>(DataHeaderTexts(sets).size()); ++c) {
        const std::wstring name = DataHeaderTexts(sets)[static_cast<std::size_t>(c)];
        const bool price = name == L"Open" || name == L"High" || name == L"Low" || name == L"Close" ||
                           name == L"Vol" || name == L"OI";
        EXPECT_EQ(IsDataColumnEditable(sets, c), price) << platform::WideToUtf8(name);
    }
}

// Checks that a moving average gets a column only when its own flag is set, and that the overlay
// cells agree with the chart's line values.
TEST_F(DataTabChart, PriceOverlaysHaveColumnGroupsOfTheirLines) {
    chart::OrvaChart& chart = *chart_;
    for (int study = 0; study <= 39; ++study) chart.SetStudyShown(study, false);
    auto& s = chart.settings;
    s.MAVG_SHOW = 1;
    // All six flags are cleared first, so the two set next are the only lines left. Their headers
    // keep the line numbers, "MA 2" and "MA 5", and are not counted anew.
    s.MAVG_SHOW1 = s.MAVG_SHOW2 = s.MAVG_SHOW3 = s.MAVG_SHOW4 = s.MAVG_SHOW5 = s.MAVG_SHOW6 = 0;
    s.MAVG_SHOW2 = s.MAVG_SHOW5 = 1;
    chart.prefsBollinger.SHOW_BOLL = true;
    // A period of two bars lets the bands have values within the five bars of this chart.
    chart.prefsBollinger.BOLL_PRD = 2;
    s.SHOW_DON = 1;
    s.DON_PERIOD = 2;
    const DataSetInfoArray sets(chart);
    ASSERT_EQ(sets.Count(), 5);
    EXPECT_EQ(sets[2].GetType(), kOverlayTypeBase + static_cast<int>(DataOverlay::MovingAverages));
    EXPECT_EQ(sets[3].GetLongName(), L"Bollinger Bands");
    EXPECT_EQ(sets[4].GetLongName(), L"Donchian Channel");
    EXPECT_EQ(DataHeaderTexts(sets),
              (std::vector<std::wstring>{L"Day", L"Date", L"Open", L"High", L"Low", L"Close", L"Vol", L"OI", L"MA 2",
                                         L"MA 5", L"BB Upper", L"BB Mid", L"BB Lower", L"Don Upper", L"Don Lower"}));

    // Each overlay cell is the chart's line value in the symbol's price
    // notation, empty where the line has no value yet.
    struct OverlayCase {
        const wchar_t* column;
        // A plain function pointer is enough because the lambdas below capture nothing. The line
        // index counts from 0, so "MA 2" is read with index 1.
        float (*value)(chart::OrvaChart&, int bar);
    };
    const OverlayCase cases[] = {
        {L"MA 2", [](chart::OrvaChart& c, int bar) { return c.GetMovingAverageValue(1, bar); }},
        {L"BB Upper", [](chart::OrvaChart& c, int bar) { return c.GetBollingerValue(0, bar); }},
        {L"BB Mid", [](chart::OrvaChart& c, int bar) { return c.GetBollingerValue(1, bar); }},
        {L"BB Lower", [](chart::OrvaChart& c, int bar) { return c.GetBollingerValue(2, bar); }},
        {L"Don Upper", [](chart::OrvaChart& c, int bar) { return c.GetDonchianValue(0, bar); }},
        {L"Don Lower", [](chart::OrvaChart& c, int bar) { return c.GetDonchianValue(1, bar); }},
    };
    const int n = chart.GetBarCount();
    for (const OverlayCase& c : cases) {
        const int column = ColumnOf(sets, c.column);
        ASSERT_GE(column, 0) << platform::WideToUtf8(c.column);
        for (int row = 1; row <= n; ++row) {
            const float value = c.value(chart, n - row);
            // An overlay line without a value reads 0 and must give an empty cell, not a price of
            // zero.
            const std::wstring expected = value == 0.0f ? L"" : chart.FormatPrice(value);
            EXPECT_EQ(DataCellText(chart, sets, row, column), expected)
                << platform::WideToUtf8(c.column) << " row " << row;
        }
    }
    // The two-bar bands and channel have values on the newest bar.
    EXPECT_EQ(DataCellText(chart, sets, 1, ColumnOf(sets, L"Don Upper")), chart.FormatPrice(chart.GetHigh(4) > chart.GetHigh(3) ? chart.GetHigh(4) : chart.GetHigh(3)));
    // The loop above accepts an empty cell wherever the line reads 0, so this check proves that a
    // real value was seen.
    EXPECT_NE(DataCellText(chart, sets, 1, ColumnOf(sets, L"BB Mid")), L"");
    // Overlay columns cannot be edited, and an edit of one changes nothing.
    EXPECT_FALSE(IsDataColumnEditable(sets, ColumnOf(sets, L"BB Mid")));
    // The typed "1" is a valid price, so the refusal comes from the column and not from the text.
    EXPECT_EQ(ApplyDataEdit(chart, sets, 1, ColumnOf(sets, L"BB Mid"), L"1"), DataEdit::Rebuild);
}

// Shows three panels and gives the chart an option chain with a gap in its quotes. This separates
// the number of a bar from the position of an option record.
TEST_F(DataTabChart, CotVolumeAndOptionPanelsHaveColumnGroups) {
    chart::OrvaChart& chart = *chart_;
    for (int study = 0; study <= 39; ++study) chart.SetStudyShown(study, false);
    chart.SetStudyShown(5, true);   // COT
    chart.SetStudyShown(26, true);  // option strike
    chart.SetStudyShown(29, true);  // volume and open interest
    // A call at strike 400 with quotes on every bar but the fourth.
    auto options = std::make_shared<marketdata::VContractMonthOptions>(nullptr, nullptr, 2024, 12);
    // The reference points into the chain. Quotes are added through it after the call, and its
    // address is compared with the result of FindDataOption below.
    marketdata::VDataSetOptions& call = options->AddStrike(400, 'C');
    // Makes the computed values predictable. `position` is the index of the option record and not
    // of the bar: four quotes have positions 0 to 3, so the quote of bar 4 is record 3 and its
    // theoretical price is 2 + 3 = 5.
    call.SetPricingFunction([](const marketdata::VDataSetOptions&, int position) {
        marketdata::VDataRecOption::Computed c;
        c.theoreticalPrice = 2.0f + static_cast<float>(position);
        c.impliedVolatility = 0.25f;
        c.delta = 0.5f;
        return c;
    });
    // Bar 3 is left out, so from there on the record index runs one behind the bar index. Code
    // that mixed up the two would show the wrong quote on the newest bar.
    for (int bar : {0, 1, 2, 4}) {
        marketdata::OptionFileRecord quote;
        // Each quote carries the date of its bar, which is what ties it to that bar once the
        // indexes differ.
        quote.date = chart.GetBarDate(bar).GetYyyymmdd();
        quote.strike = 400;
        quote.type = 'C';
        // The premium tells which bar a quote belongs to: 3 for bar 0 and 7 for bar 4.
        quote.price = 3.0f + static_cast<float>(bar);
        call.Records().emplace_back(chart.GetBarDate(bar), quote);
    }
    chart.optionsMonth = options;
    chart.optionStrike = 400;
    chart.optionKind = 'C';

    const DataSetInfoArray sets(chart);
    // COT gives two columns, the option strike panel four ("Premium" to "Delta") and the volume
    // panel two, all after the price record.
    EXPECT_EQ(DataHeaderTexts(sets),
              (std::vector<std::wstring>{L"Day", L"Date", L"Open", L"High", L"Low", L"Close", L"Vol", L"OI", L"COT 1",
                                         L"COT 2", L"Premium", L"Theo", L"Imp Vol", L"Delta", L"Volume",
                                         L"Open Int"}));
    marketdata::VDataSetOptions* option = FindDataOption(chart);
    // The result must be the chain's own object and not an equal copy. It is a plain pointer, so
    // the chain has to outlive its use.
    ASSERT_EQ(option, &call);
    const int n = chart.GetBarCount();
    struct PanelCase {
        const char* name;
        const wchar_t* column;
        int row;
        std::wstring expected;
    };
    // Row 1 is bar 4 with premium 7, row n is bar 0 with premium 3, and row 2 is bar 3, which has
    // no quote. The volatility 0.25 is shown as per cent, the delta as a fraction with four
    // decimals. The volume panel is compared with the price record's own cells, since both show
    // the same figures.
    const PanelCase cases[] = {
        {"newest premium", L"Premium", 1, chart.FormatOptionPrice(7.0)},
        {"oldest premium", L"Premium", n, chart.FormatOptionPrice(3.0)},
        {"no quote on bar 3", L"Premium", 2, L""},
        {"theoretical of record 3", L"Theo", 1, chart.FormatOptionPrice(5.0)},
        {"volatility in percent", L"Imp Vol", 1, L"25.00"},
        {"delta", L"Delta", 1, L"0.5000"},
        {"volume of the volume panel", L"Volume", 2, DataCellText(chart, sets, 2, ColumnOf(sets, L"Vol"))},
        {"open interest of the volume panel", L"Open Int", 3, DataCellText(chart, sets, 3, ColumnOf(sets, L"OI"))},
    };
    for (const PanelCase& c : cases)
        EXPECT_EQ(DataCellText(chart, sets, c.row, ColumnOf(sets, c.column), option), c.expected) << c.name;
    // Without the option record the option columns are empty; the COT lines are the chart's.
    EXPECT_EQ(DataCellText(chart, sets, 1, ColumnOf(sets, L"Premium"), nullptr), L"");
    for (int row = 1; row <= n; ++row)
        EXPECT_FLOAT_EQ(std::stof(platform::WideToUtf8(DataCellText(chart, sets, row, ColumnOf(sets, L"COT 2")))),
                        chart.GetCOTValue(1, n - row))
            << "row " << row;
    // The export carries the option columns of the option it is given.
    const std::string csv = DataCsvText(chart, sets, option);
    EXPECT_NE(csv.find(platform::WideToUtf8(chart.FormatOptionPrice(7.0))), std::string::npos);

    // A strike the chain does not hold, or a spread chart, has no option record.
    chart.optionStrike = 500;
    EXPECT_EQ(FindDataOption(chart), nullptr);
    // The valid strike is put back before the type changes, so the null result that follows is due
    // to the spread type alone.
    chart.optionStrike = 400;
    chart.TYPE = chart::chart_type::kSpread;
    EXPECT_EQ(FindDataOption(chart), nullptr);
}

// The other studies are left as the chart has them, so only the front of the order and of the
// header is checked exactly.
TEST_F(DataTabChart, TheUsersColumnChoiceOrdersAndHidesGroups) {
    chart_->SetStudyShown(22, true);
    DataSetInfoArray sets(*chart_);
    // The dates are missing from the order list, so they follow the two named groups as the first
    // of the rest. Hiding them does not remove their descriptor: it stays at index 2.
    sets.Arrange({kStudyTypeBase + 22, kPriceDataSet}, {kDateDataSet});
    EXPECT_EQ(sets[0].GetLongName(), L"RSI");
    EXPECT_EQ(sets[1].GetType(), kPriceDataSet);
    EXPECT_EQ(sets[2].GetType(), kDateDataSet);
    for (int i = 0; i < sets.Count(); ++i) EXPECT_EQ(sets[i].GetOrder(), i);
    const std::vector<std::wstring> header = DataHeaderTexts(sets);
    ASSERT_GE(header.size(), 3u);
    // "Day" is at 0, the single RSI line at 1, and the price record starts at 2.
    EXPECT_EQ(header[1], L"RSI");
    EXPECT_EQ(header[2], L"Open");
    EXPECT_EQ(std::count(header.begin(), header.end(), L"Date"), 0);
    // The price columns after the indicator's still edit the prices.
    EXPECT_EQ(ApplyDataEdit(*chart_, sets, 1, 2, L"411"), DataEdit::Stored);
    // Grid column 2 is the first column of the price group, hence the open, although two columns
    // stand before it. Row 1 is bar 4.
    EXPECT_FLOAT_EQ(chart_->GetOpen(4), 411.0f);
}

// Saves a choice on one chart setup, then builds a second with another indicator, to show that
// places are stored by type and not as one list.
TEST_F(DataTabChart, EachGroupKeepsItsPlaceUnderItsOwnType) {
    for (int study = 0; study <= 39; ++study) chart_->SetStudyShown(study, false);
    EXPECT_FALSE(LoadDataSetPlace(kPriceDataSet).has_value()) << "nothing stored at first";

    // The user puts RSI first and hides the dates on a chart that shows RSI.
    chart_->SetStudyShown(22, true);
    {
        // The array lives only in this block, so whatever a later array knows of the choice must
        // come from the store.
        DataSetInfoArray sets(*chart_);
        // The dates are named in both lists: they take the last place and are hidden there, so the
        // place survives while they are not shown.
        sets.Arrange({kStudyTypeBase + 22, kPriceDataSet, kDateDataSet}, {kDateDataSet});
        ASSERT_TRUE(SaveDataColumnChoice(sets));
    }
    // `order` and `visible` count only when `has` is true. For a type without a stored place they
    // are fillers.
    struct Stored {
        const char* name;
        int type;
        bool has;
        int order;
        bool visible;
    };
    const Stored stored[] = {
        {"RSI first", kStudyTypeBase + 22, true, 0, true},
        {"prices second", kPriceDataSet, true, 1, true},
        {"dates last and hidden", kDateDataSet, true, 2, false},
        {"DMI was not on the chart", kStudyTypeBase + 6, false, 0, true},
    };
    for (const Stored& c : stored) {
        const std::optional<DataSetPlace> place = LoadDataSetPlace(c.type);
        ASSERT_EQ(place.has_value(), c.has) << c.name;
        // The check above has already matched `has`, so an empty place here is an expected one and
        // has nothing more to compare.
        if (!place) continue;
        EXPECT_EQ(place->order, c.order) << c.name;
        EXPECT_EQ(place->visible, c.visible) << c.name;
    }

    // Another chart shows DMI instead: its groups take their types' places, the
    // never placed DMI follows them, shown. Saving there leaves RSI's value alone.
    chart_->SetStudyShown(22, false);
    chart_->SetStudyShown(6, true);
    {
        DataSetInfoArray sets(*chart_);
        ASSERT_EQ(sets.Count(), 3);
        // The prices hold place 1 and the dates place 2, while place 0 belongs to RSI, which this
        // array lacks. The gap is closed: the prices move to index 0, the dates to 1, and DMI
        // follows at 2.
        EXPECT_EQ(sets[0].GetType(), kPriceDataSet);
        EXPECT_EQ(sets[1].GetType(), kDateDataSet);
        EXPECT_FALSE(sets[1].IsVisible());
        EXPECT_EQ(sets[2].GetType(), kStudyTypeBase + 6);
        EXPECT_TRUE(sets[2].IsVisible());
        EXPECT_EQ(DataHeaderTexts(sets)[1], L"Open");
        // The empty second list shows every group again, the dates included. DMI moves to 0, the
        // prices to 1 and the dates to 2.
        sets.Arrange({kStudyTypeBase + 6}, {});
        ASSERT_TRUE(SaveDataColumnChoice(sets));
    }
    EXPECT_EQ(LoadDataSetPlace(kStudyTypeBase + 22)->order, 0) << "RSI's place is its own";
    EXPECT_TRUE(LoadDataSetPlace(kDateDataSet)->visible) << "the dates are shown again";
    // RSI and DMI now both hold 0. Stored orders are unique within one saved array, but not across
    // all types.
    EXPECT_EQ(LoadDataSetPlace(kStudyTypeBase + 6)->order, 0);
}

TEST_F(DataTabChart, AChoiceStoredInOneValueByAnEarlierVersionStillHolds) {
    for (int study = 0; study <= 39; ++study) chart_->SetStudyShown(study, false);
    chart_->SetStudyShown(22, true);
    // RSI (shown), the prices (shown), the dates (hidden), each type as 4 bytes and a shown byte.
    const std::string legacy{"\x7A\0\0\0\x01\x01\0\0\0\x01\0\0\0\0\0", 15};
    // The single old value is written straight to the registry, since SaveDataSetPlace stores one
    // type at a time. Its length is passed along because the data contains zero bytes, at which a
    // C string would end.
    ASSERT_EQ(platform::GetRegistry().SetValue(platform::RegRoot::CurrentUser,
                                               "Software\\Velmor Software\\QVN5\\User Profile\\DataColumns",
                                               "DATA_COLUMNS", platform::RegType::Binary, legacy.data(),
                                               static_cast<std::uint32_t>(legacy.size())),
              platform::regerr::kSuccess);
    // Built after the value is written, because the constructor is what reads the stored places.
    const DataSetInfoArray sets(*chart_);
    ASSERT_EQ(sets.Count(), 3);
    EXPECT_EQ(sets[0].GetType(), kStudyTypeBase + 22);
    EXPECT_EQ(sets[1].GetType(), kPriceDataSet);
    EXPECT_EQ(sets[2].GetType(), kDateDataSet);
    EXPECT_FALSE(sets[2].IsVisible());
    // A value of a type's own wins over the old one.
    ASSERT_TRUE(SaveDataSetPlace(kDateDataSet, DataSetPlace{0, true}));
    // The dates, last and hidden in the old value, now come first and are shown. RSI and the
    // prices still have no value of their own.
    const DataSetInfoArray again(*chart_);
    EXPECT_EQ(again[0].GetType(), kDateDataSet);
    EXPECT_TRUE(again[0].IsVisible());
}

// Only the type is changed here, and the chart keeps its contract month. The type alone decides
// which columns the price group gets.
TEST_F(DataTabChart, SpreadChartShowsPointAndEquityThatCannotBeEdited) {
    chart_->TYPE = chart::chart_type::kSpread;
    const DataSetInfoArray sets(*chart_);
    const DataSetInfo* price = sets.PriceSet();
    // PriceSet gives null when there is no price group, so this must stop the test before the
    // pointer is used.
    ASSERT_NE(price, nullptr);
    ASSERT_EQ(price->GetColumnCount(), 2);
    EXPECT_EQ(price->GetColumnName(0), L"Point");
    EXPECT_EQ(price->GetColumnName(1), L"Equity");
    EXPECT_FALSE(IsDataColumnEditable(sets, ColumnOf(sets, L"Point")));
    EXPECT_FALSE(IsDataColumnEditable(sets, ColumnOf(sets, L"Equity")));
    // "Point" shows the close of the bar, though under another name and without taking edits.
    EXPECT_EQ(DataCellText(*chart_, sets, 1, ColumnOf(sets, L"Point")), chart_->FormatClose(4));
}

// Runs a table of edits on one chart, then repeats an edit after the columns have shifted.
TEST_F(DataTabChart, EditsOfTheGridReachTheBarRecords) {
    chart::OrvaChart& chart = *chart_;
    // Gives the table's last case an indicator column to type into.
    chart.SetStudyShown(22, true);
    DataSetInfoArray sets(chart);
    struct Case {
        const char* name;
        const wchar_t* column;
        int row;
        const wchar_t* text;
        DataEdit expected;
        // Reads the edited field back from the chart, so a refused edit can be shown to have left
        // the old value in place.
        float (*read)(const chart::OrvaChart&, int bar);
        float value;  // what the bar reads afterwards
    };
    auto open = [](const chart::OrvaChart& c, int bar) { return c.GetOpen(bar); };
    auto high = [](const chart::OrvaChart& c, int bar) { return c.GetHigh(bar); };
    auto close = [](const chart::OrvaChart& c, int bar) { return c.GetClose(bar); };
    auto volume = [](const chart::OrvaChart& c, int bar) { return c.GetVolume(bar); };
    auto interest = [](const chart::OrvaChart& c, int bar) { return c.GetOpenInterest(bar); };
    // The order of the cases matters, because each starts from what the earlier ones left: the
    // second open equals the first, and the refused 1e40, beyond the float limit of about 3.4e38,
    // finds the 0 stored before it. Volume and open interest of a bar are kept in the next record,
    // so row 3, bar 2, changes record 3. The newest bar has no next record, hence "Unchanged" and
    // a volume of 0.
    const std::vector<Case> cases{
        {"open of the newest bar", L"Open", 1, L"410.5", DataEdit::Stored, open, 410.5f},
        {"the same open again", L"Open", 1, L"410.5", DataEdit::Unchanged, open, 410.5f},
        {"negative high refused", L"High", 2, L"-1", DataEdit::Rebuild, high, 404.0f},
        {"text that is no price refused", L"Close", 2, L"abc", DataEdit::Rebuild, close, 403.0f},
        {"volume of an older bar", L"Vol", 3, L"  77", DataEdit::Stored, volume, 77.0f},
        {"volume that is no number reads 0", L"Vol", 4, L"x", DataEdit::Stored, volume, 0.0f},
        {"volume beyond a float refused", L"Vol", 4, L"1e40", DataEdit::Rebuild, volume, 0.0f},
        {"volume of the newest bar has no record", L"Vol", 1, L"5", DataEdit::Unchanged, volume, 0.0f},
        {"open interest", L"OI", 2, L"1234", DataEdit::Stored, interest, 1234.0f},
        {"date column takes nothing", L"Date", 1, L"1/1/2024", DataEdit::Rebuild, open, 410.5f},
        {"indicator column takes nothing", L"RSI", 1, L"50", DataEdit::Rebuild, open, 410.5f},
    };
    const int n = chart.GetBarCount();
    for (const Case& c : cases) {
        const int column = ColumnOf(sets, c.column);
        ASSERT_GE(column, 0) << c.name;
        EXPECT_EQ(ApplyDataEdit(chart, sets, c.row, column, c.text), c.expected) << c.name;
        // Checked after refused edits as well: the high of bar 3 must still be 404 after "-1".
        EXPECT_FLOAT_EQ(c.read(chart, n - c.row), c.value) << c.name;
    }

    // Hiding the dates shifts the price columns left; "High" still edits the high.
    sets.Arrange({}, {kDateDataSet});
    // With the dates hidden the columns run "Day", "Open", "High", so the high moves from 3 to 2.
    const int highColumn = ColumnOf(sets, L"High");
    EXPECT_EQ(highColumn, 2);
    EXPECT_EQ(ApplyDataEdit(chart, sets, 5, highColumn, L"999"), DataEdit::Stored);
    // Row 5 is the oldest bar, bar 0. The edit follows the column's place in the price group and
    // not the grid column.
    EXPECT_FLOAT_EQ(chart.GetHigh(0), 999.0f);
}

// Edits stay in memory until SaveChartBars is called, so the file is read once before the save and
// once after it.
TEST_F(DataTabChart, SaveWritesTheCorrectedBarsToTheDataFile) {
    const DataSetInfoArray sets(*chart_);
    ASSERT_EQ(ApplyDataEdit(*chart_, sets, 1, ColumnOf(sets, L"Close"), L"420.25"), DataEdit::Stored);
    // Row 3 is bar 2, whose open interest is kept in record 3. That is why record 3 is checked
    // after the save.
    ASSERT_EQ(ApplyDataEdit(*chart_, sets, 3, ColumnOf(sets, L"OI"), L"4321"), DataEdit::Stored);
    // Not saved yet: the file still holds the old bars.
    const auto before = Reload();
    EXPECT_FLOAT_EQ(before->FindContract("2024Z")->GetRecords().back().GetClose(), 404.0f);
    EXPECT_EQ(SaveChartBars(*chart_), "");
    const auto reread = Reload();
    const auto again = reread->FindContract("2024Z");
    // Still five records: saving replaces the bars of the contract and does not append to them.
    ASSERT_EQ(again->GetRecords().size(), 5u);
    EXPECT_FLOAT_EQ(again->GetRecords().back().GetClose(), 420.25f);
    EXPECT_FLOAT_EQ(again->GetRecords()[3].GetOpenInterest(), 4321.0f);
    // A record without edits must come through the rewrite as it was.
    EXPECT_FLOAT_EQ(again->GetRecords()[0].GetClose(), 400.0f);

    // A file that cannot be replaced (a folder holds its name) keeps nothing
    // silently: the failure is reported.
    std::filesystem::remove(dir_ / "31.fut");
    // The file has to be removed first, since a folder cannot be created under a name that a file
    // holds. The folder then blocks the save from putting a new file there.
    std::filesystem::create_directory(dir_ / "31.fut");
    EXPECT_NE(SaveChartBars(*chart_), "");
}

// The cases share one symbol and run in order. Going back to decimal before the last case is
// needed: with a fractional form already chosen, asking for fractional does nothing, even if the
// tick has changed since.
TEST_F(DataTabChart, PriceFormFollowsTheRadioPairAndTheTickSize) {
    struct Case {
        const char* name;
        float tick;
        bool fractional;
        bool changed;
        // A tick of 1/32 is 0.03125 and not below the limit, so it gives form 1. A tick of 1/64,
        // 0.015625, is below it and gives form 2.
        int form;  // the symbol's price form afterwards
    };
    const std::vector<Case> cases{
        {"decimal already chosen", 0.25f, false, false, 0},
        {"fractional for a tick of 1/32", 0.03125f, true, true, 1},
        {"fractional chosen again does nothing", 0.03125f, true, false, 1},
        {"back to decimal", 0.03125f, false, true, 0},
        {"tick of 1/64 gives the abbreviated form", 0.015625f, true, true, 2},
    };
    for (const Case& c : cases) {
        // Set before the call, because the tick decides which fractional form is taken.
        symbol_->SetTickSize(c.tick);
        const PriceFormOutcome out = ChoosePriceForm(*chart_, c.fractional);
        EXPECT_EQ(out.changed, c.changed) << c.name;
        EXPECT_EQ(out.writeError, "") << c.name;
        EXPECT_EQ(symbol_->GetPriceStyle(), c.form) << c.name;
        // The radio pair has one button for both fractional forms, so 1 and 2 both read 1.
        EXPECT_EQ(DataPriceFormChoice(*chart_), c.form != 0 ? 1 : 0) << c.name;
        // The form reached the symbol file.
        EXPECT_EQ(Reload()->GetPriceStyle(), c.form) << c.name;
    }
}

// Needs no chart, hence no fixture. The cases cover the characters that force quotes and the first
// characters that mark a formula.
TEST(DataTabCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
    struct Case {
        const char* name;
        std::string field;
        std::string expected;
    };
    // When both rules apply, the apostrophe goes in front and the quotes inside are still doubled.
    // A leading sign alone does not decide: "-4.25" and "+3" are plain numbers and stay bare,
    // while "-2+3" and a lone "-" are not numbers and are marked as text.
    const std::vector<Case> cases{
        {"plain", "412.25", "412.25"},
        {"empty", "", ""},
        {"comma", "1,234", "\"1,234\""},
        {"quote", "5\" tall", "\"5\"\" tall\""},
        {"line feed", "a\nb", "\"a\nb\""},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"blank only", " x ", " x "},
        // A text a spreadsheet would take for a formula is quoted and begins
        // with an apostrophe, so that it is read as the text it is.
        {"a spread's contract", "=1@C2026N:1@C2026Z", "\"'=1@C2026N:1@C2026Z\""},
        {"a formula", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"a plus first", "+A1", "\"'+A1\""},
        {"an at first", "@SUM(A1)", "\"'@SUM(A1)\""},
        {"a minus before text", "-2+3", "\"'-2+3\""},
        {"a tab first", "\tx", "\"'\tx\""},
        {"a negative number stays a number", "-4.25", "-4.25"},
        {"a signed whole number", "+3", "+3"},
        {"a lone minus", "-", "\"'-\""},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.field), c.expected) << c.name;
}

TEST_F(DataTabChart, ExportHoldsTheHeaderAndOneLinePerBarNewestFirst) {
    // With the indicators off, the header can be compared as one exact line.
    for (int study = 0; study <= 39; ++study) chart_->SetStudyShown(study, false);
    const DataSetInfoArray sets(*chart_);
    const std::string text = DataCsvText(*chart_, sets);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Cuts the text at each CR LF and moves `start` past it. A last line without a line end would
    // not be collected and would leave `start` short of the end of the text.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the text ends with a line end";
    // One header line and five bars.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Day,Date,Open,High,Low,Close,Vol,OI");
    // The first field is the bar's number, so 5 at the top and 1 at the bottom prove the order
    // from newest to oldest.
    EXPECT_EQ(lines[1].substr(0, 2), "5,");
    EXPECT_EQ(lines[5].substr(0, 2), "1,");
}

}  // namespace
}  // namespace orva::panel

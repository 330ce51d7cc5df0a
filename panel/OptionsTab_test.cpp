// The Options tab's lists without a window: the cell texts of a record's
// values, the date, title and note lines, and the three views on the sample
// book's options chain (rows, sorting, the strike history, the rates).
#include "panel/OptionsTab.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "panel/DataSetInfo.h"
#include "platform/NumberText.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"
#include "trading/OptionStrategy.h"

namespace orva::panel {
namespace {

// A notation the test can tell apart from plain numbers: "o" before the option price.
OptionNotation OptionsTestNotation() {
    OptionNotation n;
    // None of the expected cells in the table below carries a "p", so a value column that went
    // through the price notation instead of the option price notation fails on its first letter.
    n.price = [](double v) { return L"p" + platform::Utf8ToWide(platform::FixedText(v, 2)); };
    n.optionPrice = [](double v) { return L"o" + platform::Utf8ToWide(platform::FixedText(v, 3)); };
    // With a point value of 50, a price of 1.5 gives a dollar value of 1.5 * 50 = 75.00, which is
    // written plain, without either letter.
    n.pointValue = 50.0f;
    return n;
}

// One row of the cell table: a value column, the quote it reads and the exact text expected. An
// empty previous price means the first bar; strikeList picks the list whose rule for a change of 0
// applies.
struct OptionCellCase {
    const char* name;
    OptionValue value;
    OptionQuote quote;
    std::optional<float> previous;
    bool strikeList;
    std::wstring expected;
};

// Fixes the volatility and sensitivities so that a case varies only price, theoretical value and
// the estimated flag. The numbers need rounding or a sign to come out right: 0.456 becomes 0.46,
// 0.0123 becomes 0.01, and -0.25 keeps its minus after the "o".
OptionQuote OptionsQuote(float price, float theoretical, bool estimated) {
    OptionQuote q;
    q.price = price;
    q.theoretical = theoretical;
    q.impliedVolatility = 0.2534f;
    q.delta = 0.456f;
    q.gamma = 0.0123f;
    q.theta = -0.25f;
    q.vega = 0.5f;
    q.rho = 0.125f;
    q.estimated = estimated;
    return q;
}

TEST(OptionsTabCells, EachValueColumnWritesItsOwnText) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // This quote is estimated on purpose. Its volatility keeps the star in front of the replaced
    // value ("*0.00%"), while its gamma and theta are expected without one, so the star belongs to
    // certain columns and not to the whole record.
    OptionQuote noVol = OptionsQuote(2.0f, 2.0f, true);
    noVol.impliedVolatility = nan;
    noVol.theta = inf;
    noVol.gamma = inf;
    // Gamma stays at 0.0123 here and would be written 0.01 by itself. Only the delta of 0 turns it
    // into 0.00, which tells this case apart from the plain gamma case.
    OptionQuote flatDelta = OptionsQuote(2.0f, 2.0f, false);
    flatDelta.delta = 0.0f;
    // Prices are fractions a float holds exactly, so differences carry no rounding noise: 1.5 -
    // 1.25 is exactly 0.25 and 1.5 - 1.5 exactly 0, which the rule for an unchanged price depends
    // on. A negative difference keeps its minus inside the brackets: 1.0 - 1.5 gives (o-0.500).
    const OptionCellCase cases[] = {
        {"estimated premium has a star", OptionValue::Premium, OptionsQuote(1.5f, 1.25f, true), {}, false, L"*o1.500"},
        {"quoted premium has none", OptionValue::Premium, OptionsQuote(1.5f, 1.25f, false), {}, false, L"o1.500"},
        {"theoretical in option notation", OptionValue::Theoretical, OptionsQuote(1.5f, 1.25f, false), {}, false,
         L"o1.250"},
        {"dollar value is price times point value", OptionValue::DollarValue, OptionsQuote(1.5f, 1.25f, false), {},
         false, L"75.00"},
        {"no change on the first bar", OptionValue::Change, OptionsQuote(1.5f, 1.25f, false), {}, false, L""},
        {"change to the bar before", OptionValue::Change, OptionsQuote(1.5f, 1.25f, false), 1.25f, false, L"o0.250"},
        {"an unchanged price shows 0 by date", OptionValue::Change, OptionsQuote(1.5f, 1.25f, false), 1.5f, false,
         L"o0.000"},
        {"an unchanged price is empty by strike", OptionValue::Change, OptionsQuote(1.5f, 1.25f, false), 1.5f, true,
         L""},
        {"premium below theoretical in brackets", OptionValue::Diff, OptionsQuote(1.0f, 1.5f, false), {}, false,
         L"(o-0.500)"},
        {"premium above theoretical plain", OptionValue::Diff, OptionsQuote(1.5f, 1.25f, false), {}, false, L"o0.250"},
        {"volatility in percent with the star", OptionValue::IVol, OptionsQuote(1.5f, 1.25f, true), {}, false,
         L"*25.34%"},
        {"volatility that is no number shows 0", OptionValue::IVol, noVol, {}, false, L"*0.00%"},
        {"delta with the star", OptionValue::Delta, OptionsQuote(1.5f, 1.25f, true), {}, false, L"*0.46"},
        {"gamma two decimals", OptionValue::Gamma, OptionsQuote(1.5f, 1.25f, false), {}, false, L"0.01"},
        {"gamma 0 when the delta is 0", OptionValue::Gamma, flatDelta, {}, false, L"0.00"},
        {"infinite gamma shows 0", OptionValue::Gamma, noVol, {}, false, L"0.00"},
        {"theta in option notation", OptionValue::Theta, OptionsQuote(1.5f, 1.25f, false), {}, false, L"o-0.250"},
        {"infinite theta shows 0", OptionValue::Theta, noVol, {}, false, L"o0.000"},
        {"vega", OptionValue::Vega, OptionsQuote(1.5f, 1.25f, false), {}, false, L"o0.500"},
        {"rho", OptionValue::Rho, OptionsQuote(1.5f, 1.25f, false), {}, false, L"o0.125"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails, and the case name
    // tells which one it was.
    for (const OptionCellCase& c : cases) {
        EXPECT_EQ(OptionValueText(c.value, c.quote, c.previous, OptionsTestNotation(), c.strikeList), c.expected)
            << c.name;
    }
}

TEST(OptionsTabCells, TypeDateAndTitleTexts) {
    EXPECT_EQ(OptionTypeText('C'), L"Call");
    EXPECT_EQ(OptionTypeText('c'), L"Call");
    EXPECT_EQ(OptionTypeText('P'), L"Put");
    const auto day = marketdata::VDate::FromYmd(2014, 3, 5);  // a Wednesday
    // Sunday and Saturday are the two ends of the week, where a weekday index that is off by one
    // shows. The day is padded to two digits, and the blank before the comma is part of the text.
    EXPECT_EQ(trading::LongDateText(marketdata::VDate::FromYmd(2014, 3, 9)), L"Sunday, 09 of March , 2014");
    EXPECT_EQ(trading::LongDateText(marketdata::VDate::FromYmd(2014, 3, 8)), L"Saturday, 08 of March , 2014");
    // The days are calendar days from the bar's date to the expiration: 5 March plus 45 is 19
    // April, so the count also crosses a month end.
    EXPECT_EQ(OptionsDateLine(day, day + 45), L"Wednesday, 05 of March , 2014, Exp 45 days");
    EXPECT_EQ(OptionsTitle(OptionsView::Date, L"Corn Mar 2014"), L"Options Strikes in Corn Mar 2014 on");
    EXPECT_EQ(OptionsTitle(OptionsView::Strike, L"Corn Mar 2014"), L"Options Strike data in Corn Mar 2014 for");
    // The rates do not belong to one contract, so this title leaves the contract name out.
    EXPECT_EQ(OptionsTitle(OptionsView::Rate, L"Corn Mar 2014"), L"Periodic Interest Rates");
    // The counts are the leading columns plus the shared value columns: strike and type plus 11
    // make 13, the date plus 11 makes 12. A new OptionValue changes both, and also the column
    // numbers used in the tests below.
    EXPECT_EQ(OptionsDateColumns().size(), 13u);
    EXPECT_EQ(OptionsStrikeColumns().size(), 12u);
}

TEST(OptionsTabCells, InterestRateEntryIsAPercentFromZeroToHundred) {
    // Both bounds count as valid, and 100.01 lies just past the upper one. A blank and percent
    // sign may follow the number, other trailing text may not. "nan" matters because it compares
    // false with either bound, and 1e400 because it is too large for a double.
    struct {
        const wchar_t* text;
        std::optional<double> fraction;
    } const cases[] = {{L"2.5", 0.025}, {L"0", 0.0},          {L"100", 1.0},       {L"4 %", 0.04},
                       {L"100.01", {}}, {L"-1", {}},          {L"abc", {}},        {L"", {}},
                       {L"3x", {}},     {L"nan", {}},         {L"1e400", {}}};
    for (const auto& c : cases) {
        const std::optional<double> got = InterestRateFraction(c.text);
        // Must be fatal: if a rejected text were accepted, the next line would read an empty
        // optional.
        ASSERT_EQ(got.has_value(), c.fraction.has_value()) << platform::WideToUtf8(c.text);
        // Compares with a tolerance of a few units in the last place, since dividing a percent by
        // 100 need not give the same bits as the literal.
        if (got) EXPECT_DOUBLE_EQ(*got, *c.fraction) << platform::WideToUtf8(c.text);
    }
}

// Opens the sample book afresh for each test and points the model at its first daily chart that
// has options. A fatal failure in SetUp keeps the test body from running, so the tests use chart_
// without checking it.
class OptionsOnSampleBook : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(std::filesystem::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        for (document::BookChart* c : doc_.Charts()) {
            // The result can be null, so it is tested before ChartHasOptions and the chart type
            // are asked.
            chart::OrvaChart* object = document::ChartObjectOf(c);
            if (object && ChartHasOptions(object) && object->GetChartType() == chart::chart_type::kContractDaily) {
                chart_ = object;
                break;
            }
        }
        ASSERT_NE(chart_, nullptr) << "the sample book has a daily chart with options";
        model_.SetChart(chart_);
    }
    // Builds the expected premium directly from the option's record, without the model, so that
    // the model's cells are compared with an independent reading. The bar must have a record, as
    // the pointer is used unchecked.
    std::wstring Premium(const marketdata::OptionStrikeKey& key, int bar) const {
        const marketdata::VDataRecOption* r = chart_->optionsMonth->FindStrike(key.strike, key.type).GetAt(bar);
        return (r->IsEstimated() ? L"*" : L"") + chart_->FormatOptionPrice(r->GetPrice());
    }

    // Members are built in this order and destroyed in reverse, so the registry exists before the
    // document and outlives it. Keep it first.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    document::COrvaDoc doc_;
    // Points to a chart reached through doc_ and is not owned here; the model holds the same
    // pointer.
    chart::OrvaChart* chart_ = nullptr;
    OptionsTabModel model_;
};

TEST_F(OptionsOnSampleBook, DateViewListsTheChainAtTheCurrentBar) {
    model_.FillDateList();
    ASSERT_EQ(model_.DateRowCount(), chart_->optionsMonth->GetStrikeCount());
    const int bar = chart_->GetCurrentBar();
    // Bar 0 is the special case without a bar before it, so the cells are checked on a later one.
    ASSERT_GT(bar, 0);
    for (int row = 0; row < model_.DateRowCount(); ++row) {
        const marketdata::OptionStrikeKey key = *model_.DateRowKey(row);
        EXPECT_EQ(model_.DateCell(row, 0), chart_->FormatPrice(key.strike)) << row;
        EXPECT_EQ(model_.DateCell(row, 1), OptionTypeText(key.type)) << row;
        EXPECT_EQ(model_.DateCell(row, 2), Premium(key, bar)) << row;
        EXPECT_FALSE(model_.DateCell(row, 4).empty()) << "a dollar value for row " << row;
        // The 13 columns are numbered 0 to 12, which makes 13 the first number out of range.
        EXPECT_EQ(model_.DateCell(row, 13), L"") << "no column past the last";
    }
    // Ascending by strike, calls before puts.
    for (int row = 1; row < model_.DateRowCount(); ++row) {
        const auto& a = *model_.DateRowKey(row - 1);
        const auto& b = *model_.DateRowKey(row);
        // The comparison is strict, so the same strike and type listed twice would fail too. The
        // letters sort calls first because 'C' is less than 'P'.
        EXPECT_TRUE(a.strike < b.strike || (a.strike == b.strike && a.type < b.type)) << row;
    }
    EXPECT_EQ(model_.DateCell(model_.DateRowCount(), 0), L"") << "no row past the last";
}

TEST_F(OptionsOnSampleBook, SortingByTypeTurnsRoundAndValueColumnsDoNotSort) {
    model_.FillDateList();
    const int n = model_.DateRowCount();
    ASSERT_GE(n, 4);
    model_.ClickDateHeader(1);
    EXPECT_EQ(model_.SortColumn(), 1);
    EXPECT_TRUE(model_.SortAscending());
    EXPECT_EQ(model_.DateRowKey(0)->type, 'C');
    EXPECT_EQ(model_.DateRowKey(n - 1)->type, 'P');
    // Copied by value, because the next click sorts the rows again and a pointer from DateRowKey
    // would then show another option.
    const auto firstAscending = *model_.DateRowKey(0);
    model_.ClickDateHeader(1);
    EXPECT_FALSE(model_.SortAscending());
    EXPECT_EQ(model_.DateRowKey(0)->type, 'P');
    // The whole order is mirrored, strikes within a type included. Turning only the types round
    // would leave the calls in their old order at the end, with a different call in the last row.
    EXPECT_EQ(*model_.DateRowKey(n - 1), firstAscending) << "the order turned round";
    std::vector<marketdata::OptionStrikeKey> before;
    for (int i = 0; i < n; ++i) before.push_back(*model_.DateRowKey(i));
    model_.ClickDateHeader(2);  // "Premium"
    // A click on a value column must leave both the sort column and the rows alone, so the
    // complete order is compared with the copy taken before it.
    EXPECT_EQ(model_.SortColumn(), 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(*model_.DateRowKey(i), before[std::size_t(i)]) << i;
}

TEST_F(OptionsOnSampleBook, StrikeViewHistoryStartsAtTheFirstPrice) {
    model_.FillStrikeCombo();
    // One more than the options, for the prompt at item 0. Option items therefore start at 1.
    ASSERT_EQ(int(model_.ComboTexts().size()), chart_->optionsMonth->GetStrikeCount() + 1);
    EXPECT_EQ(model_.ComboTexts()[0], L"Select Strike Price");
    EXPECT_EQ(model_.ComboKey(0), nullptr);
    // Reports false because no row for the last bar was made, and the list stays empty.
    EXPECT_FALSE(model_.FillStrikeHistory(0)) << "the prompt lists nothing";
    EXPECT_EQ(model_.StrikeRowCount(), 0);
    const marketdata::OptionStrikeKey key = *model_.ComboKey(1);
    EXPECT_EQ(model_.ComboTexts()[1], chart_->FormatPrice(key.strike) + L" " + OptionTypeText(key.type));
    EXPECT_TRUE(model_.FillStrikeHistory(1));
    ASSERT_GT(model_.StrikeRowCount(), 0);
    marketdata::VDataSetOptions& set = chart_->optionsMonth->FindStrike(key.strike, key.type);
    // Counts the leading bars priced 0 from the records themselves. The loop relies on the option
    // having a price somewhere, which the non-empty history checked above implies.
    int first = 0;
    while (set.GetAt(first)->GetPrice() == 0.0f) ++first;
    EXPECT_EQ(model_.StrikeRowBar(0), first);
    // Bars after the first price are all listed, even if a later one were priced 0. With 250 bars
    // and a first price on bar 40 there are 210 rows: row 0 is bar 40 and row 209 is bar 249.
    EXPECT_EQ(model_.StrikeRowCount(), chart_->GetBarCount() - first);
    const int last = model_.StrikeRowCount() - 1;
    int y = 0, m = 0, d = 0;
    chart_->GetBarDate(model_.StrikeRowBar(last)).GetYmd(y, m, d);
    EXPECT_EQ(model_.StrikeCell(last, 0), platform::Utf8ToWide(platform::IntegerText(m, 2) + "/" +
                                                                platform::IntegerText(d, 2) + "/" + std::to_string(y)));
    // The premium is column 1 here but column 2 in the by-date list, which has a type column
    // before it.
    EXPECT_EQ(model_.StrikeCell(last, 1), Premium(key, model_.StrikeRowBar(last)));
    EXPECT_EQ(model_.StrikeRowOfBar(model_.StrikeRowBar(last)), last);
    // The rates pointer may be null for this view, since its cells come from the chart.
    const std::wstring copied = model_.RowsText(OptionsView::Strike, {0, long(last)}, nullptr);
    EXPECT_EQ(copied.substr(0, model_.StrikeCell(0, 0).size() + 1), model_.StrikeCell(0, 0) + L"\t");
    EXPECT_EQ(copied.substr(copied.size() - 2), L"\r\n");
}

// Reads comma-separated text the way a spreadsheet does: quoted fields may
// hold commas and doubled quotes; records end with CR LF.
std::vector<std::vector<std::string>> OptionsReadCsv(const std::string& text) {
    // Starts with one record holding one empty field, so that characters can be appended at once.
    // Empty text therefore still yields a field to read at [0][0].
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote has to be tested before a closing one. In "a""b" the middle pair
            // adds a single quote to the field and the extra step skips its second half, giving
            // a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') records.back().back() += '"', ++i;
            else if (c == '"') quoted = false;
            else records.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            // A new record opens only if text follows the line end. Otherwise the CR LF after the
            // last line would add an empty record and the record counts below would be one too
            // high.
            if (i + 1 < text.size()) records.emplace_back(1);
        } else {
            records.back().back() += c;
        }
    }
    return records;
}

TEST_F(OptionsOnSampleBook, ExportWritesTheChainOrOneOptionsHistoryAsTheListsShowThem) {
    const std::vector<std::wstring> choices = OptionsExportChoices(chart_);
    model_.FillDateList();
    model_.FillStrikeCombo();
    // The sizes agree because choice 0 takes the place of the combo's prompt. Choice i and combo
    // item i are thus the same option for i of 1 or more, which the history part below uses.
    ASSERT_EQ(choices.size(), model_.ComboTexts().size()) << "the chain, then one history per option";
    const std::string header = "Date,Strike,Type,Premium,Theoretical,$ Value,Change,Diff,IVol,Delta,Gamma,Theta,Vega,Rho";
    int y = 0, m = 0, d = 0;
    chart_->GetBarDate(chart_->GetCurrentBar()).GetYmd(y, m, d);
    const std::string today =
        platform::IntegerText(m, 2) + "/" + platform::IntegerText(d, 2) + "/" + std::to_string(y);
    EXPECT_EQ(choices[0], L"Every option on " + platform::Utf8ToWide(today));
    EXPECT_EQ(choices[1], model_.ComboTexts()[1] + L" history");

    // The chain on the current bar, one record per option in the Date view's order.
    const std::string chain = OptionsCsvText(chart_, 0);
    ASSERT_EQ(chain.substr(0, header.size() + 2), header + "\r\n");
    const auto chainRecords = OptionsReadCsv(chain);
    // The extra record is the header, so row r of the list is record r + 1.
    ASSERT_EQ(int(chainRecords.size()), model_.DateRowCount() + 1);
    for (int row = 0; row < model_.DateRowCount(); ++row) {
        const auto& record = chainRecords[std::size_t(row) + 1];
        // The 14 fields are the date and the 13 columns of the by-date list, so list column c is
        // field c + 1. The check is fatal because the fields are indexed next.
        ASSERT_EQ(record.size(), 14u) << row;
        EXPECT_EQ(record[0], today) << row;
        // A cell that could be read as a formula (a change of -1-2/8) keeps
        // the apostrophe the export marks it with as text.
        for (int c = 0; c < 13; ++c)
            EXPECT_EQ(record[std::size_t(c) + 1],
                      OptionsReadCsv(CsvField(platform::WideToUtf8(model_.DateCell(row, c))))[0][0])
                << row << "," << c;
    }

    // The last option's whole history, oldest bar first.
    const int item = int(choices.size()) - 1;
    ASSERT_TRUE(model_.FillStrikeHistory(item));
    const auto history = OptionsReadCsv(OptionsCsvText(chart_, item));
    ASSERT_EQ(int(history.size()), model_.StrikeRowCount() + 1);
    EXPECT_EQ(history[0].size(), 14u);
    const marketdata::OptionStrikeKey key = *model_.ComboKey(item);
    for (int row = 0; row < model_.StrikeRowCount(); ++row) {
        const auto& record = history[std::size_t(row) + 1];
        ASSERT_EQ(record.size(), 14u) << row;
        EXPECT_EQ(record[0], platform::WideToUtf8(model_.StrikeCell(row, 0))) << row;
        EXPECT_EQ(record[1], platform::WideToUtf8(chart_->FormatPrice(key.strike))) << row;
        EXPECT_EQ(record[2], platform::WideToUtf8(OptionTypeText(key.type))) << row;
        // The by-strike list has no strike or type column. The export inserts both after the date,
        // which moves the premium from list column 1 to field 3.
        EXPECT_EQ(record[3], platform::WideToUtf8(model_.StrikeCell(row, 1))) << row;
    }
    // The history runs to the chart's last bar, so this also relies on the sample chart's current
    // bar being its last.
    EXPECT_EQ(history.back()[0], today) << "the history reaches the current bar";

    // Choices not offered write nothing.
    EXPECT_EQ(OptionsCsvText(chart_, int(choices.size())), "");
    EXPECT_EQ(OptionsCsvText(chart_, -1), "");
    EXPECT_EQ(OptionsCsvText(nullptr, 0), "");
    EXPECT_TRUE(OptionsExportChoices(nullptr).empty());
}

TEST_F(OptionsOnSampleBook, NoteFollowsTheChartAndItsExpiration) {
    EXPECT_EQ(OptionsNote(false, chart_), std::nullopt) << "no book: unchanged";
    EXPECT_EQ(OptionsNote(true, nullptr), std::optional<std::wstring>(L"* No chart open"));
    const marketdata::VDate expiration = chart_->GetOptionsExpirationDate();
    const int keepBar = chart_->GetCurrentBar();
    // Bar numbers around the expiration, -1 where there is none. "before" is overwritten until it
    // holds the last earlier bar, while "after" keeps the first later one.
    int before = -1, after = -1, on = -1;
    for (int i = 0; i < chart_->GetBarCount(); ++i) {
        const auto date = chart_->GetBarDate(i);
        if (date < expiration) before = i;
        if (date == expiration) on = i;
        if (date > expiration && after < 0) after = i;
    }
    // Only a bar before the expiration is required. Whether the chart has bars on or after that
    // day depends on the sample data, so those notes are checked only when such a bar exists.
    ASSERT_GE(before, 0);
    chart_->SetCurrentBar(before);
    EXPECT_EQ(OptionsNote(true, chart_), std::optional<std::wstring>(L"* Black & Scholes estimate"));
    if (after >= 0) {
        chart_->SetCurrentBar(after);
        EXPECT_EQ(OptionsNote(true, chart_), L"* Options expired on: " + chart_->GetOptionsExpirationText());
    }
    if (on >= 0) {
        chart_->SetCurrentBar(on);
        EXPECT_EQ(OptionsNote(true, chart_), std::nullopt) << "expiring on the current bar: unchanged";
    }
    // Puts the bar back before the chart type is changed, so the next check differs from the
    // original state in the type alone.
    chart_->SetCurrentBar(keepBar);
    const int type = chart_->TYPE;
    // Any type other than daily would do here; the old value is restored right after the check.
    chart_->TYPE = chart::chart_type::kContractDaily + 1;
    EXPECT_EQ(OptionsNote(true, chart_), std::optional<std::wstring>(L"* Options are available on daily charts."));
    chart_->TYPE = type;
}

TEST_F(OptionsOnSampleBook, ViewFallsBackToRatesWithoutOptions) {
    model_.SetView(OptionsView::Strike);
    EXPECT_EQ(model_.ShownView(chart_), OptionsView::Strike);
    EXPECT_EQ(model_.ShownView(nullptr), OptionsView::Rate);
    EXPECT_EQ(model_.GetView(), OptionsView::Strike) << "the chosen view is kept";
    // No contract has been remembered yet, so the first call reports a change and stores the key.
    // Asking has this side effect, which is why the same question then gives false.
    EXPECT_TRUE(model_.TakeContractChange());
    EXPECT_FALSE(model_.TakeContractChange()) << "the same contract again";
}

TEST_F(OptionsOnSampleBook, RatesAreAddedReplacedAndDeletedNewestFirst) {
    marketdata::VDataSetInterestRate& rates = marketdata::TheSymbolDatabase().GetInterestRates();
    // The rates belong to the database that other tests share. This must be a copy, not a
    // reference, because Clear empties the set on the next line and the copy is what fills it
    // again at the end.
    const marketdata::VDataSetInterestRate::Map keep = rates.Rates();
    rates.Clear();
    const auto d1 = marketdata::VDate::FromYmd(2013, 1, 2);
    const auto d2 = marketdata::VDate::FromYmd(2013, 6, 3);
    const auto d3 = marketdata::VDate::FromYmd(2014, 2, 4);
    // Added out of date order, so the newest-first rows cannot come from the order of the calls:
    // d3 lands in row 0, d2 in row 1 and d1 in row 2. AddRate also refreshes the rows, as no
    // FillRateList call is made here.
    model_.AddRate(rates, d2, 0.0125);
    model_.AddRate(rates, d1, 0.02);
    model_.AddRate(rates, d3, 0.03);
    ASSERT_EQ(model_.RateRowCount(), 3);
    EXPECT_EQ(model_.RateRowDate(0), d3);
    EXPECT_EQ(model_.RateRowDate(2), d1);
    // Stored as a fraction and shown in percent with two decimals and no sign: 0.0125 * 100 =
    // 1.25.
    EXPECT_EQ(model_.RateCell(rates, 1, 1), L"1.25");
    EXPECT_EQ(model_.RateCell(rates, 0, 0), platform::Utf8ToWide(d3.Format(0)));
    model_.AddRate(rates, d2, 0.045);
    EXPECT_EQ(model_.RateRowCount(), 3) << "a date that has a rate gets the new one";
    EXPECT_EQ(model_.RateCell(rates, 1, 1), L"4.50");
    EXPECT_EQ(model_.RowsText(OptionsView::Rate, {1}, &rates),
              platform::Utf8ToWide(d2.Format(0)) + L"\t4.50\r\n");
    // The row numbers refer to the list as it stood before the call. If rows moved up after each
    // removal, row 1 would then mean the third rate and one rate would be left over.
    model_.DeleteRates(rates, {0, 1, 2});
    EXPECT_EQ(model_.RateRowCount(), 0) << "three selected rates go after one question";
    EXPECT_EQ(rates.Count(), 0);
    // The set is empty at this point, so storing the saved rates one by one brings back its
    // earlier content.
    for (const auto& [date, rate] : keep) rates.SetRecord(rate);
}

}  // namespace
}  // namespace orva::panel

// The Charts, Notes and COT pages' logic on the real sample book: the chart
// list and the choice of a chart, the notes written to the current chart and
// kept through a save and a reopen, the COT rows of the current commodity.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/DocTesting.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VSymbolFutures.h"
#include "panel/ChartsList.h"
#include "panel/CotTable.h"
#include "panel/NotesPane.h"
#include "platform/Registry.h"
#include "sampledata/SampleBook.h"
#include "sampledata/SampleDatabaseTesting.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"

namespace orva::panel {
namespace {

namespace fs = std::filesystem;

// Narrows character by character, just to print contract texts in failure messages.
std::string Utf8Of(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Null for a null chart and also when the chart's symbol is not a futures symbol, so callers can
// test a single pointer.
const marketdata::VSymbolFutures* FuturesOf(const chart::OrvaChart* chart) {
    return chart ? dynamic_cast<const marketdata::VSymbolFutures*>(chart->GetSymbol()) : nullptr;
}
using document::BookChart;
using document::COrvaDoc;

// Opens the sample book afresh for each test. The members are built in the order declared, so the
// in-memory registry and the prompter exist before the document does and are destroyed after it.
class PanelOnSampleBook : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use the current
    // chart without checking it again.
    void SetUp() override {
        ASSERT_NE(sampledata::test::SharedSampleDatabase(), nullptr);
        ASSERT_TRUE(doc_.OpenBookFile(fs::path(ORVA_SAMPLE_DATA_DIR) / sampledata::kSampleBookName));
        ASSERT_GE(doc_.GetChartCount(), 4);
        ASSERT_NE(doc_.GetCurrentChart(), nullptr);
    }
    // The position in Charts() is the row number that ChooseChart takes and CurrentChartRow
    // returns; -1 means that the chart is not in the book.
    int RowOf(const BookChart* chart) const {
        const auto charts = doc_.Charts();
        for (std::size_t i = 0; i < charts.size(); ++i)
            if (charts[i] == chart) return static_cast<int>(i);
        return -1;
    }
    // Null when the book has no chart of the type, so a test has to check the result before it
    // reads through it.
    BookChart* FirstOfType(int type) const {
        for (BookChart* c : doc_.Charts())
            if (c->GetChartType() == type) return c;
        return nullptr;
    }

    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    COrvaDoc doc_;
};

TEST_F(PanelOnSampleBook, ChartsListShowsEveryChartInBookOrder) {
    const std::vector<TextRow> rows = ChartRows(doc_);
    const auto charts = doc_.Charts();
    ASSERT_EQ(rows.size(), charts.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The width is asserted before the cells are read, since a row with too few cells would be
        // indexed past its end.
        ASSERT_EQ(rows[i].size(), ChartsListColumns().size());
        EXPECT_EQ(rows[i][0], charts[i]->GetContractText()) << i;
        EXPECT_FALSE(rows[i][1].empty()) << "commodity name of row " << i;
        EXPECT_EQ(rows[i][2], ChartKindText(charts[i]->GetChartType())) << i;
    }
    EXPECT_EQ(CurrentChartRow(doc_), RowOf(doc_.GetCurrentChart()));
}

TEST_F(PanelOnSampleBook, ChoosingAChartMakesItCurrentAndMarksTheBook) {
    document::test::RecordingView view(doc_);
    BookChart* before = doc_.GetCurrentChart();
    BookChart* other = FirstOfType(chart::chart_type::kSpread);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, before);
    // The book must start unmodified, or the later check that choosing a chart sets the flag would
    // prove nothing.
    ASSERT_FALSE(doc_.IsModified());

    // Three choices are refused: the row already current, a row below the range, and the chart
    // count itself, which is one past the last row. None of them may mark the book or send a hint
    // to the views.
    EXPECT_FALSE(ChooseChart(doc_, RowOf(before))) << "the current chart again changes nothing";
    EXPECT_FALSE(ChooseChart(doc_, -1));
    EXPECT_FALSE(ChooseChart(doc_, doc_.GetChartCount()));
    EXPECT_FALSE(doc_.IsModified());
    EXPECT_TRUE(view.hints.empty());

    ASSERT_TRUE(ChooseChart(doc_, RowOf(other)));
    EXPECT_EQ(doc_.GetCurrentChart(), other);
    EXPECT_EQ(CurrentChartRow(doc_), RowOf(other));
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_TRUE(document::ChartObjectOf(other)->keepDrawStart);
    // Exactly one hint is expected, which also shows that the refused calls above sent none.
    EXPECT_EQ(view.Count(document::hint::kCurrentChanged), 1) << "the chart window hears the change";
}

TEST_F(PanelOnSampleBook, NotesFollowTheCurrentChartAndSurviveSaveAndReopen) {
    BookChart* first = doc_.GetCurrentChart();
    EXPECT_EQ(NotesOf(&doc_), document::ChartObjectOf(first)->NOTES);
    EXPECT_EQ(NotesOf(nullptr), L"");
    EXPECT_FALSE(StoreNotes(nullptr, L"lost"));

    // The text mixes a line break, a tab, an accented letter and the euro sign, which lies outside
    // Latin-1, so a save that narrowed or trimmed the notes would show up in the comparison after
    // the reopen.
    const std::wstring text = L"Watch the March low.\r\nTab\there, \u00e9t\u00e9 and \u20ac kept as typed";
    // Storing the text that is already there still returns true. The return value says that there
    // was a chart to take the notes, and the modified flag says whether they changed.
    ASSERT_TRUE(StoreNotes(&doc_, NotesOf(&doc_)));
    EXPECT_FALSE(doc_.IsModified()) << "the same text again changes nothing";
    ASSERT_TRUE(StoreNotes(&doc_, text));
    EXPECT_EQ(document::ChartObjectOf(first)->NOTES, text);
    EXPECT_TRUE(doc_.IsModified()) << "typed notes are asked about on close, never lost";

    BookChart* other = FirstOfType(chart::chart_type::kSpread);
    // Switching charts before the save shows that the notes stay with the chart they were typed
    // for and do not move with the page.
    ASSERT_TRUE(ChooseChart(doc_, RowOf(other)));
    EXPECT_EQ(NotesOf(&doc_), document::ChartObjectOf(other)->NOTES) << "the page shows the new chart's notes";

    orva::test::TempDir dir;
    const fs::path saved = dir / "Noted.qvn";
    ASSERT_TRUE(doc_.SaveBookFile(saved));
    COrvaDoc reopened;
    ASSERT_TRUE(reopened.OpenBookFile(saved));
    // The reopened document holds chart objects of its own, so the chart is found again by its
    // contract key and not by the old pointer.
    BookChart* again = reopened.FindChartByName(first->GetContractKey());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(document::ChartObjectOf(again)->NOTES, text);
}

TEST_F(PanelOnSampleBook, CotRowsOfTheCurrentCommodityStayForASpreadChart) {
    BookChart* daily = doc_.GetCurrentChart();
    ASSERT_EQ(daily->GetChartType(), chart::chart_type::kContractDaily);
    const marketdata::VSymbolFutures* symbol = FuturesOf(document::ChartObjectOf(daily));
    ASSERT_NE(symbol, nullptr);
    ASSERT_FALSE(symbol->GetCotSet().Rows().empty()) << "the sample data has reports";

    CotPane pane;
    pane.Refresh(&doc_);
    ASSERT_TRUE(pane.IsFilled());
    ASSERT_EQ(pane.Rows().size(), symbol->GetCotSet().Rows().size()) << "every report, whatever the chart's range";
    // The row texts depend on the chart's COT_DATA setting, so the expected row is built with the
    // same choice as the pane's.
    const bool withOptions = document::ChartObjectOf(daily)->settings.COT_DATA != 0;
    // The pane's first row must be the last entry of the ordered report set, so the list starts
    // from the end of the set.
    EXPECT_EQ(pane.Rows().front(), CotRowTexts(symbol->GetCotSet().Rows().rbegin()->second, withOptions));
    const std::vector<TextRow> before = pane.Rows();

    ASSERT_TRUE(ChooseChart(doc_, RowOf(FirstOfType(chart::chart_type::kSpread))));
    // With the flag cleared, the rows have to stay because the chart is a spread, and not because
    // the pane still counts as filled.
    pane.ClearFilled();
    pane.Refresh(&doc_);
    EXPECT_EQ(pane.Rows(), before) << "a spread chart leaves the rows of the previous commodity";
    pane.ClearFilled();
    // SetDocument must keep the rows in the same way as Refresh does.
    pane.SetDocument(&doc_);
    EXPECT_EQ(pane.Rows(), before);

    // A pane that never had a document accepts null in both calls, stays empty and does not count
    // as filled.
    CotPane empty;
    empty.Refresh(nullptr);
    empty.SetDocument(nullptr);
    EXPECT_TRUE(empty.Rows().empty());
    EXPECT_FALSE(empty.IsFilled());
}

TEST_F(PanelOnSampleBook, CotRowsFollowAChartSwitchMadeWhileThePageWasHidden) {
    // The page filled for one commodity, then the user switched charts while
    // another tab was shown (no hint cleared the flag): showing the page again
    // lists the new commodity's reports.
    CotPane pane;
    pane.Refresh(&doc_);
    ASSERT_TRUE(pane.IsFilled());
    const std::vector<TextRow> first = pane.Rows();
    BookChart* other = nullptr;
    // Looks for a chart of another commodity that has reports, leaving out spreads and long-term
    // monthly charts. Different symbol pointers stand for different commodities. There is no
    // break, so the last match in the book is taken.
    for (BookChart* c : doc_.Charts()) {
        const chart::OrvaChart* oc = document::ChartObjectOf(c);
        if (c->GetChartType() != chart::chart_type::kSpread && c->GetChartType() != chart::chart_type::kLongTermMonthly &&
            FuturesOf(oc) && FuturesOf(oc) != FuturesOf(document::ChartObjectOf(doc_.GetCurrentChart())) &&
            !FuturesOf(oc)->GetCotSet().Rows().empty())
            other = c;
    }
    ASSERT_NE(other, nullptr) << "the sample book has a second commodity with reports";
    // Both charts have computed their COT series (their COT study was shown).
    document::ChartObjectOf(doc_.GetCurrentChart())->ComputeCOT();
    document::ChartObjectOf(other)->ComputeCOT();
    ASSERT_TRUE(document::ChartObjectOf(other)->caches.cotComputed);
    ASSERT_TRUE(ChooseChart(doc_, RowOf(other)));
    // ClearFilled is deliberately not called before this refresh: the pane has to notice the new
    // commodity while it still counts as filled.
    pane.Refresh(&doc_);
    EXPECT_EQ(pane.Rows().size(), FuturesOf(document::ChartObjectOf(other))->GetCotSet().Rows().size());
    // Two commodities could have equally many reports, so the contents are compared as well as the
    // count.
    EXPECT_NE(pane.Rows(), first);
}

}  // namespace
}  // namespace orva::panel

namespace orva::panel {
namespace {

// Runs one document through four sort orders in turn. Each order has to be stored, applied to the
// book and announced to the views once.
TEST_F(PanelOnSampleBook, SortingTheChartListStoresTheOrderAndSortsTheBook) {
    document::test::RecordingView view(doc_);
    struct Case {
        const char* name;
        ChartsSort sort;
    };
    const Case cases[] = {{"by group, descending", {1, false}},
                          {"by exchange", {2, true}},
                          {"by contract, descending", {3, false}},
                          {"by name", {0, true}}};
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of 1 below belongs to this sort alone.
        view.hints.clear();
        SetChartsSort(doc_, c.sort);
        const ChartsSort stored = StoredChartsSort();
        EXPECT_EQ(stored.key, c.sort.key) << c.name;
        EXPECT_EQ(stored.ascending, c.sort.ascending) << c.name;
        const auto charts = doc_.Charts();
        // Checking neighbours is enough: when no chart compares greater than the one after it, the
        // whole list is in order. CompareCharts has to take the stored direction into account,
        // because the same check serves the descending cases.
        for (std::size_t i = 1; i < charts.size(); ++i)
            EXPECT_LE(COrvaDoc::CompareCharts(charts[i - 1], charts[i]), 0)
                << c.name << ": " << Utf8Of(charts[i - 1]->GetContractText()) << " before "
                << Utf8Of(charts[i]->GetContractText());
        EXPECT_EQ(view.Count(123123), 1) << c.name << ": the chart lists hear of it";
    }
    EXPECT_EQ(SortDirectionText(true), L"Ascending");
    EXPECT_EQ(SortDirectionText(false), L"Descending");
}

TEST_F(PanelOnSampleBook, OpenChartNeedsAnActiveBook) {
    BookChart* spread = FirstOfType(chart::chart_type::kSpread);
    ASSERT_NE(spread, nullptr);
    // A missing book and a missing chart are both refused, and neither may mark the open book as
    // modified.
    EXPECT_FALSE(OpenChart(nullptr, spread->GetContractKey()));
    EXPECT_FALSE(OpenChartOf(&doc_, nullptr));
    EXPECT_FALSE(doc_.IsModified());
    EXPECT_TRUE(OpenChartOf(&doc_, spread));
    EXPECT_EQ(doc_.GetCurrentChart(), spread);
    EXPECT_TRUE(doc_.IsModified());
}

}  // namespace
}  // namespace orva::panel

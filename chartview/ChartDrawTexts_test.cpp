/*
 * Checks the text lines ChartDraw writes over a chart by letting it draw on a RecordingSurface and
 * comparing the recorded strings, positions and colours. A fixture fills a chart or a whole book,
 * the test sets the painter's fields, and one draw call follows. legendLine links the lines: the
 * header, hedge and net position lines take the row it names and move it on by one when they
 * write, while the crop costs use rows of their own. Stored program settings go to a
 * ScopedMemoryRegistry, which has to exist before they are written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chartview/ChartDraw.h"
#include "chartview/ChartDrawTesting.h"
#include "platform/RecordingSurface.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "chart/ChartTestFixtures.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VSymbolDatabase.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "testsupport/TempDir.h"
#include "trading/OrvaAccount.h"
#include "trading/TradingTestSymbols.h"

namespace orva::chartview {
namespace {

using orva::platform::BackgroundMode;
using orva::platform::DrawCall;
using orva::platform::MakeColor;
using orva::platform::RecordingSurface;

// The pane starts away from the origin, so a position measured from the surface's corner shows up:
// the first legend row must begin at (30, 12), not at (10, 2).
const Rect kPane{20, 10, 620, 410};
const Color kHudText = MakeColor(10, 20, 30);

/// Four bars with known prices; a bar's volume and open interest are those
/// of the record after it, so the last bar has none.
struct HeaderFixture {
    // painter keeps a plain pointer to f.chart, so f stands first and outlives it. A copied
    // fixture would still have its painter on the first one's chart.
    test::ChartFixture f{4};
    ChartDraw painter{true};

    HeaderFixture() {
        auto& r = f.month.Records();
        // The columns are open, high, low, close, volume and open interest. As volume is read one
        // record on, bar 0 shows 110 and 1010; the 100 and 1000 of record 0 stand in no expected
        // header.
        const float bars[4][6] = {
            {400.0f, 403.0f, 399.0f, 402.0f, 100, 1000},
            {402.0f, 405.0f, 401.0f, 404.0f, 110, 1010},
            {404.0f, 404.5f, 398.0f, 399.25f, 120, 1020},
            {399.0f, 400.0f, 390.0f, 391.5f, 130, 1030},
        };
        for (int i = 0; i < 4; ++i) {
            r[i].SetOpen(bars[i][0]);
            r[i].SetHigh(bars[i][1]);
            r[i].SetLow(bars[i][2]);
            r[i].SetClose(bars[i][3]);
            r[i].SetVolume(bars[i][4]);
            r[i].SetOpenInterest(bars[i][5]);
        }
        f.chart.settings.F9_TOGGLE = 1;
        f.chart.settings.COLOR_ONSCREEN_TEXT = kHudText;
        f.chart.settings.HUD_FONT.height = 90;
        f.chart.settings.HUD_FONT.SetFaceName(L"Arial");
        painter.chart = &f.chart;
        painter.panelRect = kPane;
    }
    // Formats through the chart's own FormatPrice, so the expected strings check which price
    // stands where without fixing its notation.
    std::string P(double price) const { return orva::platform::WideToUtf8(f.chart.FormatPrice(price)); }
    std::string Prices(int bar) const {
        const auto& c = f.chart;
        return "O: " + P(c.GetOpen(bar)) + "  H: " + P(c.GetHigh(bar)) + "  L: " + P(c.GetLow(bar)) +
               "  C: " + P(c.GetClose(bar));
    }
};

// One fixture serves the whole table, so each case sets its inputs anew. A pointed bar is shown
// when it is above 0 and not after the current bar; otherwise the header falls back to the current
// bar, which keeps a replay from showing bars still to come.
TEST(ChartDrawTextsTest, TheHeaderShowsThePointedOrTheCurrentBar) {
    HeaderFixture x;
    struct Case {
        const char* name;
        int current;
        int pointed;
        int shownBar;
        // False for bar 3, the last one: the VOL and OI fields are then left out, not shown as
        // zero.
        bool withVolume;
        // The shown bar's close less the close before it: for bar 1, 404 - 402 = 2. Bar 0 has no
        // bar before it and gives 0.
        double change;
        // The change over the previous close: 2 / 402 is 0.4975%, shown as 0.50%, and -4.75 / 404
        // is shown as -1.18%.
        const char* percent;
    };
    const Case cases[] = {
        {"current bar without volume: the short form", 3, -1, 3, false, 391.5 - 399.25, "-1.94%"},
        {"a pointed bar before the current one", 3, 1, 1, true, 2.0, "0.50%"},
        {"the pointed bar 0 is not taken", 2, 0, 2, true, 399.25 - 404.0, "-1.18%"},
        {"a pointed bar after the current one (replay)", 1, 3, 1, true, 2.0, "0.50%"},
        {"current bar 0: no change", 0, -1, 0, true, 0.0, "0.00%"},
        {"the pointed bar equals the current one", 2, 2, 2, true, 399.25 - 404.0, "-1.18%"},
    };
    for (const Case& c : cases) {
        x.f.chart.SetCurrentBar(c.current);
        x.painter.pointedBar = c.pointed;
        // DrawHeader moves legendLine on, so without this reset the second case would start on row
        // 2 and miss the position checked below.
        x.painter.legendLine = 1;
        RecordingSurface s;
        x.painter.DrawHeader(s);
        std::string expected = x.Prices(c.shownBar);
        if (c.withVolume) {
            // Bar 1 takes record 2, so VOL is 120 and OI is 1020. For bar 3 the index would be 4,
            // past the four bars, which is why withVolume guards the read.
            const auto& rec = x.f.month.Records()[static_cast<std::size_t>(c.shownBar + 1)];
            expected += " VOL: " + std::to_string(static_cast<int>(rec.GetVolume())) +
                        " OI: " + std::to_string(static_cast<int>(rec.GetOpenInterest()));
        }
        expected += " Chg: " + x.P(c.change) + " (" + c.percent + ")";
        // An ASSERT, because taking the first Text call below needs exactly one text to be there.
        ASSERT_EQ(s.Texts(), std::vector<std::string>{expected}) << c.name;
        const DrawCall& text = *s.CallsOf(DrawCall::Kind::Text)[0];
        EXPECT_EQ(text.points[0], (Point{kPane.left + 10, kPane.top + 2})) << c.name;
        EXPECT_EQ(text.textColor, kHudText) << c.name;
        EXPECT_EQ(text.backgroundMode, BackgroundMode::Transparent) << c.name;
        EXPECT_EQ(text.font.FaceName(), L"Arial") << c.name;
        EXPECT_EQ(x.painter.legendLine, 2) << c.name << ": the next legend line";
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
        // The text was written transparent, so Opaque here shows that the mode itself came back,
        // not just that saves and restores balance.
        EXPECT_EQ(s.GetBackgroundMode(), BackgroundMode::Opaque) << c.name << ": the state is restored";
    }
}

// A spread bar's open holds the legs' money difference, not a price: the
// header's O shows the spread's price, as its H, L and C do and as the chart
// draws it.
TEST(ChartDrawTextsTest, ASpreadHeaderShowsThePriceInEveryField) {
    HeaderFixture x;
    auto& bar = x.f.month.Records()[2];
    bar.SetOpen(-225.0f);  // the money difference of a -4.50 spread at $50 a point
    // High and low keep the fixture's 404.5 and 398, yet the expected line has -4.5 in H and L
    // too: for a spread the four fields follow the close.
    bar.SetClose(-4.5f);
    x.f.chart.TYPE = orva::chart::chart_type::kSpread;
    x.f.chart.SetCurrentBar(2);
    x.painter.pointedBar = -1;
    RecordingSurface s;
    x.painter.DrawHeader(s);
    ASSERT_EQ(s.Texts().size(), 1u);
    const std::string price = x.P(-4.5);
    // The closing blank ends the C field, so a longer number that merely starts with the same
    // digits does not pass.
    const std::string expected = "O: " + price + "  H: " + price + "  L: " + price + "  C: " + price + " ";
    EXPECT_EQ(s.Texts()[0].substr(0, expected.size()), expected) << s.Texts()[0];
}

TEST(ChartDrawTextsTest, ThePreviousCloseZeroGivesAZeroPercent) {
    HeaderFixture x;
    // Bar 2 then closes at 399.25 after a close of 0: the change is the full 399.25, but the
    // percentage has no divisor and must print as 0.00%, not as infinity.
    x.f.month.Records()[1].SetClose(0.0f);
    x.f.chart.SetCurrentBar(2);
    RecordingSurface s;
    x.painter.DrawHeader(s);
    ASSERT_EQ(s.Texts().size(), 1u);
    const std::string line = s.Texts()[0];
    EXPECT_NE(line.find(" Chg: " + x.P(399.25) + " (0.00%)"), std::string::npos) << line;
}

TEST(ChartDrawTextsTest, TheHeaderStandsOnTheNextLegendLineAndOnlyWithF9) {
    struct Case {
        const char* name;
        bool pricePainter;
        bool f9;
        int legendLine;
        // Also the number of rows legendLine moves: the third case goes from 3 to 4, the hidden
        // ones stay at 1.
        int expectedTexts;
    };
    const Case cases[] = {
        {"F9 off", true, false, 1, 0},
        {"panel painter", false, true, 1, 0},
        {"third legend line", true, true, 3, 1},
    };
    for (const Case& c : cases) {
        HeaderFixture x;
        // A painter gets its pane kind at construction, and the fixture's is a price painter, so
        // the panel case needs one built here.
        ChartDraw painter(c.pricePainter);
        painter.chart = &x.f.chart;
        painter.panelRect = kPane;
        painter.legendLine = c.legendLine;
        x.f.chart.settings.F9_TOGGLE = c.f9 ? 1 : 0;
        RecordingSurface s;
        painter.DrawHeader(s);
        ASSERT_EQ(static_cast<int>(s.Texts().size()), c.expectedTexts) << c.name;
        EXPECT_EQ(painter.legendLine, c.legendLine + c.expectedTexts) << c.name;
        if (c.expectedTexts == 1) {
            // The expected height is asked for the row before the draw, so a header that advanced
            // legendLine first and wrote on row 4 would fail.
            const int h = orva::platform::FontPixelHeight(x.f.chart.settings.HUD_FONT, 96);
            EXPECT_EQ(s.CallsOf(DrawCall::Kind::Text)[0]->points[0].y, painter.GetLegendLineY(c.legendLine, h))
                << c.name;
        }
    }
}

/// A book of full chart objects (the account sees only those): a chart of
/// the symbol's December 2014 month, current, and another daily chart of
/// March 2015 when asked; hedging switched as asked; a price painter of the
/// first chart with F9 on.
struct ChartTextsBook {
    // Members are destroyed in reverse order. The charts in doc are bound to these months and doc
    // is built on the factory, so doc has to stay below them.
    orva::chart::test::MonthFixture month;
    orva::chart::test::MonthFixture otherMonth;
    orva::document::test::FakeChartFactory factory;
    orva::document::COrvaDoc doc{factory};
    // Owned by doc; usable as long as the first chart stays in the book.
    orva::chart::OrvaChart* chart = nullptr;
    ChartDraw painter{true};

    ChartTextsBook(bool hedging, bool otherChart,
                   const orva::marketdata::SymbolTerms& terms = orva::chart::test::TestTerms())
        : month(terms), otherMonth(terms, 2015, 3) {
        orva::document::BookChart* first = Add(month);
        if (otherChart) Add(otherMonth);
        // Set after both inserts, so which chart is current does not depend on whether a second
        // one was added.
        doc.SetCurrentChart(first);
        doc.SetHedgingEnabled(hedging);
        chart = first->GetOrvaChart();
        chart->settings.F9_TOGGLE = 1;
        chart->settings.COLOR_ONSCREEN_TEXT = kHudText;
        chart->settings.HUD_FONT.height = 90;
        painter.chart = chart;
        painter.panelRect = kPane;
        // The lines tested with this book need the document: the hedging switch and the account's
        // figures are set there.
        painter.document = &doc;
    }
    // Fills the month before binding it. Ownership of the chart passes to the book chart and then
    // to doc, so the returned pointer must not be deleted.
    orva::document::BookChart* Add(orva::chart::test::MonthFixture& m) {
        m.AddWeekdayBars(4);
        auto c = std::make_unique<orva::chart::OrvaChart>();
        m.BindTo(*c);
        return doc.InsertChart(std::make_unique<orva::document::OrvaBookChart>(std::move(c)));
    }
};

TEST(ChartDrawTextsTest, TheHedgeLineSaysTheSideAndTheShareHedged) {
    struct Case {
        const char* name;
        bool hedging;
        int chartType;
        // 0 writes "/Sold" and 1 "/Bought"; 2 is outside both and leaves the side out while the
        // line still shows.
        std::int32_t side;
        bool otherChart;
        // A fraction, written as a rounded whole percentage without an upper bound: 0.666 becomes
        // 67% and 1.5 becomes 150%.
        double chartShare;
        // Appears when a second chart is in the book. Without one, the 0.25 of the first case is
        // set but the text ends after the chart's own share and a blank.
        double overallShare;
        const char* expected;  ///< null: no line
    };
    const int daily = orva::chart::chart_type::kContractDaily;
    const Case cases[] = {
        {"sold side", true, daily, 0, false, 0.5, 0.25, "% Hedged/Sold - This Chart: 50% "},
        {"bought side", true, daily, 1, false, 0.666, 0.25, "% Hedged/Bought - This Chart: 67% "},
        {"side 2", true, daily, 2, false, 0.0, 0.0, "% Hedged - This Chart: 0% "},
        {"another chart of the kind adds the overall share", true, daily, 0, true, 0.5, 0.254,
         "% Hedged/Sold - This Chart: 50% Overall: 25%"},
        {"more than hedged", true, daily, 0, true, 1.5, 1.2, "% Hedged/Sold - This Chart: 150% Overall: 120%"},
        {"hedging off", false, daily, 0, false, 0.5, 0.5, nullptr},
        {"a weekly chart", true, orva::chart::chart_type::kLongTermWeekly, 0, false, 0.5, 0.5, nullptr},
        {"a monthly chart", true, orva::chart::chart_type::kLongTermMonthly, 0, false, 0.5, 0.5, nullptr},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a side stored by one case does not reach the next.
        orva::platform::ScopedMemoryRegistry registry;
        orva::settings::SetProgVal(orva::settings::setting::HEDGING_SIDE, &c.side, sizeof c.side);
        ChartTextsBook book(c.hedging, c.otherChart);
        orva::trading::OrvaAccount& account = book.doc.GetAccount();
        account.symbolPositionValues.perContract[book.chart->GetContractKey()] = c.chartShare;
        // A decoy under another key: if the line took its share from the wrong entry, it would
        // read 90%.
        account.symbolPositionValues.perContract[orva::marketdata::ContractKey(1, "2014Z")] = 0.9;
        account.symbolPositionValues.overall = c.overallShare;
        book.chart->TYPE = c.chartType;
        book.painter.legendLine = 2;
        RecordingSurface s;
        book.painter.DrawHedgeInfo(s);
        // A hidden line must leave its row to the next one. The continue also keeps the null text
        // away from the std::string built below, which can't take it.
        if (c.expected == nullptr) {
            EXPECT_TRUE(s.Texts().empty()) << c.name;
            EXPECT_EQ(book.painter.legendLine, 2) << c.name;
            continue;
        }
        ASSERT_EQ(s.Texts(), std::vector<std::string>{c.expected}) << c.name;
        EXPECT_EQ(book.painter.legendLine, 3) << c.name << ": the line after the header";
        EXPECT_EQ(s.CallsOf(DrawCall::Kind::Text)[0]->textColor, kHudText) << c.name;
        EXPECT_EQ(s.CallsOf(DrawCall::Kind::Text)[0]->points[0].x, kPane.left + 10) << c.name;
        EXPECT_EQ(s.SaveDepth(), 0) << c.name;
    }
}

TEST(ChartDrawTextsTest, TheNetPositionLineShowsTheAccountsPositionOfTheCurrentChart) {
    struct Case {
        const char* name;
        bool hedging;
        bool f9;
        // The sign picks the word and the number is written without it: -2 reads "Short 2", while
        // 0 has no word. The part before the slash stays None, as the cases set nothing but
        // futures.
        std::int32_t netFutures;
        const char* expected;  ///< null: no line
    };
    const Case cases[] = {
        {"flat", true, true, 0, "Unpriced Net Position - This Chart: None / 0"},
        {"long futures", true, true, 3, "Unpriced Net Position - This Chart: None / Long 3"},
        {"short futures", true, true, -2, "Unpriced Net Position - This Chart: None / Short 2"},
        {"hedging off", false, true, 3, nullptr},
        {"F9 off", true, false, 3, nullptr},
    };
    for (const Case& c : cases) {
        orva::platform::ScopedMemoryRegistry registry;
        ChartTextsBook book(c.hedging, false);
        book.doc.GetAccount().chartNetFutures = c.netFutures;
        book.chart->settings.F9_TOGGLE = c.f9 ? 1 : 0;
        book.painter.legendLine = 3;
        RecordingSurface s;
        book.painter.DrawNetPosition(s);
        if (c.expected == nullptr) {
            EXPECT_TRUE(s.Texts().empty()) << c.name;
            EXPECT_EQ(book.painter.legendLine, 3) << c.name;
            continue;
        }
        ASSERT_EQ(s.Texts(), std::vector<std::string>{c.expected}) << c.name;
        EXPECT_EQ(book.painter.legendLine, 4) << c.name;
        const int h = orva::platform::FontPixelHeight(book.chart->settings.HUD_FONT, 96);
        EXPECT_EQ(s.CallsOf(DrawCall::Kind::Text)[0]->points[0],
                  (Point{kPane.left + 10, book.painter.GetLegendLineY(3, h)}))
            << c.name;
    }
}

TEST(ChartDrawTextsTest, CropUnitsArePerAcreForGrainsAndSingularOtherwise) {
    struct Case {
        const wchar_t* unit;
        // Decides together with the unit: "lbs" gives Acre for 121925 but lb for 4242, while "bu"
        // gives Acre even for 4242.
        std::int32_t symbol;
        // Outside the Acre cases a final s is dropped and other units stay whole. A lone "s"
        // becomes empty and an empty unit stays empty, so the shortening has to cope with lengths
        // 0 and 1.
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"bu", 4242, L"Acre"},     {L"lbs", 121925, L"Acre"}, {L"cwt", 271877, L"Acre"},
        {L"Tons", 4242, L"Ton"},    {L"lbs", 4242, L"lb"},     {L"cwt", 4242, L"cwt"},
        {L"", 4242, L""},           {L"s", 4242, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CropUnitText(c.unit, c.symbol), c.expected)
            << orva::platform::WideToUtf8(c.unit) << " of symbol " << c.symbol;
}

/// A corn symbol of the process-wide symbol database, registered once.
constexpr int kChartTextsCornId = 930401;
// The database lasts as long as the process, so the static initialiser does the work once; a
// repeated test run adds no second symbol.
void ChartTextsRegisterCorn() {
    static const bool registered = [] {
        orva::trading::test::TradingSymbols::Ensure();  // the database with its lifetime order
        // Static, so the folder is still there after the lambda returns; the registered symbol was
        // given its path.
        static orva::test::TempDir dir;
        orva::marketdata::SymbolTerms terms =
            orva::marketdata::test::Terms(kChartTextsCornId, "ZCT", "Corn test", "GRAINS", 50);
        terms.units = "Bushels";
        // This object has no database and just writes the terms to the folder. The second one,
        // tied to the database, reads that file back and is the one registered, so the write must
        // come before the load.
        orva::marketdata::VSymbolFutures written(nullptr, terms);
        written.SetFolder(dir.Path().string());
        written.WriteSymbolFile();
        auto loaded = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         dir.Path().string(), kChartTextsCornId);
        loaded->LoadSymbolFile();
        orva::marketdata::TheSymbolDatabase().AddSymbol(loaded, false);
        return true;
    }();
    (void)registered;
}

TEST(ChartDrawTextsTest, EachCropHedgeShowsItsCostAndProfitPerAcreAtTheTopRight) {
    ChartTextsRegisterCorn();
    orva::platform::ScopedMemoryRegistry registry;
    orva::marketdata::SymbolTerms terms = orva::chart::test::TestTerms(kChartTextsCornId);
    terms.units = "Bushels";
    ChartTextsBook book(true, false, terms);
    orva::chart::OrvaChart& chart = *book.chart;
    orva::trading::OrvaAccount& account = book.doc.GetAccount();
    orva::trading::HedgeInfo& north = account.GetOrCreateHedgeInfo(chart.GetContractKey(), L"North field");
    north.acres = 120;
    north.yieldPerAcre = 175;
    // A is shown as the cost and B as the profit, in whole dollars: 612.4 gives 612 and 1234.6
    // gives 1235. A loss such as -85.2 keeps the Profit label and reads -85.
    north.valuePerAcreA = orva::trading::Money::FromDollars(612.4);
    north.valuePerAcreB = orva::trading::Money::FromDollars(1234.6);
    orva::trading::HedgeInfo& south = account.GetOrCreateHedgeInfo(chart.GetContractKey(), L"South field");
    south.acres = 80;
    south.yieldPerAcre = 160;
    south.valuePerAcreA = orva::trading::Money::FromDollars(590.0);
    south.valuePerAcreB = orva::trading::Money::FromDollars(-85.2);
    orva::trading::HedgeInfo& stored = account.GetOrCreateHedgeInfo(chart.GetContractKey(), L"Bin");
    // Zero acres turn the line into OLD CROP even though a yield is set.
    stored.acres = 0;
    stored.yieldPerAcre = 175;
    // A hedge of another month is not this chart's.
    account.GetOrCreateHedgeInfo(orva::marketdata::ContractKey(kChartTextsCornId, "2015H"), L"Next year").acres = 10;

    ChartDraw& painter = book.painter;
    painter.legendLine = 4;
    // Digit grouping follows the locale, so the expected text uses the same formatter. The dollar
    // sign stands before the whole number, minus included.
    const auto money = [](const char* whole) { return "$" + orva::platform::WideToUtf8(orva::settings::FormatLocaleNumber(whole)); };
    std::vector<std::string> expected = {
        "North field:  Cost/Acre: " + money("612") + "   Profit/Acre: " + money("1235"),
        "South field:  Cost/Acre: " + money("590") + "   Profit/Acre: " + money("-85"),
        "Bin:  OLD CROP",
    };
    RecordingSurface s;
    painter.DrawCropCost(s);
    std::vector<std::string> texts = s.Texts();
    // Both lists are sorted because the order of the hedges is not part of the check.
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(texts, sorted) << s.Dump();
    EXPECT_EQ(painter.legendLine, 4) << "the legend's lines are not counted";
    EXPECT_EQ(s.SaveDepth(), 0);
    // Right-aligned ten pixels in from the pane's right edge, on lines 1, 2, 3 of their own.
    const int h = orva::platform::FontPixelHeight(chart.settings.HUD_FONT, 96);
    // A set drops duplicates, so two hedges written over each other on one row would leave fewer
    // than three entries and fail.
    std::set<int> rows;
    s.SelectFont(chart.settings.HUD_FONT);  // measured in the font they were written in
    for (const DrawCall* call : s.CallsOf(DrawCall::Kind::Text)) {
        // Left edge plus measured width must give 610 whatever the length of the text.
        EXPECT_EQ(call->points[0].x + s.TextExtent(call->text).cx, kPane.right - 10) << call->text;
        EXPECT_EQ(call->textColor, kHudText) << call->text;
        rows.insert(call->points[0].y);
    }
    EXPECT_EQ(rows, (std::set<int>{painter.GetLegendLineY(1, h), painter.GetLegendLineY(2, h), painter.GetLegendLineY(3, h)}));

    struct Hidden {
        const char* name;
        std::function<void()> change;
    };
    // The lambdas refer to the live book and chart, and each one breaks a single condition for the
    // lines.
    const Hidden hidden[] = {
        {"hedging off", [&] { book.doc.SetHedgingEnabled(false); }},
        {"a weekly chart", [&] { chart.TYPE = orva::chart::chart_type::kLongTermWeekly; }},
        {"F9 off", [&] { chart.settings.F9_TOGGLE = 0; }},
        {"a symbol that is no crop", [&] { chart.contractKey = orva::marketdata::ContractKey(orva::trading::test::kCornId, "2014H"); }},
    };
    for (const Hidden& c : hidden) {
        const orva::marketdata::ContractKey key = chart.contractKey;
        c.change();
        RecordingSurface none;
        painter.DrawCropCost(none);
        EXPECT_TRUE(none.Texts().empty()) << c.name << "\n" << none.Dump();
        // Restores the four values whichever one was changed, so the next case starts from the
        // state in which the lines did show.
        book.doc.SetHedgingEnabled(true);
        chart.TYPE = orva::chart::chart_type::kContractDaily;
        chart.settings.F9_TOGGLE = 1;
        chart.contractKey = key;
    }
}

}  // namespace
}  // namespace orva::chartview

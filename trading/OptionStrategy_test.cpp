// The option strategy calculator without its window: a leg's profit at
// expiration, the 21 prices around the close, the header and list texts, the
// chain handed to the account, and the profit graph on a recording surface.
#include "trading/OptionStrategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/NumberText.h"
#include "platform/RecordingSurface.h"
#include "platform/Utf8.h"

namespace orva::trading {
namespace {

// Builds a leg whose ownership passes to the caller, which hands it on to a calculator or reads it
// directly. The contract key is empty and the fill date fixed at the bar date of
// StrategyTestFacts, so the tests vary just what a payoff depends on.
std::unique_ptr<FuturesOptionOrder> StrategyTestLeg(bool buy, bool call, double strike, double premium, int quantity) {
    auto leg = std::make_unique<FuturesOptionOrder>();
    // SetFill takes call before buy, the reverse of this helper's own parameters. Both are bool,
    // so a swap would compile and turn a sold call into a bought put.
    leg->SetFill(orva::marketdata::ContractKey(), strike, orva::marketdata::VDate::FromYmd(2014, 1, 6), call, buy);
    leg->SetPremium(premium);
    leg->SetQuantity(quantity);
    return leg;
}

// Expected values are points, not dollars: intrinsic value less premium for a bought leg, the
// negative of that for a sold one, times the quantity. The sold put at 90 is worth 10 against a
// premium of 3, so (3 - 10) x 2 = -14; the bought put at 96 gives (4 - 1.5) x 3 = 7.5.
TEST(OptionStrategyProfit, LegsAtExpiration) {
    struct Case {
        const char* name;
        bool buy, call;
        double strike, premium;
        int quantity;
        double price, expected;
    } const cases[] = {
        {"bought call in the money", true, true, 100, 2, 1, 110, 8},
        {"bought call at the strike", true, true, 100, 2, 1, 100, -2},
        {"bought call out of the money", true, true, 100, 2, 1, 95, -2},
        {"sold put in the money", false, false, 100, 3, 2, 90, -14},
        {"sold put out of the money", false, false, 100, 3, 2, 105, 6},
        {"bought put in the money", true, false, 100, 1.5, 3, 96, 7.5},
        {"sold call in the money", false, true, 50, 1, 1, 53, -2},
    };
    for (const Case& c : cases) {
        const auto leg = StrategyTestLeg(c.buy, c.call, c.strike, c.premium, c.quantity);
        EXPECT_DOUBLE_EQ(LegProfitAtExpiration(*leg, c.price), c.expected) << c.name;
    }
}

// Chart data shared by the calculator tests, with the close as the one thing that varies. The
// point value of 50 turns points into dollars, and centsMode keeps its default unless a test sets
// it.
OptionStrategyCalc::ChartFacts StrategyTestFacts(double close) {
    OptionStrategyCalc::ChartFacts facts;
    facts.contractText = L"Corn Mar 2014";
    facts.barDate = orva::marketdata::VDate::FromYmd(2014, 1, 6);
    facts.expiration = facts.barDate + 45;
    facts.close = close;
    facts.pointValue = 50;
    return facts;
}

// Row i stands at close + (i - 10) x step, so with the starting step of 5 row 0 is 450.25 - 50 =
// 400.25.
TEST(OptionStrategyTable, PricesAroundTheCloseAndTheirProfits) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    // The reference is taken once and read again after a leg is added and the step changes, so the
    // test also demands that the table recalculates its rows in place.
    const auto& rows = calc.Table().Rows();
    EXPECT_DOUBLE_EQ(rows[0].price, 400.25);
    EXPECT_DOUBLE_EQ(rows[10].price, 450.25);
    EXPECT_DOUBLE_EQ(rows[20].price, 500.25);
    EXPECT_FALSE(calc.Table().HasLegs());
    for (const auto& row : rows) EXPECT_EQ(row.points, 0.0);

    calc.AddLeg(StrategyTestLeg(true, true, 460, 4, 2));
    ASSERT_TRUE(calc.Table().HasLegs());
    for (const auto& row : rows) {
        // Above the strike the call earns its excess less the premium of 4 on two contracts; at or
        // below it the whole premium is lost, 4 x 2 = 8 points. Row 12 at 460.25 still loses:
        // (0.25 - 4) x 2 = -7.5.
        const double expected = row.price > 460 ? ((row.price - 460) - 4) * 2 : -8;
        EXPECT_DOUBLE_EQ(row.points, expected) << row.price;
        EXPECT_DOUBLE_EQ(row.dollars, expected * 50) << row.price;
    }
    EXPECT_DOUBLE_EQ(calc.Table().MaxPrice(), 500.25) << "row 20 sets the scale";
    EXPECT_DOUBLE_EQ(calc.Table().MaxPoints(), (500.25 - 460 - 4) * 2);
    EXPECT_DOUBLE_EQ(calc.Table().MaxDollars(), calc.Table().MaxPoints() * 50);

    EXPECT_EQ(calc.StepText(), L"5.00");
    // Text that cannot be read counts as a step of 0; the earlier step of 5 is not kept.
    calc.SetPriceStepText(L"not a number");
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(row.price, 450.25) << "a step of 0 puts every price at the close";
    calc.SetPriceStepText(L" 2.5");
    EXPECT_DOUBLE_EQ(rows[0].price, 425.25);
    EXPECT_FLOAT_EQ(calc.PriceStep(), 2.5f);
}

TEST(OptionStrategyTexts, HeaderAndLegCells) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    EXPECT_EQ(calc.TitleText(), L"Profitability of Option Strategy at Expiration (45 days)");
    EXPECT_EQ(calc.DateText(), L"Monday, 06 of January , 2014");
    EXPECT_EQ(calc.CloseText(), L"450.25");
    // The premium 3.125 is exact in binary and lies halfway between two-decimal values; the
    // expected 3.12 fixes the tie to the even digit.
    calc.AddLeg(StrategyTestLeg(false, false, 440, 3.125, 2));
    const wchar_t* expected[] = {L"1", L"Sell", L"2", L"Put", L"440.00", L"3.12"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(calc.Cell(0, c), expected[c]) << "column " << c;
    EXPECT_EQ(calc.Cell(1, 0), L"") << "no leg, no text";
    EXPECT_EQ(StrategyColumns()[1].heading, std::wstring(L"Buy/Sell"));
}

// With hedging on a grain's prices are held in cents and read in dollars:
// the close, the strikes, the premiums and the graph's price labels are shown
// in dollars like the chart beside them; the profits stay the same dollars.
TEST(OptionStrategyTexts, CentsModeShowsEveryPriceInDollars) {
    // Close, strike and premium go in as cents: 384.5 has to read 3.8450, with four decimals so
    // that quarter cents stay visible.
    OptionStrategyCalc::ChartFacts facts = StrategyTestFacts(384.5);
    facts.centsMode = true;
    OptionStrategyCalc calc(facts);
    EXPECT_EQ(calc.CloseText(), L"3.8450");
    calc.AddLeg(StrategyTestLeg(true, true, 390, 3.25, 1));
    EXPECT_EQ(calc.Cell(0, 4), L"3.9000") << "the strike";
    EXPECT_EQ(calc.Cell(0, 5), L"0.0325") << "the premium";
    // At row 10 the price 384.5 is under the strike of 390, so the loss is the premium: 3.25 x 50
    // = 162.50 dollars. Dividing by 100 belongs to the displayed prices, not to the profits.
    EXPECT_DOUBLE_EQ(calc.Table().Rows()[10].dollars, -3.25 * 50) << "the profits are the cents' own dollars";
    platform::RecordingSurface surface;
    DrawStrategyGraph(surface, platform::Rect{0, 0, 600, 400}, calc.Table());
    EXPECT_NE(surface.FindText("3.8450"), nullptr) << "the close's column: " << surface.Dump();
    EXPECT_NE(surface.FindText("3.9450"), nullptr) << "two steps of 5 cents above: " << surface.Dump();
    EXPECT_EQ(surface.FindText("384.50"), nullptr) << surface.Dump();
    // The increment is shown and typed in those dollars: the labels step by what was typed.
    EXPECT_EQ(calc.StepText(), L"0.0500") << "the step of 5 cents";
    // Typed as dollars, held as cents: 0.10 becomes a step of 10. Row 0 is then 384.5 - 10 x 10 =
    // 284.5, labelled 2.8450.
    calc.SetPriceStepText(L"0.10");
    EXPECT_FLOAT_EQ(calc.PriceStep(), 10.0f);
    EXPECT_EQ(calc.Table().PriceLabel(10), "3.8450");
    EXPECT_EQ(calc.Table().PriceLabel(11), "3.9450");
    EXPECT_EQ(calc.Table().PriceLabel(0), "2.8450");
}

TEST(OptionStrategyChain, PlacedLastRowFirstAndListedInChainOrder) {
    OptionStrategyCalc calc(StrategyTestFacts(100));
    calc.AddLeg(StrategyTestLeg(true, true, 100, 1, 1));
    calc.AddLeg(StrategyTestLeg(true, false, 95, 2, 1));
    calc.AddLeg(StrategyTestLeg(false, true, 110, 3, 1));
    calc.DeleteLegs({1});
    ASSERT_EQ(calc.LegCount(), 2);
    EXPECT_DOUBLE_EQ(calc.Leg(1)->GetStrike(), 110);
    EXPECT_TRUE(calc.ReplaceLeg(0, StrategyTestLeg(true, true, 105, 1, 4)));
    EXPECT_FALSE(calc.ReplaceLeg(5, StrategyTestLeg(true, true, 105, 1, 4)));
    // Placing hands the legs over to the caller and leaves the calculator empty. The rows 105, 110
    // come out as 110, 105, and TakeChain keeps that order, so a strategy placed and taken back
    // shows its rows reversed.
    auto chain = calc.PlaceChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_DOUBLE_EQ(chain[0]->GetStrike(), 110) << "the last row heads the chain";
    EXPECT_DOUBLE_EQ(chain[1]->GetStrike(), 105);
    EXPECT_EQ(calc.LegCount(), 0);
    OptionStrategyCalc again(StrategyTestFacts(100));
    again.TakeChain(chain);
    EXPECT_TRUE(chain.empty());
    ASSERT_EQ(again.LegCount(), 2);
    EXPECT_DOUBLE_EQ(again.Leg(0)->GetStrike(), 110) << "shown again in chain order";
    EXPECT_TRUE(again.Table().HasLegs());
}

TEST(OptionStrategyGraph, WithoutLegsOnlyTheWhiteArea) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    platform::RecordingSurface surface;
    const platform::Rect area{0, 0, 600, 400};
    DrawStrategyGraph(surface, area, calc.Table());
    EXPECT_EQ(surface.FilledRects(platform::MakeColor(255, 255, 255)), std::vector<platform::Rect>{area});
    EXPECT_TRUE(surface.Texts().empty());
    EXPECT_TRUE(surface.LinesInColor(platform::MakeColor(0, 0, 255)).empty());
}

TEST(OptionStrategyGraph, ProfitLineLevelsAndPriceLabels) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    calc.AddLeg(StrategyTestLeg(true, true, 450, 5, 1));
    platform::RecordingSurface surface;
    DrawStrategyGraph(surface, platform::Rect{0, 0, 600, 400}, calc.Table());
    const auto blue = surface.LinesInColor(platform::MakeColor(0, 0, 255));
    ASSERT_EQ(blue.size(), 19u) << "rows 0 to 19 joined; row 20 is not plotted";
    const double d = calc.Table().MaxDollars();
    const auto red = [&] {
        int n = 0;
        for (const auto* call : surface.CallsOf(platform::DrawCall::Kind::Text))
            n += call->textColor == platform::MakeColor(255, 0, 0);
        return n;
    }();
    EXPECT_EQ(red, 3) << "the three levels below 0 are red";
    EXPECT_NE(surface.FindText("$" + platform::FixedText(d, 2, 4)), nullptr) << surface.Dump();
    EXPECT_NE(surface.FindText("450.25"), nullptr) << "the close's column is labelled";
    // At 96 dots per inch 8 points are 8 x 96 / 72 = 10.67 pixels, rounded to 11.
    for (const auto* text : surface.CallsOf(platform::DrawCall::Kind::Text))
        EXPECT_EQ(platform::FontPixelHeight(text->font, 96), 11) << text->text << ": labels are 8 points high";
    // The line rises where the call gains: its last point is the highest.
    const int lowest = std::max_element(blue.begin(), blue.end(), [](const auto& a, const auto& b) {
                           return a.to.y < b.to.y;
                       })->to.y;
    // y grows downwards on the surface, so max_element found the point lowest on the page, and a
    // smaller y means a higher profit.
    EXPECT_LT(blue.back().to.y, lowest);
    // blue[5] ends at row 6, whose price is 430.25. The rows up to there lie under the strike of
    // 450 and all lose the premium of 5.
    EXPECT_EQ(blue.front().from.y, blue[5].to.y) << "flat while the call is out of the money";
}

// The same call bought and sold at no premium cancels at each price, which gives a table that has
// legs but a largest profit of 0. Scaling by that maximum would divide by zero, so the line has to
// settle on the middle.
TEST(OptionStrategyGraph, AllProfitsZeroLieOnTheMiddleLine) {
    OptionStrategyCalc calc(StrategyTestFacts(100));
    calc.AddLeg(StrategyTestLeg(true, true, 100, 0, 1));
    calc.AddLeg(StrategyTestLeg(false, true, 100, 0, 1));
    ASSERT_TRUE(calc.Table().HasLegs());
    EXPECT_EQ(calc.Table().MaxDollars(), 0.0);
    platform::RecordingSurface surface;
    DrawStrategyGraph(surface, platform::Rect{0, 0, 600, 400}, calc.Table());
    const auto blue = surface.LinesInColor(platform::MakeColor(0, 0, 255));
    ASSERT_EQ(blue.size(), 19u);
    for (const auto& seg : blue) {
        EXPECT_EQ(seg.from.y, blue.front().from.y);
        EXPECT_EQ(seg.to.y, blue.front().from.y);
    }
    // Arguments are value, maximum, top and bottom. The middle of 10 to 110 is 60, and a value
    // moves away from it by its share of the half height: 60 - 50 / 100 x 50 = 35, and 85 for -50.
    EXPECT_EQ(StrategyGraphY(0, 0, 10, 110), 60);
    EXPECT_EQ(StrategyGraphY(50, 100, 10, 110), 35);
    EXPECT_EQ(StrategyGraphY(-50, 100, 10, 110), 85);
}

TEST(OptionStrategyPrint, FirstPageHoldsTitleGraphHeaderAndLegs) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    calc.AddLeg(StrategyTestLeg(false, false, 440, 3.125, 2));
    calc.AddLeg(StrategyTestLeg(true, true, 460, 4, 3));
    platform::RecordingSurface surface;
    const platform::Rect page{0, 0, 1000, 1400};
    const StrategyPrintLayout layout = LayoutStrategyPrint(surface, page, calc.LegCount());
    // The columns are as wide as their sample texts: 8-point characters of the
    // recording surface are 6 pixels wide, a line 11 pixels high.
    EXPECT_EQ(layout.columnWidths, (std::array<int, 6>{18, 54, 36, 48, 72, 72}));
    EXPECT_EQ(layout.tableWidth, 300);
    EXPECT_EQ(layout.lineHeight, 13);
    ASSERT_EQ(layout.PageCount(), 1);
    DrawStrategyPrintPage(surface, page, calc, layout, 0);

    const std::vector<std::string> texts = surface.Texts();
    auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    const std::string title = "Options Strategy: " + platform::WideToUtf8(calc.ContractText());
    ASSERT_NE(surface.FindText(title), nullptr) << surface.Dump();
    EXPECT_EQ(surface.FindText(title)->rect.top, 0) << "the title is the first line";
    const char* header[] = {"#", "Buy/Sell", "QTY", "TYPE", "STRIKE", "PRICE"};
    for (const char* h : header) ASSERT_NE(surface.FindText(h), nullptr) << h;
    EXPECT_EQ(surface.FindText("QTY")->rect.top, 26) << "two lines below the title's top";
    const char* second[] = {"2", "Buy", "3", "Call", "460.00", "4.00"};
    for (const char* cell : second) EXPECT_LT(at("Sell"), at(cell)) << cell << ": the second leg follows the first";
    // Right-aligned numbers, centred words.
    EXPECT_EQ(surface.FindText("440.00")->format & platform::TextFormat::kRight, platform::TextFormat::kRight);
    EXPECT_EQ(surface.FindText("Put")->format & platform::TextFormat::kCenter, platform::TextFormat::kCenter);

    // The graph right of the table, down to half the page.
    const auto blue = surface.LinesInColor(platform::MakeColor(0, 0, 255));
    ASSERT_EQ(blue.size(), 19u);
    for (const auto& seg : blue) {
        EXPECT_GE(std::min(seg.from.x, seg.to.x), layout.tableWidth);
        EXPECT_LE(std::max(seg.from.y, seg.to.y), 700);
    }
    // Seven column rules from the header's top to the last leg's bottom (three lines of 13).
    int rules = 0;
    // Counts vertical black lines spanning exactly y 26 to 65, the header and two legs. The limit
    // x <= 300 leaves out upright lines of the graph; six columns have seven edges.
    for (const auto& seg : surface.LinesInColor(platform::MakeColor(0, 0, 0)))
        rules += seg.from.x == seg.to.x && seg.from.y == 26 && seg.to.y == 26 + 3 * 13 && seg.from.x <= 300;
    EXPECT_EQ(rules, 7);
}

// Thirty lines of 13 pixels fit in a height of 400, a 31st would need 403. The last page starts at
// row 87 and so holds the remaining 13 legs.
TEST(OptionStrategyPrint, LegsGoOnFromTheTopOfTheNextPages) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    for (int i = 0; i < 100; ++i) calc.AddLeg(StrategyTestLeg(i % 2 == 0, true, 400 + i, 1, 1));
    platform::RecordingSurface surface;
    const platform::Rect page{0, 0, 800, 400};
    const StrategyPrintLayout layout = LayoutStrategyPrint(surface, page, calc.LegCount());
    // 13-pixel lines: the first page has title, header and 27 legs (39 + 27 x 13 = 390), the next 30 each.
    EXPECT_EQ(layout.pageFirstRows, (std::vector<int>{0, 27, 57, 87}));
    // Pages and rows count from 0 while the printed numbers count from 1: page 1 holds rows 27 to
    // 56, printed as 28 to 57.
    DrawStrategyPrintPage(surface, page, calc, layout, 1);
    EXPECT_EQ(surface.FindText("#"), nullptr) << "no header on a later page";
    EXPECT_TRUE(surface.LinesInColor(platform::MakeColor(0, 0, 255)).empty()) << "the graph is on the first page";
    ASSERT_NE(surface.FindText("28"), nullptr);
    EXPECT_EQ(surface.FindText("28")->rect.top, 0) << "row 28 starts the page";
    EXPECT_NE(surface.FindText("57"), nullptr);
    EXPECT_EQ(surface.FindText("58"), nullptr) << "row 58 is on the next page";
    surface.Clear();
    DrawStrategyPrintPage(surface, page, calc, layout, 3);
    EXPECT_NE(surface.FindText("100"), nullptr) << "the last page ends with the last leg";
    surface.Clear();
    DrawStrategyPrintPage(surface, page, calc, layout, 4);
    EXPECT_TRUE(surface.Calls().empty()) << "no page past the last";
}

}  // namespace
}  // namespace orva::trading

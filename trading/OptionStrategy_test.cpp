// The option strategy calculator without its window: a leg's profit at
// expiration, the 21 prices around the close, the header and list texts, the
// chain handed to the account, and the profit graph on a recording surface.
#include "trading/OptionStrategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/NumberText.h"
#include "platform/RecordingSurface.h"

namespace orva::trading {
namespace {

std::unique_ptr<FuturesOptionOrder> StrategyTestLeg(bool buy, bool call, double strike, double premium, int quantity) {
    auto leg = std::make_unique<FuturesOptionOrder>();
    leg->SetFill(orva::marketdata::ContractKey(), strike, orva::marketdata::VDate::FromYmd(2014, 1, 6), call, buy);
    leg->SetPremium(premium);
    leg->SetQuantity(quantity);
    return leg;
}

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

OptionStrategyCalc::ChartFacts StrategyTestFacts(double close) {
    OptionStrategyCalc::ChartFacts facts;
    facts.contractText = L"Corn Mar 2014";
    facts.barDate = orva::marketdata::VDate::FromYmd(2014, 1, 6);
    facts.expiration = facts.barDate + 45;
    facts.close = close;
    facts.pointValue = 50;
    return facts;
}

TEST(OptionStrategyTable, PricesAroundTheCloseAndTheirProfits) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    const auto& rows = calc.Table().Rows();
    EXPECT_DOUBLE_EQ(rows[0].price, 400.25);
    EXPECT_DOUBLE_EQ(rows[10].price, 450.25);
    EXPECT_DOUBLE_EQ(rows[20].price, 500.25);
    EXPECT_FALSE(calc.Table().HasLegs());
    for (const auto& row : rows) EXPECT_EQ(row.points, 0.0);

    calc.AddLeg(StrategyTestLeg(true, true, 460, 4, 2));
    ASSERT_TRUE(calc.Table().HasLegs());
    for (const auto& row : rows) {
        const double expected = row.price > 460 ? ((row.price - 460) - 4) * 2 : -8;
        EXPECT_DOUBLE_EQ(row.points, expected) << row.price;
        EXPECT_DOUBLE_EQ(row.dollars, expected * 50) << row.price;
    }
    EXPECT_DOUBLE_EQ(calc.Table().MaxPrice(), 500.25) << "row 20 sets the scale";
    EXPECT_DOUBLE_EQ(calc.Table().MaxPoints(), (500.25 - 460 - 4) * 2);
    EXPECT_DOUBLE_EQ(calc.Table().MaxDollars(), calc.Table().MaxPoints() * 50);

    calc.SetPriceStep(StrategyStepFromText(L"not a number"));
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(row.price, 450.25) << "a step of 0 puts every price at the close";
    calc.SetPriceStep(StrategyStepFromText(L" 2.5"));
    EXPECT_DOUBLE_EQ(rows[0].price, 425.25);
    EXPECT_FLOAT_EQ(calc.PriceStep(), 2.5f);
}

TEST(OptionStrategyTexts, HeaderAndLegCells) {
    OptionStrategyCalc calc(StrategyTestFacts(450.25));
    EXPECT_EQ(calc.TitleText(), L"Profitability of Option Strategy at Expiration (45 days)");
    EXPECT_EQ(calc.DateText(), L"Monday, 06 of January , 2014");
    EXPECT_EQ(calc.CloseText(), L"450.25");
    calc.AddLeg(StrategyTestLeg(false, false, 440, 3.125, 2));
    const wchar_t* expected[] = {L"1", L"Sell", L"2", L"Put", L"440.00", L"3.12"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(calc.Cell(0, c), expected[c]) << "column " << c;
    EXPECT_EQ(calc.Cell(1, 0), L"") << "no leg, no text";
    EXPECT_EQ(StrategyColumns()[1].heading, std::wstring(L"Buy/Sell"));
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
    // The line rises where the call gains: its last point is the highest.
    const int lowest = std::max_element(blue.begin(), blue.end(), [](const auto& a, const auto& b) {
                           return a.to.y < b.to.y;
                       })->to.y;
    EXPECT_LT(blue.back().to.y, lowest);
    EXPECT_EQ(blue.front().from.y, blue[5].to.y) << "flat while the call is out of the money";
}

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
    EXPECT_EQ(StrategyGraphY(0, 0, 10, 110), 60);
    EXPECT_EQ(StrategyGraphY(50, 100, 10, 110), 35);
    EXPECT_EQ(StrategyGraphY(-50, 100, 10, 110), 85);
}

}  // namespace
}  // namespace orva::trading

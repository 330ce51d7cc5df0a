#pragma once
// The drawing-tool pages with more rules of their own than a table says:
// the dollar calculator (value choice, quantity, the points' prices and the
// value box), the risk/reward tool (quantity, price or point difference) and
// the regression channel (four line pens, calculation, extension bars).
#include <cstdint>
#include <string>
#include <vector>

#include "prefs/PageEngine.h"

namespace orva::tools {
class ToolChart;
}

namespace orva::prefs {

namespace pagedollar {
inline constexpr int kDollars = 874, kReturnOnMargin = 875, kRateOfReturn = 1025, kPoints = 878, kTics = 879;
inline constexpr int kQuantity = 587, kPrice1 = 512, kPrice2 = 513, kValueName = 888, kValue = 514;
}  // namespace pagedollar

namespace pagerisk {
inline constexpr int kQuantity = 587, kPriceDifference = 733, kPointDifference = 732;
inline constexpr std::uint32_t kPriceDifferenceBit = 0x10;
}  // namespace pagerisk

namespace pageraff {
inline constexpr int kUpperColour = 908, kLowerColour = 464, kLinesStyle = 909, kLinesWidth = 910;
inline constexpr int kExtensions = 339, kBars = 542, kBarsSpin = 1029;
inline constexpr int kUpperExtColour = 465, kLowerExtColour = 466, kExtStyle = 822, kExtWidth = 849;
inline constexpr int kCalculation = 490;
/// The most bars the extension lines reach (the page's spin range).
inline constexpr int kMostBars = 999;
}  // namespace pageraff

/// The value a dollar calculator shows for its flags, prices and quantity on
/// a chart: the value box's name and its text. A margin, tick size or first
/// price of 0 (or anything not finite) gives "n/a", never inf or nan.
struct DollarValue {
    std::wstring name;
    std::wstring text;
};
DollarValue DollarValueOf(std::uint32_t flags, float price1, float price2, int quantity,
                          const orva::tools::ToolChart& chart);

/// A typed quantity: the leading integer, 1 for anything not above 0.
int PageQuantityOf(const std::wstring& text);
/// The regression channel's extension bars typed: the leading number
/// truncated, 0 for none or anything not above 0, at most kMostBars.
int RaffBarsOf(const std::wstring& text);

std::vector<PageRow> PageDollarRows();
PageHooks PageDollarHooks();
std::vector<PageRow> PageRiskRows();
PageHooks PageRiskHooks();
std::vector<PageRow> PageRaffRows();
PageHooks PageRaffHooks();

}  // namespace orva::prefs

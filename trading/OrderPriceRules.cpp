/*
 * Decides whether an order's price stands on the permitted side of a close, and converts fee and
 * quantity texts. Placement and dragging share one rule table and one strict comparison, but
 * differ in their messages and in how they treat types without a rule: placement accepts them,
 * while a drag refuses them except for market orders and the spread's MOC.
 */
#include "trading/OrderPriceRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace orva::trading {
namespace {

/// One row per futures type code and side: whether the price must stand
/// above the close, and the order's name in the messages.
struct PriceRule {
    std::int32_t type;
    bool buy;
    bool above;
    const wchar_t* subject;
};
constexpr PriceRule kPriceRules[] = {
    {1, true, true, L"Stop orders to buy"},
    {1, false, false, L"Stop orders to sell"},
    {2, true, false, L"Limit orders to buy"},
    {2, false, true, L"Limit orders to sell"},
    {3, true, false, L"Market If Touched orders to buy"},
    {3, false, true, L"Market If Touched orders to sell"},
};

// Null means the type has no price rule; each caller decides what that implies.
const PriceRule* RuleOf(std::int32_t type, bool buy) {
    for (const PriceRule& r : kPriceRules)
        if (r.type == type && r.buy == buy) return &r;
    return nullptr;
}

// A template so that drags compare as float and placements as double, without converting either.
template <typename T>
bool OnItsSide(const PriceRule& rule, T price, T close) {
    return rule.above ? price > close : price < close;
}

const wchar_t* Side(const PriceRule& rule) { return rule.above ? L"above" : L"below"; }

// The type and side must have a row, because the result of RuleOf is dereferenced unchecked.
// JudgeFuturesMove tests this first, and JudgeSpreadMove passes types 1 and 2, which have rows for
// both sides.
MoveRuling JudgeByRule(std::int32_t type, bool buy, float price, float close) {
    const PriceRule& rule = *RuleOf(type, buy);
    if (OnItsSide(rule, price, close)) return {true, {}};
    return {false, std::wstring(rule.subject) + L" must be placed\n" + Side(rule) + L" the current market close price."};
}

}  // namespace

// A buy stop at 101 against a close of 100 passes; at 100 it is refused.
std::optional<std::wstring> PlacementRefusal(std::int32_t orderType, bool buy, double price, double close) {
    const PriceRule* rule = RuleOf(orderType, buy);
    if (rule == nullptr || OnItsSide(*rule, price, close)) return std::nullopt;
    return std::wstring(rule->subject) + L" must be placed " + Side(*rule) + L"\nthe placement date's market close price.";
}

MoveRuling JudgeFuturesMove(std::int32_t orderType, bool buy, float price, float close) {
    if (orderType == 0) return {true, {}};
    if (RuleOf(orderType, buy) == nullptr) return {false, {}};
    return JudgeByRule(orderType, buy, price, close);
}

// Spread codes are numbered differently from futures codes: spread stop 0 uses the rows of type 1,
// while limit is 2 in both.
MoveRuling JudgeSpreadMove(std::int32_t spreadType, bool bought, float price, float close) {
    switch (spreadType) {
        case 0: return JudgeByRule(1, bought, price, close);
        case 1: return {true, {}};
        case 2: return JudgeByRule(2, bought, price, close);
        default: return {false, {}};
    }
}

std::wstring FeeText(double fee) {
    wchar_t text[64];
    std::swprintf(text, 64, L"$%4.2f", fee);
    return text;
}

// For " $12.50" the first attempt stops at the dollar sign, and the second reads 12.5 from the
// rest. Trailing text is ignored, so "12.5 each" also gives 12.5.
double ParseFeeText(const std::wstring& text) {
    auto number = [](const std::wstring& t) -> std::optional<double> {
        std::size_t start = t.find_first_not_of(L" \t");
        if (start == std::wstring::npos) return std::nullopt;
        const wchar_t* begin = t.c_str() + start;
        wchar_t* end = nullptr;
        const double value = std::wcstod(begin, &end);
        if (end == begin) return std::nullopt;
        return value;
    };
    if (auto plain = number(text)) return *plain;
    std::size_t start = text.find_first_not_of(L" \t");
    if (start != std::wstring::npos && text[start] == L'$') return number(text.substr(start + 1)).value_or(0.0);
    return 0.0;
}

std::int32_t ParseQuantityText(const std::wstring& text) {
    // wcstoll saturates a longer number, which the clamp then bounds.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    // One past the limit is 100,000,000, so "250000000" becomes that value and still fails
    // QuantityInRange.
    constexpr long long kBeyond = static_cast<long long>(kMaxOrderQuantity) + 1;
    return static_cast<std::int32_t>(std::clamp(value, -kBeyond, kBeyond));
}

}  // namespace orva::trading

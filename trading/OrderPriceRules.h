#pragma once
// Where a stop, limit or market-if-touched order's price must stand against
// the market close: when it is entered (the close of its placement date) and
// when its marker is dragged (the close of the bar it is dragged to). One
// table holds the side of the close for each type and side, and the words
// of the refusals.
#include <cstdint>
#include <optional>
#include <string>

namespace orva::trading {

/// The refusal of an order entered at `price` against the placement date's
/// close (both compared strictly; an equal price is refused); nothing when the
/// price is accepted. Only stop (1), limit (2) and MIT (3) orders are checked.
std::optional<std::wstring> PlacementRefusal(std::int32_t orderType, bool buy, double price, double close);

/// What dragging an order to a price against the bar's close gives: moved or
/// not, and the message of a refusal (empty for a silent one).
struct MoveRuling {
    bool accepted = false;
    std::wstring message;
};
/// A futures order: market orders always move, stop, limit and MIT orders by
/// the table, MOC, MOO and other types never (silently).
MoveRuling JudgeFuturesMove(std::int32_t orderType, bool buy, float price, float close);
/// A spread leg: the spread's stop (0) and limit (2) by the table with the
/// spread's side (bought), MOC (1) always, other types never.
MoveRuling JudgeSpreadMove(std::int32_t spreadType, bool bought, float price, float close);

/// "$%4.2f" of a fee ("$12.50").
std::wstring FeeText(double fee);
/// A fee as typed: a leading "$" is dropped when the text is not a plain
/// number; the value of the number it starts with (0 when none).
double ParseFeeText(const std::wstring& text);
/// The largest commission per side, in dollars, a book's order carries: a
/// broker's fee is a few dollars, and a fee beyond this would turn every fill
/// into a loss no account could hold.
inline constexpr double kMaxCommission = 10'000.0;
/// The largest quantity of one order, read from a dialog or a book: what a
/// position of many of them sums to, times prices and point values, stays
/// well inside the account's wide sums and exact cents.
inline constexpr std::int32_t kMaxOrderQuantity = 99'999'999;
/// Whether `quantity` lies from 1 to kMaxOrderQuantity.
constexpr bool QuantityInRange(std::int64_t quantity) { return quantity >= 1 && quantity <= kMaxOrderQuantity; }
/// The whole-number value of a quantity text (0 when it starts with none); a
/// number beyond the bound, however long, reads as one past it on its side
/// (kMaxOrderQuantity + 1 or its negative), never as a wrapped value.
std::int32_t ParseQuantityText(const std::wstring& text);

}  // namespace orva::trading

/*
 * Decides what the order, deposit, margin call and close-position dialogs show, accept and ask,
 * without touching a window: plain values come in, and texts, enable flags or optional messages go
 * out. A check answers nullopt, or an empty list for spreads, when the input may stand, and
 * otherwise a message ready to be shown. No state is kept between calls, so they may come in any
 * order. The futures and spread checks share one upper bound on the quantity, and the spread check
 * borrows the futures placement rule for its price.
 */
#include "trading/OrderDialogRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <locale>

#include "platform/Cents.h"
#include "trading/Money.h"
#include "trading/OrderPriceRules.h"

namespace orva::trading {
namespace {

// The format must consume exactly one double, and the result with its terminator has to fit in 128
// wide characters.
std::wstring Printed(const wchar_t* format, double value) {
    wchar_t text[128];
    std::swprintf(text, 128, format, value);
    return text;
}

// Each char is widened on its own, which is right for ASCII text such as the formatted dates
// passed here; a multi-byte UTF-8 character would come out as several wrong ones.
std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The order-type explanations the help panes show.
constexpr const wchar_t* kLimitTitle = L"Limit Order ( LMT )";
constexpr const wchar_t* kLimitText =
    L"Limit orders to buy are placed below the market price;\r\nlimit orders to sell are placed above the market "
    L"price.\r\n\r\nA limit order becomes a filled market order when the specified price is passed "
    L"through.\r\n\r\nQuorvane fills limit orders when the market trades BETTER than the limit price for the given "
    L"day.";
constexpr const wchar_t* kMitTitle = L"Market If Touched ( MIT )";
constexpr const wchar_t* kMitText =
    L"Similar to limit orders, MIT orders to buy are placed below the market price; MIT orders to sell are placed "
    L"above the current price.\r\n\r\nMIT orders fill once the MIT price is touched or passed "
    L"through.\r\n\r\nQuorvane fills MIT orders when that price is within the trading range for the given day.";
constexpr const wchar_t* kMarketTitle = L"Market Order ( MKT )";
constexpr const wchar_t* kMarketText =
    L"A market order does not specify a price; it is executed at the best possible price "
    L"available.\r\n\r\nQuorvane fills these orders at the opening price of the next day's trading.";
constexpr const wchar_t* kMooTitle = L"Market On Open ( MOO )";
constexpr const wchar_t* kMooText =
    L"Market On Open orders fill during the opening range of trading at the best possible price obtainable within "
    L"the opening range.\r\n\r\nQuorvane fills these orders at the opening price of the next day's trading.";
constexpr const wchar_t* kMocTitle = L"Market On Close ( MOC )";
constexpr const wchar_t* kMocText =
    L"Market On Close orders fill during the final minutes of trading at whatever price is "
    L"available.\r\n\r\nQuorvane fills these orders at the closing price of the next day's trading.";
constexpr const wchar_t* kStopTitle = L"Stop Order ( STP )";
constexpr const wchar_t* kStopText =
    L"Stop orders to buy are placed above the market price;\r\nstop orders to sell are placed below the market "
    L"price.\r\n\r\nA stop order becomes a filled market order when the specified price is "
    L"reached.\r\n\r\nQuorvane fills these orders when that price is within the trading range for the given day.";
constexpr const wchar_t* kGtcTitle = L"Good 'Til Cancelled ( GTC )";
constexpr const wchar_t* kGtcText =
    L"An order that is Good 'Til Cancelled (GTC) is pending until it is either cancelled by the client or "
    L"filled.\r\n\r\nQuorvane evaluates whether to fill a GTC order every day from the day the order was "
    L"placed.\r\n\r\nIf a non-GTC order is cancelled, simply delete it from Quorvane if you wish.";
constexpr const wchar_t* kSpreadTitle = L"Spread Order";
constexpr const wchar_t* kSpreadText =
    L"Buying and selling a spread order:\r\n\r\nEach spread order consists of two legs, or two separate "
    L"orders.\r\n\r\nTherefore, a spread order's fees are double the Brokerage Fees listed, per side.\r\n";
// Joins an order type's general text to its spread note. It opens with two line breaks because the
// general texts end without one, which leaves a blank line between them.
constexpr const wchar_t* kSpreadNoteLead = L"\r\n\r\nWhen placing a Spread Order:\r\n";
constexpr const wchar_t* kSpreadLimitNote =
    L"The Quorvane Spreads Trading Simulator uses Limit (Close Only) orders, which use the closing price.";
constexpr const wchar_t* kSpreadMocNote =
    L"The Quorvane Spreads Trading Simulator uses Market (On Close) orders because Spreads charts use close prices.";
constexpr const wchar_t* kSpreadStopNote =
    L"The Quorvane Spreads Trading Simulator uses Stop (Close Only) orders, which use the closing price.";

}  // namespace

// ---- "Place Futures Order" ------------------------------------------------------

FuturesOrderLook FuturesOrderLookOf(int mode, bool cancelled) {
    // Mode 0 places a new order, any other mode edits one. Above mode 1, or once cancelled, the
    // order fields are locked; the price stays open unless the order is cancelled or the mode is
    // 3. Cancellation outranks the mode in the date label: mode 2 reads "Filled on:", but
    // "Cancelled" when cancelled is set.
    FuturesOrderLook look;
    look.title = mode == 0 ? L"Place Futures Order" : L"Edit Futures Order";
    look.dateLabel = mode == 0 ? L"Placement date:" : L"Placed on:";
    if (mode > 1 || cancelled) {
        look.dateLabel = cancelled ? L"Cancelled" : L"Filled on:";
        look.orderFieldsEnabled = false;
        look.priceEnabled = !cancelled && mode != 3;
    }
    return look;
}

TrailEnables TrailEnablesOf(std::int32_t orderType, bool trailing, std::int32_t trailMode) {
    // Trailing is offered for order type 1 alone. Within it, modes 3 to 5 switch the amount off
    // even while trailing is on, in line with TrailAmountText, which has no text for them.
    if (orderType != 1) return {};
    TrailEnables e{true, trailing, trailing};
    if (trailMode >= 3 && trailMode <= 5) e.amount = false;
    return e;
}

// Writes the amount in the form its mode uses: whole number, two decimals, or whole number and
// ticks. The casts cut off decimals, so 12.9 in mode 0 gives "12"; mode 2 with 12 and 3 gives "12
// 3".
std::wstring TrailAmountText(std::int32_t trailMode, double amount, std::int32_t ticks) {
    wchar_t text[96];
    switch (trailMode) {
        case 0:
            // "%.d" prints nothing for 0.
            std::swprintf(text, 96, L"%.d", static_cast<int>(amount));
            return text;
        case 1: return Printed(L"%.2f", amount);
        case 2:
            std::swprintf(text, 96, L"%.d %d", static_cast<int>(amount), static_cast<int>(ticks));
            return text;
        default: return {};
    }
}

// Reads the amount, then the ticks from where the amount ended: "12 3" gives 12 and 3, "1.5" gives
// 1.5 and 0 ticks. Text that starts with no number returns the default TrailAmount.
TrailAmount ParseTrailAmountText(const std::wstring& text) {
    TrailAmount out;
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const double amount = std::wcstod(begin, &end);
    if (end == begin) return out;
    out.amount = amount;
    const long ticks = std::wcstol(end, nullptr, 10);
    // wcstol limits its result to the range of long, which has 64 bits on some platforms; without
    // the clamp the cast could turn a huge entry into an unrelated tick count.
    out.ticks = static_cast<std::int32_t>(std::clamp<long>(ticks, INT32_MIN, INT32_MAX));
    return out;
}

// Tests the upper bound alone; the futures and spread checks catch zero and negative quantities
// first, with their own message. The figure in the text is typed out, so a change of
// kMaxOrderQuantity needs a change here too.
std::optional<DialogMessage> QuantityBoundRefusal(std::int32_t quantity) {
    if (quantity <= kMaxOrderQuantity) return std::nullopt;
    return DialogMessage{
        L"Quantity field is invalid.\n\nOrders can only be placed for at most\n99,999,999 contracts. Please correct "
        L"the\nvalue in the quantity field.",
        L"Invalid Quantity"};
}

std::optional<DialogMessage> FuturesOrderOkRefusal(std::int32_t quantity, double price) {
    if (quantity <= 0)
        return DialogMessage{L"Quantity field is invalid.\n\nOrders can only be placed for positive\nquantity values.  "
                             L"Please correct the\nvalue in the quantity field.",
                             L"Invalid Quantity"};
    if (auto tooLarge = QuantityBoundRefusal(quantity)) return tooLarge;
    // Written as a negated comparison so that NaN is refused as well; price <= 0.0 would let it
    // through.
    if (!(price > 0.0))
        return DialogMessage{L"Price Field is invalid.\n\nOrders can only be placed for a positive\nprice value. Please "
                             L"correct the calue in\nthe price field",
                             L"Invalid Price"};
    return std::nullopt;
}

// ---- "Place Spread Order" -------------------------------------------------------

std::pair<std::wstring, std::wstring> SpreadLegLabels(bool buy) {
    if (buy) return {L"Leg 1 (Buy)", L"Leg 2 (Sell)"};
    return {L"Leg 1 (Sell)", L"Leg 2 (Buy)"};
}

// Collects the refusals instead of stopping at the first: a misplaced price and a quantity of 0
// give two messages, price first. The quantity itself adds at most one.
std::vector<DialogMessage> SpreadOrderOkRefusals(std::int32_t spreadType, bool buy, float spreadPrice, double close,
                                                 std::int32_t quantity) {
    std::vector<DialogMessage> refusals;
    // The spread's stop and limit follow the futures rules of their kind; MOC has none.
    const std::int32_t futuresType = spreadType == 0 ? 1 : spreadType == 2 ? 2 : -1;
    // Spread type 0 is tested as futures type 1 and type 2 as type 2. Other values became -1 and
    // skip the price test.
    if (futuresType > 0)
        if (auto refusal = PlacementRefusal(futuresType, buy, static_cast<double>(spreadPrice), close))
            refusals.push_back({*refusal, L"Incorrect Order"});
    if (quantity < 1)
        refusals.push_back({L"Quantity field is invalid.\n\nOrders can only be placed for positive\nquantity values. "
                            L"Please correct the\nvalue in the quantity field.",
                            L"Invalid Quantity"});
    else if (auto tooLarge = QuantityBoundRefusal(quantity))
        refusals.push_back(*tooLarge);
    return refusals;
}

// ---- The help panes -------------------------------------------------------------

std::vector<OrderTypeHelp> FuturesOrderTypeHelp() {
    return {{kLimitTitle, kLimitText}, {kMitTitle, kMitText}, {kMarketTitle, kMarketText}, {kMooTitle, kMooText},
            {kMocTitle, kMocText},     {kStopTitle, kStopText}, {kGtcTitle, kGtcText}};
}

std::vector<OrderTypeHelp> SpreadOrderTypeHelp() {
    // Held as a wstring because + cannot join two plain character pointers; with lead in the
    // middle the whole chain becomes string concatenation.
    const std::wstring lead = kSpreadNoteLead;
    return {{kLimitTitle, kLimitText + lead + kSpreadLimitNote},
            {kMocTitle, kMocText + lead + kSpreadMocNote},
            {kStopTitle, kStopText + lead + kSpreadStopNote},
            {kGtcTitle, kGtcText},
            {kSpreadTitle, kSpreadText}};
}

// ---- "Place Options Order" ------------------------------------------------------

double PositionDelta(double delta, bool call, bool buy) {
    // The sign of the incoming delta is dropped and set anew from the position: bought calls and
    // sold puts gain when the price rises and are positive, the other two negative. A put's -0.40
    // stays -0.40 when bought and becomes 0.40 when sold.
    const double magnitude = std::fabs(delta);
    // Negating 0.0 would give a negative zero, which DeltaText would print as "-0.00".
    if (magnitude == 0.0) return 0.0;  // no sign for no delta
    return call == buy ? magnitude : -magnitude;
}

std::wstring DeltaText(double delta, bool estimate) { return Printed(L"%.2f", delta) + (estimate ? L"*" : L""); }

// A negative value counts as 0. The value of one contract is narrowed to float before the quantity
// multiplies it, so taking the float out can change the cents shown for large amounts. With 3.125,
// 50 and 2 the steps are 156.25, 312.50 and "$312.50".
std::wstring OptionTotalText(double premium, double pointValue, std::int32_t quantity) {
    double value = premium * pointValue;
    if (value < 0.0) value = 0.0;
    const float perContract = static_cast<float>(value);
    return Printed(L"$%4.2f", platform::CentRounded(static_cast<double>(perContract) * static_cast<double>(quantity)));
}

std::wstring PayLabel(bool filled, bool buy) {
    if (filled) return buy ? L"Paid" : L"Received";
    return buy ? L"Pay" : L"Receive";
}

// Without a premium the order counts as new and filled is ignored.
OptionOrderLook OptionOrderLookOf(bool hasPremium, bool filled) {
    if (!hasPremium) return {L"Place Options Order", L"Placement date:"};
    return {L"Edit Options Order", filled ? L"Filled on:" : L"Placed on:"};
}

// Gives 1 for a bought put, 2 for a bought call, 3 for a sold put and 4 for a sold call.
std::int32_t OptionSideCode(bool buy, bool call) { return (buy ? 1 : 3) + (call ? 1 : 0); }

// Turns the order round without sorting, so the highest strike comes first only if the input
// really ascends.
std::vector<std::wstring> StrikeListTexts(const std::vector<std::wstring>& ascendingStrikes) {
    return {ascendingStrikes.rbegin(), ascendingStrikes.rend()};
}

// Matches by prefix and case: "45" finds "450.00" if that stands before "45.00". Empty text
// matches the first entry, and -1 means no match.
int FirstEntryBeginningWith(const std::vector<std::wstring>& entries, const std::wstring& text) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].compare(0, text.size(), text) == 0) return static_cast<int>(i);
    return -1;
}

std::wstring ExpirationText(const orva::marketdata::VDate& expiration,
                            const std::optional<orva::marketdata::VDate>& fromDate) {
    std::wstring text = Widened(expiration.Format(1));
    if (fromDate) {
        wchar_t days[48];
        // The count is expiration minus start, so it turns negative when fromDate lies after the
        // expiration.
        std::swprintf(days, 48, L" (%d days)", expiration.GetDayNumber() - fromDate->GetDayNumber());
        text += days;
    }
    return text;
}

// Only words the message; the reset to 1 that it announces has to come from the caller.
std::optional<DialogMessage> OptionQuantityMessage(std::int32_t quantity) {
    if (quantity > 0) return std::nullopt;
    wchar_t text[160];
    std::swprintf(text, 160, L"The quanty must be one or greater.\nYou entered (%d).\nThe value will be set to (1)",
                  static_cast<int>(quantity));
    return DialogMessage{text, L"Please enter a positive quantity."};
}

// Asks for a yes or no, so the user may still place the order. The strike comes first: with an
// unlisted strike and a bad premium, one call asks about the strike alone.
std::optional<DialogMessage> OptionOrderOkQuestion(bool strikeListed, const std::wstring& strikeText, double premium,
                                                   const std::wstring& premiumText) {
    if (!strikeListed)
        return DialogMessage{
            L"Quorvane cannot locate data for the selected strike price.\n\nThis error usually means that the selected "
            L"strike price is not currently trading. Although placing an order at a strike that is not currently "
            L"trading is allowed, Quorvane will not be able to track the progress of this order.\n\nIf you are sure "
            L"that the strike price is correct, click YES.\nTo go back and modify this option order, click NO.\n\nIs "
            L"the strike price you entered correct?",
            L"Warning: Strike price [ " + strikeText + L" ] not found"};
    if (!(premium > 0.0))
        return DialogMessage{L"The premium for this option order looks invalid.\n\nIf the premium [ " + premiumText +
                                 L" ] is correct, click YES\n\nTo go back and modify this option order, click NO.\n\nIs "
                                 L"the premium correct?",
                             L"Warning: Invalid Premium [ " + premiumText + L" ]"};
    return std::nullopt;
}

// Strips outer blanks, one sign and then one "$", in that order: "-$1,234.50" gives -1234.5, while
// "$-5" is refused. Blank text, a lone sign or a lone "$" gives nullopt.
std::optional<double> ParseMoneyText(const std::wstring& text, wchar_t decimalPoint, wchar_t grouping) {
    std::size_t first = text.find_first_not_of(L" \t");
    std::size_t last = text.find_last_not_of(L" \t");
    if (first == std::wstring::npos) return std::nullopt;
    std::wstring t = text.substr(first, last - first + 1);
    bool negative = false;
    if (!t.empty() && (t[0] == L'-' || t[0] == L'+')) {
        negative = t[0] == L'-';
        t.erase(0, 1);
    }
    if (!t.empty() && t[0] == L'$') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    // One text, two readings: the "C" form, then the locale's separators.
    auto read = [&t, negative](wchar_t point, wchar_t group) -> std::optional<double> {
        // Rebuilds the number with digits and "." whatever the separators were, so that strtod can
        // read both forms. Grouping counts only after a digit and before the decimal point, but
        // the size of the groups is not tested.
        std::string plain;
        bool seenPoint = false, digits = false;
        for (wchar_t c : t) {
            if (std::iswdigit(c)) {
                plain += static_cast<char>(c);
                digits = true;
            } else if (c == point && !seenPoint) {
                plain += '.';
                seenPoint = true;
            } else if (group != 0 && c == group && !seenPoint && digits) {
                continue;  // digit grouping before the decimal point
            } else {
                return std::nullopt;
            }
        }
        if (!digits) return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(plain.c_str(), &end);
        // Requires strtod to have used the whole text, and refuses a digit string so long that it
        // overflows to infinity.
        if (end == plain.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
        return negative ? -value : value;
    };
    // The first reading takes the comma as grouping and makes "1,5" into 15, hence the second look
    // for locales with a decimal comma.
    if (auto c = read(L'.', L',')) {
        // "1,5" is one and a half where the comma is the decimal point.
        if (decimalPoint == L',' && t.find(L',') != std::wstring::npos && t.find(L'.') == std::wstring::npos)
            return read(decimalPoint, grouping);
        return c;
    }
    // Reached when the first form fails: "1.234,50" has a comma after the point there, but reads
    // as 1234.5 with a decimal comma and "." as grouping.
    return read(decimalPoint, grouping);
}

std::optional<double> ParseMoneyText(const std::wstring& text) {
    wchar_t point = L'.', grouping = L',';
    try {
        // The empty name selects the user's own locale from the environment; the constructor
        // throws when that cannot be set up, and the two defaults above then stay in force.
        const std::locale user("");
        const auto& punct = std::use_facet<std::numpunct<wchar_t>>(user);
        point = punct.decimal_point();
        grouping = punct.thousands_sep();
    } catch (const std::exception&) {
        // No usable locale in the environment: the "C" form alone.
    }
    return ParseMoneyText(text, point, grouping);
}

// ---- "Deposit", "Close Position", discontinued contracts ------------------------

DialogMessage NotANumberMessage() { return {L"Please enter a number.", L"Quorvane"}; }

std::wstring TransactionAmountText(double amount) { return Printed(L"%.2f", amount); }

std::optional<DialogMessage> TransactionAmountRefusal(double amount) {
    // Tested first so that an excessive amount gets its own message; the maximum itself is
    // accepted. NaN fails both comparisons and ends at the last message.
    if (amount > kMaxMoneyAmount)
        return DialogMessage{L"The amount is larger than an account can hold: enter at most $1,000,000,000,000.",
                             L"Incorrect Amount"};
    if (amount > 0.0) return std::nullopt;
    return DialogMessage{L"You must enter a positive number for the amount.", L"Incorrect Amount"};
}

MarginCallTexts MarginCallTextsOf(const orva::marketdata::VDate& date, double callAmount) {
    MarginCallTexts t;
    t.date = L"Your account has a margin call as of " + Widened(date.Format(1)) + L".";
    t.amount = L"Margin call amount: $" + Printed(L"%.2f", callAmount);
    t.advice = L"The margin your positions need is more than your account holds. Make a deposit of at least the "
               L"margin call amount, or close positions to free margin.";
    return t;
}

std::optional<DialogMessage> MarginCallDepositRefusal(double deposit, double callAmount) {
    // Compared in cents, as the amounts are shown.
    if (std::llround(deposit * 100.0) >= std::llround(callAmount * 100.0)) return std::nullopt;
    return DialogMessage{L"A deposit of $" + Printed(L"%.2f", deposit) + L" does not cover the margin call of $" +
                             Printed(L"%.2f", callAmount) + L".\nDeposit at least the margin call amount.",
                         L"Margin Call"};
}

std::optional<DialogMessage> CloseQuantityRefusal(std::int32_t quantity, std::int32_t positionSize) {
    // Equality passes, since it closes the whole position. The size is expected as a count without
    // sign; a negative one would refuse every positive quantity.
    if (quantity <= positionSize) return std::nullopt;
    wchar_t text[160];
    std::swprintf(text, 160, L"The position holds %d contracts.\nYou cannot close more than that (you entered %d).",
                  static_cast<int>(positionSize), static_cast<int>(quantity));
    return DialogMessage{text, L"Close Position"};
}

// Any setting other than 0 silences the question.
bool ShouldAskToDeleteDiscontinued(bool hasDiscontinued, std::int32_t dontAskSetting) {
    return hasDiscontinued && dontAskSetting == 0;
}

}  // namespace orva::trading

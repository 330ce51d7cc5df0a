#pragma once
// What the order, deposit and close-position dialogs decide without a
// window: their titles and labels by the order's state, which controls may be
// changed, the trailing-stop controls, the texts they show and parse, the
// checks of their OK buttons with the messages word for word, and the
// order-type explanations of their help panes. The wx dialogs only bind
// their controls to these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "marketdata/VDate.h"

namespace orva::trading {

/// A message box a dialog shows: its text and caption.
struct DialogMessage {
    std::wstring text;
    std::wstring caption;
    bool operator==(const DialogMessage&) const = default;
};

// ---- "Place Futures Order" ------------------------------------------------------

/// Title, date label and what may be changed, by the dialog's mode (0 new,
/// 1 pending, 2 filled, 3 exercise order) and the cancelled flag.
struct FuturesOrderLook {
    std::wstring title;
    std::wstring dateLabel;
    bool orderFieldsEnabled = true;  ///< side, quantity, type, GTC, commission, trailing
    bool priceEnabled = true;
};
FuturesOrderLook FuturesOrderLookOf(int mode, bool cancelled);

/// Which trailing-stop controls may be used: the "Trailing Stop" box, the
/// trail mode list and the amount edit. Only a stop order trails; the mode
/// and amount follow the box; PSAR, Zig Zag and HTD Blue Light (modes 3 to 5)
/// take no amount.
struct TrailEnables {
    bool box = false;
    bool mode = false;
    bool amount = false;
    bool operator==(const TrailEnables&) const = default;
};
TrailEnables TrailEnablesOf(std::int32_t orderType, bool trailing, std::int32_t trailMode);

/// The trail mode list's items, with modes 1 to 5 in this order.
inline constexpr const char* kTrailModeNames[] = {"Dollars", "Price Bars Back", "PSAR", "Zig Zag", "HTD Blue Light"};

/// The amount edit's text for a trail mode: mode 0 the whole dollars (empty
/// for 0), mode 1 dollars with two decimals, mode 2 bars back, a blank and the
/// ticks ("3 2"), modes 3 to 5 nothing.
std::wstring TrailAmountText(std::int32_t trailMode, double amount, std::int32_t ticks);
/// The amount edit's text read back: the number it starts with (0 when none)
/// and the whole number after it (0 when none): "3 2" is 3 bars back plus 2 ticks.
struct TrailAmount {
    double amount = 0.0;
    std::int32_t ticks = 0;
    bool operator==(const TrailAmount&) const = default;
};
TrailAmount ParseTrailAmountText(const std::wstring& text);

/// The "Invalid Quantity" refusal of a quantity beyond the largest order of
/// any dialog (kMaxOrderQuantity); nothing at or below it.
std::optional<DialogMessage> QuantityBoundRefusal(std::int32_t quantity);

/// The futures order dialog's OK: a quantity of 0 or less ("Invalid
/// Quantity"), else a price of 0 or less ("Invalid Price"); nothing when both pass.
std::optional<DialogMessage> FuturesOrderOkRefusal(std::int32_t quantity, double price);

// ---- "Place Spread Order" -------------------------------------------------------

/// "Leg 1 (Buy)" and "Leg 2 (Sell)" for a bought spread, the other way round for a sold one.
std::pair<std::wstring, std::wstring> SpreadLegLabels(bool buy);

/// The spread order dialog's OK against the close of the placement date: the
/// price rule of a stop (type 0) or limit (type 2) order by side, then a
/// quantity below 1; both are checked, so two messages may follow each other.
std::vector<DialogMessage> SpreadOrderOkRefusals(std::int32_t spreadType, bool buy, float spreadPrice, double close,
                                                 std::int32_t quantity);

// ---- The help panes -------------------------------------------------------------

/// One entry of an "Order Types:" list: its title and the explanation shown.
struct OrderTypeHelp {
    std::wstring title;
    std::wstring explanation;
};
/// The futures order dialog's entries, in the list's order.
std::vector<OrderTypeHelp> FuturesOrderTypeHelp();
/// The spread order dialog's entries: the three order types with the spread
/// note after their explanations, good till cancelled, and spread orders.
std::vector<OrderTypeHelp> SpreadOrderTypeHelp();
/// The spread list's entry shown when the dialog opens ("Spread Order").
inline constexpr int kSpreadHelpFirstShown = 4;
/// The help pages of the order dialogs, after the help site's address.
inline constexpr const char* kOrderTypesHelpPage = "node/1467";
inline constexpr const char* kOptionOrderHelpPage = "node/1586";

// ---- "Place Options Order" ------------------------------------------------------

/// The delta shown for a position: bought calls and sold puts gain with the
/// futures (positive), sold calls and bought puts lose (negative); the
/// magnitude is the data's.
double PositionDelta(double delta, bool call, bool buy);
/// "%.2f" of the delta, with "*" when it is an estimate.
std::wstring DeltaText(double delta, bool estimate);
/// The order's total: premium times the point value (0 when negative),
/// narrowed to single precision, times the quantity, as "$%4.2f".
std::wstring OptionTotalText(double premium, double pointValue, std::int32_t quantity);
/// "Pay"/"Receive", or "Paid"/"Received" for a filled order.
std::wstring PayLabel(bool filled, bool buy);

/// Title and date label by the order's state: new (no premium yet), pending, filled.
struct OptionOrderLook {
    std::wstring title;
    std::wstring dateLabel;
};
OptionOrderLook OptionOrderLookOf(bool hasPremium, bool filled);

/// The side code of an option order: 1 bought put, 2 bought call, 3 sold put, 4 sold call.
std::int32_t OptionSideCode(bool buy, bool call);

/// The strike list's texts for one letter: every strike formatted, highest first.
std::vector<std::wstring> StrikeListTexts(const std::vector<std::wstring>& ascendingStrikes);
/// The first text of the list that begins with `text`; -1 when none does.
int FirstEntryBeginningWith(const std::vector<std::wstring>& entries, const std::wstring& text);

/// The expiration text: "MM/DD/YYYY", and " (N days)" counted from
/// `fromDate` when one is given.
std::wstring ExpirationText(const orva::marketdata::VDate& expiration,
                            const std::optional<orva::marketdata::VDate>& fromDate);

/// The message of a quantity below 1 when the quantity edit is left (it is
/// then set to 1); nothing for 1 or more.
std::optional<DialogMessage> OptionQuantityMessage(std::int32_t quantity);

/// The option order dialog's OK question: the strike text is not in the
/// list (the strike has no data), else a premium of 0 or less. Yes goes on,
/// No goes back to the dialog. Nothing when neither applies.
std::optional<DialogMessage> OptionOrderOkQuestion(bool strikeListed, const std::wstring& strikeText, double premium,
                                                   const std::wstring& premiumText);

/// A text to a number as a user types money: the "C" form ("1234.56") and
/// the form of the user's locale (its decimal separator, its digit grouping)
/// both read; blanks around it and a leading "$" are allowed. Nothing when the
/// whole text is not one number.
std::optional<double> ParseMoneyText(const std::wstring& text);
/// ParseMoneyText with an explicit decimal separator and digit-grouping character.
std::optional<double> ParseMoneyText(const std::wstring& text, wchar_t decimalPoint, wchar_t grouping);

// ---- "Deposit", "Close Position", discontinued contracts ------------------------

/// The message of a text that is not a number in a number field.
DialogMessage NotANumberMessage();
/// The deposit and withdrawal dialogs' amount as shown: "%.2f".
std::wstring TransactionAmountText(double amount);
/// The deposit and withdrawal dialogs' OK: an amount of 0 or less, or not a
/// number, or beyond what an account can hold (kMaxMoneyAmount), is refused
/// ("Incorrect Amount"); nothing when it passes.
std::optional<DialogMessage> TransactionAmountRefusal(double amount);

// ---- "Margin Call..." -------------------------------------------------------------

/// What the margin-call dialog says of a call on `date` of `callAmount`
/// dollars: the date line, the amount line and what the user can do.
struct MarginCallTexts {
    std::wstring date;
    std::wstring amount;
    std::wstring advice;
};
MarginCallTexts MarginCallTextsOf(const orva::marketdata::VDate& date, double callAmount);
/// A deposit made from the margin-call dialog must cover the call: one below
/// it is refused with a message saying by how much it falls short; nothing
/// when it covers the call.
std::optional<DialogMessage> MarginCallDepositRefusal(double deposit, double callAmount);

/// The close dialog's quantity from its text: the whole number it starts
/// with, 0 for none. Above the position's size it is refused with a message
/// (nothing closes more than the position holds); nothing when it passes.
std::optional<DialogMessage> CloseQuantityRefusal(std::int32_t quantity, std::int32_t positionSize);

/// "Delete Discontinued Contracts?": asked when the database holds
/// discontinued contracts and the user has not ticked "Don't Ask Again"
/// (setting 695 is 0).
bool ShouldAskToDeleteDiscontinued(bool hasDiscontinued, std::int32_t dontAskSetting);
inline constexpr const wchar_t* kDiscontinuedCaption = L"Delete Discontinued Contracts?";
inline constexpr const wchar_t* kDiscontinuedExplanation =
    L"You have one or more discontinued sessions in your QVN database. The CME Group has permanently closed many "
    L"Open Outcry (\"Pit\") sessions, so these contracts are no longer valid.";
inline constexpr const wchar_t* kDiscontinuedQuestion =
    L"Would you like to have the software clean-up your database and delete discontinued contracts?  (This may "
    L"affect book loading of old discontinued contracts).";

}  // namespace orva::trading

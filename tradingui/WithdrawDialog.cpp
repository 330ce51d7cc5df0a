/*
 * Answers the account's requests by showing a dialog over the parent window and waiting for the
 * user. Each method builds its dialog on the stack, runs it modally and reads the answer before
 * the dialog is destroyed. Most return an empty result unless the dialog closed with OK; the
 * margin call returns its answer however it was closed. Only the futures order keeps state from
 * one call to the next.
 */
#include "tradingui/WithdrawDialog.h"

#include <wx/button.h>

#include "tradingui/DialogFields.h"
#include "document/ActiveDocument.h"
#include "tradingui/ClosePositionDialog.h"
#include "tradingui/ExerciseDialog.h"
#include "tradingui/FuturesOrderDialog.h"
#include "tradingui/MarginCallDialog.h"
#include "tradingui/OptionOrderDialog.h"
#include "tradingui/PhysicalOrderDialog.h"
#include "tradingui/SpreadOrderDialog.h"

namespace orva::tradingui {

// The result of ShowModal is not looked at, so the dialog's own answer has to tell how the user
// decided.
orva::trading::MarginCallAnswer WxAccountDialogs::MarginCall(const orva::trading::MarginCallRequest& request) {
    MarginCallDialog dialog(parent_, request);
    dialog.ShowModal();
    return dialog.Answer();
}

// Anything but OK gives a default answer and drops what was typed.
orva::trading::TransactionAnswer WxAccountDialogs::Deposit(const orva::trading::TransactionRequest& request) {
    TransactionDialog dialog(parent_, TransactionDialog::Kind::Deposit, request);
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.Answer();
}

std::optional<orva::trading::SpreadOrderEntry> WxAccountDialogs::PlaceSpreadOrder(
    const orva::trading::SpreadOrderEntry& request) {
    SpreadOrderDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

std::optional<orva::trading::PhysicalOrderEntry> WxAccountDialogs::PlacePhysicalOrder(
    const orva::trading::PhysicalOrderEntry& request) {
    PhysicalOrderDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

// Unlike the other orders, this one is handed to the dialog by reference instead of coming back in
// the answer, which holds only the acceptance and whether the contingency price changed. Without
// an order no dialog is shown.
orva::trading::OptionOrderAnswer WxAccountDialogs::EditOptionOrder(const orva::trading::OptionOrderRequest& request) {
    if (request.order == nullptr) return {};
    OptionOrderDialog dialog(parent_, *request.order, orva::document::ActiveChartObject());
    if (dialog.ShowModal() != wxID_OK) return {};
    return {true, dialog.ContingencyPriceChanged()};
}

std::optional<orva::trading::ExerciseEntry> WxAccountDialogs::ExerciseOption(
    const orva::trading::ExerciseEntry& request) {
    ExerciseDialog dialog(parent_, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

// An empty result means the user backed out, which is distinct from any quantity.
std::optional<std::int32_t> WxAccountDialogs::ClosePositionQuantity(std::int32_t quantity) {
    ClosePositionDialog dialog(parent_, quantity);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Answer();
}

// Remembers the last accepted entry and the state of the help pane. If the next request equals
// that entry, it is taken as the same order coming back, and the pane opens as it was left; any
// other request starts with it closed.
std::optional<orva::trading::FuturesOrderEntry> WxAccountDialogs::PlaceFuturesOrder(
    const orva::trading::FuturesOrderEntry& request) {
    const bool again = lastFuturesAnswer_ && *lastFuturesAnswer_ == request;
    FuturesOrderDialog dialog(parent_, request, again && futuresHelpShown_);
    const bool ok = dialog.ShowModal() == wxID_OK;
    // The pane's state is read while the dialog still exists, and after a cancel too. Clearing the
    // last answer makes the cancelled case forget it, so the same request made later counts as a
    // new one.
    futuresHelpShown_ = dialog.HelpShown();
    lastFuturesAnswer_.reset();
    if (!ok) return std::nullopt;
    lastFuturesAnswer_ = dialog.Answer();
    return lastFuturesAnswer_;
}

// Uses the same dialog class as Deposit, and the kind makes the difference.
orva::trading::TransactionAnswer WxAccountDialogs::Withdraw(const orva::trading::TransactionRequest& request) {
    TransactionDialog dialog(parent_, TransactionDialog::Kind::Withdrawal, request);
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.Answer();
}

}  // namespace orva::tradingui

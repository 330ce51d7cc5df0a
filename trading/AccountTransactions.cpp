// Deposits and withdrawals: entered and edited through the account's dialogs,
// a withdrawal tested against the account's equity at its date, each change
// recomputed at the account date and announced to the book.
#include <cmath>
#include <utility>

#include "marketdata/VSymbolDatabase.h"
#include "platform/Prompt.h"
#include "trading/AccountDialogs.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {
namespace {

bool HedgingEnabled() { return orva::marketdata::TheSymbolDatabase().IsHedgingEnabled(); }

TransactionAnswer Ask(bool withdrawal, const TransactionRequest& request) {
    AccountDialogs* dialogs = GetAccountDialogs();
    if (dialogs == nullptr) return {};
    return withdrawal ? dialogs->Withdraw(request) : dialogs->Deposit(request);
}

void ShowInsufficientFunds() {
    platform::ShowMessageBox(L"Your account has insufficient funds for this withdrawal.\nPlease try again using a "
                             L"smaller amount.",
                             L"NSF: Insufficient Funds", platform::kMbOk | platform::kMbIconInformation,
                             platform::PromptOwner::MainWindow);
}

}  // namespace

void OrvaAccount::TransactionsChanged() {
    if (host_ == nullptr) return;
    host_->SetModified();
    host_->UpdateViews(orva::chart::hint::kTransactionsChanged);
}

bool OrvaAccount::Deposit(const orva::marketdata::VDate& date, float amount) {
    const TransactionAnswer answer = Ask(false, {date, amount, HedgingEnabled(), 0});
    if (!answer.ok) return false;
    InsertTransaction({answer.date, static_cast<double>(answer.amount), answer.accountChoice == 0});
    Recalculate(asOfDate);
    TransactionsChanged();
    return true;
}

bool OrvaAccount::BookWithdrawal(const TransactionAnswer& answer, std::optional<std::size_t> replaced) {
    bool booked = false;
    if (answer.ok) {
        // The equity at the withdrawal's own date (an edited withdrawal is
        // still booked as it was while its funds are tested).
        const double funds = Recalculate(answer.date);
        if (funds >= static_cast<double>(answer.amount)) {
            if (replaced) transactions_.erase(transactions_.begin() + static_cast<std::ptrdiff_t>(*replaced));
            InsertTransaction({answer.date, -static_cast<double>(answer.amount), answer.accountChoice == 0});
            booked = true;
        }
    }
    // Every way out leaves the account computed at its own date again.
    Recalculate(asOfDate);
    if (answer.ok && !booked) ShowInsufficientFunds();
    if (booked) TransactionsChanged();
    return booked;
}

bool OrvaAccount::Withdraw(const orva::marketdata::VDate& date, float amount) {
    return BookWithdrawal(Ask(true, {date, std::fabs(amount), HedgingEnabled(), 0}), std::nullopt);
}

bool OrvaAccount::EditTransaction(std::size_t index) {
    if (index >= transactions_.size()) return false;
    if (transactions_[index].amount < 0.0) return EditWithdrawal(index);
    const OrvaDeposit& t = transactions_[index];
    const TransactionAnswer answer =
        Ask(false, {t.date, static_cast<float>(t.amount), HedgingEnabled(), t.isFutures ? 0 : 1});
    if (!answer.ok) return false;
    // The edited deposit takes its place by date again: the cash walk stops at
    // the first transaction after the date, so the list must stay in date order.
    transactions_.erase(transactions_.begin() + static_cast<std::ptrdiff_t>(index));
    InsertTransaction({answer.date, static_cast<double>(answer.amount), answer.accountChoice == 0});
    Recalculate(asOfDate);
    TransactionsChanged();
    return true;
}

bool OrvaAccount::EditWithdrawal(std::size_t index) {
    if (index >= transactions_.size()) return false;
    if (transactions_[index].amount >= 0.0) return EditTransaction(index);
    const OrvaDeposit& t = transactions_[index];
    return BookWithdrawal(
        Ask(true, {t.date, static_cast<float>(std::fabs(t.amount)), HedgingEnabled(), t.isFutures ? 0 : 1}), index);
}

bool OrvaAccount::DeleteTransaction(std::size_t index) {
    if (index >= transactions_.size()) return false;
    transactions_.erase(transactions_.begin() + static_cast<std::ptrdiff_t>(index));
    Recalculate(asOfDate);
    return true;
}

}  // namespace orva::trading

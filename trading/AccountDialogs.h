#pragma once
// The dialogs the account opens, reached through one interface with value
// structs: the UI installs the real dialogs, tests install a script of
// answers. Without an installer every dialog answers Cancel.
#include <string>

#include "marketdata/VDate.h"

namespace orva::trading {

/// "Margin Call...": the account is short of margin on `date` by `callAmount` dollars.
struct MarginCallRequest {
    orva::marketdata::VDate date{0};
    double callAmount = 0.0;
};
/// OK with the deposit the user entered (dollars) and its date; or Cancel.
struct MarginCallAnswer {
    bool ok = false;
    double deposit = 0.0;
    orva::marketdata::VDate date{0};
};

/// "Deposit" and "Withdrawal": the date and amount shown (dollars, a
/// withdrawal's as a positive number) and the account, 0 Futures or 1
/// Physical, offered only when the symbol database enables hedging.
struct TransactionRequest {
    orva::marketdata::VDate date{0};
    float amount = 0.0f;
    bool showAccountChoice = false;
    int accountChoice = 0;
};
/// OK with what the user entered (the amount positive), or Cancel.
struct TransactionAnswer {
    bool ok = false;
    orva::marketdata::VDate date{0};
    float amount = 0.0f;
    int accountChoice = 0;
};

class AccountDialogs {
public:
    virtual ~AccountDialogs() = default;
    virtual MarginCallAnswer MarginCall(const MarginCallRequest& request) = 0;
    virtual TransactionAnswer Deposit(const TransactionRequest& request) = 0;
    virtual TransactionAnswer Withdraw(const TransactionRequest& request) = 0;
};

/// The withdrawal dialog's amount as it shows it: the size with two decimals ("250.00").
std::wstring WithdrawAmountText(float amount);
/// The withdrawal dialog's OK: an amount of 0 or less is refused with "You
/// must enter a positive number for the amount." ("Incorrect Amount") and
/// the dialog stays open (false).
bool AcceptWithdrawAmount(float amount);

/// Installs the dialogs and returns the previous ones (nullptr: none); the
/// caller keeps them alive while installed.
AccountDialogs* SetAccountDialogs(AccountDialogs* dialogs);
/// The installed dialogs, or null.
AccountDialogs* GetAccountDialogs();

}  // namespace orva::trading

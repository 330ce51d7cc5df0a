#pragma once
// The dialogs the account opens, reached through one interface with value
// structs: the UI installs the real dialogs, tests install a script of
// answers. Without an installer every dialog answers Cancel.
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

class AccountDialogs {
public:
    virtual ~AccountDialogs() = default;
    virtual MarginCallAnswer MarginCall(const MarginCallRequest& request) = 0;
};

/// Installs the dialogs and returns the previous ones (nullptr: none); the
/// caller keeps them alive while installed.
AccountDialogs* SetAccountDialogs(AccountDialogs* dialogs);
/// The installed dialogs, or null.
AccountDialogs* GetAccountDialogs();

}  // namespace orva::trading

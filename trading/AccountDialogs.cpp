#include "trading/AccountDialogs.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/Prompt.h"

namespace orva::trading {
namespace {
AccountDialogs* gDialogs = nullptr;
}  // namespace

AccountDialogs* SetAccountDialogs(AccountDialogs* dialogs) { return std::exchange(gDialogs, dialogs); }

AccountDialogs* GetAccountDialogs() { return gDialogs; }

std::wstring WithdrawAmountText(float amount) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", static_cast<double>(std::fabs(amount)));
    return text;
}

bool AcceptWithdrawAmount(float amount) {
    if (amount > 0.0f) return true;
    platform::ShowMessageBox(L"You must enter a positive number for the amount.", L"Incorrect Amount", platform::kMbOk,
                             platform::PromptOwner::MainWindow);
    return false;
}

}  // namespace orva::trading

#include "trading/AccountDialogs.h"

#include <utility>

namespace orva::trading {
namespace {
AccountDialogs* gDialogs = nullptr;
}  // namespace

AccountDialogs* SetAccountDialogs(AccountDialogs* dialogs) { return std::exchange(gDialogs, dialogs); }

AccountDialogs* GetAccountDialogs() { return gDialogs; }

}  // namespace orva::trading

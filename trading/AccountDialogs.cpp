/*
 * Keeps the one dialogs pointer that the program shares, and checks what was typed into the order
 * forms. Each check tests its rules in a fixed order and reports only the first that fails, as
 * text for the user; an empty result means the entry passed.
 */
#include "trading/AccountDialogs.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/Prompt.h"
#include "trading/OrderPriceRules.h"

namespace orva::trading {
namespace {
// Not owned: nothing here deletes it, so the object must outlive its registration. The setter
// returns the previous pointer, which lets a caller restore it.
AccountDialogs* gDialogs = nullptr;
}  // namespace

AccountDialogs* SetAccountDialogs(AccountDialogs* dialogs) { return std::exchange(gDialogs, dialogs); }

AccountDialogs* GetAccountDialogs() { return gDialogs; }

std::optional<std::wstring> FuturesOrderEntryProblem(const FuturesOrderEntry& entry) {
    if (entry.quantity < 1) return L"The quantity must be 1 or greater.";
    if (entry.quantity > kMaxOrderQuantity) return L"The quantity must be 99,999,999 or less.";
    // Mode 2 needs a price whatever the order type and mode 3 never does; other modes need one for
    // types 1 to 3. Mode 1 with type 0 thus passes at price 0.
    const bool priced = entry.mode == 2 || (entry.mode != 3 && entry.orderType >= 1 && entry.orderType <= 3);
    if (priced && entry.price <= 0.0) return L"The price must be greater than 0.";
    if (entry.commission < 0.0) return L"The commission must be 0 or greater.";
    return std::nullopt;
}

std::optional<DialogMessage> PhysicalOrderEntryProblem(const PhysicalOrderEntry& entry) {
    if (entry.quantity < 1)
        return DialogMessage{L"Whether the transaction is a Buy or Sell, quantity is represented as a positive, "
                             L"non-zero value. Please correct the current quantity value.",
                             L"Invalid Quantity"};
    if (entry.quantity > kMaxOrderQuantity)
        return DialogMessage{
            L"A transaction can hold at most 99,999,999 units. Please correct the current quantity "
            L"value.",
            L"Invalid Quantity"};
    // The typed price is checked with a cash price too: it stays in the field.
    if (!(entry.price > 0.0))
        return DialogMessage{L"Whether the transaction is a Buy or Sell, price is represented as a positive, "
                             L"non-zero value. Please correct the current price value.",
                             L"Invalid Price"};
    if (entry.description.empty())
        return DialogMessage{L"Choose the hedge the transaction belongs to.", L"Incorrect Order"};
    // Delivery on the transaction date itself passes.
    if (entry.deliveryDate < entry.date)
        return DialogMessage{L"The delivery date cannot be before the transaction date.", L"Incorrect Order"};
    return std::nullopt;
}

}  // namespace orva::trading

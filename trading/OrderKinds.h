#pragma once
// The one table of order kinds: per kind its class, marker look, the element
// of its block and the list of the account block that holds it, and the
// factory that makes an empty order of it. The order constructors, the
// account's list readers and writers and the factory all use this table.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "trading/OrderBase.h"

namespace orva::trading {

struct OrderKindInfo {
    OrderKind kind;
    const char* className;
    std::int32_t lookType;  ///< the look a new order of the kind gets
    const char* blockTag;   ///< "<ORDER>", "<OPTION>"
    const char* listTag;    ///< the account block's list: "<ORDERS-OPTIONS>", "<ORDERS-PHYSICAL>"
    std::unique_ptr<OrderBase> (*make)();
};

std::span<const OrderKindInfo> OrderKinds();
/// The row of a kind (every kind has one).
const OrderKindInfo& KindInfo(OrderKind kind);
/// The row whose list and block tags are these; null when none is.
const OrderKindInfo* FindKindInList(const std::string& listTag, const std::string& blockTag);
/// A new empty order of the kind.
std::unique_ptr<OrderBase> MakeOrder(OrderKind kind);

/// The orders read from the content of one account list (`listTag`): each
/// element whose tag names a kind of that list is read by a new order of the
/// kind; orders that do not read back with "<SUCCESS>" are dropped, and
/// elements of other tags are stepped over. An order element without its
/// closing tag ends the list.
/// What reading a list met besides its orders: blocks refused for damaged
/// values, and whether an element without its end cut the list short.
struct ListDamage {
    int damagedBlocks = 0;
    bool cut = false;
};
std::vector<std::unique_ptr<OrderBase>> ReadOrderList(const std::string& listTag, const std::string& content,
                                                      int version, ListDamage* damage = nullptr);
/// The list element with each order's block; nothing when there are no
/// orders. A block that comes back as "<ERROR>" is left out.
std::string WriteOrderList(const std::string& listTag, std::span<OrderBase* const> orders, int version);

}  // namespace orva::trading

/*
 * Ties each kind of order to its tags, look and maker, and reads and writes whole order lists with
 * that table. ReadOrderList has ForEachListElement walk the content, makes an order for each block
 * from the list and block tags, and lets the order parse the block itself. WriteOrderList joins
 * the blocks that the orders write.
 */
#include "trading/OrderKinds.h"

#include "settings/TaggedText.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/FuturesOrder.h"
#include "trading/FuturesPhysicalOrder.h"
#include "trading/TagText.h"

namespace orva::trading {
namespace {

template <typename T>
std::unique_ptr<OrderBase> Make() {
    return std::make_unique<T>();
}

// Futures and physical orders share a block tag, so the list tag is needed to tell them apart. The
// first row is also what KindInfo falls back on.
const OrderKindInfo kKinds[] = {
    {OrderKind::Futures, "FuturesOrder", kLookFutures, "<ORDER>", "<ORDERS-OPTIONS>", &Make<FuturesOrder>},
    {OrderKind::Option, "FuturesOptionOrder", kLookOptionCall, "<OPTION>", "<ORDERS-OPTIONS>",
     &Make<FuturesOptionOrder>},
    {OrderKind::Physical, "FuturesPhysicalOrder", kLookPhysical, "<ORDER>", "<ORDERS-PHYSICAL>",
     &Make<FuturesPhysicalOrder>},
};

std::string ClosingTag(const std::string& tag) { return "</" + tag.substr(1); }

}  // namespace

std::span<const OrderKindInfo> OrderKinds() { return kKinds; }

const OrderKindInfo& KindInfo(OrderKind kind) {
    for (const OrderKindInfo& k : kKinds)
        if (k.kind == kind) return k;
    // An unlisted kind gets the futures row, so the reference is always valid, and MakeOrder then
    // makes a futures order.
    return kKinds[0];
}

const OrderKindInfo* FindKindInList(const std::string& listTag, const std::string& blockTag) {
    for (const OrderKindInfo& k : kKinds)
        if (listTag == k.listTag && blockTag == k.blockTag) return &k;
    return nullptr;
}

std::unique_ptr<OrderBase> MakeOrder(OrderKind kind) { return KindInfo(kind).make(); }

std::vector<std::unique_ptr<OrderBase>> ReadOrderList(const std::string& listTag, const std::string& content,
                                                      int version, ListDamage* damage) {
    std::vector<std::unique_ptr<OrderBase>> orders;
    ListDamage found;
    // An order element without its closing tag loses the rest of the list;
    // one whose end ran into the next order's is left out as damaged. Only an
    // option's block holds orders of its own (its exercise orders).
    const ListWalk walk = ForEachListElement(
        content, [&listTag](const std::string& tag) { return FindKindInList(listTag, tag) != nullptr; },
        [&](const std::string& tag, std::string block) {
            // The lookup result is used unchecked, so this relies on the walk passing on only tags
            // that the first lambda accepts.
            std::unique_ptr<OrderBase> order = FindKindInList(listTag, tag)->make();
            // An order that fails without reporting damage is dropped and not counted.
            if (order->Serialize(version, block) == kSuccess)
                orders.push_back(std::move(order));
            else if (order->DamagedWhenRead())
                ++found.damagedBlocks;
        },
        [](const std::string& outer, const std::string& inner) {
            return outer == KindInfo(OrderKind::Option).blockTag && inner == KindInfo(OrderKind::Futures).blockTag;
        });
    found.cut = !walk.whole;
    found.damagedBlocks += walk.unended;
    if (damage) *damage = found;
    return orders;
}

std::string WriteOrderList(const std::string& listTag, std::span<OrderBase* const> orders, int version) {
    if (orders.empty()) return {};
    std::string out = listTag + "\r\n";
    for (OrderBase* order : orders) {
        const std::string block = order->Serialize(version, kGet);
        // An order that answers with the error tag is skipped, but the list's own tags are written
        // even if that happens to all of them.
        if (block != settings::kTagError) out += block;
    }
    out += ClosingTag(listTag) + "\r\n";
    return out;
}

}  // namespace orva::trading

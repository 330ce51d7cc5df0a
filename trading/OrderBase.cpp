#include "trading/OrderBase.h"

#include <exception>

#include "marketdata/TagDate.h"
#include "settings/TaggedText.h"
#include "trading/ContractLookup.h"
#include "trading/OrderKinds.h"
#include "trading/TagText.h"

namespace orva::trading {

OrderBase::OrderBase(OrderKind kind) : look(KindInfo(kind).lookType), kind_(kind) {}

std::string OrderBase::WritePlacementAndFill() const {
    using settings::FormatReal;
    using settings::FormatTagDate;
    std::string out;
    out += Line("<ORDER_DATE>", FormatTagDate(orderDate));
    out += Line("<FILLED_DATE>", FormatTagDate(filledDate));
    out += Line("<ORDER_PRICE>", FormatReal(orderPrice));
    out += Line("<USER_PRICE>", FormatReal(userPrice));
    out += Line("<USER_DATE>", FormatTagDate(userDate));
    out += Line("<FILLED_PRICE>", FormatReal(filledPrice));
    out += Line("<BUY_ORDER>", buy ? "1" : "0");
    out += Line("<ORDER_QUANTITY>", std::to_string(quantity));
    return out;
}

bool OrderBase::ReadPlacementAndFill(TagReader& r) {
    std::string value;
    // A value that is there but not what it must be makes the block damaged:
    // an order placed on no date, or on one outside the program's calendar,
    // would count as filled; a price or quantity beyond any market would
    // carry the account's sums out of range, and one of no contracts is no
    // order any dialog places.
    bool sound = true;
    if (r.Find("<ORDER_DATE>", value)) sound = ReadBookDate(value, orderDate) && !orderDate.IsUnset();
    if (r.Find("<FILLED_DATE>", value)) sound = ReadBookDate(value, filledDate) && sound;
    if (r.Find("<ORDER_PRICE>", value)) sound = ReadBookAmount(value, orderPrice) && sound;
    if (r.Find("<USER_PRICE>", value)) sound = ReadBookAmount(value, userPrice) && sound;
    if (r.Find("<USER_DATE>", value)) sound = ReadBookDate(value, userDate) && sound;
    if (r.Find("<FILLED_PRICE>", value)) {
        double price = 0.0;
        sound = ReadBookAmount(value, price) && sound;
        filledPrice = static_cast<double>(NarrowToFloat(price));
    }
    if (r.Find("<BUY_ORDER>", value)) buy = settings::ReadInt(value) != 0;
    // The program always writes a quantity, and an order of no contracts is
    // no order: a block without one (its tag lost with a damaged one before
    // it) is damaged, as one that says 0 is.
    if (r.Find("<ORDER_QUANTITY>", value))
        sound = ReadBookQuantity(value, quantity, 1) && sound;
    else
        sound = false;
    return sound;
}

void OrderBase::SetFilled(double price, const orva::marketdata::VDate& date) {
    filledPrice = price;
    userPrice = price;
    userDate = date;
    filledDate = date;
    SetAssociation(AssocManualFill, true);
}

void OrderBase::SetAllDates(const orva::marketdata::VDate& date) {
    userDate = date;
    filledDate = date;
    orderDate = date;
}

void OrderBase::SetAssociation(AssocBit bit, bool on) {
    if (on)
        associationFlags = static_cast<std::uint16_t>(associationFlags | bit);
    else
        associationFlags = static_cast<std::uint16_t>(associationFlags & ~bit);
}

void BindOrderContract(OrderBase& order, const orva::marketdata::ContractKey& key) {
    // An order whose data cannot be found keeps its key without data.
    if (!order.SetContract(key))
        LogLookupFailure(key, "the order keeps its key without data",
                         MissingContractReason(key, order.Kind() == OrderKind::Option));
}

}  // namespace orva::trading

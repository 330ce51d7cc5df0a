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

void OrderBase::ReadPlacementAndFill(TagReader& r) {
    std::string value;
    if (r.Find("<ORDER_DATE>", value)) orderDate = settings::ParseTagDate(value);
    if (r.Find("<FILLED_DATE>", value)) filledDate = settings::ParseTagDate(value);
    if (r.Find("<ORDER_PRICE>", value)) orderPrice = settings::ReadReal(value);
    if (r.Find("<USER_PRICE>", value)) userPrice = settings::ReadReal(value);
    if (r.Find("<USER_DATE>", value)) userDate = settings::ParseTagDate(value);
    if (r.Find("<FILLED_PRICE>", value)) filledPrice = ReadSingle(value);
    if (r.Find("<BUY_ORDER>", value)) buy = settings::ReadInt(value) != 0;
    if (r.Find("<ORDER_QUANTITY>", value)) quantity = settings::ReadInt(value);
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
    order.contract = key;
    try {
        order.SetContract(key);
    } catch (const std::exception& e) {
        LogLookupFailure(key, "the order keeps its key without data", e);
        // The order keeps its key without data.
    }
}

}  // namespace orva::trading

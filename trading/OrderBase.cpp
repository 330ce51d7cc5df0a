#include "trading/OrderBase.h"

#include "trading/OrderKinds.h"

namespace orva::trading {

OrderBase::OrderBase(OrderKind kind) : look(KindInfo(kind).lookType), kind_(kind) {}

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

}  // namespace orva::trading

#include "trading/FuturesOptionOrder.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "marketdata/TagDate.h"
#include "platform/Log.h"
#include "settings/TaggedText.h"
#include "trading/ContractLookup.h"
#include "trading/OrderLookText.h"
#include "trading/TagText.h"

namespace orva::trading {

double FuturesOptionOrder::commission_ = 0.0;

FuturesOptionOrder::FuturesOptionOrder() : OrderBase(OrderKind::Option) {}

FuturesOptionOrder::~FuturesOptionOrder() = default;

bool FuturesOptionOrder::SetFill(const orva::marketdata::ContractKey& key, double strikePrice,
                                 const orva::marketdata::VDate& date, bool call, bool isBuy) {
    const bool bound = SetContract(key);
    strike = strikePrice;
    orderDate = date;
    filledDate = date;
    side = call ? (isBuy ? kBuyCall : kSellCall) : (isBuy ? kBuyPut : kSellPut);
    look.SetType(call ? kLookOptionCall : kLookOptionPut);
    return bound;
}

bool FuturesOptionOrder::SetContract(const orva::marketdata::ContractKey& key) {
    contract = key;
    if (key == orva::marketdata::ContractKey()) return true;
    orva::marketdata::OptionsDataHandle chain = FindListedOptionChain(key);
    if (!chain) return false;
    optionSeries_ = std::move(chain);
    return true;
}

std::int32_t FuturesOptionOrder::GetOpenQuantity() const {
    std::int32_t open = optionQuantity;
    for (const auto& c : children_)
        if (c->IsFilled()) open -= c->quantity;
    return open;
}

std::int32_t FuturesOptionOrder::GetRemainingQuantity() const {
    std::int32_t remaining = optionQuantity;
    for (const auto& c : children_) remaining -= c->quantity;
    return remaining;
}

void FuturesOptionOrder::AddChild(std::unique_ptr<FuturesOrder> child) {
    if (!child) return;
    const orva::marketdata::VDate date = child->orderDate;
    auto at = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<FuturesOrder>& c) { return !(c->orderDate < date); });
    children_.insert(at, std::move(child));
    childCursor_ = -1;
}

bool FuturesOptionOrder::RemoveChild(const FuturesOrder* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<FuturesOrder>& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    children_.erase(it);
    childCursor_ = -1;
    return true;
}

FuturesOrder* FuturesOptionOrder::GetFirstChild() {
    childCursor_ = children_.empty() ? -1 : 0;
    return children_.empty() ? nullptr : children_.front().get();
}

FuturesOrder* FuturesOptionOrder::GetNextChild() {
    if (childCursor_ < 0) return nullptr;
    ++childCursor_;
    if (childCursor_ >= static_cast<std::ptrdiff_t>(children_.size())) {
        childCursor_ = -1;
        return nullptr;
    }
    return children_[static_cast<std::size_t>(childCursor_)].get();
}

std::string FuturesOptionOrder::Serialize(int version, const std::string& text) {
    return text == kGet ? Write(version) : Read(version, text);
}

std::string FuturesOptionOrder::Write(int version) {
    using settings::FormatReal;
    using settings::FormatTagDate;
    std::string out = "<OPTION>\r\n";
    out += Line("<ASSOCIATION>", std::to_string(associationFlags));
    out += Line("<COMMISSION>", FormatReal(commission_));
    out += Line("<OPTIONS_DESCRIPTION>", TextValue(description));
    out += Line("<FILL_DATE>", FormatTagDate(filledDate));
    out += Line("<PLACE_DATE>", FormatTagDate(orderDate));
    out += Line("<USER_DATE>", FormatTagDate(userDate));
    out += Line("<OPTION_TYPE>", std::to_string(side));
    out += Line("<QUANTITY>", std::to_string(optionQuantity));
    out += Line("<STRIKE_PRICE>", FormatReal(strike));
    out += WriteChartId(optionSeries_.get(), contract);
    out += Line("<PREMIUM>", FormatReal(premium));
    out += Line("<FILL_PREMIUM>", FormatReal(filledPrice));
    out += Line("<USER_PREMIUM>", FormatReal(userPrice));
    out += Line("<CONTINGENCY_FLAG>", std::to_string(contingencyFlag));
    out += Line("<CONTINGENCY_PRICE>", FormatReal(contingencyPrice));
    out += Line("<CANCELLED>", cancelled ? "1" : "0");
    if (cancelled) out += Line("<CANCELLED_DATE>", FormatTagDate(cancelledDate));
    out += "<EXCERCISIONS>\r\n";
    for (const auto& c : children_) out += c->Serialize(version, kGet);
    out += "</EXCERCISIONS>\r\n";
    out += WriteOptionLook(look);
    out += "</OPTION>\r\n";
    return out;
}

std::string FuturesOptionOrder::Read(int version, const std::string& text) {
    const std::string body = Trim(text);
    if (body.empty()) return settings::kTagError;
    // The option's own elements are searched before its exercise list only, so
    // that an exercise order's elements (its cancel date) are never taken for
    // the option's and never move the search past the list.
    const std::size_t listAt = body.find("<EXCERCISIONS>");
    const std::string head = listAt == std::string::npos ? body : body.substr(0, listAt);
    const std::string tail = listAt == std::string::npos ? std::string() : body.substr(listAt);
    TagReader r(head);
    std::string value;
    if (r.Find("<ASSOCIATION>", value)) associationFlags = static_cast<std::uint16_t>(settings::ReadInt(value));
    // An option order has no partner order: partner flags from a book are dropped.
    associationFlags = static_cast<std::uint16_t>(associationFlags & ~kPartnerBits);
    // The commission all option orders share is taken only from a block read whole.
    std::optional<double> commission;
    bool sound = true;
    if (r.Find("<COMMISSION>", value)) {
        double fee = 0.0;
        sound = ReadBookCommission(value, fee);
        commission = fee;
    }
    if (r.Find("<OPTIONS_DESCRIPTION>", value)) description = ReadTextValue(value);
    // A value that is there but not what it must be makes the block damaged
    // (as for futures orders): an option placed on no date, a premium or
    // strike beyond any market, a quantity out of range, a side that is
    // neither a bought nor a sold call or put, a commission below 0 or beyond
    // any broker's.
    if (r.Find("<FILL_DATE>", value)) sound = ReadBookDate(value, filledDate) && sound;
    if (r.Find("<PLACE_DATE>", value)) sound = ReadBookDate(value, orderDate) && !orderDate.IsUnset() && sound;
    if (r.Find("<USER_DATE>", value)) sound = ReadBookDate(value, userDate) && sound;
    if (r.Find("<OPTION_TYPE>", value)) {
        side = settings::ReadInt(value);
        sound = side >= kBuyPut && side <= kSellCall && sound;
    }
    look.SetType(side == kBuyPut || side == kSellPut ? kLookOptionPut : kLookOptionCall);
    if (r.Find("<QUANTITY>", value)) sound = ReadBookQuantity(value, optionQuantity, 1) && sound;
    if (r.Find("<STRIKE_PRICE>", value)) sound = ReadBookAmount(value, strike) && sound;
    if (!sound) return RefuseDamaged();

    orva::marketdata::ContractKey key;
    bool named = false;
    try {
        named = ReadContractElement(version, r, key);
    } catch (const std::exception& e) {
        platform::LogLine() << "Book file: an option order was left out, its contract is not in the database: "
                            << e.what();
        return settings::kTagError;
    }
    // An option whose chain the data folder lacks (its options not downloaded)
    // keeps its contract without data: it stays in the book, is written back
    // as read, and the account names it as an order it cannot value.
    if (named) BindOrderContract(*this, key);

    if (r.Find("<PREMIUM>", value) && !ReadBookAmount(value, premium)) return RefuseDamaged();
    if (r.Find("<FILL_PREMIUM>", value)) {
        if (!ReadBookAmount(value, filledPrice)) return RefuseDamaged();
    } else {
        // A block without a fill premium is a pending order: placed the day before.
        filledPrice = 0.0;
        orderDate = orderDate - 1;
        filledDate = orderDate;
    }
    if (r.Find("<USER_PREMIUM>", value) && !ReadBookAmount(value, userPrice)) return RefuseDamaged();
    if (r.Find("<CONTINGENCY_FLAG>", value)) contingencyFlag = settings::ReadInt(value);
    if (r.Find("<CONTINGENCY_PRICE>", value)) contingencyPrice = settings::ReadReal(value);
    if (r.Find("<CANCELLED>", value)) cancelled = settings::ReadInt(value) != 0;
    if (r.Find("<CANCELLED_DATE>", value) && !ReadBookDate(value, cancelledDate)) return RefuseDamaged();

    TagReader t(tail);
    if (t.Find("<EXCERCISIONS>", value)) {
        int cursor = 0;
        std::string block;
        while (FindElement(value, "<ORDER>", cursor, block)) {
            auto child = std::make_unique<FuturesOrder>();
            // A damaged exercise order makes the option's block damaged.
            if (child->Serialize(version, block) != kSuccess && child->DamagedWhenRead()) return RefuseDamaged();
            AddChild(std::move(child));
        }
    }
    if (version >= 4) ReadOptionLook(listAt == std::string::npos ? r : t, look);
    if (commission) commission_ = *commission;
    return kSuccess;
}

}  // namespace orva::trading

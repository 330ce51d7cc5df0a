/*
 * Turns a physical order into its tagged text block and back, and binds it to a futures contract
 * month. Serialize is the single way in: the text kGet asks for writing, and other text is read as
 * the content of a block. Read takes the elements in the order Write puts them out, because a
 * search does not go back to an element already passed. It fills the fields in place and stops at
 * the first value it cannot accept, so an order that failed to read may be partly filled.
 */
#include "trading/FuturesPhysicalOrder.h"

#include <exception>
#include <stdexcept>

#include "marketdata/TagDate.h"
#include "platform/Log.h"
#include "settings/TaggedText.h"
#include "trading/ContractLookup.h"
#include "trading/OrderLookText.h"
#include "trading/TagText.h"

namespace orva::trading {

FuturesPhysicalOrder::FuturesPhysicalOrder() : OrderBase(OrderKind::Physical) {}

bool FuturesPhysicalOrder::SetContract(const orva::marketdata::ContractKey& key) {
    contract = key;
    // An empty key names no month: it succeeds without a lookup and leaves contractData_ as it
    // was.
    if (key == orva::marketdata::ContractKey()) return true;
    const orva::marketdata::ContractKey month(key.GetSymbolId(), key.GetContractCode());
    if (orva::marketdata::FuturesDataHandle data = FindListedFuturesMonth(month)) {
        contractData_ = std::move(data);
        return true;
    }
    // the previous month stays bound
    LogLookupFailure(key, "the physical order keeps its previous month", MissingContractReason(month));
    return false;
}

std::string FuturesPhysicalOrder::Serialize(int version, const std::string& text) {
    return text == kGet ? Write(version) : Read(version, text);
}

std::string FuturesPhysicalOrder::Write(int) {
    using settings::FormatReal;
    using settings::FormatTagDate;
    std::string out = "<ORDER>\r\n";
    out += Line("<ASSOCIATION_FLAGS>", std::to_string(associationFlags));
    // The pointer is null when no month is bound; the text then has to come from the key.
    out += WriteChartId(contractData_.get(), contract);
    out += WritePlacementAndFill();
    out += Line("<ORDER_ORIGINAL_QUANTITY>", std::to_string(originalQuantity));
    out += Line("<ORDER_TYPE>", std::to_string(orderType));
    out += Line("<DESCRIPTION>", TextValue(description));
    out += Line("<CANCELLED>", cancelled ? "1" : "0");
    if (cancelled) out += Line("<CANCELLED_DATE>", FormatTagDate(cancelledDate));
    // The history writes its own enclosing tags, so it does not go through Line.
    out += history.SerializeText(kGet);
    out += WriteOrderLook(look);
    out += Line("<USER_DESCRIPTION>", TextValue(userDescription));
    out += Line("<DELIVERY_DATE>", FormatTagDate(deliveryDate));
    out += Line("<DELIVER_TOFROM>", TextValue(deliverToFrom));
    out += "</ORDER>\r\n";
    return out;
}

std::string FuturesPhysicalOrder::Read(int version, const std::string& text) {
    const std::string body = Trim(text);
    // Blank content is refused before any field is touched.
    if (body.empty()) return settings::kTagError;
    TagReader r(body);
    std::string value;
    // An element that is absent leaves its field unchanged. Of the flags 1794 (0x702), only 0x2 is
    // left after the mask below.
    if (r.Find("<ASSOCIATION_FLAGS>", value)) associationFlags = static_cast<std::uint16_t>(settings::ReadInt(value));
    // A physical order has no partner order: partner flags from a book are dropped.
    associationFlags = static_cast<std::uint16_t>(associationFlags & ~kPartnerBits);
    try {
        // A contract month the data folder lacks leaves the order its
        // contract without data: kept, written back as read, never valued.
        orva::marketdata::ContractKey key;
        // An order without a contract element skips the binding and is still read.
        if (ReadContractElement(version, r, key)) BindOrderContract(*this, key);
    } catch (const std::exception& e) {
        platform::LogLine() << "Book file: a physical order was left out, its contract is not in the database: "
                            << e.what();
        return settings::kTagError;
    }
    if (!ReadPlacementAndFill(r)) return RefuseDamaged();
    // Absent is accepted, present but unreadable is refused; the dates below follow the same rule.
    if (r.Find("<ORDER_ORIGINAL_QUANTITY>", value) && !ReadBookQuantity(value, originalQuantity))
        return RefuseDamaged();
    if (r.Find("<ORDER_TYPE>", value)) orderType = settings::ReadInt(value);
    if (r.Find("<DESCRIPTION>", value)) description = ReadTextValue(value);
    if (r.Find("<CANCELLED>", value)) cancelled = settings::ReadInt(value) != 0;
    if (r.Find("<CANCELLED_DATE>", value) && !ReadBookDate(value, cancelledDate)) return RefuseDamaged();
    bool historyLoaded = false;
    if (r.Find("<ORDER_HISTORY>", value)) historyLoaded = history.SerializeText(value) != settings::kTagError;
    // Without a usable history the order gets one entry made from its placement, so this has to
    // follow the reading of date, price and both quantities. A position order with quantity 200
    // and original quantity 5000 is entered with 5000.
    if (!historyLoaded)
        history.Add(orderDate, TestAssociation(AssocPosition) ? originalQuantity : quantity,
                    NarrowToFloat(orderPrice));
    // The marker look is read at every version.
    (void)version;
    ReadOrderLook(r, look);
    if (r.Find("<USER_DESCRIPTION>", value)) userDescription = ReadTextValue(value);
    if (r.Find("<DELIVERY_DATE>", value) && !ReadBookDate(value, deliveryDate)) return RefuseDamaged();
    if (r.Find("<DELIVER_TOFROM>", value)) deliverToFrom = ReadTextValue(value);
    return kSuccess;
}

}  // namespace orva::trading

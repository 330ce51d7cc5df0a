#include "trading/FuturesOrder.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "marketdata/SpreadNotation.h"
#include "marketdata/TagDate.h"
#include "marketdata/VSymbol.h"
#include "platform/Log.h"
#include "settings/TagScanner.h"
#include "settings/TaggedText.h"
#include "trading/ContractLookup.h"
#include "trading/FillTime.h"
#include "trading/OrderLookText.h"
#include "trading/TagText.h"

namespace orva::trading {
namespace {

using orva::marketdata::ContractKey;

constexpr const char* kOrderTypeNames[] = {"Market", "Stop", "Limit", "Market If Touched", "Market On Close",
                                           "Market On Open"};

/// Every occurrence of `from` replaced by `to`.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
    return s;
}

/// A spread key from the spread notation ("=1ZC2014H:1ZC2014N").
ContractKey SpreadKeyOfText(const std::string& text) {
    const orva::marketdata::ParsedSpread parsed = orva::marketdata::SpreadParsedFromSymbol(text);
    return ContractKey(parsed.legs.count1, parsed.legs.symbolId1,
                       orva::marketdata::FormatYearMonthCode(parsed.months.leg1), parsed.legs.count2,
                       parsed.legs.symbolId2, orva::marketdata::FormatYearMonthCode(parsed.months.leg2));
}

/// One leg of "<SPREAD_ID_YEARMON>": (id, code) as written, also when the
/// data folder lacks the leg's month, so that the spread is written back as
/// it was read; an empty leg when the value names no symbol id.
void ReadLeg(const std::string& value, std::int32_t& id, std::string& code) {
    std::int32_t readId = 0;
    std::string name;
    if (!ParseIdAndName(value, readId, name)) return;
    id = readId;
    code = name;
}

}  // namespace

double FuturesOrder::commission_ = 0.0;

int FuturesOrder::FillMomentInBar() const {
    if (TestAssociation(AssocSpreadLeg)) return kAtClose;
    if (TestAssociation(AssocManualFill) || TestAssociation(AssocFromExercise)) return kDuringBar;
    switch (orderType) {
        case kMarket:
        case kMarketOnOpen: return kAtOpen;
        case kStop:
        case kLimit:
        case kMarketIfTouched: return filledPrice == orderPrice ? kDuringBar : kAtOpen;
        case kMarketOnClose: return kAtClose;
        default: return kDuringBar;
    }
}

const char* FuturesOrderTypeName(std::int32_t code) {
    return code >= 0 && code <= 5 ? kOrderTypeNames[code] : "";
}

FuturesOrder::FuturesOrder() : OrderBase(OrderKind::Futures) {}

FuturesOrder::~FuturesOrder() {
    // The owned leg's pointer back to this order dies with it; nothing else links here.
    if (linked_) linked_->partner_ = nullptr;
}

bool FuturesOrder::SetContract(const ContractKey& key) {
    contract = key;
    if (key == ContractKey()) return true;
    orva::marketdata::FuturesDataHandle month = FindFuturesMonth(key.GetSymbolId(), key.GetContractCode());
    if (!month) return false;
    contractData_ = std::move(month);
    return true;
}

void FuturesOrder::SetLinkedOrder(std::unique_ptr<FuturesOrder> other) {
    if (linked_) linked_->partner_ = nullptr;
    linked_ = std::move(other);
    if (linked_) linked_->partner_ = nullptr;
}

void FuturesOrder::AttachSellLeg(std::unique_ptr<FuturesOrder> sellLeg) {
    SetLinkedOrder(std::move(sellLeg));
    if (linked_) linked_->partner_ = this;
}

std::unique_ptr<FuturesOrder> FuturesOrder::ReleaseLinkedOrder() {
    if (linked_) linked_->partner_ = nullptr;
    return std::move(linked_);
}

std::string FuturesOrder::Serialize(int version, const std::string& text) {
    return text == kGet ? Write(version) : Read(version, text);
}

std::string FuturesOrder::Write(int version) {
    using settings::FormatReal;
    using settings::FormatTagDate;
    std::string out = "<ORDER>\r\n";
    out += Line("<ASSOCIATION_FLAGS>", std::to_string(associationFlags));
    out += WriteChartId(contractData_.get(), contract);
    if (TestAssociation(AssocSpreadLeg) || (TestAssociation(AssocPosition) && contract.IsSpread())) {
        out += "<SPREAD_ID>" + spreadKey.BuildTextA() + "</SPREAD_ID>\r\n<SPREAD2_ID></SPREAD2_ID>\r\n";
        out += Line("<SPREAD_ID_YEARMON>",
                    std::to_string(spreadKey.GetSymbolId()) + " " + spreadKey.GetContractCode());
        out += Line("<SPREAD2_ID_YEARMON>",
                    std::to_string(spreadKey.GetSecondSymbolId()) + " " + spreadKey.GetSecondContractCode());
        out += Line("<SPREAD_QTY>",
                    std::to_string(spreadKey.GetFirstQuantity()) + " " + std::to_string(spreadKey.GetSecondQuantity()));
        out += "<SPREAD_VALUE>" + FormatReal(spreadPrice) + "</SPREAD_VALUE>\r\n<SPREAD_FILL>" +
               FormatReal(spreadFill) + "</SPREAD_FILL>\r\n";
    }
    out += WritePlacementAndFill();
    out += Line("<ORDER_TYPE>", std::to_string(orderType));
    out += Line("<COMMISSION>", FormatReal(commission_));
    out += Line("<DESCRIPTION>", TextValue(description));
    out += Line("<GTC>", gtc ? "1" : "0");
    out += Line("<ISTRAILING>", trailing ? "1" : "0");
    out += Line("<TRAILAMOUNT>", FormatReal(trailAmount));
    out += Line("<TRAILWHAT>", std::to_string(trailWhat));
    out += Line("<CANCELLED>", cancelled ? "1" : "0");
    if (cancelled) out += Line("<CANCELLED_DATE>", FormatTagDate(cancelledDate));
    out += history.SerializeText(kGet);
    // Only the owned linked order is written; a sell leg never writes its owner.
    if (linked_ && !TestAssociation(AssocSellLeg)) {
        const std::string linked = linked_->Serialize(version, kGet);
        if (linked != settings::kTagError)
            out += ReplaceAll(ReplaceAll(linked, "<ORDER>", "<OCO_ORDER>"), "</ORDER>", "</OCO_ORDER>");
    }
    out += WriteOrderLook(look);
    out += "</ORDER>\r\n";
    return out;
}

bool FuturesOrder::ReadContract(int version, TagReader& r) {
    std::string value;
    try {
        if (version < 22) {
            if (r.Find("<CHART_ID>", value)) {
                if (!value.empty() && value[0] == '=') {
                    // A spread position; its own bars are built when the data
                    // folder holds both legs' months.
                    const ContractKey key = SpreadKeyOfText(value);
                    contract = key;
                    spreadKey = key;
                    if (FindListedFuturesMonth(ContractKey(key.GetSymbolId(), key.GetContractCode())) &&
                        FindListedFuturesMonth(ContractKey(key.GetSecondSymbolId(), key.GetSecondContractCode())))
                        contractData_ = BuildSpreadMonth(key);
                } else {
                    const ContractText ct = ResolveContractText(value);
                    BindOrderContract(*this, ContractKey(ct.symbolId, ct.code));
                }
            }
            if (TestAssociation(AssocSpreadLeg)) {
                // The spread's legs as written, also where the data folder
                // lacks a leg's month: the spread stays whole, and the account
                // names it as an order it cannot value.
                if (r.Find("<SPREAD_ID>", value)) spreadKey = SpreadKeyOfText(value);
                if (r.Find("<SPREAD_VALUE>", value)) spreadPrice = ReadSingle(value);
                if (r.Find("<SPREAD_FILL>", value)) spreadFill = ReadSingle(value);
            }
            return true;
        }
        // An order whose contract month the data folder lacks keeps its
        // contract without data: it stays in the book, is written back as
        // read, and the account names it as an order it cannot value.
        ContractKey key;
        if (ReadContractElement(version, r, key)) BindOrderContract(*this, key);
    } catch (const std::exception& e) {
        platform::LogLine() << "Book file: a futures order was left out, its contract is not in the database: "
                            << e.what();
        return false;
    }
    const bool positionSpread = TestAssociation(AssocPosition) && contract == ContractKey();
    if (TestAssociation(AssocSpreadLeg) || positionSpread) {
        std::int32_t id1 = 0, id2 = 0, count1 = 1, count2 = 1;
        std::string code1, code2;
        if (r.Find("<SPREAD_ID_YEARMON>", value)) ReadLeg(value, id1, code1);
        if (r.Find("<SPREAD2_ID_YEARMON>", value)) ReadLeg(value, id2, code2);
        if (r.Find("<SPREAD_QTY>", value)) {
            settings::TagScanner scan(value);
            if (scan.Int(count1)) scan.Int(count2);
        }
        spreadKey = ContractKey(count1, id1, code1, count2, id2, code2);
        if (positionSpread) contract = spreadKey;
        if (r.Find("<SPREAD_VALUE>", value)) spreadPrice = ReadSingle(value);
        if (r.Find("<SPREAD_FILL>", value)) spreadFill = ReadSingle(value);
    }
    return true;
}

std::string FuturesOrder::Read(int version, const std::string& text) {
    std::string body = Trim(text);
    if (body.empty()) return settings::kTagError;

    // The linked order's block is set aside first; the other elements are
    // searched in what remains.
    std::string linkedText;
    bool hasLinked = false;
    {
        const std::size_t open = body.find("<OCO_ORDER>");
        int cursor = 0;
        if (open != std::string::npos && FindElement(body, "<OCO_ORDER>", cursor, linkedText)) {
            body.erase(open, static_cast<std::size_t>(cursor) - open);
            hasLinked = true;
        }
    }

    TagReader r(body);
    std::string value;
    if (r.Find("<ASSOCIATION_FLAGS>", value))
        associationFlags = static_cast<std::uint16_t>(settings::ReadInt(value));
    if (!ReadContract(version, r)) return settings::kTagError;

    if (!ReadPlacementAndFill(r)) return RefuseDamaged();
    // A type no dialog offers, or a commission below 0 (money from every fill)
    // or beyond any broker's, is damage; the commission, which all futures
    // orders share, is taken only from a block read whole.
    if (r.Find("<ORDER_TYPE>", value)) {
        orderType = settings::ReadInt(value);
        const std::int32_t last = TestAssociation(AssocSpreadLeg) ? std::int32_t{kSpreadLimit} : std::int32_t{kMarketOnOpen};
        if (orderType < 0 || orderType > last) return RefuseDamaged();
    }
    std::optional<double> commission;
    if (r.Find("<COMMISSION>", value)) {
        double fee = 0.0;
        if (!ReadBookCommission(value, fee)) return RefuseDamaged();
        commission = fee;
    }
    if (r.Find("<DESCRIPTION>", value)) description = ReadTextValue(value);
    if (r.Find("<GTC>", value)) gtc = settings::ReadInt(value) != 0;
    if (r.Find("<ISTRAILING>", value)) trailing = settings::ReadInt(value) != 0;
    if (r.Find("<TRAILAMOUNT>", value)) trailAmount = settings::ReadReal(value);
    if (r.Find("<TRAILWHAT>", value)) {
        const std::int32_t mode = settings::ReadInt(value);
        if (mode >= kTrailEquityPercent && mode <= kTrailHerdTide) trailWhat = mode;
    }
    if (r.Find("<CANCELLED>", value)) cancelled = settings::ReadInt(value) != 0;
    if (r.Find("<CANCELLED_DATE>", value) && !ReadBookDate(value, cancelledDate)) return RefuseDamaged();

    bool historyLoaded = false;
    if (r.Find("<ORDER_HISTORY>", value)) historyLoaded = history.SerializeText(value) != settings::kTagError;
    if (!historyLoaded)
        history.Add(orderDate, quantity,
                    NarrowToFloat(TestAssociation(AssocSpreadLeg) ? spreadPrice : orderPrice));

    if (hasLinked) {
        auto other = std::make_unique<FuturesOrder>();
        const bool spreadPair = TestAssociation(AssocSpreadLeg);
        if (spreadPair) other->partner_ = this;
        if (other->Serialize(version, linkedText) == settings::kTagError) {
            other->partner_ = nullptr;
            // A damaged partner or linked order makes the whole block damaged.
            if (other->DamagedWhenRead()) return RefuseDamaged();
        } else {
            linked_ = std::move(other);
            if (!spreadPair) linked_->partner_ = nullptr;
        }
    }

    if (version >= 4) ReadOrderLook(r, look);

    // Partner flags from a book mean nothing without the partner: an order
    // that owns its linked order is never a sell leg, and an order with no
    // partner read is no spread leg.
    if (linked_) SetAssociation(AssocSellLeg, false);
    if (LinkedOrder() == nullptr) {
        // Nor does it keep the spread it named: it stands alone in its contract.
        if (TestAssociation(AssocSpreadLeg) && !TestAssociation(AssocPosition)) spreadKey = ContractKey();
        associationFlags = static_cast<std::uint16_t>(associationFlags & ~kPartnerBits);
    }
    if (commission) commission_ = *commission;
    return kSuccess;
}

}  // namespace orva::trading

/*
 * Turns one hedge record into its tagged text block and back, with SerializeText choosing the
 * direction. Write puts the fields out in a fixed order and ends with the closing tag. Read
 * assigns members as it goes, so a refusal part way leaves the fields read before it changed, and
 * the caller has to look at the answer before using the record. A missing tag keeps the member's
 * present value, except for acres and multiplier, which go back to their defaults.
 */
#include "trading/HedgeInfo.h"

#include <exception>
#include <stdexcept>

#include "platform/Log.h"
#include "settings/TaggedText.h"
#include "platform/Utf8.h"
#include "trading/ContractLookup.h"
#include "trading/TagText.h"

namespace orva::trading {

// The count n fills three members, while acres keeps its default 0, so IsOldCrop answers true
// until acres are set.
HedgeInfo::HedgeInfo(const orva::marketdata::ContractKey& key, Money breakevenPerUnit, Money basisPerUnit,
                     std::int32_t n)
    : contract(key), openQuantity(n), quantity(n), breakeven(breakevenPerUnit), basis(basisPerUnit), yieldPerAcre(n) {}

std::string HedgeInfo::SerializeText(int version, const std::string& text) {
    return text == kGet ? Write() : Read(version, text);
}

std::string HedgeInfo::Write() const {
    using settings::FormatReal;
    std::string out = "<H_INFO>\r\n";
    out += Line("<DESCRIPTION>", TextValue(description));
    out += Line("<CHART_ID>", platform::WideToUtf8(contract.GetText()));
    // A month that is found is written by its own name; otherwise the branch below repeats the
    // code held in the key, and a default key gets no month tag.
    if (const orva::marketdata::FuturesDataHandle month =
            FindFuturesMonth(contract.GetSymbolId(), contract.GetContractCode())) {
        out += Line("<CHART_ID_YEARMON>", std::to_string(contract.GetSymbolId()) + " " + month->GetName());
    } else {
        LogLookupFailure(contract, "the hedge record is written with its key's contract month",
                         MissingContractReason(contract));
        // A month the data folder lacks is written as the record holds it, so that it reads back.
        if (contract != orva::marketdata::ContractKey())
            out += Line("<CHART_ID_YEARMON>", std::to_string(contract.GetSymbolId()) + " " + contract.GetContractCode());
    }
    out += Line("<IS_LONG>", isLong ? "1" : "0");
    out += Line("<QUANTITY>", std::to_string(quantity));
    out += Line("<YIELD_PER_ACRE>", std::to_string(yieldPerAcre));
    out += Line("<BREAKEVEN>", FormatReal(breakeven.ToFraction()));
    out += Line("<BASIS>", FormatReal(basis.ToFraction()));
    out += Line("<ACRES>", std::to_string(acres));
    out += Line("<MULTIPLIER>", FormatReal(multiplier));
    out += "</H_INFO>\r\n";
    return out;
}

std::string HedgeInfo::Read(int version, const std::string& text) {
    const std::string body = Trim(text);
    if (body.empty()) return settings::kTagError;
    TagReader r(body);
    std::string value;
    if (r.Find("<DESCRIPTION>", value)) description = ReadTextValue(value);
    try {
        // A record of a month the data folder lacks keeps its contract: it
        // stays with the book and is written back, but is not valued.
        orva::marketdata::ContractKey key;
        // A false answer leaves the contract unchanged and reading goes on; an exception refuses
        // the record.
        if (ReadContractElement(version, r, key)) contract = key;
    } catch (const std::exception& e) {
        platform::LogLine() << "Book file: a hedge record was left out, its contract is not in the database: "
                            << e.what();
        // Returned without setting damagedWhenRead_, so that the caller can tell an unknown
        // contract from a damaged value.
        return settings::kTagError;
    }
    if (r.Find("<IS_LONG>", value)) isLong = settings::ReadInt(value) != 0;
    // A quantity out of range or money beyond any market makes the record damaged.
    if (r.Find("<QUANTITY>", value) && !ReadBookQuantity(value, quantity)) return RefuseDamaged();
    if (r.Find("<YIELD_PER_ACRE>", value)) yieldPerAcre = settings::ReadInt(value);
    double dollars = 0.0;
    if (r.Find("<BREAKEVEN>", value)) {
        if (!ReadBookAmount(value, dollars)) return RefuseDamaged();
        breakeven = Money::FromDollars(dollars);
    }
    if (r.Find("<BASIS>", value)) {
        if (!ReadBookAmount(value, dollars)) return RefuseDamaged();
        basis = Money::FromDollars(dollars);
    }
    // Without their tags these two are reset rather than kept: no acres, and a multiplier of 1
    // that leaves prices unscaled.
    acres = r.Find("<ACRES>", value) ? settings::ReadInt(value) : 0;
    multiplier = r.Find("<MULTIPLIER>", value) ? settings::ReadReal(value) : 1.0;
    return kSuccess;
}

}  // namespace orva::trading

// Spread symbols of the symbol database: creation on first use and the leg
// contract months of a spread key.
#include <algorithm>
#include <stdexcept>

#include "marketdata/ContractKey.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Error.h"

namespace orva::marketdata {

namespace {

// Gives null both for an unknown id and for a symbol that is not a future, so callers need one
// check. The symbol map keeps ownership.
VSymbolFutures* FuturesLeg(const VSymbolDatabase::SymbolMap& symbols, int id) {
    auto it = symbols.find(id);
    return it == symbols.end() ? nullptr : dynamic_cast<VSymbolFutures*>(it->second.get());
}

}  // namespace

// Spreads are stored by their legs, without the contract months, so keys that differ just in
// months share one symbol. The database keeps ownership of what it returns.
VSymbol* VSymbolDatabase::CreateSpreadSymbol(const ContractKey& key) {
    ORVA_REQUIRE(key != ContractKey(), "empty symbol");
    const ParsedSpread parsed = SpreadParsedFromSymbol(key);
    const SpreadLegs& legs = parsed.legs;
    auto existing = spreads_.find(legs);
    if (existing != spreads_.end()) return existing->second.get();

    VSymbolFutures* leg1 = FuturesLeg(symbols_, legs.symbolId1);
    VSymbolFutures* leg2 = FuturesLeg(symbols_, legs.symbolId2);
    // Counts divide the margins below: a spread needs a positive count of each leg.
    if (leg1 == nullptr || leg2 == nullptr || legs.count1 <= 0 || legs.count2 <= 0)
        ORVA_FAIL("Failed to create spread symbol");

    auto spread = std::make_shared<VSymbolSpreads>(this, legs, leg1, leg2);
    const std::string c1 = std::to_string(legs.count1);
    const std::string c2 = std::to_string(legs.count2);
    spread->SetContractSize(1.0f);
    spread->SetExchange("Spread");
    spread->SetGroup("Spread");
    // One ZC against two ZW gives the code "=1ZC:2ZW".
    spread->SetCode("=" + c1 + leg1->GetCode() + ":" + c2 + leg2->GetCode());
    spread->SetName("Spread Buy " + c1 + " " + leg1->GetNameText() + " Sell " + c2 + " " + leg2->GetNameText());

    // Each count is converted before the addition, so two large counts cannot overflow an int.
    const float counts = static_cast<float>(legs.count1) + static_cast<float>(legs.count2);
    auto record = spreadMargins_.Find(SpreadMargin(legs, 0.0f, 0.0f));
    if (record == spreadMargins_.End()) {
        // Average weighted by contract count: counts 1 and 3 with margins 1000 and 2000 give (1000
        // + 6000) / 4 = 1750.
        auto average = [&](float m1, float m2) {
            return (m1 * static_cast<float>(legs.count1) + m2 * static_cast<float>(legs.count2)) / counts;
        };
        spread->SetMaintenanceMargin(average(leg1->GetMaintenanceMargin(), leg2->GetMaintenanceMargin()));
        spread->SetInitialMargin(average(leg1->GetInitialMargin(), leg2->GetInitialMargin()));
    } else {
        // A recorded margin covers the whole spread, so it is divided to match the per-contract
        // average above: 600 for counts 1 and 2 becomes 200.
        spread->SetMaintenanceMargin(record->GetMaintenanceMargin() / counts);
        spread->SetInitialMargin(record->GetInitialMargin() / counts);
    }

    // The calls need these three outputs, but just their return values are used below.
    int h = 0, m = 0, s = 0;
    const int open1 = leg1->GetMarketOpen(h, m, s);
    const int open2 = leg2->GetMarketOpen(h, m, s);
    const int close1 = leg1->GetMarketClose(h, m, s);
    const int close2 = leg2->GetMarketClose(h, m, s);
    // The spread trades while both legs do: from the later open to the earlier close. Opens at
    // 30600 and 34200 seconds give 34200.
    spread->SetMarketOpenSeconds(std::max(open1, open2));
    spread->SetMarketCloseSeconds(std::min(close1, close2));

    // Legs with equal point values can be quoted in points, with the finer of the two ticks.
    // Otherwise the spread is priced in money: one dollar a point, in steps of a cent.
    if (spread->HasSamePointValue()) {
        spread->SetPointValue(leg1->GetPointValue());
        spread->SetUnits("Point Spread");
        spread->SetTickSize(std::min(leg1->GetTickSize(), leg2->GetTickSize()));
        spread->SetTicUnits(leg1->GetTicUnits());
    } else {
        spread->SetPointValue(1.0f);
        spread->SetUnits("Equity Spread");
        spread->SetTicUnits("$ of contract value");
        spread->SetTickSize(0.01f);
    }
    // Taken before the move below, which leaves spread empty.
    VSymbol* result = spread.get();
    spreads_.emplace(legs, std::move(spread));
    return result;
}

// Fills the result in order, first leg then second, and stops at the first thing that fails.
// Callers must therefore check each part: a second leg that is not a future still leaves the first
// leg's count and contract set.
SpreadLegContracts VSymbolDatabase::GetSpreadLegContracts(const ContractKey& key) {
    SpreadLegContracts result;
    try {
        const ParsedSpread parsed = SpreadParsedFromSymbol(key);
        result.firstCount = parsed.legs.count1;
        if (result.firstCount <= 0) return result;
        auto* leg1 = dynamic_cast<VSymbolFutures*>(GetSymbol(parsed.legs.symbolId1));
        if (leg1 == nullptr) return result;
        // FindContract can throw, for instance when the futures file is damaged; the catch below
        // then returns the result as filled so far.
        result.firstContract = leg1->FindContract(FormatYearMonthCode(parsed.months.leg1));
        result.secondCount = parsed.legs.count2;
        if (result.secondCount <= 0) return result;
        auto* leg2 = dynamic_cast<VSymbolFutures*>(GetSymbol(parsed.legs.symbolId2));
        if (leg2 == nullptr) return result;
        result.secondContract = leg2->FindContract(FormatYearMonthCode(parsed.months.leg2));
    } catch (const std::exception&) {
        // what was found before the failure is kept
    }
    return result;
}

}  // namespace orva::marketdata

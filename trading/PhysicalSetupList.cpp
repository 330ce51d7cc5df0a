/*
 * Supplies the hedge position list with its columns, rows and cell texts, computed from the
 * account's hedge records and the symbol database. PhysicalSetupRows fixes the row order,
 * PhysicalRemainingQuantity works out a row's open amount, and PhysicalSetupCell turns one record
 * and that amount into the text of one column. PhysicalSetupRowOf goes the other way, from a
 * contract and description to a row index. It walks the same records in the same order, so an
 * index is good only while the records are unchanged.
 */
#include "trading/PhysicalSetupList.h"

#include <cstdlib>

#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"
#include "trading/ContractLookup.h"
#include "trading/HedgeSetupJson.h"
#include "trading/OrvaAccount.h"
#include "trading/PhysicalOffset.h"

namespace orva::trading {

namespace {

// The second number is the data id that PhysicalSetupCell switches on. It is independent of the
// column's place, so columns can be moved here without touching the switch, but a new id needs a
// case there or its cells stay empty.
constexpr std::array<PhysicalSetupColumn, 11> kPhysicalSetupColumns = {{
    {L"Description", 0, 175, 0},
    {L"Long/Short", 1, 80, 1},
    {L"Commodity", 2, 140, 1},
    {L"Year/Month", 3, 100, 1},
    {L"Acreage", 9, 80, 1},
    {L"Yield/Acre", 5, 80, 1},
    {L"Initial Quantity", 4, 105, 1},
    {L"Remaining Quantity", 8, 125, 1},
    {L"Multiplier", 10, 80, 1},
    {L"Breakeven", 6, 120, 1},
    {L"Basis", 7, 80, 1},
}};

marketdata::VSymbol* PhysicalSetupSymbol(const HedgeInfo& p) {
    marketdata::VSymbol* symbol = marketdata::TheSymbolDatabase().FindSymbol(p.contract.GetSymbolId());
    if (symbol == nullptr) LogLookupFailure(p.contract, "the hedge row shows no commodity", "Symbol for id not found");
    return symbol;
}

/// A whole number with the user's digit grouping, a blank and the unit.
std::wstring PhysicalSetupUnits(std::int32_t value, const std::wstring& unit) {
    return settings::FormatLocaleNumber(std::to_string(value), 0) + L" " + unit;
}

}  // namespace

const std::array<PhysicalSetupColumn, 11>& PhysicalSetupColumns() { return kPhysicalSetupColumns; }

int PhysicalSetupColumnWidth(int clientWidth, int share) {
    // Multiplies as double, so a large width cannot overflow. The cast drops the fraction, so
    // rounding never makes a column wider than its share.
    return static_cast<int>(double(clientWidth - 1) * share / kPhysicalSetupShares);
}

// The pointers are borrowed from the account and dangle once their record is removed.
std::vector<const HedgeInfo*> PhysicalSetupRows(const OrvaAccount& account) {
    std::vector<const HedgeInfo*> rows;
    for (const auto& [key, info] : account.HedgeRecords()) rows.push_back(info.get());
    return rows;
}

std::int32_t PhysicalRemainingQuantity(const OrvaAccount& account, const HedgeInfo& p) {
    const std::int64_t signedSize = p.isLong ? std::int64_t(p.quantity) : -std::int64_t(p.quantity);
    // Same sum as in PhysicalHedgeChosen: long 1000 with sales of 600 leaves 400. It is taken in
    // 64 bits and narrowed only at the end.
    return static_cast<std::int32_t>(std::llabs(signedSize + PhysicalTransactionTotal(account, p.contract, p.description)));
}

std::wstring PhysicalSetupCell(const HedgeInfo& p, int dataId, std::int32_t remaining) {
    marketdata::VSymbol* symbol = PhysicalSetupSymbol(p);
    std::wstring unit;
    // This unit is used by the yield column alone. The two quantity columns take the symbol's own
    // abbreviation, so the special id does not affect them.
    if (symbol) unit = symbol->GetId() == 271877 ? L"bu" : platform::Utf8ToWide(symbol->GetUnitAbbrev());
    switch (dataId) {
    case 0: return p.description;
    case 1: return p.isLong ? L"Long" : L"Short";
    case 2: return symbol ? platform::Utf8ToWide(symbol->GetName()) : std::wstring();
    case 3: {
        // The cast of a null symbol is null too, so an unknown symbol and one that is not a future
        // both end in an empty cell.
        auto* futures = dynamic_cast<marketdata::VSymbolFutures*>(symbol);
        if (!futures) return {};
        const marketdata::FuturesDataHandle month =
            FindFuturesMonth(p.contract.GetSymbolId(), p.contract.GetContractCode());
        if (!month) {
            LogLookupFailure(p.contract, "the hedge row shows no month", MissingContractReason(p.contract));
            return {};
        }
        return platform::Utf8ToWide(month->GetDescription(0));
    }
    case 9: return p.acres == 0 ? std::wstring() : std::to_wstring(p.acres);
    // A yield below 1 counts as not entered and shows blank, whereas a quantity of 0 is still
    // printed with its unit.
    case 5: return p.yieldPerAcre < 1 ? std::wstring() : PhysicalSetupUnits(p.yieldPerAcre, unit);
    case 4: return PhysicalSetupUnits(p.quantity, symbol ? platform::Utf8ToWide(symbol->GetUnitAbbrev()) : L"");
    case 8: return PhysicalSetupUnits(remaining, symbol ? platform::Utf8ToWide(symbol->GetUnitAbbrev()) : L"");
    // Exactly 1 is shown with one decimal, other multipliers with two.
    case 10: return p.multiplier == 1.0 ? L"1.0" : platform::Utf8ToWide(platform::FixedText(p.multiplier, 2));
    case 6:
        // Zero is written directly and skips the contract's price format, so it looks the same for
        // every commodity.
        return p.breakeven.Cents() == 0 ? L"0.00"
                                        : platform::Utf8ToWide(FormatHedgePrice(p.breakeven.ToFraction(), p.contract));
    case 7:
        return p.basis.Cents() == 0 ? L"0.00" : platform::Utf8ToWide(FormatHedgePrice(p.basis.ToFraction(), p.contract));
    default: return {};
    }
}

int PhysicalSetupRowOf(const OrvaAccount& account, const orva::marketdata::ContractKey& contract,
                       const std::wstring& description) {
    int row = 0;
    for (const auto& [key, info] : account.HedgeRecords()) {
        // The key alone is not enough, since one contract can hold several positions told apart by
        // description. Records that do not match still advance the row.
        if (key == contract && info->description == description) return row;
        ++row;
    }
    return -1;
}

}  // namespace orva::trading

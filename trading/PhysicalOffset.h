#pragma once
// The physical transaction dialog's offset rule: a cash or forward
// transaction may not offset more of its hedge position than the position
// holds. Transactions count signed (purchases up, sales down) against the
// position's signed quantity (long up, short down).
#include <cstdint>
#include <optional>
#include <string>

#include "marketdata/ContractKey.h"

namespace orva::trading {

class OrvaAccount;

/// The signed total of the account's physical transactions of a position
/// (its contract and hedge description), position records left out.
std::int64_t PhysicalTransactionTotal(const OrvaAccount& account, const orva::marketdata::ContractKey& contract,
                                      const std::wstring& description);

/// The transaction the dialog holds and the one it opened with.
struct PhysicalOffsetEntry {
    orva::marketdata::ContractKey contract;
    std::wstring description;
    int mode = 0;  ///< 0 new, 1 pending, 2 filled
    std::int32_t quantity = 0;
    bool sell = true;
    std::wstring openingDescription;
    std::int32_t openingQuantity = 0;
    bool openingSell = true;
};

/// An over-offset: this transaction's signed quantity, the total with it and the position's signed quantity.
struct PhysicalOverOffset {
    std::int64_t transaction = 0;
    std::int64_t total = 0;
    std::int64_t position = 0;
};

/// Nothing when the transaction may be stored. An edited transaction's own
/// opening share is taken out first (same description); a position of 0 (or
/// none) never fails.
std::optional<PhysicalOverOffset> CheckPhysicalOffset(const OrvaAccount& account, const PhysicalOffsetEntry& entry);

/// The question shown for an over-offset ("Invalid Quantity", Yes and No).
std::wstring PhysicalOverOffsetText(const PhysicalOverOffset& failure);

/// "(at the %s)" of where the chart's commodity is delivered, or empty.
std::wstring PhysicalDeliveryPlaceText(const std::wstring& chartText);

/// What the transaction dialog shows of its contract: the chart text (the
/// contract month's long description, " (", the contract's key, ")") and the
/// symbol's unit abbreviation. A text the symbol database cannot give stays
/// empty.
struct PhysicalContractTexts {
    std::wstring chart;
    std::wstring unit;
};
PhysicalContractTexts PhysicalContractTextsOf(const orva::marketdata::ContractKey& contract);

/// A hedge position chosen in the transaction dialog: the side that offsets
/// it (a sale for a long position, a purchase for a short one) and what it
/// has left, |signed size + signed transactions|. Without such a position
/// the side stays as it is and what is left is |signed transactions|.
struct PhysicalHedgeChoice {
    bool found = false;
    bool sell = true;
    std::int64_t remaining = 0;
};
PhysicalHedgeChoice PhysicalHedgeChosen(const OrvaAccount& account, const orva::marketdata::ContractKey& contract,
                                        const std::wstring& description);

/// The note under the quantity: "(%d %s remaining)".
std::wstring PhysicalRemainingText(std::int64_t remaining, const std::wstring& unit);
/// The label of the delivery place: a sale is delivered to, a purchase from.
const wchar_t* PhysicalDeliveryLabel(bool sell);

}  // namespace orva::trading

#pragma once
// One fill of the account: a filled futures order or one leg of a filled
// spread, with the opposite fills that closed part or all of it (newest
// first). The account rebuilds its fill records on every recompute.
#include <cstdint>
#include <optional>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VDate.h"
#include "trading/FillTime.h"

namespace orva::trading {

struct FillRecord {
    FillRecord(orva::marketdata::ContractKey k, orva::marketdata::FuturesDataHandle data, orva::marketdata::VDate date,
               bool buy, std::int32_t qty, double fillPrice, double commissionPerSide, float mark)
        : markPrice(mark),
          key(k),
          isBuy(buy),
          price(fillPrice),
          quantity(qty),
          commission(commissionPerSide),
          fillDate(date),
          spreadKey(std::move(k)),
          contractData(std::move(data)) {}

    /// Nets a new opposite fill against this open record. True when this
    /// record took it whole; otherwise `n` holds what is left of it (all of it
    /// when it does not apply here).
    bool ApplyClosing(FillRecord& n);
    /// Quantity less the closings' quantities.
    std::int32_t OpenQuantity() const;
    /// When the fill happened among the account's fills.
    FillTime Time() const { return {fillDate, moment, place}; }

    float markPrice = 0.0f;
    std::vector<FillRecord> closings;  ///< newest first
    orva::marketdata::ContractKey key;
    bool isBuy = false;
    double price = 0.0;
    std::int32_t quantity = 0;
    double commission = 0.0;
    orva::marketdata::VDate fillDate;
    bool isSpreadLeg = false;
    orva::marketdata::ContractKey spreadKey;
    orva::marketdata::FuturesDataHandle contractData;
    /// Sum of the closings' quantities.
    std::int32_t closedQuantity = 0;
    /// When in its bar the order filled (FillMoment) and its order's place in the account's walk.
    int moment = kAtOpen;
    std::size_t place = 0;
};

}  // namespace orva::trading

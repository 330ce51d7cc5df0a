#pragma once
// A physical-commodity transaction hedged with futures: a cash sale or
// purchase, or a forward contract, of a quantity of the commodity behind a
// futures contract, with its delivery date and place and the hedge record it
// belongs to. Filled from its placement on.
#include <cstdint>
#include <string>

#include "marketdata/VContractMonthFutures.h"
#include "trading/OrderBase.h"
#include "trading/OrderHistory.h"

namespace orva::trading {

class FuturesPhysicalOrder : public OrderBase {
public:
    FuturesPhysicalOrder();

    /// Binds the key's contract month; a month not found keeps the previous
    /// one (and is logged). The key is stored in any case.
    bool SetContract(const orva::marketdata::ContractKey& key) override;
    /// Filled when the fill date is the order date or later.
    bool IsFilled() const override { return filledDate >= orderDate; }
    std::string Serialize(int version, const std::string& text) override;

    /// quantity and originalQuantity (position orders).
    void SetQuantities(std::int32_t q) { quantity = originalQuantity = q; }
    void SetUserDescription(std::wstring d) { userDescription = std::move(d); }
    void SetDeliveryDate(const orva::marketdata::VDate& d) { deliveryDate = d; }
    void SetDeliverToFrom(std::wstring place) { deliverToFrom = std::move(place); }

    const orva::marketdata::FuturesDataHandle& ContractData() const { return contractData_; }
    /// Names its contract month but has no data bound (the month is not in
    /// the data folder): kept and written back as read, never valued.
    bool WithoutMarketData() const { return !contractData_ && contract != orva::marketdata::ContractKey(); }
    /// Lets go of the contract month (before the market data are replaced).
    void ReleaseContractData() { contractData_.reset(); }

    OrderHistory history;
    std::int32_t originalQuantity = 0;
    std::wstring userDescription;
    orva::marketdata::VDate deliveryDate{0};
    double positionValue = 0.0;
    std::wstring deliverToFrom;

private:
    std::string Write(int version);
    std::string Read(int version, const std::string& text);

    orva::marketdata::FuturesDataHandle contractData_;
};

}  // namespace orva::trading

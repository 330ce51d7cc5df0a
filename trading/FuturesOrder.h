#pragma once
// A simulated order on a futures contract, and each leg of a spread order.
//
// Linked orders: a single order may own one one-cancels-other order; a spread
// order is two legs, the buy leg owning the sell leg, each reaching the other
// through LinkedOrder(). The owner holds its linked order in a unique_ptr and
// the sell leg holds a plain pointer back to its owner, so destroying the
// owner frees both legs exactly once and the sell leg never frees its owner.
// Whoever must drop a leg drops the pair's owner (PairOwner()).
#include <cstdint>
#include <memory>
#include <string>

#include "marketdata/VContractMonthFutures.h"
#include "trading/OrderBase.h"
#include "trading/OrderHistory.h"

namespace orva::trading {

/// Order type codes of single futures orders.
enum FuturesOrderType : std::int32_t {
    kMarket = 0,
    kStop = 1,
    kLimit = 2,
    kMarketIfTouched = 3,
    kMarketOnClose = 4,
    kMarketOnOpen = 5,
};
/// Order type codes of spread legs (the spread dialog's list).
enum SpreadOrderType : std::int32_t { kSpreadStop = 0, kSpreadMarketOnClose = 1, kSpreadLimit = 2 };

/// What a trailing stop follows.
enum TrailMode : std::int32_t {
    kTrailEquityPercent = 0,
    kTrailDollars = 1,
    kTrailBarsBack = 2,
    kTrailPsar = 3,
    kTrailZigZag = 4,
    kTrailHerdTide = 5,
};

/// The list name of an order type code ("Market", "Stop" ...); "" outside 0 to 5.
const char* FuturesOrderTypeName(std::int32_t code);

class FuturesOrder : public OrderBase {
public:
    FuturesOrder();
    ~FuturesOrder() override;

    /// Binds the order: the key's first symbol and contract month become the
    /// contract data (the empty key binds nothing).
    bool SetContract(const orva::marketdata::ContractKey& key) override;
    std::string Serialize(int version, const std::string& text) override;

    /// The linked order: the owned one-cancels-other order or sell leg, or
    /// for a sell leg its owner. Null when there is none.
    FuturesOrder* LinkedOrder() const { return linked_ ? linked_.get() : partner_; }
    /// True when this order owns its linked order.
    bool OwnsLinkedOrder() const { return linked_ != nullptr; }
    /// The order that owns this one's pair: the owner for a sell leg, else this order.
    FuturesOrder* PairOwner() { return partner_ ? partner_ : this; }
    /// Makes `other` the owned one-cancels-other order (no link back).
    void SetLinkedOrder(std::unique_ptr<FuturesOrder> other);
    /// Makes `sellLeg` the owned partner leg, linked back to this order.
    void AttachSellLeg(std::unique_ptr<FuturesOrder> sellLeg);
    /// Gives up the owned linked order (its link back is cleared).
    std::unique_ptr<FuturesOrder> ReleaseLinkedOrder();

    const orva::marketdata::FuturesDataHandle& ContractData() const { return contractData_; }
    void SetContractData(orva::marketdata::FuturesDataHandle data) { contractData_ = std::move(data); }
    /// An order that names its contract month but has no data bound: the
    /// month is not in the data folder (for a spread leg, the month of either
    /// leg). It stays in the account and is written back as read, but it is
    /// neither replayed nor valued.
    bool WithoutMarketData() const {
        auto lacks = [](const FuturesOrder& o) {
            return !o.contractData_ && !o.contract.IsSpread() && o.contract != orva::marketdata::ContractKey();
        };
        const FuturesOrder* leg = TestAssociation(AssocSpreadLeg) ? LinkedOrder() : nullptr;
        return lacks(*this) || (leg != nullptr && lacks(*leg));
    }
    /// The bars of the spread a leg belongs to, kept once built (not written).
    const orva::marketdata::FuturesDataHandle& SpreadData() const { return spreadData_; }
    void SetSpreadData(orva::marketdata::FuturesDataHandle data) { spreadData_ = std::move(data); }

    void SetOrderPrice(double p) { orderPrice = p; }
    void SetGTC(bool on) { gtc = on; }
    static void SetCommission(double perSide) { commission_ = perSide; }
    static double GetCommission() { return commission_; }
    void SetOpenProfit(double dollars) { openProfit = dollars; }
    double GetOpenProfit() const { return openProfit; }
    /// When in the bar of its fill the order filled, by the rule that filled
    /// it (a FillMoment): a stop, limit or touch filled away from its price
    /// filled at the open the bar gapped to.
    int FillMomentInBar() const;

    double spreadPrice = 0.0;
    double spreadFill = 0.0;
    orva::marketdata::ContractKey spreadKey;
    bool positionHasLegs = false;
    orva::marketdata::ContractKey positionSpreadKey;
    OrderHistory history;
    bool gtc = false;
    bool autopilotOrder = false;
    bool trailing = false;
    std::int32_t trailWhat = kTrailEquityPercent;
    double trailAmount = 5.0;
    std::int32_t trailParam = 0;
    double openProfit = 0.0;

    /// How far the account's replay has tested the order without a fill:
    /// valid only while the fields the test reads and the bars are those it
    /// was taken with. Not written.
    struct ReplayMark {
        const void* bars = nullptr;
        std::size_t barCount = 0;
        orva::marketdata::VDate orderDate;
        double orderPrice = 0.0;
        double spreadPrice = 0.0;
        std::int32_t orderType = -1;
        std::uint16_t flags = 0;
        bool buy = false;
        std::size_t testedThrough = 0;
        bool valid = false;
    };
    ReplayMark replayMark;

private:
    std::string Write(int version);
    std::string Read(int version, const std::string& text);
    bool ReadContract(int version, class TagReader& r);

    std::unique_ptr<FuturesOrder> linked_;
    FuturesOrder* partner_ = nullptr;
    orva::marketdata::FuturesDataHandle contractData_;
    orva::marketdata::FuturesDataHandle spreadData_;
    static double commission_;
};

}  // namespace orva::trading

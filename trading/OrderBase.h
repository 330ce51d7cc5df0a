#pragma once
// The common part of the three simulated order kinds (futures and spread
// legs, options, physical transactions): contract, side, quantity, type, the
// dates and prices of placement, fill and cancellation, the chart text, the
// association flags and the look of the order's chart marker.
//
// Orders are owned by value or by std::unique_ptr; the account keeps them in
// its own containers, so an order holds no link to the next one.
#include <cstdint>
#include <memory>
#include <string>

#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"
#include "trading/OrderEntryDefaults.h"

namespace orva::trading {

/// The concrete kinds; each is one row of the order kind table (OrderKinds.h).
enum class OrderKind : std::int32_t { Futures = 1, Option = 2, Physical = 3 };

/// Association flags.
enum AssocBit : std::uint16_t {
    AssocShown = 0x0002,         ///< the order is shown on the chart
    AssocSelected = 0x0004,      ///< its marker is selected
    AssocManualFill = 0x0010,    ///< fills at userPrice on userDate without testing bars
    AssocFromExercise = 0x0020,  ///< exercise order of an option (and the exercised option)
    AssocSpreadLeg = 0x0100,     ///< one leg of a spread pair
    AssocSpreadBought = 0x0200,  ///< both legs of a bought spread
    AssocSellLeg = 0x0400,       ///< the sell leg, written inside the buy leg's block
    AssocPosition = 0x0800,      ///< synthetic order showing a net position
    AssocUserCancelled = 0x1000, ///< cancelled by the user (not a day order's expiry)
};
/// The bits that name a partner order: meaningless without it.
inline constexpr std::uint16_t kPartnerBits = AssocSpreadLeg | AssocSpreadBought | AssocSellLeg;

class OrderBase {
public:
    OrderBase(const OrderBase&) = delete;
    OrderBase& operator=(const OrderBase&) = delete;
    virtual ~OrderBase() = default;

    OrderKind Kind() const { return kind_; }

    /// Binds the order to its contract and its data (per kind): the key is
    /// stored in any case; false when the data of a key other than the empty
    /// one cannot be found, which leaves the data bound before.
    virtual bool SetContract(const orva::marketdata::ContractKey& key) = 0;
    /// Filled when the fill date is later than the order date.
    virtual bool IsFilled() const { return filledDate > orderDate; }
    /// Whether the last block read was refused for a damaged value (rather
    /// than, say, a contract the database lacks).
    bool DamagedWhenRead() const { return damagedWhenRead_; }
    /// "<GET>" answers the order's block; any other text (a block's content)
    /// is read into the order, answering "<SUCCESS>" or "<ERROR>".
    virtual std::string Serialize(int version, const std::string& text) = 0;

    orva::marketdata::VDate GetOrderDate() const { return orderDate; }
    orva::marketdata::VDate GetFilledDate() const { return filledDate; }
    double GetFilledPrice() const { return filledPrice; }
    /// The fill an order dialog shows: the user's own for a manual fill, else the computed one.
    orva::marketdata::VDate ShownFillDate() const {
        return TestAssociation(AssocManualFill) ? userDate : filledDate;
    }
    double ShownFillPrice() const { return TestAssociation(AssocManualFill) ? userPrice : filledPrice; }
    /// A fill given by the user: price and date, and AssocManualFill.
    void SetFilled(double price, const orva::marketdata::VDate& date);
    /// Order, fill and user date: the order starts unfilled on that date.
    void SetAllDates(const orva::marketdata::VDate& date);
    void SetFilledPrice(double price) { filledPrice = price; }
    void SetBuy(bool b) { buy = b; }
    void SetQuantity(std::int32_t q) { quantity = q; }
    void SetPrice(double p) { orderPrice = p; }
    void SetOrderType(std::int32_t t) { orderType = t; }

    bool TestAssociation(AssocBit bit) const { return (associationFlags & bit) != 0; }
    void SetAssociation(AssocBit bit, bool on);

    orva::marketdata::ContractKey contract;
    bool cancelled = false;
    orva::marketdata::VDate cancelledDate;
    orva::marketdata::VDate orderDate{0};
    orva::marketdata::VDate filledDate{0};
    orva::marketdata::VDate userDate{0};
    double orderPrice = 0.0;
    double filledPrice = 0.0;
    double userPrice = 0.0;
    bool buy = false;
    std::int32_t quantity = 0;
    std::int32_t orderType = 0;
    std::wstring description;
    /// Close of the contract at the account date, rounded to the tick (set by the account).
    float markPrice = 0.0f;
    std::uint16_t associationFlags = AssocShown;
    OrderEntryDefaults look;
    /// Set by a position pass on a filled order that stands at its position's price.
    bool markerFlag = false;

protected:
    /// The elements "<ORDER_DATE>" to "<ORDER_QUANTITY>" that the futures and
    /// physical order blocks share, written and read in their order. The
    /// reader answers false for a damaged block: a placement date that is
    /// no date, another date that is unreadable, a price beyond any market
    /// or a quantity out of range.
    std::string WritePlacementAndFill() const;
    bool ReadPlacementAndFill(class TagReader& r);
    /// Refuses a block read for a damaged value: "<ERROR>", remembered.
    std::string RefuseDamaged() {
        damagedWhenRead_ = true;
        return "<ERROR>";
    }

    /// The kind's look comes from the order kind table.
    explicit OrderBase(OrderKind kind);

private:
    OrderKind kind_;
    bool damagedWhenRead_ = false;
};

/// Binds a new order to its contract; an order whose contract cannot be
/// found keeps its key without data (the recompute reports it).
void BindOrderContract(OrderBase& order, const orva::marketdata::ContractKey& key);

}  // namespace orva::trading

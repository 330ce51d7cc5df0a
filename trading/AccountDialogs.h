#pragma once
// The dialogs the account opens, reached through one interface with value
// structs: the UI installs the real dialogs, tests install a script of
// answers. Without an installer every dialog answers Cancel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"
#include "trading/OrderDialogRules.h"

namespace orva::trading {

/// "Margin Call...": the account is short of margin on `date` by `callAmount` dollars.
struct MarginCallRequest {
    orva::marketdata::VDate date{0};
    double callAmount = 0.0;
};
/// OK with the deposit the user entered (dollars) and its date; or Cancel.
struct MarginCallAnswer {
    bool ok = false;
    double deposit = 0.0;
    orva::marketdata::VDate date{0};
};

/// "Deposit" and "Withdrawal": the date and amount shown (dollars, a
/// withdrawal's as a positive number) and the account, 0 Futures or 1
/// Physical, offered only when the symbol database enables hedging.
struct TransactionRequest {
    orva::marketdata::VDate date{0};
    float amount = 0.0f;
    bool showAccountChoice = false;
    int accountChoice = 0;
};
/// OK with what the user entered (the amount positive), or Cancel.
struct TransactionAnswer {
    bool ok = false;
    orva::marketdata::VDate date{0};
    float amount = 0.0f;
    int accountChoice = 0;
};

/// "Place Futures Order": what the dialog shows and, on OK, what the user
/// entered. Modes: 0 new order, 1 pending order, 2 filled order (the fill
/// date and price are edited), 3 exercise order (prices and dates stay).
/// A new order starts as a stop, good till cancelled. The commission the
/// dialog shows is the stored one (setting 178); on OK it is the entered one.
struct FuturesOrderEntry {
    int mode = 0;
    orva::marketdata::VDate date{0};
    orva::marketdata::ContractKey contract;
    double commission = 0.0;  ///< per side
    bool buy = true;
    std::int32_t quantity = 1;
    std::int32_t orderType = 1;  ///< 0 Market, 1 Stop, 2 Limit, 3 MIT, 4 MOC, 5 MOO
    bool gtc = true;
    bool cancelled = false;
    double price = 0.0;
    bool trailing = false;
    std::int32_t trailWhat = 0;  ///< 0 none chosen, 1 Dollars, 2 Price Bars Back, 3 PSAR, 4 Zig Zag, 5 HTD Blue Light
    double trailAmount = 5.0;    ///< dollars (1) or bars back (2)
    std::int32_t trailParam = 0; ///< ticks added to a bars-back stop
    bool operator==(const FuturesOrderEntry&) const = default;
};

/// The type list of "Place Futures Order", by type code.
inline constexpr const char* kFuturesOrderTypeList[] = {"Market", "Stop", "Limit", "MIT", "MOC", "MOO"};
/// The type list of "Place Spread Order", by spread type code.
inline constexpr const char* kSpreadOrderTypeList[] = {"Stop", "MOC", "Limit"};

/// "Place Spread Order": the side is the spread's (buy: the spread is bought),
/// the quantity is in spreads, the leg contracts are the buy leg's and the
/// sell leg's. A filled spread shows each leg's fill price and its spread fill.
struct SpreadOrderEntry {
    double commission = 0.0;  ///< per side
    double spreadPrice = 0.0;
    std::int32_t orderType = 0;  ///< 0 Stop, 1 MOC, 2 Limit
    orva::marketdata::VDate date{0};
    std::int32_t firstRatio = 1;
    std::int32_t secondRatio = 1;
    bool buy = true;
    std::int32_t quantity = 1;
    bool gtc = false;
    bool cancelled = false;
    bool filled = false;
    double buyLegFill = 0.0;
    double sellLegFill = 0.0;
    orva::marketdata::ContractKey buyLegContract;
    orva::marketdata::ContractKey sellLegContract;
    bool editing = false;                  ///< an existing spread order is shown
    std::optional<double> placementClose;  ///< the spread chart's close of the placement date
};

/// "Place Physical Commodity Cash/Forward Contract Transaction". Mode 0 new,
/// 1 entered, 2 filled at a date and price of the user's. A new order is
/// offered the units its hedge has left (`remaining`).
struct PhysicalOrderEntry {
    int mode = 0;
    orva::marketdata::VDate date{0};
    orva::marketdata::VDate deliveryDate{0};
    orva::marketdata::ContractKey contract;
    std::wstring description;
    std::vector<std::wstring> descriptions;  ///< the hedge descriptions of the contract
    bool buy = true;
    std::int32_t quantity = 0;
    std::int32_t remaining = 0;
    std::wstring deliverToFrom;
    int priceType = 1;  ///< 0 "Cash Price", 1 "Custom Price"
    double price = 0.0;
};

/// "Exercise Option": the broker fee and the quantity as the user typed them.
struct ExerciseEntry {
    std::wstring fee;
    std::wstring quantity;
};

class FuturesOptionOrder;
/// "Place Options Order": the dialog edits the order itself.
struct OptionOrderRequest {
    FuturesOptionOrder* order = nullptr;
    bool isNew = false;
    std::wstring commissionText;  ///< "$%4.2f" of the shared option commission (an existing order)
};
struct OptionOrderAnswer {
    bool ok = false;
    bool contingencyPriceChanged = false;
};

class AccountDialogs {
public:
    virtual ~AccountDialogs() = default;
    virtual MarginCallAnswer MarginCall(const MarginCallRequest& request) = 0;
    virtual TransactionAnswer Deposit(const TransactionRequest& request) = 0;
    virtual TransactionAnswer Withdraw(const TransactionRequest& request) = 0;
    // The order dialogs; none of them is left out by the installer.
    virtual std::optional<FuturesOrderEntry> PlaceFuturesOrder(const FuturesOrderEntry& request) = 0;
    virtual std::optional<SpreadOrderEntry> PlaceSpreadOrder(const SpreadOrderEntry& request) = 0;
    virtual std::optional<PhysicalOrderEntry> PlacePhysicalOrder(const PhysicalOrderEntry& request) = 0;
    virtual OptionOrderAnswer EditOptionOrder(const OptionOrderRequest& request) = 0;
    virtual std::optional<ExerciseEntry> ExerciseOption(const ExerciseEntry& request) = 0;
    /// The option strategy calculator of the current chart: OK leaves the
    /// option orders to place in `orders` (it opens with those still there).
    virtual bool OptionStrategyCalculator(std::vector<std::unique_ptr<FuturesOptionOrder>>& orders) = 0;
    /// "Close Position": how many of `quantity` to close.
    virtual std::optional<std::int32_t> ClosePositionQuantity(std::int32_t quantity) = 0;
    /// "Physical Commodities Setup" of a contract and hedge description.
    virtual void PhysicalCommoditySetup(const orva::marketdata::ContractKey& contract, const std::wstring& description) = 0;
};

/// What keeps the futures order dialog's entries from making an order: a
/// quantity below 1, a price of 0 or less where the price counts (a pending
/// stop, limit or MIT order, or a fill), a negative commission; nothing when
/// they make one.
std::optional<std::wstring> FuturesOrderEntryProblem(const FuturesOrderEntry& entry);
/// The same for the physical transaction dialog, with the caption of its
/// box: units below 1, a price of 0 or less (also with the cash price chosen),
/// no hedge description, a delivery before the transaction.
std::optional<DialogMessage> PhysicalOrderEntryProblem(const PhysicalOrderEntry& entry);

/// Installs the dialogs and returns the previous ones (nullptr: none); the
/// caller keeps them alive while installed.
AccountDialogs* SetAccountDialogs(AccountDialogs* dialogs);
/// The installed dialogs, or null.
AccountDialogs* GetAccountDialogs();

}  // namespace orva::trading

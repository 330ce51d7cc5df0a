#pragma once
// The simulated brokerage account of a book: the user's orders, deposits and
// withdrawals and hedge records, and everything the recompute derives from
// them for the account date (fills, fill records, margin, profit and loss,
// cash and equity). The recompute is a full replay: the fill state lives in
// the orders and is derived again from their dates and the daily bars, so
// the account follows its date backward as well as forward.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VDate.h"
#include "marketdata/VSymbol.h"
#include "trading/AccountHost.h"
#include "trading/ContractLookup.h"
#include "trading/FillRecord.h"
#include "trading/FuturesOptionOrder.h"
#include "trading/FuturesOrder.h"
#include "trading/FuturesPhysicalOrder.h"
#include "trading/HedgeInfo.h"
#include "trading/Money.h"
#include "trading/OptionPosition.h"
#include "trading/OrderList.h"

namespace orva::trading {

/// One deposit (positive) or withdrawal (negative) in dollars.
struct TransactionAnswer;

struct OrvaDeposit {
    orva::marketdata::VDate date{0};
    double amount = 0.0;
    bool isFutures = true;  ///< false: the physical cash account
};

/// The index of an option series' record of the date (records are in date
/// order), or of its last record when it has none of that date; -1 when empty.
int RecordOnDateOrLast(const orva::marketdata::VDataSetOptions& series, const orva::marketdata::VDate& date);

class OrvaAccount {
public:
    OrvaAccount();
    OrvaAccount(const OrvaAccount&) = delete;
    OrvaAccount& operator=(const OrvaAccount&) = delete;

    /// The book around the account (not owned; null: none).
    void SetHost(AccountHost* host) { host_ = host; }
    AccountHost* Host() const { return host_; }

    // ---- Lists ---------------------------------------------------------------
    /// Inserts after the last order dated on or before it; false when the
    /// order (or any order of its pair or option) is already in the account.
    bool AddOrder(std::unique_ptr<OrderBase> order);
    /// Position records first (newest first), then the transactions, each new
    /// one before the older ones; false when already present.
    bool AddPhysicalOrder(std::unique_ptr<FuturesPhysicalOrder> order);
    /// True when the order walk (attached and linked orders included) reaches it.
    bool FindOrder(const OrderBase* order) const;
    /// Oldest first; on one date larger amounts first. Always true.
    bool InsertTransaction(const OrvaDeposit& transaction);
    // ---- Deposits and withdrawals (through the installed dialogs) ---------------
    /// The "Deposit" dialog at the account date; true when a deposit was booked.
    bool OnDeposit() { return Deposit(asOfDate, 0.0f); }
    bool Deposit(const orva::marketdata::VDate& date, float amount);
    /// The "Withdrawal" dialog at the account date; true when a withdrawal was
    /// booked: one above the account's equity at its date is refused.
    bool OnWithdraw() { return Withdraw(asOfDate, 0.0f); }
    bool Withdraw(const orva::marketdata::VDate& date, float amount);
    /// Edits transaction `index` in its dialog (a withdrawal in the withdrawal
    /// dialog, with the funds test); the edited one takes its place by date again.
    bool EditTransaction(std::size_t index);
    bool EditWithdrawal(std::size_t index);
    /// Deletes transaction `index` and recomputes; false when there is none.
    bool DeleteTransaction(std::size_t index);
    /// The hedge record of a contract and description; null when there is
    /// none (a spread never has one).
    HedgeInfo* FindHedgeInfo(const orva::marketdata::ContractKey& key, const std::wstring& description) const;
    /// The record, made from the contract's defaults when there is none. A
    /// spread key gets a scratch record that is not kept.
    HedgeInfo& GetOrCreateHedgeInfo(const orva::marketdata::ContractKey& key, const std::wstring& description);
    /// A new record of the contract with defaults from its data: the last close
    /// less three bases (a twentieth of the range of closes), the contract
    /// size, the side of "HEDGING_SIDE", and the crop's yield per acre.
    static std::unique_ptr<HedgeInfo> MakeDefaultHedgeInfo(const orva::marketdata::ContractKey& key);
    /// True for the crops and livestock whose hedges count acres or head.
    static bool IsCropCommodity(const orva::marketdata::ContractKey& key);
    /// Values every hedge record at the account date into the physical
    /// totals and keeps one physical position order per record.
    void UpdatePhysicalPositions(bool previousBar);
    /// The physical values of the bar before the account date into the
    /// snapshot, then those of the date again (for the chart's cursor).
    void ComputePhysicalValuesAtCursor();
    /// The hedge ratio of each contract with hedge records, and of all of them.
    void ComputeHedgeRatios();
    void ComputeOverallHedgeRatio();
    /// The ratio of a contract (0 without records); the empty key: the overall ratio.
    double GetSymbolPositionValue(const orva::marketdata::ContractKey& key) const;
    const std::multimap<orva::marketdata::ContractKey, std::unique_ptr<HedgeInfo>>& HedgeRecords() const {
        return hedgeInfo_;
    }
    /// Drops every order, transaction and hedge record and every derived value;
    /// with `openingDeposit` a new account's deposit of 50,000 dollars on day 0 follows.
    void Clear(bool openingDeposit = false);
    /// Deletes the orders of a contract (a spread's orders by their spread
    /// key) and its physical orders: the book no longer has its chart.
    void DeleteOrdersOfContract(const orva::marketdata::ContractKey& key);
    /// The book made a chart current: for a contract daily or spread chart,
    /// the margin call is checked at its play-to bar, and its order markers
    /// are renewed (hint::kRepaintAll).
    void AttachChart();
    /// At `date` (which becomes the account date, recomputed): when the
    /// account is short of margin, playback stops, the views are told (hint
    /// 4090), the margin-call dialog asks for a deposit and an accepted
    /// deposit is booked and recomputed (the book modified; hint::kTransactionsChanged). True when
    /// there was a margin call. Nothing without a current chart.
    bool CheckMarginCall(const orva::marketdata::VDate& date);
    /// From now on a margin call found is not asked but kept for
    /// ReleaseMarginCalls: a book opened before the main window is on the
    /// screen asks its question over that window, once it is there.
    void HoldMarginCalls() { marginCallsHeld_ = true; }
    /// Margin calls are asked again as they are found; true when the last
    /// check while they were held found one (its question still to be asked).
    bool ReleaseMarginCalls() {
        marginCallsHeld_ = false;
        return std::exchange(marginCallHeld_, false);
    }
    /// The dollars a margin call asks for, 0 when there is none: from the
    /// usable margin and S = realized and open futures profit, option
    /// premium outlay and futures cash.
    static double MarginCallAmount(const Money& usable, double s);
    /// Forgets how far each order was replayed and the interest rates looked
    /// up: for when the market data are loaded again.
    void ForgetReplayMarks();

    // ---- Order entry and changes ----------------------------------------------
    /// Enters (no order) or edits a futures order in the "Place Futures Order"
    /// dialog at `date`: the contract and its date range are checked, a pending
    /// order's price against the close of its placement date; a market, MOC or
    /// MOO order takes the close of the current chart's play-to bar. The order,
    /// or null when none was entered (an existing order is returned unchanged
    /// on Cancel, and null after an unknown symbol).
    FuturesOrder* EditFuturesOrder(FuturesOrder* order, const orva::marketdata::VDate& date, double price,
                                   bool fromChart);
    /// Enters a spread order on the current spread chart (no leg) or edits the
    /// spread of either leg in the "Place Spread Order" dialog; the buy leg, or
    /// null for a new spread that was cancelled.
    FuturesOrder* EditSpreadOrder(FuturesOrder* leg, const orva::marketdata::VDate& date, double price, bool fromChart);
    /// A click of the futures order tool on bar `bar` of a daily or spread
    /// chart at `price`: enters (or edits `order`) through the dialogs, the
    /// new order taking the tool's marker look. hint::kToolPage with tooltype::kOrderFutures, or -1.
    FuturesOrder* PlaceFuturesOrderAtBar(FuturesOrder* order, int bar, float price, const OrderEntryDefaults& toolLook);
    /// The book gets charts of both legs of a spread; the current chart stays.
    void EnsureSpreadLegCharts(const orva::marketdata::ContractKey& spreadKey);
    /// Moves a dragged futures or spread order to `price` at the bar of `date`
    /// when the price is on the right side of that bar's close for its type;
    /// false when it did not move (a refusal's message only with `showMessages`).
    bool MoveOrder(OrderBase* order, float price, const orva::marketdata::VDate& date, bool showMessages);
    /// Cancels a pending order at the account date, or restores a cancelled one.
    void ToggleCancelOrder(OrderBase* order);
    /// Deletes an order with what belongs to it (a spread's other leg, an
    /// option's exercise orders); a spread leg or an option order is confirmed
    /// first with `confirm`. True when something was deleted.
    bool DeleteOrder(OrderBase* order, bool confirm);
    /// Deletes a physical transaction; a position record opens the physical
    /// commodities setup instead unless `force`. False for another kind.
    bool DeletePhysicalOrder(OrderBase* order, bool force);
    /// Removes a hedge record and every physical order of its contract and description.
    void DeletePhysicalPositions(const orva::marketdata::ContractKey& key, const std::wstring& description);
    /// A click of the physical order tool: enters or edits a physical order at
    /// the bar's date (not for a new order on a spread chart). hint::kToolPage with tooltype::kOrderPhysical, or -1.
    FuturesPhysicalOrder* PlacePhysicalOrderAtBar(FuturesPhysicalOrder* order, int bar, float price,
                                                  const OrderEntryDefaults& toolLook);
    /// Enters or edits a physical transaction (always filled at its date and
    /// price); a position record opens the physical commodities setup instead.
    FuturesPhysicalOrder* EditPhysicalOrder(FuturesPhysicalOrder* order, const orva::marketdata::VDate& date,
                                            double price, bool fromChart);
    /// The option strategy calculator's orders join the account one by one
    /// while the account's equity at each order's date pays for it; a
    /// shortfall asks for a deposit (then the order is tested again) or
    /// brings the calculator back with the orders left.
    void PlaceOptionOrder();
    /// What placing `order` costs: a bought option its premium and
    /// commission, a sold one the initial margin and commission, per contract.
    double OptionOrderCost(const FuturesOptionOrder& order) const;
    /// The deposit proposed for a shortfall: whole cents, a fraction of a
    /// cent of 0.1 or more counting as one more.
    static float DepositProposal(double cost, double funds);
    /// A click of the put or call order tool at a strike on bar `bar`.
    FuturesOptionOrder* PlaceOptionOrderAtBar(FuturesOptionOrder* order, int bar, float strike, bool call, bool isBuy,
                                              const OrderEntryDefaults& toolLook);
    /// The "Place Options Order" dialog for an order: 1 OK, 2 Cancel, 0 without an order.
    int EditOptionOrder(FuturesOptionOrder* order, bool isNew);
    /// Exercises bought options of the option's series into futures orders
    /// filled the day after the account date. True when orders were created.
    bool ExerciseOption(FuturesOptionOrder* option);
    /// Closes an open position by an opposite order of its kind.
    void ClosePosition(OrderBase* position);
    void CloseSpreadPosition(FuturesOrder* position);
    /// How many contracts of `quantity` exercised from the option's series
    /// come from each option order: the long position of the series built
    /// oldest first, the quantity taken from its newest contracts.
    std::map<FuturesOptionOrder*, std::int32_t> ExerciseAllocation(const FuturesOptionOrder& option,
                                                                   std::int32_t quantity);

    // ---- Walks over the orders and transactions -----------------------------------
    /// The futures orders in list order; `withAttached` also gives the exercise
    /// orders of each option where the option stands. Null at the end.
    OrderBase* GetFirstOrder(bool withAttached);
    OrderBase* GetNextOrder(bool withAttached);
    FuturesOptionOrder* GetFirstOptionOrder();
    FuturesOptionOrder* GetNextOptionOrder();
    /// The transactions in order; after the last null, then the first again.
    const OrvaDeposit* GetFirstTransaction();
    const OrvaDeposit* GetNextTransaction();
    orva::marketdata::VDate GetDate() const { return asOfDate; }

    // ---- Order markers' data -------------------------------------------------------
    /// True when the order has a marker on the current chart: shown and of the
    /// chart's contract, or the buy leg of a spread traded on that spread chart.
    bool BelongsOnCurrentChart(const OrderBase& order) const;
    /// The orders with markers on the current chart, in the order they are
    /// added (futures with spread partners, options, physical orders); none on
    /// a weekly or monthly chart.
    std::vector<const OrderBase*> MarkedOrders() const;
    /// A marker for the order when it belongs on the current chart (hint::kRepaintAll;
    /// a physical order's also 4090).
    void AddOrderMarker(const OrderBase& order);
    /// The current chart's markers are rebuilt (hint::kRepaintAll).
    void SyncOrderMarkers();
    /// The current chart's markers follow the marked orders: a marker whose
    /// order left is marked for removal, a marked order without one gets one
    /// at the head of the chart's tools (selected when its order is).
    void ReconcileOrderMarkers();
    /// Every marker of the current chart goes (the Autopilot's too, whose run
    /// may show its orders again), the markers of the marked orders are made
    /// anew, hint::kRepaintAll.
    void RefreshChartOrders();
    /// Clears the selection of every order.
    void ResetOrderDrawState();
    /// The first selected order (orders with their partners or exercise
    /// orders, then the physical orders); null when none.
    OrderBase* FindFirstFlaggedOrder();

    // ---- Text and data handles ---------------------------------------------
    /// "<GET>" answers the account's "<ACCOUNT>" block (format `version`);
    /// any other text, the content of a book's "<ACCOUNT>" element, is read
    /// into the account (added to what it holds) and an empty text answered.
    /// Orders and hedge records that do not read back are dropped.
    std::string Serialize(int version, const std::string& text);
    /// What the last read of an account text found damaged and left out, one
    /// plain sentence each ("3 orders hold damaged values ..."); empty for a
    /// sound text. Damaged values are never believed: an order, transaction
    /// or hedge record holding one is left out, a damaged balance reads as 0.
    const std::vector<std::wstring>& ReadDamage() const { return readDamage_; }
    /// The orders whose market data the data folder lacks (an option whose
    /// chain was never downloaded, a futures or physical order whose contract
    /// month is not there), one line each ("Buy 1 Corn 2027H 390 Call, placed
    /// 11/3/2026", "Sell 2 Corn 2031H Futures Stop, placed 11/3/2026", "Buy
    /// 5000 Corn 2031H Physical, placed 11/3/2026"): they stay in the account
    /// and the book, and are written back as read, but the account cannot
    /// value them and leaves them out of its sums.
    std::vector<std::wstring> OrdersWithoutData() const;
    /// Reads the account of an old binary book from `bytes` at `pos` (moved
    /// past what was read): the initial balance, the transactions and the
    /// order markers. `binaryVersion` is the book's version byte. False when
    /// the bytes end before the account does (what was read stays).
    bool ReadBinary(std::string_view bytes, std::size_t& pos, int binaryVersion);
    /// The account's block for the book file. Looking at charts and stepping
    /// moves the account date, and with it what the recompute derives into
    /// the orders (fill dates and prices, expiries, position orders); while
    /// nothing the user enters has changed since the book was read or last
    /// saved, the block is written as that book holds it (computed on its
    /// date and kept from then), so the saved orders stay as they were. After
    /// a change it is written as of the account date, which becomes the
    /// book's date once the book's file holds it (KeepWrittenBook). Writing
    /// the block changes nothing: an autosave leaves what the next save
    /// writes, and the account's orders, as they were.
    std::string BookBlock(int version);
    /// Takes the account as it now stands (its date, what the user entered
    /// and its block) as the book's: called when a book has been read.
    void KeepBookState(int version);
    /// The book's file now holds the last BookBlock: after a change, its
    /// account date becomes the book's date. Called when a book has been saved.
    void KeepWrittenBook();
    /// Every contract the orders name (spread legs and their spread, option
    /// contracts included): the charts a book needs for its account. A futures
    /// order whose month the data folder lacks needs none.
    std::set<orva::marketdata::ContractKey> ContractsOfOrders() const;
    /// Lets go of every order's market data and drops the fill records and
    /// option positions, before the market data are replaced.
    void ReleaseDataSets();
    /// Binds every order to the market data again (after a reload); an order
    /// whose contract cannot be found stays without data.
    void ReattachDataSets();
    /// Recomputes at the account date.
    double Refresh() { return Recalculate(asOfDate); }
    /// The program's data folder, where the fill sound is played from
    /// (process-wide; the program sets it at start-up).
    static void SetSoundFolder(const std::filesystem::path& folder);
    /// The fill sound: "ding.wav" in the data folder (the bare name before one is set).
    static std::string FillSoundFile();

    // ---- Queries of the views ---------------------------------------------------
    /// The size of the open position of a contract: its futures or spread
    /// position order's quantity, else its options position's, else 1 for a
    /// physical position with units left; 0 for none and for the empty key.
    std::int32_t GetPositionQuantity(const orva::marketdata::ContractKey& key) const;
    /// The current chart's net position with options counted by delta: in
    /// contracts (with the physical contracts, rounded half away from zero) or
    /// in units of the commodity. 0 without a current chart.
    double GetNetDeltaPosition(bool inUnits) const;
    /// "<units> / <contracts>" of the current chart: "None" without physical
    /// units, else the net units shortened with the chart's unit; "Long 2",
    /// "Short 1" or "0". Empty without a book.
    std::wstring GetPositionText() const;
    /// Futures margin: the total less the options' (of the current chart's contract with `chartOnly`).
    double GetFuturesMargin(bool chartOnly);
    /// The physical value, open profit and cash of the date, or of the bar before it.
    double GetDaySum(bool current) const;
    /// Deposits less withdrawals (dollars) dated after the bar before the date
    /// of the last Recalculate and on or before that date, of the futures account and, with
    /// `physicalToo`, the physical one: money the equity gained between the
    /// two figures that no position made. 0 without a bar before.
    double GetTransfersSinceBarBefore(bool physicalToo) const;

    /// Account statistics by the Account tab's kinds (unknown kinds: the defaults).
    double GetAccountValueByKind(int kind) const;
    double GetOpenPLByKind(int kind) const;
    double GetClosedPLByKind(int kind) const;
    std::int64_t GetCountByKind(int kind) const;
    double GetTotalByKind(int kind) const;
    bool HasOptionDeltaTotals() const;
    double GetMarginTotal(bool chartOnly) const;
    double GetOptionsMargin(bool chartOnly) const;
    double GetDayValueA(int kind) const;
    double GetDayValueB(int kind) const;

    const OrderList& Orders() const { return orders_; }
    OrderList& Orders() { return orders_; }
    const std::vector<std::unique_ptr<FuturesPhysicalOrder>>& PhysicalOrders() const { return physicalOrders_; }
    const std::vector<OrvaDeposit>& Transactions() const { return transactions_; }
    const std::vector<FillRecord>& FillRecords() const { return fillRecords_; }
    const std::vector<OptionPosition>& OptionPositions() const { return optionPositions_; }

    // ---- Recompute -----------------------------------------------------------
    /// Computes the bar before `date` (for the snapshot), then `date`; returns equity in dollars.
    double Recalculate(const orva::marketdata::VDate& date);
    /// One computation for one date; returns equity in dollars. asOfDate is kept.
    double ComputeAsOf(const orva::marketdata::VDate& date);
    /// Contracts whose symbol the last computations could not find (for one
    /// report by the caller); cleared by TakeMissingSymbols.
    std::set<std::string> TakeMissingSymbols();
    /// Shows "Accounting System Error." once for each contract the last
    /// computations could not find a symbol for, and forgets them.
    void ReportMissingSymbols();

    /// Sets the open profit of a futures or spread position order from the
    /// chart's close: the account date's bar (the last bar after the last),
    /// or for a spread the chart's play-to bar.
    void ValuePosition(FuturesOrder& position, const AccountChart& chart, bool spread);

    orva::marketdata::VDate asOfDate{0};
    bool muteFillSound = false;

    Money initialBalance;
    Money futuresCash;
    Money cashBalance;
    Money accountEquity;
    Money usableMargin;
    Money marginTotal, marginFutures, marginOptions;
    Money openPL, closedPL;
    Money openFuturesPL, closedFuturesPL;
    Money openOptionsPL, closedOptionsPL;
    Money openFuturesCommission;
    Money optionCashAdjust, optionMarketValue, optionPremiumOutlay;
    Money openPhysicalPL, closedPhysicalPL, physicalCash, physicalDayValueA, physicalDayValueB;
    // Sums of many orders: wider than any one quantity.
    std::int64_t longFuturesCount = 0, shortFuturesCount = 0;
    std::array<std::int64_t, 4> optionCounts{}, optionCountsChart{};
    std::array<double, 4> optionDeltaTotals{}, optionDeltaTotalsChart{};
    /// Physical contracts long and short; for the current chart contracts and units.
    std::array<std::int64_t, 2> physicalCounts{}, physicalCountsChart{};
    Money openPhysicalPLChart, closedPhysicalPLChart, physicalDayValueAChart, physicalDayValueBChart;
    struct HedgeRatios {
        std::map<orva::marketdata::ContractKey, double> perContract;
        double overall = 0.0;
    };
    HedgeRatios symbolPositionValues;
    // The same totals for the current chart's contract.
    Money marginTotalChart, marginFuturesChart, marginOptionsChart;
    Money openPLChart, closedPLChart, openFuturesPLChart, closedFuturesPLChart;
    Money openOptionsPLChart, closedOptionsPLChart;
    std::int64_t chartNetFutures = 0;
    /// physicalDayValueA, openPhysicalPL, physicalCash and accountEquity of the bar before the date.
    std::array<Money, 4> prevDaySnapshot{};
    /// The date of that bar; unset when the date has no bar before it.
    orva::marketdata::VDate prevDayDate;
    /// Deposits less withdrawals after that bar up to the date: futures, physical.
    std::array<Money, 2> transfersSinceBarBefore{};

    /// Scratch orders of the order-marker tools.
    FuturesOrder scratchFuturesOrder;
    FuturesOptionOrder scratchOptionOrder;
    FuturesPhysicalOrder scratchPhysicalOrder;

private:
    bool marginCallsHeld_ = false;  ///< margin calls wait for ReleaseMarginCalls
    bool marginCallHeld_ = false;   ///< the last check while they waited found one
    void RecomputePositions();
    void UpdateFills();
    // Order pass
    void ProcessOrders();
    void ProcessFuturesOrder(FuturesOrder& order);
    void ProcessPhysicalOrder(FuturesPhysicalOrder& order);
    bool TestFuturesFillOnBar(FuturesOrder& order, const orva::marketdata::VContractMonthFutures& month, std::size_t i);
    bool TestSpreadFillOnBar(FuturesOrder& order, const orva::marketdata::VContractMonthFutures& spread, std::size_t i);
    void TrailStop(FuturesOrder& order, const orva::marketdata::VContractMonthFutures& month, std::size_t i);
    bool MarkOrder(FuturesOrder& order);
    bool MarkOne(FuturesOrder& order);
    // Options
    void ProcessOptionOrder(FuturesOptionOrder& order);
    bool MarkOptionOrder(FuturesOptionOrder& order);
    void BuildOptionPositions();
    void ValueOptionPositions();
    void ValueOptionSeries(std::size_t index, const orva::marketdata::VDate& date);
    /// The interest rate in force on a date, looked up once until the data are loaded again.
    double RateOn(const orva::marketdata::VDate& date);
    // Fill records and margin
    void BuildFillRecords();
    void ComputeMargins();
    double GetMarginForFill(const FillRecord& r, const orva::marketdata::VDate& date);
    void ValueFillRecord(std::size_t index, const orva::marketdata::VDate& date);
    bool IsCurrent(const FillRecord& r) const;
    // Position passes
    void UpdateFuturesPositions();
    void UpdateOptionPositions();
    void UpdateOptionDeltaTotals();
    void UpdateSpreadPositions();
    void MarkFillsAtPositionPrice();
    /// A new position order joins the list; the current chart's markers follow.
    void AddPositionOrder(std::unique_ptr<OrderBase> order);
    /// A position order leaves the list, without a question or a recompute.
    void DeletePositionOrder(const OrderBase* order);
    /// The symbol of a key (the spread symbol of a spread key), looked up once per recompute.
    const orva::marketdata::VSymbol* FindCachedSymbol(const orva::marketdata::ContractKey& key);

    /// The bar of a contract's data on or after `date`; null when none.
    static const orva::marketdata::VDataRecInterval* MonthBarFrom(const orva::marketdata::VContractMonthFutures& month,
                                                                   const orva::marketdata::VDate& date);
    /// The order dialogs' contract and date: the symbol must be in the
    /// database ("Symbol Does Not Exist") and the date within the contract's
    /// records ("Date is invalid"); the contract's data on success.
    enum class EntryCheck { Ok, NoSymbol, BadDate };
    static EntryCheck CheckEntryContract(const orva::marketdata::ContractKey& key, const orva::marketdata::VDate& date,
                                         orva::marketdata::FuturesDataHandle& data);
    /// The close of the current chart's play-to bar; nothing without a chart or bars.
    std::optional<float> PlayToClose() const;
    /// Sets the contracts, quantities, side and leg prices of a spread's legs.
    void SetSpreadLegs(FuturesOrder& buyLeg, FuturesOrder& sellLeg, const orva::marketdata::ContractKey& spreadKey,
                       bool bought, std::int32_t spreads);
    /// A new spread order of `spreads` spreads (bought or sold) placed on a
    /// date: its buy leg holding its sell leg, each with its first history
    /// entry. The futures commission is set by the caller.
    std::unique_ptr<FuturesOrder> NewSpreadOrder(const orva::marketdata::ContractKey& spreadKey,
                                                 const orva::marketdata::VDate& date, double spreadPrice, bool gtc,
                                                 std::int32_t orderType, bool bought, std::int32_t spreads);
    /// A new order joins the account (a physical one its own list) and gets a
    /// marker when it belongs on the current chart.
    template <class Order>
    Order* AddWithMarker(std::unique_ptr<Order> order) {
        Order* added = order.get();
        if constexpr (std::is_same_v<Order, FuturesPhysicalOrder>) {
            AddPhysicalOrder(std::move(order));
        } else {
            AddOrder(std::move(order));
        }
        AddOrderMarker(*added);
        return added;
    }
    /// The order an order dialog's entry is written into: the order edited
    /// (a proposal stays in `fresh`), else a new one held in `fresh`.
    template <class Order>
    static Order* EntryTarget(Order* edited, std::unique_ptr<Order>& fresh) {
        if (edited != nullptr) return edited;
        fresh = std::make_unique<Order>();
        return fresh.get();
    }
    /// What the OK of an order dialog ends with: the book is modified, the
    /// entry joins the order's history, a new order (`fresh`) joins the
    /// account with its marker, and the account is recomputed (hint::kChartDisplay).
    template <class Order>
    Order* KeepEnteredOrder(Order& target, std::unique_ptr<Order> fresh) {
        if (host_) host_->SetModified();
        target.history.Add(target.orderDate, target.quantity, static_cast<float>(target.orderPrice));
        if (fresh) AddWithMarker(std::move(fresh));
        FinishOrderChange();
        return &target;
    }
    /// The entry of EditFuturesOrder; a `proposal` (an order made to close a
    /// position) is edited as a pending order and joins the account on OK.
    FuturesOrder* EnterFuturesOrder(FuturesOrder* order, std::unique_ptr<FuturesOrder> proposal,
                                    const orva::marketdata::VDate& date, double price);
    FuturesPhysicalOrder* EnterPhysicalOrder(FuturesPhysicalOrder* order, std::unique_ptr<FuturesPhysicalOrder> proposal,
                                             const orva::marketdata::VDate& date, double price);
    /// The physical units a hedge has left: its quantity (negative when short)
    /// with the transactions of its contract and description, as a size.
    std::int32_t RemainingHedgeUnits(const orva::marketdata::ContractKey& key, const HedgeInfo& hedge) const;
    /// Recomputes at the account date and sends hint::kChartDisplay.
    void FinishOrderChange();
    /// A withdrawal answered in its dialog is booked (in place of transaction
    /// `replaced`, when given) when the equity at its date covers it, else the
    /// user is told the funds are insufficient; true when booked.
    bool BookWithdrawal(const TransactionAnswer& answer, std::optional<std::size_t> replaced);
    /// The transactions changed: the book is modified and its views told (hint::kTransactionsChanged).
    void TransactionsChanged();
    struct WalkCursor {
        std::size_t top = 0;
        std::ptrdiff_t child = -1;  ///< the attached order last given of the option at `top`
        bool started = false;
    };
    WalkCursor orderCursor_;
    std::size_t optionCursor_ = 0;
    std::ptrdiff_t transactionCursor_ = -1;
    AccountHost* host_ = nullptr;
    OrderList orders_;
    std::vector<std::unique_ptr<FuturesPhysicalOrder>> physicalOrders_;
    std::vector<OrvaDeposit> transactions_;
    std::vector<std::wstring> readDamage_;
    std::multimap<orva::marketdata::ContractKey, std::unique_ptr<HedgeInfo>> hedgeInfo_;
    std::vector<FillRecord> fillRecords_;
    std::vector<OptionPosition> optionPositions_;
    /// Contracts (and option series: right and strike) valued in this recompute.
    std::set<std::tuple<orva::marketdata::ContractKey, bool, double>> valuedContracts_;
    std::map<orva::marketdata::ContractKey, const orva::marketdata::VSymbol*> symbolCache_;
    std::map<int, double> rateCache_;
    /// The options that could not be priced, named in the log once each.
    UnpricedOptions unpriced_;
    /// What a spread key's hedge record lookup answers: never kept.
    HedgeInfo spreadHedgeScratch_;
    std::set<std::string> missingSymbols_;
    /// "ORDERSHOWWHICH", read once per order pass.
    std::int32_t showWhich_ = 0;
    /// Equity of the previous computation: what a trailing stop by percent of equity uses.
    Money previousEquity_;
    /// What the user entered, as the book was read or last saved (empty:
    /// no book state kept), that book's account date and its account block.
    std::string bookEntries_;
    orva::marketdata::VDate bookDate_;
    std::string bookBlock_;
    /// The same of the last block BookBlock computed as of the account date
    /// (empty after it wrote the book's own), for KeepWrittenBook.
    struct WrittenBlock {
        std::string entries;
        orva::marketdata::VDate date;
        std::string block;
    } written_;
    /// The orders, transactions and initial balance as the user entered them:
    /// the account's text less what a recompute derives.
    std::string EnteredContent(int version);
    /// Whether a block of these entries is written as computed on the book's
    /// date (nothing entered changed since, and no trailing stop).
    bool WritesAsOfBookDate(const std::string& entries) const;
};

}  // namespace orva::trading

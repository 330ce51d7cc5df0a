/*
 * Turns an account's orders, positions, closed trades and deposits into the rows and cell texts of
 * a list with four views. CollectLedgerRows picks the rows by view and filter, SortLedgerRows
 * orders them by date or symbol, and LedgerCellText hands each cell to its view's formatter. A row
 * is a kind plus an untyped address into the account or the source's closed list, so rows must be
 * collected again after either changes. With a document as source, Refresh has to run before
 * closed positions are collected. Market values are read from the open chart of a contract at the
 * bar of the account date, and stay empty without one.
 */
#include "panel/AccountLedger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Cents.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "trading/ContractLookup.h"
#include "trading/HedgeInfo.h"
#include "trading/OrvaAccount.h"

namespace orva::panel {

namespace {

using marketdata::ContractKey;
using marketdata::VDate;
using trading::AssocPosition;
using trading::AssocSpreadLeg;
using trading::FuturesOptionOrder;
using trading::FuturesOrder;
using trading::FuturesPhysicalOrder;
using trading::OrderBase;
using trading::OrderKind;

std::wstring LedgerWide(const std::string& text) { return platform::Utf8ToWide(text); }

/// The futures symbol of a contract key's first symbol id; null when the database has none.
marketdata::VSymbolFutures* LedgerSymbolOf(const ContractKey& key) {
    // A spread's or an unknown id: the ledger shows the row without its terms.
    return trading::FindFuturesSymbol(key.GetSymbolId());
}

std::wstring LedgerDateText(const VDate& date) { return LedgerWide(date.Format(1)); }

// Decimals and price style belong to the symbol, so a key without one gives an empty text and not
// a guessed format.
std::wstring LedgerPriceText(const ContractKey& key, double price) {
    const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(key);
    return symbol ? LedgerWide(symbol->FormatPrice(price)) : std::wstring();
}

std::wstring LedgerOptionPriceText(const ContractKey& key, double price) {
    const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(key);
    return symbol ? LedgerWide(symbol->FormatOptionPrice(price)) : std::wstring();
}

std::wstring LedgerNameText(const ContractKey& key) {
    const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(key);
    return symbol ? LedgerWide(symbol->GetName()) : std::wstring();
}

// The strike is written in the symbol's option price form, so it looks the same here as in the
// rate columns.
std::wstring LedgerOptionSymbolText(const ContractKey& key, double strike, bool call) {
    return key.GetText() + L" " + LedgerOptionPriceText(key, strike) + L" " + (call ? L"Call" : L"Put");
}

/// "$%.2f" of the dollars rounded to the cent.
std::wstring LedgerMoneyText(double dollars) {
    return L"$" + LedgerWide(platform::CentsText(dollars));
}

/// "%.2f%%" of the value times 100; empty for a quotient that is not finite (a price of 0).
std::wstring LedgerPercentText(double fraction) {
    if (!std::isfinite(fraction)) return {};
    return LedgerWide(platform::FixedText(fraction * 100.0, 2)) + L"%";
}

/// "<locale quantity> <unit> (<contracts>)".
std::wstring LedgerPhysicalQuantityText(const ContractKey& key, std::int32_t quantity) {
    // Not const, because GetUnitAbbrev is not a const call.
    marketdata::VSymbolFutures* symbol = LedgerSymbolOf(key);
    const std::wstring amount = settings::FormatLocaleNumber(std::to_string(quantity), 0);
    if (symbol == nullptr) return amount;
    const float size = symbol->GetContractSize();
    // A contract size of 0 shows 0 contracts instead of dividing by it.
    const float contracts = size != 0.0f ? static_cast<float>(quantity) / size : 0.0f;
    // The cast drops the fraction: 12500 units at a contract size of 5000 are 2.5 contracts and
    // show as (2).
    return amount + L" " + LedgerWide(symbol->GetUnitAbbrev()) + L" (" +
           std::to_wstring(static_cast<std::int32_t>(contracts)) + L")";
}

/// Whole days from the account date to a date, "%d days"; "Expired" once the
/// account date is past it (a position held past its contract's last day is
/// valued at its last settlement and counts no days as if it still traded);
/// empty for an unset date.
std::wstring LedgerDaysText(const VDate& accountDate, const VDate& until) {
    if (until.IsUnset() || accountDate.IsUnset()) return {};
    // The last day itself still counts: four days ahead gives "4 days", the same day "0 days" and
    // one day later "Expired".
    const int days = until.GetDayNumber() - accountDate.GetDayNumber();
    if (days < 0) return L"Expired";
    return std::to_wstring(days) + L" days";
}

/// The date an order's contract month counts the days to expiry to.
VDate LedgerExpiryOf(const OrderBase& order) {
    // The kind decides which order type the cast may name. An order without contract data gives an
    // unset date, which LedgerDaysText turns into an empty cell.
    switch (order.Kind()) {
        case OrderKind::Futures: {
            const auto& data = static_cast<const FuturesOrder&>(order).ContractData();
            return data ? data->GetContractDate() : VDate{};
        }
        case OrderKind::Option: {
            const auto& series = static_cast<const FuturesOptionOrder&>(order).OptionSeries();
            return series ? series->GetContractDate() : VDate{};
        }
        case OrderKind::Physical: {
            const auto& data = static_cast<const FuturesPhysicalOrder&>(order).ContractData();
            return data ? data->GetContractDate() : VDate{};
        }
    }
    return {};
}

bool LedgerIsSpreadChart(const chart::OrvaChart& chart) { return chart.GetChartType() == chart::chart_type::kSpread; }

/// The filter for a row of contract `key`. The futures rule (`spreadKey`
/// given) also admits an order whose spread key is a current spread chart's.
bool LedgerFilterAdmits(LedgerSource& source, int filter, const ContractKey& key, const ContractKey* spreadKey) {
    // A filter other than the two chart filters admits all rows, so the chart is not even looked
    // up.
    if (filter != kCurrentChartOnly && filter != kCurrentBaseSymbol) return true;
    const chart::OrvaChart* chart = source.CurrentChart();
    // Without a current chart there is nothing to compare with: futures orders, which pass a
    // spread key, all stay, and options, physical orders and closed positions all drop out.
    if (chart == nullptr) return spreadKey != nullptr;
    const ContractKey& chartKey = chart->GetContractKey();
    // Tested before the contract rules, because a leg's own contract key differs from the spread's
    // and would be turned away below.
    if (spreadKey != nullptr && LedgerIsSpreadChart(*chart) && *spreadKey == chartKey) return true;
    if (filter == kCurrentChartOnly) return key == chartKey;
    // Comparing roots lets other months of the same symbol through, where the chart-only filter
    // wants the exact contract.
    return marketdata::SymbolRoot(key.BuildTextA()) == marketdata::SymbolRoot(chartKey.BuildTextA());
}

/// The view rule of an order: positions only in Open Positions; the others
/// never there, and in Pending Orders only while not filled.
bool LedgerViewAdmits(int view, const OrderBase& order) {
    // The position mark is tested first, so the filled state of a position plays no part.
    if (order.TestAssociation(AssocPosition)) return view == kOpenPositions;
    if (view == kOpenPositions) return false;
    if (view == kPendingOrders) return !order.IsFilled();
    return true;
}

}  // namespace

// ---- Closed positions ------------------------------------------------------------------

std::vector<ClosedPosition> ClosedPositionsOf(const trading::OrvaAccount& account) {
    // Three passes append in turn: futures fills, options, then physical transactions.
    // BuildLedgerRows does not sort this view, so the order made here is the order shown.
    std::vector<ClosedPosition> closed;
    for (const trading::FillRecord& fill : account.FillRecords()) {
        // A fill without closings is still wholly open. One fill closed in several parts gives one
        // entry per part.
        if (fill.closings.empty()) continue;
        const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(fill.key);
        const double pointValue = symbol ? symbol->GetPointValue() : 0.0;
        // The closings are kept newest first; the list shows them oldest first.
        for (auto it = fill.closings.rbegin(); it != fill.closings.rend(); ++it) {
            ClosedPosition p;
            p.kind = 1;
            p.firstDate = fill.fillDate;
            p.closingDate = it->fillDate;
            p.quantity = it->quantity;
            p.key = fill.key;
            p.isLong = fill.isBuy;
            p.openingRate = fill.price;
            p.closingRate = it->price;
            // The side goes into the sign of the quantity, so a short gains on a fall: sold at 650
            // and bought back at 640, the move of -10 meets -2 lots.
            p.gain = platform::MoveDollars(it->price - fill.price, (fill.isBuy ? 1.0 : -1.0) * it->quantity, pointValue);
            // One side only; the closed view doubles it for the round turn.
            p.feesPerSide = it->commission * it->quantity;
            p.spread = fill.isSpreadLeg;
            p.spreadKey = fill.spreadKey;
            closed.push_back(std::move(p));
        }
    }
    // Options: each closing against the option position it closed, at the
    // premiums of the two fills (an unknown premium counts as 0).
    for (const trading::OptionPosition& position : account.OptionPositions()) {
        if (position.closings.empty()) continue;
        const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(position.key);
        const double pointValue = symbol ? symbol->GetPointValue() : 0.0;
        const double opened = std::max(position.premium, 0.0);
        for (auto it = position.closings.rbegin(); it != position.closings.rend(); ++it) {
            ClosedPosition p;
            p.kind = 2;
            p.firstDate = position.fillDate;
            p.closingDate = it->fillDate;
            p.quantity = it->quantity;
            p.key = position.key;
            p.isLong = position.isBuy;
            p.openingRate = opened;
            p.closingRate = std::max(it->premium, 0.0);
            // Both premiums are per point: one contract bought at 5 and closed at 0 with a point
            // value of 50 gives -250, and the seller's side of it +250.
            p.gain = (position.isBuy ? 1.0 : -1.0) * (p.closingRate - opened) * it->quantity * pointValue;
            p.strike = position.strike;
            p.callPut = position.isPut ? L"Put" : L"Call";
            p.feesPerSide = it->commission * it->quantity;
            closed.push_back(std::move(p));
        }
    }
    // Physical commodities: each filled transaction of a hedge closes that
    // many units against the hedge's breakeven, a sale a long position and a
    // purchase a short one, as the account figures its closed physical profit
    // (units / contract size x point value). The first date is the hedge's
    // first transaction.
    for (const auto& [key, hedge] : account.HedgeRecords()) {
        const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(hedge->contract);
        const double pointValue = symbol ? symbol->GetPointValue() : 0.0;
        const double size = symbol ? static_cast<double>(symbol->GetContractSize()) : 0.0;
        const double breakeven = hedge->breakeven.ToFraction();
        // Held apart from the result because the hedge's first date is known only once all of its
        // transactions have been seen.
        std::vector<ClosedPosition> offsets;
        for (const auto& o : account.PhysicalOrders()) {
            // A contract can carry several hedges, so the description has to match as well as the
            // contract. Orders marked as positions are left out, since they are not transactions.
            if (!o->IsFilled() || o->TestAssociation(AssocPosition) || o->contract != hedge->contract ||
                o->userDescription != hedge->description)
                continue;
            ClosedPosition p;
            p.kind = 3;
            p.firstDate = o->orderDate;
            p.closingDate = o->filledDate;
            p.quantity = o->quantity;
            p.key = hedge->contract;
            // Inverted because the entry names the side being closed: a sale closes a long, a
            // purchase a short.
            p.isLong = !o->buy;
            p.openingRate = breakeven;
            p.closingRate = o->filledPrice;
            // A sale of 10000 units at 620 against a breakeven of 600, with a contract size of
            // 5000 and a point value of 50, gives 20 x 10000 / 5000 x 50 = 2000. An unknown symbol
            // or a size of 0 gives 0 and avoids the division.
            p.gain = size != 0.0 ? (p.isLong ? 1.0 : -1.0) * (o->filledPrice - breakeven) * o->quantity / size * pointValue
                                 : 0.0;
            offsets.push_back(std::move(p));
        }
        marketdata::VDate first;
        // The first entry is taken without a comparison, because the date starts out unset and
        // must not win as the earliest.
        for (std::size_t i = 0; i < offsets.size(); ++i)
            if (i == 0 || offsets[i].firstDate < first) first = offsets[i].firstDate;
        for (ClosedPosition& p : offsets) {
            p.firstDate = first;
            closed.push_back(std::move(p));
        }
    }
    return closed;
}

// ---- Rows ----------------------------------------------------------------------------

void LedgerItem::SetOptionOrder(const trading::FuturesOptionOrder* order) {
    // The address loses its type here and the kind is the only record of it, so the two must
    // change together. Storing the exact type matters too: the getters cast straight back to it,
    // not to a base class.
    object_ = order;
    kind_ = LedgerKind::Option;
}
void LedgerItem::SetFuturesOrder(const trading::FuturesOrder* order) {
    object_ = order;
    kind_ = LedgerKind::Futures;
}
void LedgerItem::SetTransaction(const trading::OrvaDeposit* transaction) {
    object_ = transaction;
    kind_ = LedgerKind::Transaction;
}
void LedgerItem::SetPhysicalOrder(const trading::FuturesPhysicalOrder* order) {
    object_ = order;
    kind_ = LedgerKind::Physical;
}
void LedgerItem::SetClosedPosition(const ClosedPosition* position) {
    object_ = position;
    kind_ = LedgerKind::Closed;
}

// This getter and those after it answer null for a row of another kind, so callers can use them as
// a test and a cast in one.
const trading::FuturesOptionOrder* LedgerItem::OptionOrder() const {
    return kind_ == LedgerKind::Option ? static_cast<const FuturesOptionOrder*>(object_) : nullptr;
}
const trading::FuturesOrder* LedgerItem::FuturesOrder() const {
    return kind_ == LedgerKind::Futures ? static_cast<const trading::FuturesOrder*>(object_) : nullptr;
}
const trading::OrvaDeposit* LedgerItem::Transaction() const {
    return kind_ == LedgerKind::Transaction ? static_cast<const trading::OrvaDeposit*>(object_) : nullptr;
}
const trading::FuturesPhysicalOrder* LedgerItem::PhysicalOrder() const {
    return kind_ == LedgerKind::Physical ? static_cast<const FuturesPhysicalOrder*>(object_) : nullptr;
}
const ClosedPosition* LedgerItem::Closed() const {
    return kind_ == LedgerKind::Closed ? static_cast<const ClosedPosition*>(object_) : nullptr;
}
const trading::OrderBase* LedgerItem::Order() const {
    // Each typed getter restores the exact type first, and only then does the pointer convert to
    // the base. Transactions and closed positions end in PhysicalOrder(), which is null for them.
    if (const auto* o = OptionOrder()) return o;
    if (const auto* o = FuturesOrder()) return o;
    return PhysicalOrder();
}

void DocLedgerSource::SetDocument(document::COrvaDoc* doc) {
    doc_ = doc;
    // The old document's closed positions go at once; the new one's appear after the next Refresh.
    closed_.clear();
}

trading::OrvaAccount* DocLedgerSource::Account() { return doc_ ? &doc_->GetAccount() : nullptr; }

chart::OrvaChart* DocLedgerSource::CurrentChart() {
    return doc_ ? document::ChartObjectOf(doc_->GetCurrentChart()) : nullptr;
}

chart::OrvaChart* DocLedgerSource::ChartOf(const ContractKey& key) {
    return doc_ ? document::ChartObjectOf(doc_->FindChartByName(key)) : nullptr;
}

void DocLedgerSource::Refresh() {
    // Closed rows point into this list, so rows collected before this call must not be used after
    // it.
    closed_.clear();
    if (doc_) closed_ = ClosedPositionsOf(doc_->GetAccount());
}

// ---- Settings and columns ----------------------------------------------------------------

LedgerSettings LoadLedgerSettings() {
    LedgerSettings s;
    // The sort values are taken as stored. A column that does not sort leaves the rows as
    // collected, and a direction other than 1 means ascending.
    s.sortDirection = settings::GetProgInt(kOrderSortDirSetting);
    s.sortColumn = settings::GetProgInt(kOrderSortBySetting);
    s.filter = settings::GetProgInt(kOrderShowWhichSetting);
    s.view = settings::GetProgInt(kOrderShowWhichListSetting);
    // A stored view or filter that none of the list's views or filters has is ignored.
    if (s.view < kPendingOrders || s.view > kDepositsWithdrawals) s.view = kOpenPositions;
    if (s.filter < kShowAll || s.filter > kCurrentBaseSymbol) s.filter = kShowAll;
    return s;
}

void StoreLedgerView(int view) {
    // The setting is written from memory by size, so the value is copied to a fixed 32-bit integer
    // first.
    const std::int32_t value = view;
    settings::SetProgVal(kOrderShowWhichListSetting, &value, sizeof value);
}

void StoreLedgerFilter(int filter) {
    const std::int32_t value = filter;
    settings::SetProgVal(kOrderShowWhichSetting, &value, sizeof value);
}

std::wstring LedgerTitle(int view) {
    static const wchar_t* const kSuffix[] = {L": Pending Orders", L": Open Positions", L": Closed Positions",
                                             L": Deposits/Withdrawals"};
    std::wstring title = L"Accounting Ledger ";
    // The suffixes are indexed by view number and must keep that order; a number outside 0 to 3
    // gives the bare title.
    if (view >= 0 && view <= 3) title += kSuffix[view];
    return title;
}

// The view number is part of the name, so each view keeps its own column setup.
std::string LedgerListName(int view) { return "ACCOUNTING_LEDGER_" + std::to_string(view); }

namespace {

/// MulDiv's rounding: the product divided, rounded half away from zero.
int LedgerScaled(int pixels, int pixelsPerInch) {
    // Widened before the product so that large values do not overflow.
    const long long product = static_cast<long long>(pixels) * pixelsPerInch;
    // Adding half the divisor rounds: 110 pixels at 120 per inch make 13200, and 13248 / 96 gives
    // 138 for the exact 137.5.
    return static_cast<int>((product + 48) / 96);
}

struct LedgerHeading {
    const wchar_t* text;
    bool hidden;
};

}  // namespace

std::vector<ListColumnDef> LedgerColumns(int view, int pixelsPerInch) {
    // The place of a heading is its column id, and the cell formatters switch on that same number.
    // Moving, adding or removing one here needs the same change in the formatter of the view.
    static const std::vector<LedgerHeading> kViews[4] = {
        {{L"Date", false}, {L"Symbol", false}, {L"Name", false}, {L"Instrument", false}, {L"Days til Exp", false},
         {L"Buy/Sell", false}, {L"Quantity", false}, {L"Order Type", false}, {L"Rate", false}, {L"Last", false},
         {L"Status", false}},
        {{L"Date", false}, {L"Symbol", false}, {L"Name", false}, {L"Instrument", false}, {L"Days til Exp", false},
         {L"Long/Short", false}, {L"Quantity", false}, {L"Rate", false}, {L"Last", false}, {L"Gain %", false},
         {L"Gain/Lot", false}, {L"Gain", false}, {L"Fees", true}, {L"Total Gain", true}},
        {{L"Date Closed", false}, {L"Symbol", false}, {L"Name", false}, {L"Instrument", false},
         {L"Original Position", false}, {L"Quantity", false}, {L"Rate Opened", false}, {L"Rate Closed", false},
         {L"Gain %", false}, {L"Gain/Lot", false}, {L"Gain", false}, {L"Fees/RT", true}, {L"Total Gain", true}},
        {{L"Date", false}, {L"Instrument", false}, {L"Amount", false}},
    };
    std::vector<ListColumnDef> columns;
    // An unknown view has no columns; the check also guards the array index below.
    if (view < 0 || view > 3) return columns;
    const auto& headings = kViews[view];
    for (std::size_t i = 0; i < headings.size(); ++i) {
        ListColumnDef c;
        c.id = static_cast<int>(i);
        c.position = static_cast<int>(i);
        const std::wstring heading = headings[i].text;
        c.width = LedgerScaled(heading == L"Original Position" ? 110 : 100, pixelsPerInch);
        c.align = heading == L"Name" ? 0 : 1;
        // Hidden columns stay in the list with their id, so the numbers of the others do not
        // shift.
        c.shown = !headings[i].hidden;
        c.heading = heading;
        c.spare = -1;
        columns.push_back(std::move(c));
    }
    return columns;
}

std::vector<ListColumnDef> LoadLedgerColumns(int view, int pixelsPerInch) {
    // The built-in columns serve as the defaults that a saved setup is applied to.
    return LoadColumnSetup(LedgerListName(view), LedgerColumns(view, pixelsPerInch), true);
}

// ---- Collecting and sorting ----------------------------------------------------------------

std::vector<LedgerItem> CollectLedgerRows(LedgerSource& source, int view, int filter) {
    std::vector<LedgerItem> rows;
    trading::OrvaAccount* account = source.Account();
    if (account == nullptr) return rows;
    // Deposits and withdrawals belong to no contract, so the filter is not applied to them.
    if (view == kDepositsWithdrawals) {
        // The next call takes no position, so the account itself remembers where the walk stands.
        // A second walk over transactions started inside this loop would disturb it.
        for (const trading::OrvaDeposit* t = account->GetFirstTransaction(); t; t = account->GetNextTransaction()) {
            rows.emplace_back();
            rows.back().SetTransaction(t);
        }
        return rows;
    }
    if (view == kClosedPositions) {
        // Rows keep the address of the element, so the loop must run over the source's own list by
        // reference and not over a copy.
        for (const ClosedPosition& p : source.ClosedPositions())
            if (LedgerFilterAdmits(source, filter, p.key, nullptr)) {
                rows.emplace_back();
                rows.back().SetClosedPosition(&p);
            }
        return rows;
    }
    const chart::OrvaChart* current = source.CurrentChart();
    // True only when a chart filter is on and the current chart is a spread; it decides below
    // whether positions that belong to a spread are listed.
    const bool spreadChartFiltered =
        (filter == kCurrentChartOnly || filter == kCurrentBaseSymbol) && current != nullptr && LedgerIsSpreadChart(*current);
    for (OrderBase* o = account->GetFirstOrder(true); o; o = account->GetNextOrder(true)) {
        // Options and physical orders are added from their own lists below, so taking them here as
        // well would show them twice.
        if (o->Kind() != OrderKind::Futures) continue;
        const auto& f = static_cast<const FuturesOrder&>(*o);
        if (!LedgerFilterAdmits(source, filter, f.contract, &f.spreadKey) || !LedgerViewAdmits(view, f)) continue;
        // A spread key that differs from the default marks a position held as part of a spread. It
        // gets a row only when the list is filtered to a spread chart.
        if (f.TestAssociation(AssocPosition) && f.spreadKey != ContractKey() && !spreadChartFiltered) continue;
        rows.emplace_back();
        rows.back().SetFuturesOrder(&f);
        // The linked leg follows its order directly and without a filter test of its own, so both
        // sides of a spread order come in together.
        if (f.TestAssociation(AssocSpreadLeg))
            if (const FuturesOrder* leg = f.LinkedOrder()) {
                rows.emplace_back();
                rows.back().SetFuturesOrder(leg);
            }
    }
    // Options come after the futures and physical orders last. This order remains where the sort
    // finds rows equal or does not apply.
    for (FuturesOptionOrder* o = account->GetFirstOptionOrder(); o; o = account->GetNextOptionOrder())
        if (LedgerFilterAdmits(source, filter, o->contract, nullptr) && LedgerViewAdmits(view, *o)) {
            rows.emplace_back();
            rows.back().SetOptionOrder(o);
        }
    for (const auto& p : account->PhysicalOrders())
        if (LedgerFilterAdmits(source, filter, p->contract, nullptr) && LedgerViewAdmits(view, *p)) {
            rows.emplace_back();
            rows.back().SetPhysicalOrder(p.get());
        }
    return rows;
}

std::vector<LedgerItem> BuildLedgerRows(LedgerSource& source, int view, int filter, int sortColumn,
                                        int sortDirection) {
    std::vector<LedgerItem> rows = CollectLedgerRows(source, view, filter);
    // Closed positions keep the order ClosedPositionsOf gave them, whatever column and direction
    // are passed in.
    if (view != kClosedPositions) SortLedgerRows(rows, sortColumn, sortDirection);
    return rows;
}

namespace {

/// The date an order sorts by: its fill date when filled, else its order date.
VDate LedgerSortDate(const OrderBase& order) { return order.IsFilled() ? order.filledDate : order.orderDate; }

/// A key that orders as the dates do (the shown month/day/year text would put
/// January before the December of the year before): the day number, zero-padded
/// past its sign so that text order is number order; empty for an unset date.
std::wstring LedgerDateOrderKey(const VDate& date) {
    if (date.IsUnset()) return {};
    // Adding 2 to the power 32 makes any 32-bit day number positive, so no minus sign enters the
    // text. Day 1 becomes 4294967297.
    const long long shifted = static_cast<long long>(date.GetDayNumber()) + (1LL << 32);
    std::wstring digits = std::to_wstring(shifted);
    // Ten digits are padded to twelve, giving 004294967297 for day 1. The min keeps the unsigned
    // subtraction from wrapping should the digits ever exceed twelve.
    return std::wstring(12 - std::min<std::size_t>(12, digits.size()), L'0') + digits;
}

std::wstring LedgerDateKey(const LedgerItem& row, int sortColumn) {
    switch (row.Kind()) {
        case LedgerKind::Transaction: return LedgerDateOrderKey(row.Transaction()->date);
        case LedgerKind::Futures: return LedgerDateOrderKey(LedgerSortDate(*row.FuturesOrder()));
        case LedgerKind::Physical: return LedgerDateOrderKey(LedgerSortDate(*row.PhysicalOrder()));
        case LedgerKind::Option:
            // When sorting by symbol an option has neither a symbol key nor a date key, so options
            // compare equal among themselves and keep their collected order.
            return sortColumn == 0 ? LedgerDateOrderKey(LedgerSortDate(*row.OptionOrder())) : std::wstring();
        case LedgerKind::Closed: return LedgerDateOrderKey(row.Closed()->firstDate);
        case LedgerKind::None: break;
    }
    return {};
}

std::wstring LedgerSymbolKey(const LedgerItem& row, bool descending) {
    switch (row.Kind()) {
        case LedgerKind::Transaction: {
            const bool deposit = row.Transaction()->amount > 0;
            // The prefix changes with the direction so that transactions fall towards the end
            // either way: ZZZ is late in ascending order, AAA in descending.
            return std::wstring(descending ? L"AAA" : L"ZZZ") + (deposit ? L"Deposit" : L"Withdraw");
        }
        case LedgerKind::Futures: return row.FuturesOrder()->contract.GetText();
        case LedgerKind::Physical: return row.PhysicalOrder()->contract.GetText();
        case LedgerKind::Closed: return row.Closed()->key.GetText();
        case LedgerKind::Option:
        case LedgerKind::None: break;
    }
    return {};
}

int LedgerCompareRows(const LedgerItem& a, const LedgerItem& b, int sortColumn, bool descending) {
    // Other columns do not sort, so every pair counts as equal.
    if (sortColumn != 0 && sortColumn != 1) return 0;
    const std::wstring dateA = LedgerDateKey(a, sortColumn), dateB = LedgerDateKey(b, sortColumn);
    const std::wstring symbolA = LedgerSymbolKey(a, descending), symbolB = LedgerSymbolKey(b, descending);
    int result = sortColumn == 0 ? dateA.compare(dateB) : symbolA.compare(symbolB);
    // The key not chosen breaks ties: rows of one date go by symbol, rows of one symbol by date.
    if (result == 0) result = sortColumn == 0 ? symbolA.compare(symbolB) : dateA.compare(dateB);
    // Two hedges may share contract and date; their descriptions then decide. Other kinds stay
    // equal at this point.
    if (result == 0 && a.Kind() == LedgerKind::Physical && b.Kind() == LedgerKind::Physical)
        result = a.PhysicalOrder()->userDescription.compare(b.PhysicalOrder()->userDescription);
    return result;
}

}  // namespace

bool CompareLedgerRows(const LedgerItem& a, const LedgerItem& b, int sortColumn) {
    // Strictly less, so equal rows answer false both ways, as a standard sort requires.
    return LedgerCompareRows(a, b, sortColumn, false) < 0;
}

bool CompareLedgerRowsReversed(const LedgerItem& a, const LedgerItem& b, int sortColumn) {
    // The descending flag is passed on as well as the test being reversed, because the symbol key
    // of a transaction depends on it.
    return LedgerCompareRows(a, b, sortColumn, true) > 0;
}

void SortLedgerRows(std::vector<LedgerItem>& rows, int sortColumn, int sortDirection) {
    if (!LedgerColumnSorts(sortColumn)) return;  // every pair compares equal: the order stays
    // The keys are made once per row (a comparison would make them again each time).
    const bool descending = sortDirection == 1;
    // One row with its sort texts ready: the chosen key, the tie-breaking key and the description
    // used between physical orders.
    struct Keyed {
        std::wstring first, second, description;
        bool physical = false;
        LedgerItem row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const LedgerItem& row : rows) {
        Keyed k;
        std::wstring date = LedgerDateKey(row, sortColumn), symbol = LedgerSymbolKey(row, descending);
        k.first = sortColumn == 0 ? std::move(date) : std::move(symbol);
        k.second = sortColumn == 0 ? LedgerSymbolKey(row, descending) : LedgerDateKey(row, sortColumn);
        k.physical = row.Kind() == LedgerKind::Physical;
        if (k.physical) k.description = row.PhysicalOrder()->userDescription;
        k.row = row;
        keyed.push_back(std::move(k));
    }
    // Has to keep the same sequence of keys as LedgerCompareRows, or the sort and the public
    // comparisons would disagree.
    auto compare = [](const Keyed& a, const Keyed& b) {
        int result = a.first.compare(b.first);
        if (result == 0) result = a.second.compare(b.second);
        if (result == 0 && a.physical && b.physical) result = a.description.compare(b.description);
        return result;
    };
    // Stable, so rows with equal keys stay as collected. Descending tests for greater instead of
    // reversing an ascending result, which would turn such ties around.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        return descending ? compare(a, b) > 0 : compare(a, b) < 0;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

bool LedgerColumnSorts(int sortColumn) { return sortColumn == 0 || sortColumn == 1; }

LedgerSortMark LedgerSortMarkOf(int sortColumn, int sortDirection) {
    if (!LedgerColumnSorts(sortColumn)) return {};
    // The second value is true for ascending. A column that does not sort gets the default mark
    // instead.
    return {sortColumn, sortDirection != 1};
}

void LedgerHeaderClicked(int column, int& sortColumn, int& sortDirection) {
    // A click on the current column flips the direction, and a click on another keeps it: from
    // column 0 with direction 1, clicking column 1 gives column 1 still at 1, and a second click
    // gives 0.
    if (column == sortColumn) sortDirection = sortDirection == 1 ? 0 : 1;
    else sortColumn = column;
}

int FindRowOfObject(const std::vector<LedgerItem>& rows, const void* object) {
    int found = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Object() == object) found = static_cast<int>(i);
    return found;
}

// ---- Cell texts ------------------------------------------------------------------------

int AccountBarIndex(LedgerSource& source, chart::OrvaChart& chart) {
    const trading::OrvaAccount* account = source.Account();
    // Without an account there is no date to look for, so the chart's own current bar serves.
    if (account == nullptr) return chart.GetCurrentBar();
    const int bar = chart.FindBarByDate(account->GetDate());
    // The two negative answers of the search become the ends of the chart: -1 the last bar and -2
    // the first. On an empty chart the results are -1 and 0, neither of them a bar, so callers
    // have to check the range.
    if (bar == -1) return chart.GetBarCount() - 1;
    if (bar == -2) return 0;
    return bar;
}

namespace {

/// The row's order chart and its account bar; null chart when none is open.
struct LedgerChartAt {
    chart::OrvaChart* chart = nullptr;
    int bar = -1;
};
LedgerChartAt LedgerChartOf(LedgerSource& source, const ContractKey& key) {
    LedgerChartAt at;
    at.chart = source.ChartOf(key);
    if (at.chart != nullptr) {
        at.bar = AccountBarIndex(source, *at.chart);
        // An index outside the bars also clears the chart, so callers need to test the pointer
        // only and may then use the bar directly.
        if (at.bar < 0 || at.bar >= at.chart->GetBarCount()) at.chart = nullptr;
    }
    return at;
}

/// The physical cash price at the account bar: the close times the hedge
/// record's multiplier plus its basis in dollars.
std::optional<double> LedgerPhysicalCashPrice(LedgerSource& source, const FuturesPhysicalOrder& order) {
    const LedgerChartAt at = LedgerChartOf(source, order.contract);
    if (at.chart == nullptr) return std::nullopt;
    // Without a hedge record these neutral values leave the plain close.
    double multiplier = 1.0, basis = 0.0;
    if (const trading::OrvaAccount* account = source.Account())
        if (const trading::HedgeInfo* hedge = account->FindHedgeInfo(order.contract, order.userDescription)) {
            multiplier = hedge->multiplier;
            basis = hedge->basis.ToFraction();
        }
    // A close of 650 with a multiplier of 0.01 and a basis of -0.25 gives 6.50 - 0.25 = 6.25.
    return static_cast<double>(at.chart->GetClose(at.bar)) * multiplier + basis;
}

/// The option's market value and cost at the account bar (one contract).
struct LedgerOptionValue {
    double value = 0.0;
    double cost = 0.0;
    double gain = 0.0;  ///< value - cost when bought, cost - value when sold
};
std::optional<LedgerOptionValue> LedgerOptionValueOf(LedgerSource& source, const FuturesOptionOrder& order) {
    const LedgerChartAt at = LedgerChartOf(source, order.contract);
    if (at.chart == nullptr) return std::nullopt;
    // Filled in by the chart but not shown: an estimated premium is displayed like any other.
    bool estimated = false;
    LedgerOptionValue v;
    v.value = at.chart->GetOptionPremiumValue(at.bar, static_cast<float>(order.GetStrike()), order.IsCall() ? 'C' : 'P',
                                              estimated);
    // The fill is a premium in points and the value is already money, so it is brought to money
    // first: 12.5 x 50 = 625.
    v.cost = order.filledPrice * at.chart->GetPointValue();
    v.gain = order.IsBuy() ? v.value - v.cost : v.cost - v.value;
    return v;
}

// Each kind has its own last price: the close for futures, the premium at the strike for options
// and the hedge's cash price for physical orders. All are read at the account's bar, so they
// follow the account date and not the newest bar.
std::wstring LedgerLastText(LedgerSource& source, const LedgerItem& row) {
    if (const FuturesOrder* f = row.FuturesOrder()) {
        const LedgerChartAt at = LedgerChartOf(source, f->contract);
        return at.chart ? at.chart->FormatClose(at.bar) : std::wstring();
    }
    if (const FuturesOptionOrder* o = row.OptionOrder()) {
        const LedgerChartAt at = LedgerChartOf(source, o->contract);
        if (at.chart == nullptr) return {};
        bool estimated = false;
        const float premium =
            at.chart->GetOptionPremium(at.bar, static_cast<float>(o->GetStrike()), o->IsCall() ? 'C' : 'P', estimated);
        // The empty result above means no open chart; this one may also be empty when the symbol
        // is unknown.
        return LedgerOptionPriceText(o->contract, premium);
    }
    if (const FuturesPhysicalOrder* p = row.PhysicalOrder()) {
        const std::optional<double> cash = LedgerPhysicalCashPrice(source, *p);
        return cash ? LedgerPriceText(p->contract, *cash) : std::wstring();
    }
    return {};
}

/// Date, symbol, name, instrument and days: the columns 0 to 4 that the
/// order views share (the instrument of Open Positions adds "/Spread").
std::wstring LedgerOrderHeadCell(LedgerSource& source, const LedgerItem& row, int column, bool positions) {
    // Callers must have checked that the row holds an order, since it is used here without a test.
    const OrderBase* order = row.Order();
    // A position is dated by its fill, a pending order by the day it was given.
    const VDate date = positions ? order->filledDate : order->orderDate;
    switch (column) {
        case 0:
            if (row.Kind() == LedgerKind::Physical && date.GetDayNumber() == 0) return {};
            return LedgerDateText(date);
        case 1:
            if (const FuturesOptionOrder* o = row.OptionOrder())
                return LedgerOptionSymbolText(o->contract, o->GetStrike(), o->IsCall());
            return order->contract.GetText();
        case 2: return LedgerNameText(order->contract);
        case 3:
            switch (row.Kind()) {
                case LedgerKind::Option: return L"Option";
                case LedgerKind::Physical: return L"Physical";
                // With options and physical orders handled above, an order row can only be a
                // futures one, so the pointer is not null.
                default: {
                    const FuturesOrder& f = *row.FuturesOrder();
                    std::wstring text = f.TestAssociation(AssocSpreadLeg) ? L"Spread" : L"Futures";
                    // The suffix needs the positions flag, so the same order shown as pending
                    // reads without it.
                    if (positions && f.positionHasLegs) text += L"/Spread";
                    return text;
                }
            }
        case 4: {
            const trading::OrvaAccount* account = source.Account();
            return account ? LedgerDaysText(account->GetDate(), LedgerExpiryOf(*order)) : std::wstring();
        }
        default: return {};
    }
}

bool LedgerRowBuys(const LedgerItem& row) {
    // Options answer through their own IsBuy; the other kinds use the plain field of the base
    // order.
    if (const FuturesOptionOrder* o = row.OptionOrder()) return o->IsBuy();
    return row.Order()->buy;
}

std::wstring LedgerQuantityText(const LedgerItem& row) {
    // An option counts its open contracts, so a position closed in part shows what is left.
    if (const FuturesOptionOrder* o = row.OptionOrder()) return std::to_wstring(o->GetOpenQuantity());
    if (const FuturesPhysicalOrder* p = row.PhysicalOrder()) return LedgerPhysicalQuantityText(p->contract, p->quantity);
    return std::to_wstring(row.Order()->quantity);
}

}  // namespace

std::wstring FormatPendingOrderCell(LedgerSource& source, const LedgerItem& row, int column) {
    // Closed positions and transactions hold no order and give empty cells.
    if (row.Order() == nullptr) return {};
    if (column <= 4) return LedgerOrderHeadCell(source, row, column, false);
    switch (column) {
        case 5: return LedgerRowBuys(row) ? L"Buy" : L"Sell";
        case 6: return LedgerQuantityText(row);
        case 7:
            if (row.Kind() == LedgerKind::Option) return L"Market";
            if (row.Kind() == LedgerKind::Physical) return L"Cash";
            switch (row.FuturesOrder()->orderType) {
                case 0: return L"Market";
                case 1: return L"Stop";
                case 2: return L"Limit";
                case 3: return L"Market If Touched";
                case 4: return L"Market On Close";
                case 5: return L"Market On Open";
                default: return {};
            }
        case 8:
            // For an option the rate is the premium, in the option price form; the others show the
            // order price.
            if (const FuturesOptionOrder* o = row.OptionOrder()) return LedgerOptionPriceText(o->contract, o->GetPremium());
            return LedgerPriceText(row.Order()->contract, row.Order()->orderPrice);
        case 9: return LedgerLastText(source, row);
        case 10:
            if (const FuturesOrder* f = row.FuturesOrder())
                return f->orderType == 0 || f->filledDate < f->orderDate ? L"To-Be-Placed" : L"Pending";
            return L"To-Be-Placed";
        default: return {};
    }
}

std::wstring FormatOpenPositionCell(LedgerSource& source, const LedgerItem& row, int column) {
    if (row.Order() == nullptr) return {};
    if (column <= 4) return LedgerOrderHeadCell(source, row, column, true);
    const OrderBase& order = *row.Order();
    const double fill = order.GetFilledPrice();
    // Turns a price rise into a gain for a long and a loss for a short in the percentages below.
    const double side = LedgerRowBuys(row) ? 1.0 : -1.0;
    switch (column) {
        case 5: return LedgerRowBuys(row) ? L"Long" : L"Short";
        case 6: return LedgerQuantityText(row);
        case 7:
            if (row.Kind() == LedgerKind::Option) return LedgerOptionPriceText(order.contract, fill);
            return LedgerPriceText(order.contract, fill);
        case 8: return LedgerLastText(source, row);
        default: break;
    }
    if (const FuturesOrder* f = row.FuturesOrder()) {
        // GetOpenProfit has the commission already taken off, so the gain before fees adds it
        // back. With 2 lots, a commission of 5 and an open profit of 190, Gain is 200, Gain/Lot
        // 100, Fees 10 and Total Gain 190.
        const double commission = FuturesOrder::GetCommission();
        switch (column) {
            case 9:
            case 10: {
                const LedgerChartAt at = LedgerChartOf(source, f->contract);
                if (at.chart == nullptr) return {};
                const double close = at.chart->GetClose(at.bar);
                // Sold at 650 with a close of 637: -1 x (637 - 650) / 650 = 2.00%. A fill of 0
                // gives a quotient that is not finite and so an empty cell.
                if (column == 9) return LedgerPercentText(side * (close - fill) / fill);
                // The "Gain" of one contract: the position's valuation (the
                // exact move from its average to the cent) over its lots.
                if (f->quantity == 0) return {};
                return LedgerMoneyText((f->GetOpenProfit() + f->quantity * commission) / f->quantity);
            }
            case 11: return LedgerMoneyText(f->GetOpenProfit() + f->quantity * commission);
            case 12: return LedgerMoneyText(commission * f->quantity);
            case 13: return LedgerMoneyText(f->GetOpenProfit());
            default: return {};
        }
    }
    if (const FuturesOptionOrder* o = row.OptionOrder()) {
        const double commission = FuturesOptionOrder::GetCommission();
        // Answered before the chart is looked up, because fees do not depend on a market price.
        if (column == 12) return LedgerMoneyText(commission * o->GetOpenQuantity());
        if (column < 9 || column > 13) return {};
        const std::optional<LedgerOptionValue> v = LedgerOptionValueOf(source, *o);
        if (!v) return {};
        // The gain to the cent, as the account and the marker take it; per
        // contract it is that gain over the open quantity.
        const double open = o->GetOpenQuantity();
        // Rounded for the whole position before any division. Three contracts worth 100.333 each
        // at a cost of 100 gain 0.999, rounded to 1.00, and each then shows 0.33.
        const double gain =
            platform::CentRounded(o->IsBuy() ? v->value * open - v->cost * open : v->cost * open - v->value * open);
        switch (column) {
            case 9: return LedgerPercentText(v->gain / v->cost);
            // With nothing open the gain of a single contract stands in, which avoids dividing by
            // 0.
            case 10: return LedgerMoneyText(open > 0 ? gain / open : v->gain);
            case 11: return LedgerMoneyText(gain);
            default: return LedgerMoneyText(gain - o->GetQuantity() * commission);
        }
    }
    // Futures and option rows have returned by now, so the row is a physical order.
    const FuturesPhysicalOrder& p = *row.PhysicalOrder();
    switch (column) {
        case 9: {
            const std::optional<double> cash = LedgerPhysicalCashPrice(source, p);
            return cash ? LedgerPercentText(side * (*cash - fill) / fill) : std::wstring();
        }
        case 10: {
            const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(p.contract);
            const float size = symbol ? symbol->GetContractSize() : 0.0f;
            // The fraction is kept here, unlike in the quantity text: 12500 units at 5000 count as
            // 2.5 lots. An unknown symbol or a size of 0 leaves 0 and an empty cell.
            const float lots = size != 0.0f ? static_cast<float>(p.quantity) / size : 0.0f;
            if (lots == 0.0f) return {};
            return LedgerMoneyText(p.positionValue / lots);
        }
        case 11:
        // No fees are taken from a physical position, so the gain and the total are the same
        // figure and the Fees column stays empty.
        case 13: return LedgerMoneyText(p.positionValue);
        default: return {};
    }
}

std::wstring FormatClosedPositionCell(LedgerSource&, const LedgerItem& row, int column) {
    const ClosedPosition* c = row.Closed();
    if (c == nullptr) return {};
    // The kinds are the numbers ClosedPositionsOf sets: 1 futures, 2 option, 3 physical.
    const bool option = c->kind == 2, physical = c->kind != 1 && c->kind != 2;
    // Picks the price form by kind for both the opening and the closing rate. A number other than
    // 1 to 3 gives an empty text.
    auto rate = [&](double value) {
        if (c->kind == 1 || c->kind == 3) return LedgerPriceText(c->key, value);
        if (option) return LedgerOptionPriceText(c->key, value);
        return std::wstring();
    };
    switch (column) {
        case 0: return LedgerDateText(c->closingDate);
        case 1:
            if (option)
                return c->key.GetText() + L" " + LedgerOptionPriceText(c->key, c->strike) + L" " + c->callPut;
            return c->key.GetText();
        case 2: return LedgerNameText(c->key);
        case 3: {
            std::wstring text = c->kind == 1 ? L"Futures" : option ? L"Option" : L"Physical";
            if (c->spread) text += L"/Spread";
            return text;
        }
        case 4: return c->isLong ? L"Long" : L"Short";
        case 5: return physical ? LedgerPhysicalQuantityText(c->key, c->quantity) : std::to_wstring(c->quantity);
        case 6: return rate(c->openingRate);
        case 7: return rate(c->closingRate);
        case 8: {
            // Relative to the opening rate and signed by side: a long from 650 to 663 gives 2.00%,
            // a short over the same move -2.00%. An opening rate of 0 ends as an empty cell in
            // LedgerPercentText.
            double p = (c->closingRate - c->openingRate) / c->openingRate;
            if (option) p = (c->isLong ? c->closingRate - c->openingRate : c->openingRate - c->closingRate) / c->openingRate;
            else p *= c->isLong ? 1.0 : -1.0;
            return LedgerPercentText(p);
        }
        case 9: {
            double lots = c->quantity;
            if (physical) {
                const marketdata::VSymbolFutures* symbol = LedgerSymbolOf(c->key);
                const float size = symbol ? symbol->GetContractSize() : 0.0f;
                // Physical quantities are in units, so they are turned into contracts before the
                // gain is divided: 10000 units at 5000 are 2 lots, and a gain of 2000 shows 1000
                // per lot.
                lots = size != 0.0f ? static_cast<float>(c->quantity) / size : 0.0f;
            }
            return lots != 0.0 ? LedgerMoneyText(c->gain / lots) : std::wstring();
        }
        case 10: return LedgerMoneyText(c->gain);
        // Opening and closing each cost one side. At a commission of 5, three contracts have 15
        // per side and 30 for the round turn; a gain of 300 then leaves 270 in the next column.
        case 11: return physical ? std::wstring() : LedgerMoneyText(2.0 * c->feesPerSide);
        case 12: return LedgerMoneyText(c->gain - 2.0 * c->feesPerSide);
        default: return {};
    }
}

std::wstring FormatDepositCell(const LedgerItem& row, int column) {
    const trading::OrvaDeposit* t = row.Transaction();
    if (t == nullptr) return {};
    switch (column) {
        case 0: {
            const std::wstring text = LedgerDateText(t->date);
            // This one date stands for no date and is shown as an empty cell.
            return text == L"01/01/1901" ? std::wstring() : text;
        }
        case 1: {
            std::wstring text = t->amount > 0 ? L"Deposit" : L"Withdrawal";
            // Money outside the futures side of the account is marked in the text, the only place
            // in this view where the two are told apart.
            if (!t->isFutures) text += L" (Physical/Cash)";
            return text;
        }
        case 2: return settings::FormatLocaleNumber(platform::FixedText(t->amount, 2), 2);
        default: return {};
    }
}

std::wstring LedgerCellText(LedgerSource& source, int view, const LedgerItem& row, int column) {
    // Tested for all views alike, so the formatters below can count on an account being there.
    if (source.Account() == nullptr) return {};
    switch (view) {
        case kPendingOrders: return FormatPendingOrderCell(source, row, column);
        case kOpenPositions: return FormatOpenPositionCell(source, row, column);
        case kClosedPositions: return FormatClosedPositionCell(source, row, column);
        case kDepositsWithdrawals: return FormatDepositCell(row, column);
        default: return {};
    }
}

// ---- Menu and keys ---------------------------------------------------------------------

std::vector<LedgerMenuItem> LedgerMenuItems(int view, const LedgerItem* row) {
    std::vector<LedgerMenuItem> items;
    // No row under the cursor or selection means no commands.
    if (row == nullptr) return items;
    if (view == kOpenPositions) {
        items.push_back({LedgerCommand::ClosePosition, L"Close Position"});
        // Only an option can be exercised, so other positions offer closing alone.
        if (row->Kind() == LedgerKind::Option) items.push_back({LedgerCommand::Exercise, L"Exercise"});
        return items;
    }
    // Closed positions are computed from fills and have nothing of their own to edit or delete.
    if (view == kClosedPositions) return items;
    if (const trading::OrvaDeposit* t = row->Transaction()) {
        const std::wstring label = t->amount >= 0 ? L"Deposit" : L"Withdrawal";
        items.push_back({LedgerCommand::EditOrder, L"Edit " + label});
        items.push_back({LedgerCommand::DeleteOrder, L"Delete " + label});
        return items;
    }
    items.push_back({LedgerCommand::EditOrder, L"Edit Order"});
    items.push_back({LedgerCommand::DeleteOrder, L"Delete Order"});
    return items;
}

namespace {

/// The index of a transaction in the account's list; -1 when it is not there.
int LedgerTransactionIndex(const trading::OrvaAccount& account, const trading::OrvaDeposit* t) {
    const auto& list = account.Transactions();
    // Compared by address, since two deposits may agree in date and amount. The pointer must
    // therefore come from this list and not from a copy of an entry.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (&list[i] == t) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool DeleteLedgerRowByKey(trading::OrvaAccount& account, const LedgerItem& row) {
    // Option rows and closed positions answer false and change nothing. After a deletion that
    // worked, this row's pointer and possibly others are stale, so the rows have to be collected
    // again.
    switch (row.Kind()) {
        case LedgerKind::Futures:
        case LedgerKind::Physical:
            // The row names an order of this account; the account's own operation removes it.
            return account.DeleteOrder(const_cast<OrderBase*>(row.Order()), true);
        case LedgerKind::Transaction: {
            const int index = LedgerTransactionIndex(account, row.Transaction());
            // The sign is tested before the cast, because -1 would become a huge unsigned index.
            return index >= 0 && account.DeleteTransaction(static_cast<std::size_t>(index));
        }
        default: return false;
    }
}

}  // namespace orva::panel

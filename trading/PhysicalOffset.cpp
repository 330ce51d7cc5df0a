/*
 * Adds up an account's physical transactions per contract and description, compares the sum with
 * the hedge position of the same pair, and words the results for display. PhysicalTransactionTotal
 * is the shared base: CheckPhysicalOffset uses it to judge an entry before it is stored, and
 * PhysicalHedgeChosen uses it to find what a position has left. Both rely on one sign convention,
 * so a position and the transactions that offset it have opposite signs and simply add. The
 * functions keep no state and only read the account.
 */
#include "trading/PhysicalOffset.h"

#include <array>
#include <exception>
#include <utility>

#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbol.h"
#include "platform/Utf8.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"
#include "trading/PriceRounding.h"

namespace orva::trading {

std::int64_t PhysicalTransactionTotal(const OrvaAccount& account, const orva::marketdata::ContractKey& contract,
                                      const std::wstring& description) {
    std::int64_t total = 0;
    for (const auto& order : account.PhysicalOrders()) {
        // Position records sit in the same list as the transactions. Counting them here would mix
        // the position's own size into the sum that is later compared with it.
        if (order->TestAssociation(AssocPosition) || order->contract != contract ||
            order->userDescription != description)
            continue;
        // The quantity is widened before it is negated, so even the lowest 32-bit value has a
        // valid negative.
        total += order->buy ? order->quantity : -std::int64_t(order->quantity);
    }
    return total;
}

std::optional<PhysicalOverOffset> CheckPhysicalOffset(const OrvaAccount& account, const PhysicalOffsetEntry& e) {
    std::int64_t total = PhysicalTransactionTotal(account, e.contract, e.description);
    // The stored total still contains the transaction being edited, so its opening share is
    // reversed here. With sales of 600 stored, editing one of 300 to 400 gives -600 + 300 - 400 =
    // -700. If the description was changed, the old share belongs to another position's total and
    // must stay out of this one.
    if (e.mode != 0 && e.description == e.openingDescription)
        total += e.openingSell ? std::int64_t(e.openingQuantity) : -std::int64_t(e.openingQuantity);
    const std::int64_t transaction = e.sell ? -std::int64_t(e.quantity) : std::int64_t(e.quantity);
    total += transaction;
    const HedgeInfo* position = account.FindHedgeInfo(e.contract, e.description);
    const std::int64_t size = position ? std::int64_t(position->quantity) : 0;
    const std::int64_t signedSize = position && !position->isLong ? -size : size;
    // Only the offsetting direction can fail, and an exact offset passes. A long 1000 fails at
    // -1001 but not at -1000, while a short 500 fails at 501. Purchases on a long position or
    // sales on a short one pass at any size.
    const bool fails = signedSize < 0 ? total > -signedSize : signedSize > 0 && total < -signedSize;
    if (!fails) return std::nullopt;
    return PhysicalOverOffset{transaction, total, signedSize};
}

std::wstring PhysicalOverOffsetText(const PhysicalOverOffset& f) {
    return L"The current physical transaction quantity: " + std::to_wstring(f.transaction) +
           L"\ncauses the overall physical transaction quantity: " + std::to_wstring(f.total) +
           L"\nto over-offset the physical commodity quantity: " + std::to_wstring(f.position) +
           L".\n\nWould you like to adjust your physical commodity quantity?";
}

std::wstring PhysicalDeliveryPlaceText(const std::wstring& chartText) {
    if (chartText.empty()) return {};
    // Matching is case-sensitive. The trailing blank in "Soybean " lets the entry match texts such
    // as "Soybean Oil" but not "Soybeans".
    static constexpr std::array<std::pair<const wchar_t*, const wchar_t*>, 11> kPlaces = {{
        {L"Soybeans", L"bin"},
        {L"Wheat", L"bin"},
        {L"Corn", L"bin"},
        {L"Canola", L"bin"},
        {L"Rice", L"bin"},
        {L"Oats", L"bin"},
        {L"Coffee", L"farm"},
        {L"Cattle", L"ranch"},
        {L"Hogs", L"ranch"},
        {L"Soybean ", L"processor"},
        {L"Cotton", L"gin"},
    }};
    for (const auto& [word, place] : kPlaces)
        if (chartText.find(word) != std::wstring::npos) return std::wstring(L"(at the ") + place + L")";
    return {};
}

PhysicalContractTexts PhysicalContractTextsOf(const orva::marketdata::ContractKey& contract) {
    PhysicalContractTexts texts;
    // A symbol or month the database does not hold: the texts not found stay empty.
    orva::marketdata::VSymbol* symbol = FindSymbolOfKey(contract);
    if (symbol == nullptr) {
        LogLookupFailure(contract, "the physical order's texts stay empty", MissingSymbolReason(contract));
        return texts;
    }
    // Set before the month is looked up, so a known symbol with an unknown month still gives its
    // unit.
    texts.unit = platform::Utf8ToWide(symbol->GetUnitAbbrev());
    if (const orva::marketdata::FuturesDataHandle month =
            FindFuturesMonth(contract.GetSymbolId(), contract.GetContractCode()))
        texts.chart = platform::Utf8ToWide(month->GetDescription(2)) + L" (" + contract.GetText() + L")";
    else
        LogLookupFailure(contract, "the physical order's texts stay empty", MissingContractReason(contract));
    return texts;
}

PhysicalHedgeChoice PhysicalHedgeChosen(const OrvaAccount& account, const orva::marketdata::ContractKey& contract,
                                        const std::wstring& description) {
    PhysicalHedgeChoice choice;
    std::int64_t net = PhysicalTransactionTotal(account, contract, description);
    if (const HedgeInfo* position = account.FindHedgeInfo(contract, description)) {
        choice.found = true;
        choice.sell = position->isLong;
        net += position->isLong ? std::int64_t(position->quantity) : -std::int64_t(position->quantity);
    }
    // The sign is dropped for display: long 1000 with sales of 600 leaves 400, and short 500 with
    // purchases of 200 gives -300, shown as 300.
    choice.remaining = net < 0 ? -net : net;
    return choice;
}

std::wstring PhysicalRemainingText(std::int64_t remaining, const std::wstring& unit) {
    return L"(" + std::to_wstring(remaining) + L" " + unit + L" remaining)";
}

const wchar_t* PhysicalDeliveryLabel(bool sell) { return sell ? L"Deliver to:" : L"Delivery from:"; }

}  // namespace orva::trading

// What the views ask of the account: the size of a contract's position, the
// current chart's net position counted by delta, its text, and the margin and
// day sums of the account tab.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "settings/RegistryServices.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"

namespace orva::trading {

// The searches run in a fixed order, futures, then options, then physical orders, and the first
// match ends the lookup. A futures quantity carries no direction: a short of 3 contracts answers
// 3.
std::int32_t OrvaAccount::GetPositionQuantity(const orva::marketdata::ContractKey& key) const {
    if (key == orva::marketdata::ContractKey()) return 0;
    for (const auto& top : orders_.Orders())
        if (top->Kind() == OrderKind::Futures && top->TestAssociation(AssocPosition) && top->contract == key)
            return top->quantity;
    // The Kind test has to precede the downcast, because static_cast checks nothing at run time.
    for (const auto& top : orders_.Orders())
        if (top->Kind() == OrderKind::Option && top->TestAssociation(AssocPosition) && top->contract == key)
            return static_cast<const FuturesOptionOrder&>(*top).GetQuantity();
    // A physical position answers 1 whatever its size, so 500 units give 1, not 500.
    for (const auto& p : physicalOrders_)
        if (p->TestAssociation(AssocPosition) && p->contract == key && p->quantity != 0) return 1;
    return 0;
}

double OrvaAccount::GetNetDeltaPosition(bool inUnits) const {
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    if (chart == nullptr) return 0.0;
    // Long: bought calls and sold puts; short: sold calls and bought puts.
    const double longNet = static_cast<double>(std::max<std::int64_t>(chartNetFutures, 0));
    // Only one of longNet and shortNet can be above zero: a net of -2 futures gives 0 long and 2
    // short.
    const double shortNet = static_cast<double>(std::max<std::int64_t>(-chartNetFutures, 0));
    const double longSide = optionDeltaTotalsChart[2] + optionDeltaTotalsChart[1] + longNet;
    const double shortSide = optionDeltaTotalsChart[3] + optionDeltaTotalsChart[0] + shortNet;
    const double net = longSide - shortSide;
    if (inUnits) {
        double size = 0.0;  // a spread or unknown symbol has no units
        if (const orva::marketdata::VSymbolFutures* symbol = FindFuturesSymbol(chart->GetContractKey().GetSymbolId()))
            size = std::trunc(static_cast<double>(symbol->GetContractSize()));
        // Units use the unrounded net: 2.5 contracts of 5000 units give 12500, where rounding
        // first would give 15000.
        return static_cast<double>(physicalCountsChart[1]) + size * net;
    }
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return std::round(net + static_cast<double>(physicalCountsChart[0]));
}

std::wstring OrvaAccount::GetPositionText() const {
    const AccountChart* chart = host_ != nullptr ? host_->CurrentChart() : nullptr;
    if (host_ == nullptr) return {};
    std::wstring units = L"None";
    // Without physical units the first half stays "None", even when futures or options hold a
    // position.
    if (physicalCountsChart[1] != 0 && chart != nullptr) {
        char number[64];
        std::snprintf(number, sizeof number, "%.1f", GetNetDeltaPosition(true));
        units = settings::FormatShortVolume(number) + L" " + chart->GetUnitAbbrevText();
    }
    const double contracts = GetNetDeltaPosition(false);
    std::wstring side = L"0";
    // The sign goes into the word, hence fabs below. A net that rounded to zero keeps the plain
    // "0".
    if (contracts != 0.0) {
        wchar_t text[64];
        std::swprintf(text, 64, L"%ls %.0f", contracts > 0 ? L"Long" : L"Short", std::fabs(contracts));
        side = text;
    }
    return units + L" / " + side;
}

// Not const: the difference is also stored in the margin field, so the totals must be up to date
// before the call. It may be negative, as 1000 less 1500 gives -500.
double OrvaAccount::GetFuturesMargin(bool chartOnly) {
    if (chartOnly) {
        marginFuturesChart = marginTotalChart - marginOptionsChart;
        return marginFuturesChart.ToFraction();
    }
    marginFutures = marginTotal - marginOptions;
    return marginFutures.ToFraction();
}

double OrvaAccount::GetDaySum(bool current) const {
    if (current) return physicalDayValueA.ToFraction() + openPhysicalPL.ToFraction() + physicalCash.ToFraction();
    // The fourth snapshot element is left out of the sum.
    return prevDaySnapshot[0].ToFraction() + prevDaySnapshot[1].ToFraction() + prevDaySnapshot[2].ToFraction();
}

double OrvaAccount::GetTransfersSinceBarBefore(bool physicalToo) const {
    return (physicalToo ? transfersSinceBarBefore[0] + transfersSinceBarBefore[1] : transfersSinceBarBefore[0])
        .ToFraction();
}

}  // namespace orva::trading

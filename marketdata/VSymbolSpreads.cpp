/*
 * Turns two futures symbols into one chartable spread. The constructor settles whether the legs
 * compare by price or by money, and BuildSpreadContracts pairs their daily bars by date and stores
 * both differences in every bar. A month object stays in contracts_ once made while cache_ holds a
 * weak handle to it, so a repeated request either shares the live bars or refills the same object.
 * Price text takes the cents form only when both legs do.
 */
#include "marketdata/VSymbolSpreads.h"

#include <algorithm>
#include <stdexcept>

#include "marketdata/PriceText.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Error.h"

namespace orva::marketdata {

namespace {

// Position of the first bar dated on or after the date.
std::size_t FirstOnOrAfter(const std::vector<VDataRecInterval>& bars, const VDate& date) {
    // The binary search needs the bars in ascending date order. When no bar is late enough the
    // result is bars.size(), which ends the pairing loop at once.
    return static_cast<std::size_t>(
        std::lower_bound(bars.begin(), bars.end(), date,
                         [](const VDataRecInterval& bar, const VDate& d) { return bar.GetDate() < d; }) -
        bars.begin());
}

}  // namespace

VSymbolSpreads::VSymbolSpreads(SymbolDirectory* database, const SpreadLegs& legs, VSymbolFutures* firstLeg,
                               VSymbolFutures* secondLeg)
    : VSymbolBase(database), legs_(legs), firstLeg_(firstLeg), secondLeg_(secondLeg) {
    // A null leg gives 0, and that keeps IsCentsMode from reaching its leg pointers. Counts 1:1 at
    // 50 and 50 give 1; counts 1:2 give 0 even at equal point values.
    samePointValue_ = legs.count1 == legs.count2 && firstLeg != nullptr && secondLeg != nullptr &&
                              firstLeg->GetPointValue() == secondLeg->GetPointValue()
                          ? 1
                          : 0;
    if (firstLeg != nullptr && secondLeg != nullptr)
        priceDecimals_ = std::max(firstLeg->GetPriceDecimals(), secondLeg->GetPriceDecimals());
}

bool VSymbolSpreads::SetPriceStyle(int style) {
    priceStyle_ = style;
    return true;
}

const std::string& VSymbolSpreads::GetUnitAbbrev() {
    // Copied at each call, so a later change of units_ shows at the next one.
    unitAbbrev_ = units_;
    return unitAbbrev_;
}

bool VSymbolSpreads::IsCentsMode() const {
    return HasSamePointValue() && firstLeg_->IsCentsMode() && secondLeg_->IsCentsMode();
}

double VSymbolSpreads::ParsePrice(const std::string& text) const {
    return IsCentsMode() ? ParseCentsModePriceText(text, fractionUnit_) : ParsePriceText(text, fractionUnit_);
}

std::string VSymbolSpreads::FormatPrice(double value) const {
    if (IsCentsMode()) return CentsModePriceText(value, priceDecimals_);
    return FormatPriceText(value, PriceFormat{priceStyle_, tickSize_, fractionUnit_, priceDecimals_});
}

SpreadDataHandle VSymbolSpreads::BuildSpreadContracts(const SpreadMonths& months) {
    auto cached = cache_.find(months);
    // An expired handle falls through to a rebuild.
    if (cached != cache_.end())
        if (SpreadDataHandle live = cached->second.lock()) return live;

    SpreadDataHandle result;
    FuturesDataHandle first;
    FuturesDataHandle second;
    auto entry = contracts_.find(months);
    if (entry == contracts_.end()) {
        const std::string firstCode = VContractMonth::MakeName(months.leg1.year, months.leg1.month);
        const std::string secondCode = VContractMonth::MakeName(months.leg2.year, months.leg2.month);
        first = firstLeg_->FindContract(firstCode);
        second = secondLeg_->FindContract(secondCode);
        // Checked before the insert, so a failed request leaves no month behind in contracts_.
        if (first->GetRecords().empty() || second->GetRecords().empty())
            ORVA_FAIL("Underlying contracts empty");
        auto inserted = contracts_.try_emplace(months, this, secondCode, first, months.leg1.year, months.leg1.month,
                                               second, months.leg2.year, months.leg2.month);
        ORVA_REQUIRE(inserted.second, "Unable to insert new spread contract");
        // The map owns the object and its nodes do not move, so the handle takes a plain address
        // with a deleter that leaves the object in place.
        result = SpreadDataHandle(&inserted.first->second, VContractMonthFuturesSpreadDataDeleter{});
    } else {
        result = SpreadDataHandle(&entry->second, VContractMonthFuturesSpreadDataDeleter{});
        first = result->GetFirstLegContract();
        second = result->GetSecondLegContract();
        // The leg's bars may have been unloaded since the month was made; they are read again by
        // contract name.
        if (first->GetRecords().empty()) firstLeg_->LoadContractData(first->GetName());
        if (second->GetRecords().empty()) secondLeg_->LoadContractData(second->GetName());
    }
    const std::vector<VDataRecInterval>& bars1 = first->GetRecords();
    const std::vector<VDataRecInterval>& bars2 = second->GetRecords();
    ORVA_REQUIRE(!bars1.empty() && !bars2.empty(), "Underlying contracts empty");

    // Walk both legs in date order from the later first date and pair every
    // date that both have, until either leg ends.
    const VDate start = std::max(bars1.front().GetDate(), bars2.front().GetDate());
    std::size_t i1 = FirstOnOrAfter(bars1, start);
    std::size_t i2 = FirstOnOrAfter(bars2, start);
    const float q1 = static_cast<float>(legs_.count1);
    const float q2 = static_cast<float>(legs_.count2);
    const float w1 = firstLeg_->GetPointValue();
    const float w2 = secondLeg_->GetPointValue();
    std::vector<VDataRecInterval>& out = result->GetRecords();
    out.clear();
    while (i1 < bars1.size() && i2 < bars2.size()) {
        const VDate& d1 = bars1[i1].GetDate();
        const VDate& d2 = bars2[i2].GetDate();
        if (d2 < d1) {
            // The leg with the older date advances alone, so a date missing in the other leg is
            // skipped.
            ++i2;
            continue;
        }
        if (d1 < d2) {
            ++i1;
            continue;
        }
        const float c1 = bars1[i1].GetClose();
        const float c2 = bars2[i2].GetClose();
        const float priceDifference = q1 * c1 - q2 * c2;
        // For 1:1 at 650.25 and 640.5 with a point value of 50, the price difference is 9.75 and
        // this is 487.5.
        const float moneyDifference = q1 * c1 * w1 - q2 * c2 * w2;
        FuturesFileRecord bar;
        bar.date = d1.GetYyyymmdd();
        bar.year = static_cast<std::int16_t>(months.leg1.year);
        bar.month = static_cast<std::int16_t>(months.leg1.month);
        // High and low carry the two legs' closes, not the day's extremes.
        bar.high = c1;
        bar.low = c2;
        // Close holds the charted difference and open the other one.
        bar.close = HasSamePointValue() ? priceDifference : moneyDifference;
        bar.open = HasSamePointValue() ? moneyDifference : priceDifference;
        out.emplace_back(d1, bar);
        ++i1;
        ++i2;
    }
    cache_[months] = result;
    return result;
}

}  // namespace orva::marketdata

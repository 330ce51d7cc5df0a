/*
 * Ties a spread month to one contract month of each leg through shared data handles. A leg handle
 * is either passed in at construction or looked up on first need and then kept, which keeps that
 * leg's bars loaded. Spread codes and the longer descriptions go through these lookups, so even
 * asking for a text can take hold of a leg. The spread's data deleter lets both go again, and a
 * later request looks them up afresh.
 */
#include "marketdata/VContractMonthFuturesSpread.h"

#include <stdexcept>

#include "marketdata/ContractMonthText.h"
#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"

namespace orva::marketdata {

namespace {
// 2012 gives "12"; a year of a single digit is returned whole.
std::string TwoDigitYear(int year) {
    const std::string text = std::to_string(year);
    return text.size() >= 2 ? text.substr(text.size() - 2) : text;
}
}  // namespace

// The base is initialised before the members, so the first leg's handle is still intact when its
// data symbol is read and is moved from only afterwards. A null handle is accepted: the data
// symbol is then null and the leg is looked up later.
VContractMonthFuturesSpread::VContractMonthFuturesSpread(VSymbolSpreads* spreadSymbol,
                                                         const std::string& name,
                                                         FuturesDataHandle firstLeg, int firstYear,
                                                         int firstMonth, FuturesDataHandle secondLeg,
                                                         int secondYear, int secondMonth)
    : VContractMonthFutures(firstLeg ? firstLeg->GetDataSymbol() : nullptr, firstYear, firstMonth),
      spreadSymbol_(spreadSymbol),
      firstLeg_(std::move(firstLeg)),
      secondLeg_(std::move(secondLeg)),
      secondYear_(static_cast<std::int16_t>(secondYear)),
      secondMonth_(static_cast<std::int16_t>(secondMonth)) {
    name_ = name;
}

VSymbol* VContractMonthFuturesSpread::GetSymbol() const { return spreadSymbol_; }

// Rebuilds the leg's contract code from the stored year and month. If the lookup yields null,
// nothing is remembered and the next call tries again.
FuturesDataHandle VContractMonthFuturesSpread::GetFirstLegContract() {
    if (!firstLeg_) firstLeg_ = spreadSymbol_->GetFirstLegSymbol()->FindContract(MakeName(year_, month_));
    return firstLeg_;
}

FuturesDataHandle VContractMonthFuturesSpread::GetSecondLegContract() {
    if (!secondLeg_)
        secondLeg_ = spreadSymbol_->GetSecondLegSymbol()->FindContract(MakeName(secondYear_, secondMonth_));
    return secondLeg_;
}

void VContractMonthFuturesSpread::ReleaseLegs() {
    firstLeg_.reset();
    secondLeg_.reset();
}

// The const_cast is needed because the getters store the handles they look up. Both legs must be
// found, as the handles are dereferenced. With counts of 1 and legs C2012H and C2013H the result
// is "=1C2012H:1C2013H".
std::string VContractMonthFuturesSpread::GetSpreadCode() const {
    auto* self = const_cast<VContractMonthFuturesSpread*>(this);
    const FuturesDataHandle first = self->GetFirstLegContract();
    const FuturesDataHandle second = self->GetSecondLegContract();
    return "=" + std::to_string(spreadSymbol_->GetFirstLegCount()) + first->GetSymbolCode() + ":" +
           std::to_string(spreadSymbol_->GetSecondLegCount()) + second->GetSymbolCode();
}

std::string VContractMonthFuturesSpread::GetDescription(int style) {
    if (name_.empty()) return {};
    // Throws for a style outside 0 to 3 before any leg is looked up, and leaves style 3 as the
    // only case for the final else.
    std::string& cached = descriptions_.at(static_cast<std::size_t>(style));
    if (!cached.empty()) return cached;
    const MonthWords* words = MonthWordsForLetter(GetMonthCode());
    const std::string firstName = spreadSymbol_->GetFirstLegSymbol()->GetName();
    std::string text;
    if (style == 0) {
        // Styles 0 and 1 describe the first leg's month alone and do not load the leg contracts.
        text = std::to_string(year_) + GetMonthCode() + (words ? words->dotForm : "");
    } else if (style == 1) {
        text = firstName + " " + (words ? words->shortWord : "") + " ";
    } else {
        const FuturesDataHandle first = GetFirstLegContract();
        const FuturesDataHandle second = GetSecondLegContract();
        const std::string secondName = spreadSymbol_->GetSecondLegSymbol()->GetName();
        const MonthWords* w1 = MonthWordsForLetter(first->GetMonthCode());
        const MonthWords* w2 = MonthWordsForLetter(second->GetMonthCode());
        const std::string y1 = std::to_string(first->GetYear());
        const std::string y2 = std::to_string(second->GetYear());
        // Carries the closing bracket; each style adds the opening one itself.
        const std::string counts = std::to_string(spreadSymbol_->GetFirstLegCount()) + ":" +
                                   std::to_string(spreadSymbol_->GetSecondLegCount()) + ")";
        if (style == 2) {
            // For Corn in March 2012 against March 2013 at one to one: "Corn Mar-12 / Corn Mar-13
            // (1:1)".
            text = firstName + " " + (w1 ? w1->shortWord : "");
            if (y1.size() == 4) text += "-" + TwoDigitYear(first->GetYear()) + " ";
            text += "/ " + secondName + " " + (w2 ? w2->shortWord : "");
            if (y2.size() == 4) text += "-" + TwoDigitYear(second->GetYear()) + " ";
            text += "(" + counts;
        } else {
            text = firstName + " - " + (w1 ? w1->fullWord : "");
            if (y1.size() == 4) text += " " + y1;
            text += " : " + first->GetSymbolCode() + " / " + secondName + " - " + (w2 ? w2->fullWord : "");
            if (y2.size() == 4) text += " " + y2;
            text += " : " + second->GetSymbolCode() + "  (" + counts;
        }
    }
    cached = text;
    return text;
}

void VContractMonthFuturesSpreadDataDeleter::operator()(VContractMonthFutures* month) const {
    if (month == nullptr) return;
    std::vector<VDataRecInterval>().swap(month->GetRecords());
    // Handles are typed on the base class, so the cast finds out whether there are legs to drop.
    // If the spread was a leg's last holder, resetting the handle runs that leg's own deleter in
    // turn.
    if (auto* spread = dynamic_cast<VContractMonthFuturesSpread*>(month)) spread->ReleaseLegs();
}

}  // namespace orva::marketdata

/*
 * Keeps a futures market's contract terms and turns its prices into text and back. Both
 * constructors reset the members first; the one taking downloaded terms then copies them, replaces
 * unusable ticks and option steps, and derives the fraction units and decimals that the price
 * functions read. Cents mode is worked out from the directory's hedging switch, the group and the
 * id at the time of the call, so parsing and formatting follow the switch without stored state.
 * Changes meant for the ".sym" file set changed_, which must happen before WriteSymbolFile is
 * called.
 */
#include "marketdata/VSymbolFutures.h"

#include <array>
#include <cmath>

#include "marketdata/PriceText.h"
#include "marketdata/SymbolDirectory.h"
#include "platform/NumberText.h"

namespace orva::marketdata {
namespace {

using orva::platform::FixedText;

// These rows need an exact, case-sensitive match; GetUnitAbbrev tries them before its looser
// substring tests.
struct UnitAbbreviation {
    const char* units;
    const char* abbreviation;
};
constexpr std::array<UnitAbbreviation, 10> kExactUnits = {{{"Bushels", "bu"},
                                                           {"mmBtu", "mmBtu"},
                                                           {"Gallons", "Gal"},
                                                           {"Barrels", "bbl"},
                                                           {"cwt", "cwt"},
                                                           {"lbs", "lbs"},
                                                           {"tonnes", "MT"},
                                                           {"Tons", "T"},
                                                           {"Troy Oz", "oz t"},
                                                           {"100 Board Feet", "100 BF"}}};

}  // namespace

// The folder and id are set after ResetSpecs, which would clear them. The terms stay at their
// defaults until LoadSymbolFile reads them.
VSymbolFutures::VSymbolFutures(SymbolDirectory* database, const std::string& folder, int id) : VSymbolBase(database) {
    ResetSpecs();
    folder_ = folder;
    id_ = id;
}

VSymbolFutures::VSymbolFutures(SymbolDirectory* database, const SymbolTerms& terms) : VSymbolBase(database) {
    ResetSpecs();
    code_ = terms.code;
    name_ = terms.name;
    exchange_ = terms.exchange;
    group_ = terms.group;
    comment_ = terms.comment;
    units_ = terms.units;
    ticUnits_ = terms.ticUnits;
    spareText1_ = terms.spareText1;
    spareText2_ = terms.spareText2;
    contractSize_ = terms.contractSize;
    pointValue_ = terms.pointValue;
    initialMargin_ = terms.initialMargin;
    maintenanceMargin_ = terms.maintenanceMargin;
    // A tick that is not a positive finite number must never reach a division.
    tickSize_ = std::isfinite(terms.tickSize) && terms.tickSize > 0 ? terms.tickSize : 0.0;
    // Infinity and NaN become 0 here so that the fallbacks below replace them. A NaN left in place
    // would fail the "<= 0" test and be kept.
    optionsStrikeInterval_ = std::isfinite(terms.optionsStrikeInterval) ? terms.optionsStrikeInterval : 0.0f;
    optionsMinMove_ = std::isfinite(terms.optionsMinMove) ? terms.optionsMinMove : 0.0f;
    // The order matters: the tick feeds the minimum move, and the move feeds the strike interval.
    // A tick of 0.25 with neither option value given yields a move of 0.5 and an interval of 12.5;
    // a tick of 0 leaves both at 0.
    if (optionsMinMove_ <= 0) optionsMinMove_ = static_cast<float>(2 * tickSize_);
    if (optionsStrikeInterval_ <= 0) optionsStrikeInterval_ = 25 * optionsMinMove_;
    strikesAboveBelow_ = terms.strikesAboveBelow > 0 ? terms.strikesAboveBelow : 6;
    specRevision_ = terms.specRevision;
    id_ = terms.id;
    altCode_ = terms.altCode;
    auxText_ = terms.auxText;
    marketOpen_ = terms.marketOpen;
    marketClose_ = terms.marketClose;
    familyNumber_ = terms.familyNumber;
    extraText_ = terms.extraText;
    newestFuturesTime_ = 0;
    codeText_ = DoubleAmpersands(code_);
    nameText_ = DoubleAmpersands(name_);
    // The fraction units and decimals follow the tick at once, not only after
    // the ".sym" file has been read back at the next start.
    DeriveDisplayValues();
    // ResetSpecs cleared this flag, so it is set last to let the new terms reach the ".sym" file.
    changed_ = true;
}

VSymbolFutures::~VSymbolFutures() = default;

// Covers the terms, display values, time stamps and flags. The contract months, pending records
// and open streams are left alone.
void VSymbolFutures::ResetSpecs() {
    id_ = 0;
    folder_.clear();
    code_.clear();
    codeText_.clear();
    name_.clear();
    nameText_.clear();
    group_.clear();
    exchange_.clear();
    comment_.clear();
    altCode_.clear();
    units_.clear();
    unitAbbrev_.clear();
    ticUnits_.clear();
    auxText_.clear();
    spareText1_.clear();
    spareText2_.clear();
    extraText_.clear();
    contractSize_ = pointValue_ = tickSize_ = 0;
    fractionUnit_ = 1.0;
    initialMargin_ = maintenanceMargin_ = 0;
    // One rather than zero, because FormatOptionPrice divides by this unit.
    optionsFractionUnit_ = 1.0;
    optionsMinMove_ = optionsStrikeInterval_ = 0;
    strikesAboveBelow_ = 6;
    priceDecimals_ = optionDecimals_ = 2;
    priceStyle_ = optionsPriceStyle_ = 0;
    auxPair_ = {0, 0};
    specRevision_ = familyNumber_ = 0;
    marketOpen_ = marketClose_ = -1;
    newestFuturesTime_ = newestOptionsTime_ = newestCotTime_ = 0;
    loaded_ = changed_ = false;
    writable_ = true;
}

void VSymbolFutures::SetOptionsMinMove(float v) {
    optionsMinMove_ = v;
    DeriveDisplayValues();
    changed_ = true;
}
void VSymbolFutures::SetOptionsStrikeInterval(float v) {
    optionsStrikeInterval_ = v;
    changed_ = true;
}
void VSymbolFutures::SetStrikesAboveBelow(int v) {
    strikesAboveBelow_ = v;
    changed_ = true;
}

void VSymbolFutures::RaiseNewestFuturesTime(int time) {
    // An equal or older stamp leaves changed_ alone, so repeated downloads do not cause a rewrite
    // of the ".sym" file.
    if (time <= newestFuturesTime_) return;
    newestFuturesTime_ = time;
    changed_ = true;
}
void VSymbolFutures::RaiseNewestOptionsTime(int time) {
    if (time <= newestOptionsTime_) return;
    newestOptionsTime_ = time;
    changed_ = true;
}
void VSymbolFutures::RaiseNewestCotTime(int time) {
    if (time > newestCotTime_) newestCotTime_ = time;
}

// A symbol without a directory counts as not hedging, which also turns cents mode off.
bool VSymbolFutures::Hedging() const {
    const SymbolDirectory* db = GetDatabase();
    return db != nullptr && db->IsHedgingEnabled();
}

bool VSymbolFutures::IsGrain() const {
    // Membership of the group is not the whole test: id 271877 is left out although its group
    // matches, and id 121925 counts whatever its group.
    return Hedging() && ((group_ == "GRAINS" && id_ != 271877) || id_ == 121925);
}

double VSymbolFutures::ParsePrice(const std::string& text) const {
    return IsCentsMode() ? ParseCentsModePriceText(text, fractionUnit_) : ParsePriceText(text, fractionUnit_);
}

double VSymbolFutures::ParseOptionPrice(const std::string& text) const {
    if (!IsCentsMode()) return ParsePriceText(text, optionsFractionUnit_);
    // In cents mode the text shows a hundredth of the stored price, so the unit is scaled down for
    // parsing and the result scaled back up: a text that parses as 0.125 returns 12.5.
    return ParsePriceText(text, optionsFractionUnit_ / 100) * 100;
}

std::string VSymbolFutures::FormatPrice(double value) const {
    if (IsCentsMode()) return CentsModePriceText(value, priceDecimals_);
    return FormatPriceText(value, PriceFormat{priceStyle_, tickSize_, fractionUnit_, priceDecimals_});
}

std::string VSymbolFutures::FormatOptionPrice(double value) const {
    if (IsCentsMode()) return CentsModePriceText(value, optionDecimals_);
    const int decimals = optionDecimals_;
    if (priceStyle_ != 1 && priceStyle_ != 2) return FixedText(value, decimals);

    // The sign is taken off first and put back at the end. For -0.25 the whole part is zero and
    // could not carry it.
    const bool negative = value < 0;
    double whole = std::trunc(value);
    double frac = value - whole;
    if (negative) {
        whole = -whole;
        frac = -frac;
    }
    const double ou = optionsFractionUnit_;
    // The fraction counted in option steps: k full steps and a remainder r that decides the
    // rounding.
    const double n = frac / ou;
    const double k = std::trunc(n);
    const double r = n - k;
    std::string text;
    if (priceStyle_ == 1) {
        double steps = k;
        if (r > 0.5) {
            steps = k + 1;
        } else if (r == 0.5) {
            // For example, 2.5 steps stay at 2 while 3.5 steps go to 4.
            steps = std::fmod(k, 2) < 1 ? k : k + 1;  // halves go to the even step
        }
        // Rounding up can complete a whole point, so the price is put together again and split
        // anew. With a unit of 0.125, 4.99 is 7.92 steps, rounds to 8, rebuilds to 5 and shows as
        // "5-0/8" instead of "4-8/8".
        const double rebuilt = steps * ou + whole;
        const double w = std::trunc(rebuilt);
        const double rest = (rebuilt - w) / ou;
        const double den = std::trunc(1 / ou);
        // Units of an eighth or more have one-digit numerators; smaller ones are padded to two
        // digits, as in "2-05/64".
        text = FixedText(w, 0) + "-" + (ou >= 0.125 ? FixedText(rest, 0) : FixedText(rest, 0, 2, '0')) + "/" +
               FixedText(den, 0);
    } else {
        text = FixedText(whole, 0) + "-" + FixedText(QuarterStep(n), 2, 5, '0');
    }
    return negative ? "-" + text : text;
}

// The abbreviation is worked out again on later calls because hedging may have been switched
// meanwhile. The reference returned is to the member, so its text can change with the next call.
const std::string& VSymbolFutures::GetUnitAbbrev() {
    if (units_.empty()) return unitAbbrev_;
    // Must come before the table, whose "lbs" row would match first. It goes with GetContractSize,
    // which divides by 100 under the same group and hedging test.
    if (units_ == "lbs" && group_ == "MEATS" && Hedging()) {
        unitAbbrev_ = "cwt";
        return unitAbbrev_;
    }
    for (const auto& row : kExactUnits) {
        if (units_ == row.units) {
            unitAbbrev_ = row.abbreviation;
            return unitAbbrev_;
        }
    }
    // "Dollar" is looked for before "Pound", so a text with both gives "Dollars". Units matching
    // nothing are shown unchanged.
    if (units_.find("Dollar") != std::string::npos)
        unitAbbrev_ = "Dollars";
    else if (units_.find("Pound") != std::string::npos)
        unitAbbrev_ = "Pounds";
    else
        unitAbbrev_ = units_;
    return unitAbbrev_;
}

float VSymbolFutures::GetContractSize() const {
    const auto size = static_cast<float>(contractSize_);
    // Turns pounds into hundredweight: 40000 becomes 400.
    return group_ == "MEATS" && Hedging() ? size / 100 : size;
}

bool VSymbolFutures::SetPriceStyle(int style) {
    // Options have just two styles here: 0 stays 0 and any other style becomes 2. The flag is set
    // before the write, which does nothing for an unchanged symbol.
    priceStyle_ = style;
    optionsPriceStyle_ = style != 0 ? 2 : 0;
    changed_ = true;
    return WriteSymbolFile();
}

int VSymbolFutures::GetRelatedSymbolId() const {
    static constexpr std::array<std::pair<int, int>, 22> kRelated = {{{100326, 100325}, {111426, 111425},
                                                                      {111526, 111525}, {113526, 113525},
                                                                      {120326, 120325}, {140226, 1140},
                                                                      {140326, 140325}, {141226, 141225},
                                                                      {152126, 152125}, {192426, 192425},
                                                                      {220326, 220325}, {221526, 221525},
                                                                      {233526, 233525}, {271726, 271725},
                                                                      {273526, 273525}, {280526, 280525},
                                                                      {281226, 281225}, {281526, 281525},
                                                                      {292026, 292025}, {292426, 292425},
                                                                      {313526, 313525}, {500036, 202225}}};
    // The mapping runs one way: 140226 gives 1140, while 1140 is not listed as a key and gives
    // itself.
    for (const auto& [id, related] : kRelated)
        if (id == id_) return related;
    return id_;
}

}  // namespace orva::marketdata

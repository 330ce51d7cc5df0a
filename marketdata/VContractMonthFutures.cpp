/*
 * Keeps a futures month's three key dates, its display texts and the volatility stored in its
 * bars. The dates start as fixed days of the month; date records from the data replace them and
 * clear their estimated flags, and DeriveDates then moves only what is still flagged. Apply date
 * records before deriving, and load the bars before deriving or computing volatility, because both
 * work on the bars held at the time of the call. The long-term series reuses all this with its own
 * name and texts.
 */
#include "marketdata/VContractMonthFutures.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "marketdata/ContractMonthText.h"
#include "marketdata/VSymbol.h"

namespace orva::marketdata {

namespace {

VDate DateFromYmd(int year, int month, int day) { return VDate::FromYmd(year, month, day); }
VDate DateFromYyyymmdd(int value) { return VDate::FromYyyymmdd(value); }

// Shared by the whole program; null means the computer's clock. SetTodayClock hands back the
// previous value so that a caller can restore it.
TodayClock g_todayClock = nullptr;

}  // namespace

TodayClock SetTodayClock(TodayClock clock) {
    const TodayClock previous = g_todayClock;
    g_todayClock = clock;
    return previous;
}

VDate LocalToday() {
    if (g_todayClock != nullptr) return g_todayClock();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    return DateFromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The 10th, 15th and 1st are placeholders that hold until a date record or DeriveDates replaces
// them. Long-term series may be built with year 0 and month 0, so FromYmd has to accept those too.
VContractMonthFutures::VContractMonthFutures(VSymbol* symbol, int year, int month)
    : VContractMonth(symbol, year, month),
      dataSymbol_(symbol),
      firstNoticeDay_(DateFromYmd(year, month, 10)),
      lastTradingDay_(DateFromYmd(year, month, 15)),
      optionExpirationDay_(DateFromYmd(year, month, 1)) {}

// Builds each style's text on first use and then serves the stored copy, so a later change of the
// symbol's name does not show in a style already asked for.
std::string VContractMonthFutures::GetDescription(int style) {
    if (name_.empty()) return {};
    // The bounds check of at() is what rejects a bad style: -1 turns into a huge index and throws
    // like 4 does. The default branch below therefore only ever sees style 3.
    std::string& cached = descriptions_.at(static_cast<std::size_t>(style));
    if (!cached.empty()) return cached;
    const char letter = name_.back();
    const MonthWords* words = MonthWordsForLetter(letter);
    const std::string yearText = std::to_string(year_);
    const bool four = yearText.size() == 4;
    const std::string symbolName = symbol_ != nullptr ? symbol_->GetName() : std::string();
    std::string text;
    switch (style) {
        case 0:
            text = yearText + letter + (words ? words->dotForm : "");
            break;
        case 1:
            text = symbolName + " " + (words ? words->shortWord : "") + " ";
            break;
        case 2:
            text = symbolName + " - " + (words ? words->shortWord : "");
            if (four) text += " " + yearText.substr(2) + " ";
            break;
        default:
            text = symbolName + " - " + (words ? words->fullWord : "");
            if (four) text += " " + yearText + " : " + GetSymbolCode();
            break;
    }
    cached = text;
    return text;
}

void VContractMonthFutures::DeriveDates() { DeriveDates(LocalToday()); }

// Works out the last trading day first and places the other two dates relative to it. Once the
// last trading day is given, the whole estimate is skipped, so the other dates stay put even if
// they are still flagged.
void VContractMonthFutures::DeriveDates(const VDate& today) {
    if (contractDateEstimated_ == 0 || records_.empty()) return;
    // The estimate always starts from the month's default last trading day, so
    // that loading the same bars again gives the same dates.
    const VDate defaultLast = DateFromYmd(year_, month_, 15);
    // Takes the final element as the newest bar, so the bars must be in ascending date order.
    const VDate& lastBar = records_.back().GetDate();
    int y = 0, m = 0, d = 0;
    defaultLast.GetYmd(y, m, d);
    // Day 0 of the following month stands for the last day of this one; in December this asks
    // FromYmd for month 13.
    const VDate monthEnd = DateFromYmd(y, m + 1, 0);
    const std::string group = dataSymbol_ != nullptr ? dataSymbol_->GetGroup() : std::string();
    VDate last = defaultLast;
    // Real bars outrank the group rule: once the month is over, or trading has passed the 15th,
    // the last bar decides even for energies. Otherwise an energies month of March 2012 moves from
    // 15 March to 15 February.
    if (today > monthEnd || lastBar > defaultLast) {
        last = lastBar;
    } else if (group == "ENERGIES") {
        last = defaultLast.PreviousMonth();
    }
    lastTradingDay_ = last;
    // Dates the data service gave (flag 0) are never replaced by an estimate.
    if (group == "CURRENCIES") {
        if (firstDateEstimated_ != 0) firstNoticeDay_ = last;
        if (optionExpirationEstimated_ != 0) optionExpirationDay_ = last;
    } else {
        // Offsets are in calendar days: a last trading day of 20 March gives 10 March for first
        // notice and 5 March for option expiration.
        if (firstDateEstimated_ != 0) firstNoticeDay_ = last - 10;
        if (optionExpirationEstimated_ != 0) optionExpirationDay_ = last - 15;
    }
}

// Takes the sample standard deviation (divisor 13) of the 14 log price changes ending at each bar
// and scales it by the square root of 262. Bars 0 to 13 get 0.
void VContractMonthFutures::ComputeVolatility() {
    const std::size_t n = records_.size();
    if (n == 0) return;
    std::vector<double> r(n);
    // A filler, since the first bar has no predecessor; the earliest window, that of bar 14,
    // covers changes 1 to 14 and never reads it.
    r[0] = 1.0;
    for (std::size_t i = 1; i < n; ++i) {
        const float previous = records_[i - 1].GetClose();
        // A previous close of 0 is replaced by 1 to avoid dividing by zero, which makes the change
        // the logarithm of the close itself.
        const float p = previous == 0.0f ? 1.0f : previous;
        r[i] = std::log(static_cast<float>(records_[i].GetClose() / p));
    }
    const double annualise = std::sqrt(262.0);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < 14) {
            records_[i].SetExtraValue(0.0f);
            continue;
        }
        double sum = 0.0;
        for (std::size_t k = i - 13; k <= i; ++k) sum += r[k];
        const double mean = sum / 14.0;
        double squares = 0.0;
        for (std::size_t k = i - 13; k <= i; ++k) squares += (r[k] - mean) * (r[k] - mean);
        records_[i].SetExtraValue(static_cast<float>(std::sqrt(squares / 13.0) * annualise));
    }
}

namespace {

// A float of a date record that must hold a whole number in [low, high]: the
// file is outside input, and a value beyond the int range must never reach a
// conversion.
bool WholeIn(float value, int low, int high, int& out) {
    // Written as a negated "inside the range" test so that NaN, which fails every ordered
    // comparison, is rejected as well.
    if (!(value >= static_cast<float>(low) && value <= static_cast<float>(high))) return false;
    out = static_cast<int>(value);
    return true;
}

// The date of a year and a month-and-day (mmdd) pair of floats; false when
// either is out of range.
bool DateFromParts(float year, float monthDay, VDate& out) {
    int y = 0, md = 0;
    if (!WholeIn(year, 0, 9999, y) || !WholeIn(monthDay, 0, 1231, md)) return false;
    // 2012 and 314 become 20120314. The limits checked above keep the result at or below 99991231,
    // well inside an int.
    out = DateFromYyyymmdd(y * 10000 + md);
    return true;
}

}  // namespace

// The open interest field holds the kind and the price fields hold the dates: open and high the
// first, low and close the second. Everything is parsed before the first assignment, which is how
// a rejected record leaves the month untouched. Clearing a flag along with its date protects that
// date from DeriveDates.
bool VContractMonthFutures::ApplyDateRecord(const FuturesFileRecord& raw) {
    int code = 0;
    if (!WholeIn(raw.openInterest, -60, -1, code)) return false;
    // Each kind reads only its own fields; a record whose fields are out of
    // range is rejected whole.
    VDate d1, d2;
    const bool needsFirst = code == -60 || code == -50 || code == -40 || code == -30;
    const bool needsSecond = code == -60 || code == -50 || code == -20;
    if (needsFirst && !DateFromParts(raw.open, raw.high, d1)) return false;
    if (needsSecond && !DateFromParts(raw.low, raw.close, d2)) return false;
    // Kinds -2 and -1 carry no date in the price fields; the record's own date is the value.
    const VDate own = DateFromYyyymmdd(raw.date);
    switch (code) {
        case -60:
            firstNoticeDay_ = d1, firstDateEstimated_ = 0;
            lastTradingDay_ = d2, contractDateEstimated_ = 0;
            break;
        case -50:
            optionExpirationDay_ = d1, optionExpirationEstimated_ = 0;
            lastTradingDay_ = d2, contractDateEstimated_ = 0;
            break;
        case -40:
            optionExpirationDay_ = d1, optionExpirationEstimated_ = 0;
            break;
        case -30:
            firstNoticeDay_ = d1, firstDateEstimated_ = 0;
            break;
        case -20:
            lastTradingDay_ = d2, contractDateEstimated_ = 0;
            break;
        case -2:
            firstNoticeDay_ = own, firstDateEstimated_ = 0;
            break;
        case -1:
            lastTradingDay_ = own, contractDateEstimated_ = 0;
            break;
        // Reached by codes inside the range that have no meaning here, such as -7.
        default:
            return false;
    }
    return true;
}

VContractMonthFuturesLT::VContractMonthFuturesLT(VSymbol* symbol, int year, int month,
                                                 const std::string& code)
    : VContractMonthFutures(symbol, year, month) {
    // Replaces the year-and-letter name the base constructor made, so GetName and GetSymbolCode
    // give the series code.
    name_ = code;
}

// The month letter comes from the month number, because the name ends in the series suffix.
// Nothing is cached, and a style outside 1 to 3 falls through to the style 0 form instead of
// throwing.
std::string VContractMonthFuturesLT::GetDescription(int style) {
    if (name_.empty()) return {};
    const MonthWords* words = MonthWordsForLetter(GetMonthCode());
    const std::string symbolName = symbol_ != nullptr ? symbol_->GetName() : std::string();
    auto endsWith = [this](const char* tail) {
        const std::string t(tail);
        return name_.size() >= t.size() && name_.compare(name_.size() - t.size(), t.size(), t) == 0;
    };
    if (style == 1 || style == 2) {
        std::string text = symbolName + " " + (words ? words->longTermShort : "");
        if (endsWith("LD")) text += "LT Daily";
        else if (endsWith("LW")) text += "LT Weekly";
        else if (endsWith("LM")) text += "LT Monthly";
        return text;
    }
    if (style == 3) {
        std::string text = symbolName + " ";
        if (endsWith("LD")) text += "Long-Term Daily";
        else if (endsWith("LW")) text += "Long-Term Weekly";
        else if (endsWith("LM")) text += "Long-Term Monthly";
        return text + (words ? words->longTermFull : "");
    }
    return std::to_string(year_) + GetMonthCode() + (words ? words->dotForm : "");
}

void VContractMonthFuturesDataDeleter::operator()(VContractMonthFutures* month) const {
    if (month == nullptr) return;
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<VDataRecInterval>().swap(month->GetRecords());
}

bool FuturesFileRecordLess::operator()(const FuturesFileRecord& a, const FuturesFileRecord& b) const {
    return a.Key() < b.Key();
}

bool OptionFileRecordLess::operator()(const OptionFileRecord& a, const OptionFileRecord& b) const {
    return a.Key() < b.Key();
}

}  // namespace orva::marketdata

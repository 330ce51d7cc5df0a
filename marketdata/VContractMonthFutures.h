#pragma once
// A futures contract month with its daily bars and its three key dates (first
// notice day, last trading day, option expiration day), and the long-term
// continuation series built on it. Charts and orders reach the bars through
// data handles: shared pointers whose deleter empties the bars when the last
// holder lets go, leaving the month object in its symbol's map.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/VContractMonth.h"
#include "marketdata/VDataRec.h"

namespace orva::marketdata {

/// Today's date on this computer's clock (or on the clock installed below).
VDate LocalToday();
/// A clock that answers today's date in place of the computer's.
using TodayClock = VDate (*)();
/// Installs the clock LocalToday asks (null: the computer's) and returns the
/// one it replaces: for tests of what depends on the day the program runs.
TodayClock SetTodayClock(TodayClock clock);

class VContractMonthFutures : public VContractMonth {
public:
    VContractMonthFutures(VSymbol* symbol, int year, int month);

    VDate GetFirstDate() const override { return firstNoticeDay_; }
    VDate GetContractDate() const override { return lastTradingDay_; }
    const VDate& GetFirstDateRef() const override { return firstNoticeDay_; }
    const VDate& GetContractDateRef() const override { return lastTradingDay_; }

    /// Display text in style 0 to 3; std::out_of_range for any other style.
    virtual std::string GetDescription(int style);
    virtual std::vector<VDataRecInterval>& GetRecords() { return records_; }
    /// Estimates the still-estimated dates from the bars and today's local date.
    virtual void DeriveDates();
    virtual VSymbol* GetDataSymbol() const { return dataSymbol_; }

    const std::vector<VDataRecInterval>& GetRecords() const { return records_; }
    /// As DeriveDates() with a given "today" (tests, and callers that know it).
    void DeriveDates(const VDate& today);
    /// Writes the 14-bar annualised historical volatility into every bar.
    void ComputeVolatility();
    /// Applies a special date record (volume -666) of the futures file; false
    /// (and nothing changed) for an unknown kind or a field out of range.
    bool ApplyDateRecord(const FuturesFileRecord& raw);

    const VDate& GetLastTradingDay() const { return lastTradingDay_; }
    const VDate& GetFirstNoticeDay() const { return firstNoticeDay_; }
    const VDate& GetOptionExpirationDay() const { return optionExpirationDay_; }
    /// Dates the user corrects; the estimated flags stay as they are (they are
    /// cleared only by dates that arrive with the contract's data).
    void SetFirstNoticeDay(const VDate& date) { firstNoticeDay_ = date; }
    void SetLastTradingDay(const VDate& date) { lastTradingDay_ = date; }
    void SetOptionExpirationDay(const VDate& date) { optionExpirationDay_ = date; }
    bool IsFirstNoticeDayEstimated() const { return firstDateEstimated_ != 0; }
    bool IsLastTradingDayEstimated() const { return contractDateEstimated_ != 0; }
    bool IsOptionExpirationEstimated() const { return optionExpirationEstimated_ != 0; }

protected:
    std::vector<VDataRecInterval> records_;
    std::uint8_t firstDateEstimated_ = 1;
    std::uint8_t contractDateEstimated_ = 1;
    std::uint8_t optionExpirationEstimated_ = 1;
    VSymbol* dataSymbol_;
    VDate firstNoticeDay_;
    VDate lastTradingDay_;
    VDate optionExpirationDay_;
    std::array<std::string, 4> descriptions_;
};

/// A long-term daily ("LD"), weekly ("LW") or monthly ("LM") continuation series.
class VContractMonthFuturesLT : public VContractMonthFutures {
public:
    VContractMonthFuturesLT(VSymbol* symbol, int year, int month, const std::string& code);
    std::string GetDescription(int style) override;
};

/// Releases a futures or long-term month's bars; the object stays.
struct VContractMonthFuturesDataDeleter {
    void operator()(VContractMonthFutures* month) const;
};

/// A data handle on a futures, long-term or spread contract month.
using FuturesDataHandle = std::shared_ptr<VContractMonthFutures>;
using FuturesDataWeakHandle = std::weak_ptr<VContractMonthFutures>;

/// Order of the futures records waiting to be written: by (date, year, month).
struct FuturesFileRecordLess {
    bool operator()(const FuturesFileRecord& a, const FuturesFileRecord& b) const;
};
/// Order of the option quotes waiting to be written: by (date, year, month, strike, type).
struct OptionFileRecordLess {
    bool operator()(const OptionFileRecord& a, const OptionFileRecord& b) const;
};

}  // namespace orva::marketdata

#pragma once
// The seasonal study of a daily futures chart: the same contract month of up
// to 25 past years laid on the calendar axis of the most recent one, with two
// seasonal averages (each year scaled to 0..1), two historical averages of the
// raw closes and the number of years rising and falling on each day. The
// chart calls Compute with its contract key and settings, maps its bars onto
// the axis by calendar month and day, reads the results and resets the study.
// Problems with the past contracts are posted to the user as a message box.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VDate.h"

namespace orva::indicators {

/// Where the study finds a symbol's past contract months.
class SeasonalContractSource {
public:
    virtual ~SeasonalContractSource() = default;
    /// Throws when no symbol has the id.
    virtual void CheckSymbol(std::int32_t symbolId) const = 0;
    /// The contract month of that exact code ("2012Z") with its daily bars
    /// loaded; throws when the symbol has no such contract or it cannot be read.
    virtual orva::marketdata::FuturesDataHandle FindContract(std::int32_t symbolId, const std::string& code) const = 0;
};

/// One day on the axis of one year.
struct SeasonalDay {
    orva::marketdata::VDate date;
    float close = 0.0f;
};

class SeasonalStudy {
public:
    static constexpr int kMaxYears = 25;
    /// Contracts of 25 records or fewer cannot be the reference.
    static constexpr std::size_t kShortestReference = 25;

    /// contracts: kept, not owned; without one every computation finds no symbol.
    explicit SeasonalStudy(const SeasonalContractSource* contracts = nullptr);
    void SetContractSource(const SeasonalContractSource* contracts) { contracts_ = contracts; }

    /// Empties the years, the normalised closes, the month starts and every result.
    void Reset();

    /// Gathers the past contracts of the key's month and computes every result.
    /// Returns 0 when all 25 past years were used (or the work stopped for an
    /// unforeseen reason, with what was loaded); -i when the contract of past
    /// year i (1 to 24) cannot be found or read, i years used; -300 when not
    /// even the first past year can; -100 - i or -200 - i when year i stopped
    /// the study with a message (posted as "Seasonal Error"). Year counts
    /// outside 0 to 25 are held there.
    int Compute(const orva::marketdata::ContractKey& key, int seasonalYears1, int seasonalYears2, int historicalYears1,
                int historicalYears2, bool weight1, bool weight2, int probabilityYears, bool scaleLastYear);

    /// Year 0 is the reference; the others are aligned on it.
    int LoadYear(const orva::marketdata::VContractMonthFutures& contract, int yearIndex);
    /// -100 (with the message) for a contract of 25 records or fewer.
    int LoadReferenceYear(const orva::marketdata::VContractMonthFutures& contract);
    /// Lays a past contract's closes on the reference axis month by month;
    /// -100 without records, -200 when its end month cannot be matched.
    int AlignYear(const orva::marketdata::VContractMonthFutures& contract, int yearIndex);
    void ComputeSeasonalAverages(bool scaleLastYear);
    void ComputeHistoricalAverages(int years1, int years2, bool weight1, bool weight2);
    void ComputeUpDownCounts(int years);

    std::size_t GetDayCount() const { return days_; }
    const std::vector<std::size_t>& GetMonthStarts() const { return monthStarts_; }
    int GetYearsLoaded() const { return yearsLoaded_; }
    const std::vector<SeasonalDay>& GetYear(int k) const { return years_.at(static_cast<std::size_t>(k)); }
    const std::vector<float>& GetNormalised(int k) const { return normalised_.at(static_cast<std::size_t>(k)); }
    const std::vector<float>& GetSeasonalAverage1() const { return seasonal1_; }
    const std::vector<float>& GetSeasonalAverage2() const { return seasonal2_; }
    const std::vector<float>& GetHistoricalAverage1() const { return historical1_; }
    const std::vector<float>& GetHistoricalAverage2() const { return historical2_; }
    const std::vector<std::int32_t>& GetUpCounts() const { return up_; }
    const std::vector<std::int32_t>& GetDownCounts() const { return down_; }
    int GetSeasonalYears1() const { return seasonalYears1_; }
    int GetSeasonalYears2() const { return seasonalYears2_; }
    /// The years of the up and down counts; -1 until computed.
    int GetProbabilityYears() const { return probabilityYears_; }
    const orva::marketdata::ContractKey& GetKey() const { return key_; }
    /// The text of the last problem.
    const std::string& GetMessage() const { return message_; }

private:
    void ComputeResults(bool scaleLastYear, int historicalYears1, int historicalYears2, bool weight1, bool weight2,
                        int probabilityYears);
    void PostMessage() const;

    const SeasonalContractSource* contracts_;
    std::size_t days_ = 0;
    std::vector<std::size_t> monthStarts_;
    std::array<std::vector<SeasonalDay>, kMaxYears> years_;
    std::array<std::vector<float>, kMaxYears> normalised_;
    std::vector<float> seasonal1_, seasonal2_, historical1_, historical2_;
    std::vector<std::int32_t> up_, down_;
    int yearsLoaded_ = 0;
    int seasonalYears1_ = 0, seasonalYears2_ = 0;
    int probabilityYears_ = -1;
    orva::marketdata::ContractKey key_;
    std::string message_;
};

}  // namespace orva::indicators

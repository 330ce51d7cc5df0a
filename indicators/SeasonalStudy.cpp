/*
 * Turns a run of past contracts into per-day statistics that share one day index. Compute asks the
 * contract source for one year after another, newest first. Year 0 fixes the number of days and
 * the month starts, and AlignYear then writes each older year into a vector of that same length.
 * The three result steps read only those vectors and the count of loaded years, so they must run
 * after loading. A year that fails to load ends the gathering, and the years before it still give
 * results.
 */
#include "indicators/SeasonalStudy.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::indicators {

namespace {

int MonthOf(const orva::marketdata::VDate& date) {
    int y = 0, m = 0, d = 0;
    date.GetYmd(y, m, d);
    return m;
}

int YearOf(const orva::marketdata::VDate& date) {
    int y = 0, m = 0, d = 0;
    date.GetYmd(y, m, d);
    return y;
}

SeasonalDay DayOf(const orva::marketdata::VDataRecInterval& record) {
    return SeasonalDay{record.GetDate(), record.GetClose()};
}

// Text beyond 511 characters is cut off. Formats with a single %d simply leave b unused.
std::string Format(const char* format, const std::string& name, int a, int b = 0) {
    char text[512];
    std::snprintf(text, sizeof text, format, name.c_str(), a, b);
    return text;
}

}  // namespace

SeasonalStudy::SeasonalStudy(const SeasonalContractSource* contracts) : contracts_(contracts) {}

// The year counts, the key and the last message survive a reset, which lets Compute store its
// clamped counts before calling this.
void SeasonalStudy::Reset() {
    days_ = 0;
    monthStarts_.clear();
    for (auto& y : years_) y.clear();
    for (auto& n : normalised_) n.clear();
    seasonal1_.clear();
    seasonal2_.clear();
    historical1_.clear();
    historical2_.clear();
    up_.clear();
    down_.clear();
    yearsLoaded_ = 0;
}

int SeasonalStudy::Compute(const orva::marketdata::ContractKey& key, int seasonalYears1, int seasonalYears2,
                           int historicalYears1, int historicalYears2, bool weight1, bool weight2,
                           int probabilityYears, bool scaleLastYear) {
    seasonalYears1_ = std::clamp(seasonalYears1, 0, kMaxYears);
    seasonalYears2_ = std::clamp(seasonalYears2, 0, kMaxYears);
    key_ = key;
    Reset();
    auto results = [&] {
        ComputeResults(scaleLastYear, historicalYears1, historicalYears2, weight1, weight2, probabilityYears);
    };
    try {
        // The contract code: the year in decimal, then the rest (the month letter).
        const std::string& code = key.GetContractCode();
        // At most six digits are taken, so std::stoi cannot overflow. "2013Z" splits into 2013 and
        // "Z"; a code without leading digits gives year 0.
        std::size_t digits = 0;
        while (digits < code.size() && digits < 6 && std::isdigit(static_cast<unsigned char>(code[digits]))) ++digits;
        const int year = digits == 0 ? 0 : std::stoi(code.substr(0, digits));
        const std::string rest = code.substr(digits);
        // A failure here or in CheckSymbol goes to the outer catch, so an unknown symbol ends with
        // return code 0 and no years loaded.
        ORVA_REQUIRE(contracts_ != nullptr, "Symbol for id not found");
        contracts_->CheckSymbol(key.GetSymbolId());

        for (int i = 0; i < kMaxYears; ++i) {
            // The key's own year is not used: for "2013Z" the first code asked for is "2012Z",
            // then "2011Z".
            const std::string pastCode = std::to_string(year - 1 - i) + rest;
            int loaded;
            // The inner try also covers LoadYear, so an exception while aligning counts as the end
            // of the history, just like a missing contract.
            try {
                const orva::marketdata::FuturesDataHandle contract =
                    contracts_->FindContract(key.GetSymbolId(), pastCode);
                ORVA_REQUIRE(contract, "Not found");
                loaded = LoadYear(*contract, i);
            } catch (const std::exception&) {
                // The normal end of the available history: the year before the oldest held is not found.
                if (i == 0) return -300;
                seasonalYears1_ = std::min(seasonalYears1_, i);
                seasonalYears2_ = std::min(seasonalYears2_, i);
                results();
                return -i;
            }
            // The failing year is not yet counted in yearsLoaded_, so its partly filled vector
            // stays out of the results. The code combines reason and year: -200 at i = 3 returns
            // -203.
            if (loaded < 0) {
                PostMessage();
                if (yearsLoaded_ >= 1) results();
                return loaded - i;
            }
            ++yearsLoaded_;
        }
    } catch (const std::exception& e) {
        // Anything unforeseen ends the work with what was loaded.
        orva::platform::LogOnceLine() << "Seasonal study of " << key.BuildTextA() << ": stopped after " << yearsLoaded_
                                      << " years: " << e.what();
    }
    results();
    return 0;
}

void SeasonalStudy::ComputeResults(bool scaleLastYear, int historicalYears1, int historicalYears2, bool weight1,
                                   bool weight2, int probabilityYears) {
    // The averages index the years and divide by these counts, so they may not exceed the years
    // loaded. Not every path into this method has lowered them already.
    seasonalYears1_ = std::min(seasonalYears1_, yearsLoaded_);
    seasonalYears2_ = std::min(seasonalYears2_, yearsLoaded_);
    ComputeSeasonalAverages(scaleLastYear);
    ComputeHistoricalAverages(historicalYears1, historicalYears2, weight1, weight2);
    ComputeUpDownCounts(probabilityYears);
}

void SeasonalStudy::PostMessage() const {
    platform::PostMessageBox(platform::ThreadMessage(L"Seasonal Error", platform::Utf8ToWide(message_)));
}

// Year 0 has to be loaded first, because AlignYear relies on the day count, the month starts and
// the last date it leaves behind.
int SeasonalStudy::LoadYear(const orva::marketdata::VContractMonthFutures& contract, int yearIndex) {
    if (yearIndex == 0) return LoadReferenceYear(contract);
    return AlignYear(contract, yearIndex);
}

int SeasonalStudy::LoadReferenceYear(const orva::marketdata::VContractMonthFutures& contract) {
    const auto& records = contract.GetRecords();
    const std::size_t n = records.size();
    if (n <= kShortestReference) {
        message_ = contract.GetName() + " :: " + std::to_string(n) +
                   "\nThis contract is too short to calculate any\nSeasonal/Historical studies.";
        // A zero day count makes AlignYear refuse any later year until a valid reference is
        // loaded.
        days_ = 0;
        return -100;
    }
    days_ = n;
    years_[0].clear();
    for (const auto& r : records) years_[0].push_back(DayOf(r));
    // A month starts at day 0 and wherever the month differs from the day before.
    monthStarts_.assign(1, 0);
    for (std::size_t j = 1; j < n; ++j)
        if (MonthOf(years_[0][j].date) != MonthOf(years_[0][j - 1].date)) monthStarts_.push_back(j);
    return 0;
}

// Walks backward from the end of both calendars, with g as the record, d as the axis day and p as
// the axis month. Working month by month keeps differing numbers of trading days from adding up to
// a drift.
int SeasonalStudy::AlignYear(const orva::marketdata::VContractMonthFutures& contract, int k) {
    const auto& R = contract.GetRecords();
    const std::int64_t b = static_cast<std::int64_t>(R.size());
    if (b < 1 || days_ == 0 || k < 1 || k >= kMaxYears) {
        message_ = Format("%s :: %d\nNumber of days is zero or negative.", contract.GetName(), static_cast<int>(b));
        return -100;
    }
    const std::int64_t N = static_cast<std::int64_t>(days_);
    std::vector<SeasonalDay>& year = years_[static_cast<std::size_t>(k)];
    // Days that no step below reaches keep a close of 0.
    year.assign(days_, SeasonalDay{});
    auto start = [&](std::int64_t p) { return static_cast<std::int64_t>(monthStarts_[static_cast<std::size_t>(p)]); };
    auto put = [&](std::int64_t day, std::int64_t g) { year[static_cast<std::size_t>(day)] = DayOf(R[static_cast<std::size_t>(g)]); };
    auto month = [&](std::int64_t g) { return MonthOf(R[static_cast<std::size_t>(g)].GetDate()); };

    const orva::marketdata::VDate& last = years_[0].back().date;
    const int refYear = YearOf(last), refMonth = MonthOf(last);
    std::int64_t d = N - 1, g = b - 1, p = static_cast<std::int64_t>(monthStarts_.size()) - 1;
    int lastSeen = month(g);

    if (month(g) != refMonth) {
        if (YearOf(R[static_cast<std::size_t>(g)].GetDate()) == refYear - k && month(g) < refMonth) {
            // The contract stopped early: its last close fills the reference's last month.
            for (std::int64_t day = start(p); day < N; ++day) put(day, g);
            // The last month is done, so the walk goes on from the month before it. lastSeen
            // already equals the month of record g, so no month change is seen on the first step.
            d = start(p) - 1;
            --p;
        } else {
            // It ran on past the reference's end month: step back to that month.
            while (month(g) != refMonth && g > 0) --g;
            if (month(g) != refMonth) {
                message_ = Format(
                    "[ ERROR ]\nContract end month (%s %d ) differs from top contract (%d)\nBack-stepping to avoid "
                    "error failed.",
                    contract.GetName(), month(g), refMonth);
                return -200;
            }
            // The walk starts inside the end month, so that month is filled from its end.
            lastSeen = refMonth;
        }
    }

    // Stays at -1 if the walk places nothing, and the fill after the loop then does nothing.
    std::int64_t lastFilled = -1;
    while (g >= 0 && d >= 0 && p >= 0) {
        // Record g is now the last of the earlier month, so g + 1 is the first of the month just
        // left. Up to 13 days are rewritten from there: with December records 22 to 30 on axis
        // days 20 to 29, the backward walk fills days 29 to 21, then days 20 to 28 take records 22
        // to 30 and day 29 keeps record 30.
        if (month(g) != lastSeen) {
            // The walk has just left month p: fill its start forward.
            for (std::int64_t t = 0; t <= 12 && g + t + 1 < b && start(p) + t < N; ++t) put(start(p) + t, g + t + 1);
            // Puts d on the last day of the preceding month, whether the month left had more or
            // fewer records than the axis. For the first month start(p) - 1 is -1, and the lower
            // bound keeps the index valid for the put below.
            d = std::max<std::int64_t>(start(p) - 1, 0);
            --p;
        }
        put(d, g);
        lastSeen = month(g);
        lastFilled = d;
        // When record, day and month run out together, no month change follows to trigger the
        // forward fill, so it happens here, starting at record 1. On identical calendars days 0 to
        // 12 take records 1 to 13.
        if (g == 0 && d == 0 && p == 0) {
            for (std::int64_t t = 0; t <= 12 && t + 1 < b && start(0) + t < N; ++t) put(start(0) + t, t + 1);
            --p;
        }
        --d;
        --g;
    }
    // If the records run out before the axis does, the earlier days repeat the entry on the last
    // day the walk reached.
    for (std::int64_t day = 0; day < lastFilled; ++day)
        year[static_cast<std::size_t>(day)] = year[static_cast<std::size_t>(lastFilled)];
    return 0;
}

void SeasonalStudy::ComputeSeasonalAverages(bool scaleLastYear) {
    const std::size_t N = days_;
    // Slots of years that were not loaded keep -1 on every day.
    for (auto& n : normalised_) n.assign(N, -1.0f);
    seasonal1_.assign(N, -1.0f);
    seasonal2_.assign(N, -1.0f);
    if (N == 0) return;
    // The window: the whole axis, or its last twelve calendar months.
    const std::size_t K = monthStarts_.size();
    // With 15 month starts the window begins at monthStarts_[3]. Days before it are scaled by the
    // window's range too, so they can fall outside 0 to 1.
    const std::size_t from = scaleLastYear && K >= 12 ? monthStarts_[K - 12] : 0;
    constexpr double kLargest = std::numeric_limits<float>::max();

    for (int y = 0; y < yearsLoaded_; ++y) {
        const std::vector<SeasonalDay>& year = years_[static_cast<std::size_t>(y)];
        double high = 0.0, low = kLargest;
        for (std::size_t j = from; j < N; ++j) {
            high = std::max<double>(high, year[j].close);
            low = std::min<double>(low, year[j].close);
        }
        for (std::size_t j = 0; j < N; ++j) {
            const double c = year[j].close;
            // With a window low of 40 and high of 60, a close of 45 gives 0.25. A flat year would
            // divide by zero, so it is set to 0.
            normalised_[static_cast<std::size_t>(y)][j] =
                c == 0.0 || high == low ? 0.0f : static_cast<float>((c - low) / (high - low));
        }
    }
    auto average = [&](std::vector<float>& out, int count) {
        for (std::size_t j = 0; j < N; ++j) {
            double sum = 0.0;
            for (int y = 0; y < count; ++y) sum += normalised_[static_cast<std::size_t>(y)][j];
            out[j] = count == 0 ? 0.0f : static_cast<float>(sum / count);
        }
        // Rescaled to 0..1 over the window; a flat window keeps its level
        // (both averages the same way).
        double high = 0.0, low = kLargest;
        for (std::size_t j = from; j < N; ++j) {
            high = std::max<double>(high, out[j]);
            low = std::min<double>(low, out[j]);
        }
        // Makes the divisor 1 when all averages in the window are equal, so those days come out as
        // 0.
        if (high == low) high += 1.0;
        for (std::size_t j = 0; j < N; ++j) out[j] = static_cast<float>((out[j] - low) / (high - low));
    };
    average(seasonal1_, seasonalYears1_);
    average(seasonal2_, seasonalYears2_);
}

void SeasonalStudy::ComputeHistoricalAverages(int years1, int years2, bool weight1, bool weight2) {
    const std::size_t N = days_;
    historical1_.assign(N, 0.0f);
    historical2_.assign(N, 0.0f);
    auto average = [&](std::vector<float>& out, int count, bool weighted) {
        // Clamped here as well, so the method can be called on its own with other counts after the
        // years are loaded.
        count = std::clamp(count, 0, yearsLoaded_);
        for (std::size_t j = 0; j < N; ++j) {
            double sum = 0.0, closes = 0.0, weights = 0.0;
            for (int y = 0; y < count; ++y) {
                const double c = years_[static_cast<std::size_t>(y)][j].close;
                const double w = weighted ? static_cast<double>(count - y) : 1.0;  // the latest year weighs most
                sum += w * c;
                closes += c;
                weights += w;
            }
            // Closes of 10, 20 and 30 from newest to oldest give (3*10 + 2*20 + 1*30) / 6 = 16.67
            // weighted and 20 plain. The value -1 marks a day without an average: no years were
            // asked for, or the closes do not add up to more than 0.
            out[j] = weights > 0.0 && closes > 0.0 ? static_cast<float>(sum / weights) : -1.0f;
        }
    };
    average(historical1_, years1, weight1);
    average(historical2_, years2, weight2);
}

void SeasonalStudy::ComputeUpDownCounts(int years) {
    const std::size_t N = days_;
    up_.assign(N, 0);
    down_.assign(N, 0);
    probabilityYears_ = std::clamp(years, 0, yearsLoaded_);
    // Day 0 has no day before it and keeps both counts at 0. An unchanged close counts in neither
    // direction, so up and down together can be less than probabilityYears_.
    for (std::size_t j = 1; j < N; ++j)
        for (int y = 0; y < probabilityYears_; ++y) {
            const std::vector<SeasonalDay>& year = years_[static_cast<std::size_t>(y)];
            if (year[j].close > year[j - 1].close) ++up_[j];
            else if (year[j].close < year[j - 1].close) ++down_[j];
        }
}

}  // namespace orva::indicators

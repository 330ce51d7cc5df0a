// The seasonal study on contract months of past years built in memory:
// alignment of each year on the reference axis worked by hand, the averages
// recomputed independently from the aligned closes, the 25-year limit and the
// return codes with their posted messages.
#include "indicators/SeasonalStudy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Prompt.h"
#include "platform/UiHost.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"
#include "testsupport/FakeUiHost.h"

namespace orva::indicators {
namespace {

using orva::marketdata::FuturesDataHandle;

/// Every weekday from `from` to `to` (yyyymmdd, both included).
std::vector<std::int32_t> Weekdays(std::int32_t from, std::int32_t to) {
    using namespace std::chrono;
    auto day = [](std::int32_t d) {
        return sys_days{year{d / 10000} / month{unsigned(d / 100 % 100)} / std::chrono::day{unsigned(d % 100)}};
    };
    std::vector<std::int32_t> out;
    for (sys_days d = day(from); d <= day(to); d += days{1}) {
        const weekday w{d};
        if (w == Saturday || w == Sunday) continue;
        const year_month_day ymd{d};
        out.push_back(int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day())));
    }
    return out;
}

/// A December contract of `year` with one record per date; close(j) gives record j's close.
FuturesDataHandle Contract(int year, const std::vector<std::int32_t>& dates,
                           const std::function<double(std::size_t)>& close) {
    auto c = std::make_shared<orva::marketdata::VContractMonthFutures>(nullptr, year, 12);
    for (std::size_t j = 0; j < dates.size(); ++j) {
        orva::marketdata::VDataRecInterval r(orva::marketdata::VDate::FromYyyymmdd(dates[j]));
        r.SetClose(static_cast<float>(close(j)));
        c->GetRecords().push_back(r);
    }
    return c;
}

class FakeContracts : public SeasonalContractSource {
public:
    void CheckSymbol(std::int32_t id) const override {
        if (id != 7) throw std::runtime_error("Symbol for id not found");
    }
    FuturesDataHandle FindContract(std::int32_t, const std::string& code) const override {
        asked.push_back(code);
        auto it = contracts.find(code);
        if (it == contracts.end()) throw std::runtime_error("Not found");
        return it->second;
    }
    std::map<std::string, FuturesDataHandle> contracts;
    mutable std::vector<std::string> asked;
};

/// A main window for the posted messages, with a prompter recording them.
struct MessageCapture {
    orva::test::FakeUiHost host;
    orva::test::ScopedGlobal installed{&platform::SetUiHost, &host};
    orva::test::FakePrompter prompter;
};

// The reference (2012Z): weekdays 5 to 30 November (20) and 3 to 14 December
// (10), N = 30, month starts 0 and 20.
std::vector<std::int32_t> ReferenceDates() { return Weekdays(20121105, 20121214); }

TEST(SeasonalStudy, AlignmentOfPastYearsWorkedByHand) {
    SeasonalStudy s;
    auto reference = Contract(2012, ReferenceDates(), [](std::size_t j) { return 500 + j; });
    ASSERT_EQ(s.LoadYear(*reference, 0), 0);
    ASSERT_EQ(s.GetDayCount(), 30u);
    EXPECT_EQ(s.GetMonthStarts(), (std::vector<std::size_t>{0, 20}));

    struct Case {
        std::string name;
        int k;
        FuturesDataHandle contract;
        std::function<double(std::size_t)> want;  // the close of each axis day
    } cases[] = {
        // 22 November records (1st to 30th, 2011) and 9 December ones (1st to
        // 13th): December is filled backward from the axis's last day and then
        // forward from its first day (days 20 to 28 take records 22 to 30, day
        // 29 keeps record 30); November backward from day 19 (record 21), so
        // day j takes record j + 2.
        {"one November day more, one December day less", 1,
         Contract(2011, Weekdays(20111101, 20111213), [](std::size_t g) { return 1000 + g; }),
         [](std::size_t j) { return j < 20 ? 1000.0 + j + 2 : j < 29 ? 1000.0 + 22 + (j - 20) : 1030.0; }},
        // Stopped early, at the end of November 2010 (22 records): its last
        // close fills the axis's December; day j of November takes record j + 2.
        {"stopped in the month before", 2,
         Contract(2010, Weekdays(20101101, 20101130), [](std::size_t g) { return 2000 + g; }),
         [](std::size_t j) { return j < 20 ? 2000.0 + j + 2 : 2021.0; }},
        // Ran on into January 2010: the walk steps back to 31 December and
        // fills December from there; November (21 records) takes record j + 1,
        // December's first ten days records 21 to 30 (its first records).
        {"ran on past the end month", 3,
         Contract(2009, Weekdays(20091102, 20100108), [](std::size_t g) { return 3000 + g; }),
         [](std::size_t j) { return j < 20 ? 3000.0 + j + 1 : 3000.0 + 21 + (j - 20); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(s.LoadYear(*c.contract, c.k), 0) << c.name;
        const std::vector<SeasonalDay>& year = s.GetYear(c.k);
        ASSERT_EQ(year.size(), 30u) << c.name;
        for (std::size_t j = 0; j < 30; ++j) EXPECT_EQ(year[j].close, c.want(j)) << c.name << " day " << j;
    }
    // The first month's start is filled forward from the second record on.
    auto same = Contract(2008, ReferenceDates(), [](std::size_t g) { return 4000 + g; });
    ASSERT_EQ(s.LoadYear(*same, 4), 0);
    for (std::size_t j = 0; j < 30; ++j)
        EXPECT_EQ(s.GetYear(4)[j].close, j <= 12 ? 4000.0 + j + 1 : 4000.0 + j) << "identical calendar, day " << j;
}

TEST(SeasonalStudy, LoadingFailuresAndTheirMessages) {
    SeasonalStudy s;
    struct Case {
        std::string name;
        int k;
        FuturesDataHandle contract;
        int code;
        std::string message;
    } cases[] = {
        {"reference of 25 records", 0, Contract(2012, Weekdays(20121105, 20121207), [](std::size_t) { return 1.0; }),
         -100, "2012Z :: 25\nThis contract is too short to calculate any\nSeasonal/Historical studies."},
        {"past year without records", 1, Contract(2011, {}, [](std::size_t) { return 1.0; }), -100,
         "2011Z :: 0\nNumber of days is zero or negative."},
        {"end month never met", 2, Contract(2010, Weekdays(20110103, 20110225), [](std::size_t) { return 1.0; }),
         -200, "[ ERROR ]\nContract end month (2010Z 1 ) differs from top contract (12)\nBack-stepping to avoid error failed."},
    };
    auto reference = Contract(2012, ReferenceDates(), [](std::size_t j) { return 500 + j; });
    for (const Case& c : cases) {
        if (c.k > 0) { ASSERT_EQ(s.LoadYear(*reference, 0), 0); }
        EXPECT_EQ(s.LoadYear(*c.contract, c.k), c.code) << c.name;
        EXPECT_EQ(s.GetMessage(), c.message) << c.name;
    }
    // 26 records are enough for a reference.
    auto enough = Contract(2012, Weekdays(20121105, 20121210), [](std::size_t) { return 1.0; });
    EXPECT_EQ(s.LoadYear(*enough, 0), 0);
    EXPECT_EQ(s.GetDayCount(), 26u);
}

/// December contracts of the years given, each on the reference calendar
/// shifted to its year, closes from close(year, record).
FakeContracts Years(int from, int to, const std::function<double(int, std::size_t)>& close) {
    FakeContracts f;
    for (int y = from; y <= to; ++y) {
        std::vector<std::int32_t> dates;
        for (std::int32_t d : ReferenceDates()) dates.push_back(d - (2012 - y) * 10000);
        f.contracts[std::to_string(y) + "Z"] = Contract(y, Weekdays(dates.front(), dates.back()),
                                                        [=](std::size_t j) { return close(y, j); });
    }
    return f;
}

orva::marketdata::ContractKey Key2013Z() { return orva::marketdata::ContractKey(7, "2013Z"); }

TEST(SeasonalStudy, FourPastYearsAveragedIndependently) {
    // Contracts of 2009 to 2012: the one of 2008 (past year 4) is missing.
    const FakeContracts source = Years(2009, 2012, [](int y, std::size_t j) {
        return 100 + (y % 7) * std::sin(0.3 * double(j) + y) + double(j) * (y - 2008) * 0.1;
    });
    SeasonalStudy s(&source);
    const int code = s.Compute(Key2013Z(), 10, 2, 3, 4, true, false, 20, false);
    EXPECT_EQ(code, -4);
    EXPECT_EQ(s.GetYearsLoaded(), 4);
    EXPECT_EQ(source.asked, (std::vector<std::string>{"2012Z", "2011Z", "2010Z", "2009Z", "2008Z"}));
    EXPECT_EQ(s.GetSeasonalYears1(), 4);  // 10 asked, four available
    EXPECT_EQ(s.GetSeasonalYears2(), 2);
    EXPECT_EQ(s.GetProbabilityYears(), 4);
    const std::size_t N = s.GetDayCount();
    ASSERT_EQ(N, 30u);

    // Normalised closes, seasonal averages rescaled to 0..1, historical
    // averages (weighted and plain) and the counts, from the aligned closes.
    std::vector<std::vector<double>> norm(4, std::vector<double>(N));
    for (int y = 0; y < 4; ++y) {
        double hi = 0, lo = 1e30;
        for (std::size_t j = 0; j < N; ++j) {
            hi = std::max<double>(hi, s.GetYear(y)[j].close);
            lo = std::min<double>(lo, s.GetYear(y)[j].close);
        }
        for (std::size_t j = 0; j < N; ++j) norm[y][j] = (s.GetYear(y)[j].close - lo) / (hi - lo);
    }
    auto seasonal = [&](int years) {
        std::vector<double> a(N);
        for (std::size_t j = 0; j < N; ++j) {
            for (int y = 0; y < years; ++y) a[j] += norm[y][j];
            a[j] /= years;
        }
        const double hi = *std::max_element(a.begin(), a.end()), lo = *std::min_element(a.begin(), a.end());
        for (double& v : a) v = (v - lo) / (hi - lo);
        return a;
    };
    const std::vector<double> s1 = seasonal(4), s2 = seasonal(2);
    for (std::size_t j = 0; j < N; ++j) {
        EXPECT_NEAR(s.GetSeasonalAverage1()[j], s1[j], 1e-5) << j;
        EXPECT_NEAR(s.GetSeasonalAverage2()[j], s2[j], 1e-5) << j;
        double weighted = 0, plain = 0;
        for (int y = 0; y < 3; ++y) weighted += (3 - y) * s.GetYear(y)[j].close;
        for (int y = 0; y < 4; ++y) plain += s.GetYear(y)[j].close;
        EXPECT_NEAR(s.GetHistoricalAverage1()[j], weighted / 6, 1e-3) << j;
        EXPECT_NEAR(s.GetHistoricalAverage2()[j], plain / 4, 1e-3) << j;
        int up = 0, down = 0;
        for (int y = 0; j > 0 && y < 4; ++y) {
            up += s.GetYear(y)[j].close > s.GetYear(y)[j - 1].close;
            down += s.GetYear(y)[j].close < s.GetYear(y)[j - 1].close;
        }
        EXPECT_EQ(s.GetUpCounts()[j], up) << j;
        EXPECT_EQ(s.GetDownCounts()[j], down) << j;
    }
    EXPECT_EQ(s.GetUpCounts()[0], 0);
    EXPECT_EQ(s.GetDownCounts()[0], 0);
}

TEST(SeasonalStudy, HistoricalAveragesOfConstantYears) {
    // Closes 10, 20 and 30 for past years 0, 1 and 2 (2012, 2011, 2010).
    const FakeContracts source = Years(2010, 2012, [](int y, std::size_t) { return 10.0 * (2013 - y); });
    SeasonalStudy s(&source);
    EXPECT_EQ(s.Compute(Key2013Z(), 3, 3, 3, 3, true, false, 3, true), -3);
    for (std::size_t j = 0; j < s.GetDayCount(); ++j) {
        EXPECT_NEAR(s.GetHistoricalAverage1()[j], (3 * 10 + 2 * 20 + 1 * 30) / 6.0, 1e-5) << j;
        EXPECT_NEAR(s.GetHistoricalAverage2()[j], 20.0, 1e-5) << j;
        // Flat years normalise to 0; both flat averages stay at 0.
        EXPECT_EQ(s.GetSeasonalAverage1()[j], 0.0f) << j;
        EXPECT_EQ(s.GetSeasonalAverage2()[j], 0.0f) << j;
        EXPECT_EQ(s.GetUpCounts()[j] + s.GetDownCounts()[j], 0) << j;
    }
    // Historical years 0: every day -1.
    s.ComputeHistoricalAverages(0, 2, false, true);
    EXPECT_EQ(s.GetHistoricalAverage1()[5], -1.0f);
    EXPECT_NEAR(s.GetHistoricalAverage2()[5], (2 * 10 + 1 * 20) / 3.0, 1e-5);
}

TEST(SeasonalStudy, ZeroClosesNormaliseToZeroAndHaveNoHistoricalAverage) {
    // Both years close at 0 on 12 December, which lands on axis day 27 in
    // both (the eighth December record from the axis's December start).
    FakeContracts source;
    for (int y : {2011, 2012}) {
        const std::vector<std::int32_t> dates = Weekdays(y * 10000 + 1105, y * 10000 + 1214);
        source.contracts[std::to_string(y) + "Z"] =
            Contract(y, dates, [&](std::size_t j) { return dates[j] % 10000 == 1212 ? 0.0 : 50.0 + j; });
    }
    SeasonalStudy s(&source);
    EXPECT_EQ(s.Compute(Key2013Z(), 2, 2, 2, 2, false, false, 2, false), -2);
    const std::size_t zeroDay = 27;
    ASSERT_EQ(s.GetYear(0)[zeroDay].close, 0.0f);
    ASSERT_EQ(s.GetYear(1)[zeroDay].close, 0.0f);
    EXPECT_EQ(s.GetNormalised(0)[zeroDay], 0.0f);
    EXPECT_EQ(s.GetNormalised(1)[zeroDay], 0.0f);
    EXPECT_EQ(s.GetHistoricalAverage1()[zeroDay], -1.0f);
    EXPECT_GT(s.GetHistoricalAverage1()[zeroDay - 1], 0.0f);
    EXPECT_EQ(s.GetNormalised(5)[zeroDay], -1.0f);  // a year not loaded
}

TEST(SeasonalStudy, TwentyFiveYearsAtMost) {
    const FakeContracts source = Years(1980, 2012, [](int y, std::size_t j) { return y + double(j); });
    SeasonalStudy s(&source);
    EXPECT_EQ(s.Compute(Key2013Z(), 30, 40, 30, 99, false, true, 50, true), 0);
    EXPECT_EQ(s.GetYearsLoaded(), 25);
    EXPECT_EQ(source.asked.size(), 25u);
    EXPECT_EQ(source.asked.back(), "1988Z");
    EXPECT_EQ(s.GetSeasonalYears1(), 25);
    EXPECT_EQ(s.GetProbabilityYears(), 25);
    // Every year rises on every day but the month switches.
    EXPECT_EQ(s.GetUpCounts()[10], 25);
}

TEST(SeasonalStudy, ReturnCodesAndPostedMessages) {
    auto withReference = [](FakeContracts f, int k, FuturesDataHandle bad) {
        f.contracts[std::to_string(2012 - k) + "Z"] = bad;
        return f;
    };
    const FakeContracts good = Years(2005, 2012, [](int y, std::size_t j) { return y + double(j); });
    struct Case {
        std::string name;
        FakeContracts source;
        std::int32_t symbol;
        int code, years;
        std::size_t messages;
    } cases[] = {
        {"no first past year", Years(2005, 2011, [](int, std::size_t) { return 1.0; }), 7, -300, 0, 0},
        {"unknown symbol", good, 99, 0, 0, 0},
        {"short reference", withReference(good, 0, Contract(2012, Weekdays(20121105, 20121207),
                                                             [](std::size_t) { return 1.0; })),
         7, -100, 0, 1},
        {"past year 2 empty", withReference(good, 2, Contract(2010, {}, [](std::size_t) { return 1.0; })), 7, -102, 2,
         1},
        {"past year 3 unmatched", withReference(good, 3, Contract(2009, Weekdays(20100104, 20100226),
                                                                   [](std::size_t) { return 1.0; })),
         7, -203, 3, 1},
        {"history ends at past year 8", good, 7, -8, 8, 0},
    };
    for (const Case& c : cases) {
        MessageCapture capture;
        SeasonalStudy s(&c.source);
        EXPECT_EQ(s.Compute(orva::marketdata::ContractKey(c.symbol, "2013Z"), 10, 15, 3, 5, false, true, 20, true),
                  c.code)
            << c.name;
        EXPECT_EQ(s.GetYearsLoaded(), c.years) << c.name;
        ASSERT_EQ(capture.prompter.Count(), c.messages) << c.name;
        if (c.messages) {
            const platform::PromptRequest r = capture.prompter.Asked()[0];
            EXPECT_EQ(r.caption, L"Seasonal Error") << c.name;
            EXPECT_EQ(r.type, platform::kMbOk) << c.name;
            EXPECT_LE(r.text.size(), platform::kThreadMessageFieldChars) << c.name;
            EXPECT_EQ(r.text.substr(0, 5), std::wstring(s.GetMessage().begin(), s.GetMessage().begin() + 5)) << c.name;
        }
        // Results exist whenever a year was loaded.
        EXPECT_EQ(s.GetSeasonalAverage1().size(), c.years > 0 ? 30u : 0u) << c.name;
    }
    // Without a main window the message is dropped.
    MessageCapture capture;
    capture.host.mainWindow = false;
    const FakeContracts shortRef =
        withReference(good, 0, Contract(2012, Weekdays(20121105, 20121207), [](std::size_t) { return 1.0; }));
    SeasonalStudy s(&shortRef);
    EXPECT_EQ(s.Compute(Key2013Z(), 10, 15, 3, 5, false, true, 20, true), -100);
    EXPECT_EQ(capture.prompter.Count(), 0u);
    // Reset empties everything but the probability years.
    SeasonalStudy full(&good);
    full.Compute(Key2013Z(), 10, 15, 3, 5, false, true, 6, true);
    full.Reset();
    EXPECT_EQ(full.GetDayCount(), 0u);
    EXPECT_TRUE(full.GetSeasonalAverage1().empty());
    EXPECT_EQ(full.GetProbabilityYears(), 6);
}

TEST(SeasonalStudy, ScaleWindowIsTheLastTwelveMonths) {
    // A reference over fifteen calendar months (October 2011 to December
    // 2012): the scale window starts at the fourth month start (January 2012).
    FakeContracts source;
    source.contracts["2012Z"] = Contract(2012, Weekdays(20111003, 20121214), [](std::size_t j) { return 10.0 + j; });
    SeasonalStudy s(&source);
    s.Compute(Key2013Z(), 1, 1, 1, 1, false, false, 1, true);
    ASSERT_EQ(s.GetMonthStarts().size(), 15u);
    const std::size_t from = s.GetMonthStarts()[3], last = s.GetDayCount() - 1;
    // close(j) = 10 + j: normalised over the window from day `from`.
    EXPECT_NEAR(s.GetNormalised(0)[last], 1.0, 1e-6);
    EXPECT_NEAR(s.GetNormalised(0)[from], 0.0, 1e-6);
    EXPECT_NEAR(s.GetNormalised(0)[0], -double(from) / double(last - from), 1e-6);
    // Without the flag the whole axis.
    s.Compute(Key2013Z(), 1, 1, 1, 1, false, false, 1, false);
    EXPECT_NEAR(s.GetNormalised(0)[0], 0.0, 1e-6);
}

/// Past contracts read from a symbol's ".fut" file in a folder: each contract
/// month receives the file's records of its year and month.
class FolderContracts : public SeasonalContractSource {
public:
    FolderContracts(const std::string& folder, int id) : symbol_(nullptr, folder, id) {
        if (!symbol_.LoadFuturesIndex()) return;
        symbol_.OpenFuturesFile();
        std::vector<orva::marketdata::FuturesFileRecord> records;
        if (!symbol_.ReadFuturesRecords(records)) return;
        for (auto& [code, month] : symbol_.FuturesContracts())
            for (const orva::marketdata::FuturesFileRecord& r : records)
                if (r.year == month->GetYear() && r.month == month->GetMonth())
                    month->GetRecords().emplace_back(orva::marketdata::VDate::FromYyyymmdd(r.date), r);
    }
    void CheckSymbol(std::int32_t id) const override {
        if (id != symbol_.GetId()) throw std::runtime_error("Symbol for id not found");
    }
    FuturesDataHandle FindContract(std::int32_t, const std::string& code) const override {
        auto& contracts = const_cast<orva::marketdata::VSymbolFutures&>(symbol_).FuturesContracts();
        auto it = contracts.find(code);
        if (it == contracts.end()) throw std::runtime_error("Not found");
        return FuturesDataHandle(std::shared_ptr<void>(), it->second.get());  // the symbol keeps the month
    }

private:
    orva::marketdata::VSymbolFutures symbol_;
};

TEST(SeasonalStudy, PastContractsFromAFixtureFolder) {
    // The December contracts of 2009 to 2012 written to a ".fut" file, then
    // read back by a fresh symbol: the study gives what it gives on the same
    // contracts held in memory.
    auto close = [](int y, std::size_t j) { return 80.0 + (y - 2000) + 5.0 * std::sin(0.2 * double(j) * (y - 2007)); };
    const FakeContracts memory = Years(2009, 2012, close);
    orva::test::TempDir dir;
    {
        orva::marketdata::VSymbolFutures writer(nullptr, dir.Path().string(), 4242);
        for (const auto& [code, contract] : memory.contracts) {
            writer.FuturesContracts().emplace(orva::marketdata::MakeContractCode(contract->GetYear(), 12),
                                              std::make_unique<orva::marketdata::VContractMonthFutures>(&writer, contract->GetYear(), 12));
            for (const orva::marketdata::VDataRecInterval& r : contract->GetRecords()) {
                orva::marketdata::FuturesFileRecord f;
                f.date = r.GetDate().GetYyyymmdd();
                f.year = static_cast<std::int16_t>(contract->GetYear());
                f.month = 12;
                f.open = f.high = f.low = f.close = r.GetClose();
                f.volume = 100;
                writer.PendingFuturesRecords().push_back(f);
            }
        }
        writer.RaiseNewestFuturesTime(20121214);
        ASSERT_TRUE(writer.WriteFuturesFile());
    }
    const FolderContracts folder(dir.Path().string(), 4242);
    SeasonalStudy fromFiles(&folder), fromMemory(&memory);
    const orva::marketdata::ContractKey key(4242, "2013Z");
    const orva::marketdata::ContractKey memoryKey(7, "2013Z");
    EXPECT_EQ(fromFiles.Compute(key, 10, 2, 3, 4, true, false, 20, true), -4);
    EXPECT_EQ(fromMemory.Compute(memoryKey, 10, 2, 3, 4, true, false, 20, true), -4);
    ASSERT_EQ(fromFiles.GetYearsLoaded(), 4);
    ASSERT_EQ(fromFiles.GetDayCount(), 30u);
    EXPECT_EQ(fromFiles.GetSeasonalAverage1(), fromMemory.GetSeasonalAverage1());
    EXPECT_EQ(fromFiles.GetSeasonalAverage2(), fromMemory.GetSeasonalAverage2());
    EXPECT_EQ(fromFiles.GetHistoricalAverage1(), fromMemory.GetHistoricalAverage1());
    EXPECT_EQ(fromFiles.GetHistoricalAverage2(), fromMemory.GetHistoricalAverage2());
    EXPECT_EQ(fromFiles.GetUpCounts(), fromMemory.GetUpCounts());
    EXPECT_EQ(fromFiles.GetDownCounts(), fromMemory.GetDownCounts());
    // The reference's closes came through the file unchanged.
    for (std::size_t j = 0; j < 30; ++j) EXPECT_EQ(fromFiles.GetYear(0)[j].close, float(close(2012, j))) << j;
}

}  // namespace
}  // namespace orva::indicators

#pragma once
// Test helpers of the account: an in-memory futures symbol registered in the
// symbol database with one contract month whose bars the test writes, a fake
// book host with a current chart, and a sound player that counts.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Sound.h"
#include "trading/AccountHost.h"

namespace orva::trading::test {

/// A symbol (tick 0.1 unless given, 50 dollars a point, margins 1000
/// initial / 900 maintenance) and one contract month 2014H of it.
struct TestMonth {
    explicit TestMonth(int id, float tick = 0.1f) {
        orvadb::SymbolTerms terms;
        terms.id = id;
        terms.code = "TM" + std::to_string(id);
        terms.name = "Test month";
        terms.group = "GRAINS";
        terms.pointValue = 50;
        terms.tickSize = tick;
        terms.contractSize = 5000;
        terms.initialMargin = 1000;
        terms.maintenanceMargin = 900;
        auto s = std::make_shared<orvadb::VSymbolFutures>(nullptr, terms);
        symbol = s.get();
        orvadb::TheSymbolDatabase().AddSymbol(s, false);
        month = std::make_shared<orvadb::VContractMonthFutures>(symbol, 2014, 3);
    }
    orvadb::ContractKey Key() const { return orvadb::ContractKey(symbol->GetId(), month->GetName()); }
    orvadb::VDate Date(std::size_t i) const { return month->GetRecords().at(i).GetDate(); }
    /// Appends a bar on the next weekday (the first on Monday 3 March 2014).
    void Add(float open, float high, float low, float close) {
        auto& bars = month->GetRecords();
        orvadb::VDate d = bars.empty() ? orvadb::VDate::FromYmd(2014, 3, 3) : bars.back().GetDate() + 1;
        while (d.GetDayOfWeek() < 2) d += 1;
        orvadb::VDataRecInterval r(d);
        r.SetOpen(open);
        r.SetHigh(high);
        r.SetLow(low);
        r.SetClose(close);
        bars.push_back(r);
    }
    orvadb::VSymbolFutures* symbol;
    orvadb::FuturesDataHandle month;
};

class FakeChart : public AccountChart {
public:
    orvadb::ContractKey GetContractKey() const override { return key; }
    int FindBarByDate(const orvadb::VDate& date) const override {
        for (std::size_t i = 0; i < dates.size(); ++i)
            if (!(dates[i] < date)) return static_cast<int>(i);
        return -1;
    }
    orvadb::VDate GetBarDate(int index) const override { return dates.at(static_cast<std::size_t>(index)); }
    double GetPointValue() const override { return pointValue; }
    std::optional<double> GetParabolicSar(int index) const override {
        auto it = sar.find(index);
        return it == sar.end() ? std::nullopt : std::optional<double>(it->second);
    }
    std::optional<double> GetHerdTideStop(int index) const override {
        auto it = herdTide.find(index);
        return it == herdTide.end() ? std::nullopt : std::optional<double>(it->second);
    }

    orvadb::ContractKey key;
    std::vector<orvadb::VDate> dates;
    double pointValue = 50;
    std::map<int, double> sar, herdTide;
};

class FakeHost : public AccountHost {
public:
    const AccountChart* CurrentChart() const override { return hasChart ? &chart : nullptr; }
    std::optional<float> ChartCloseOnDate(const orvadb::ContractKey& key, const orvadb::VDate& date) const override {
        auto it = closes.find({key, date.GetDayNumber()});
        return it == closes.end() ? std::nullopt : std::optional<float>(it->second);
    }
    void UpdateViews(int hint) override { hints.push_back(hint); }
    void StopPlayback() override { ++playbackStops; }

    bool hasChart = true;
    FakeChart chart;
    std::map<std::pair<orvadb::ContractKey, int>, float> closes;
    std::vector<int> hints;
    int playbackStops = 0;
};

class CountingSound : public platform::SoundPlayer {
public:
    CountingSound() : previous_(platform::SetSoundPlayer(this)) {}
    ~CountingSound() override { platform::SetSoundPlayer(previous_); }
    void PlayAsync(const std::string& file) override { played.push_back(file); }
    std::vector<std::string> played;

private:
    platform::SoundPlayer* previous_;
};

}  // namespace orva::trading::test

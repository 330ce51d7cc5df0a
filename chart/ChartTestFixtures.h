#pragma once
// Test helpers: a futures symbol held in memory and a contract month of
// generated daily bars bound straight to a chart, and a settings store that
// lives for one test.
#include <cmath>
#include <memory>
#include <vector>

#include "chart/OrvaChart.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Registry.h"

namespace orva::chart::test {

inline orva::marketdata::SymbolTerms TestTerms(int id = 4242, float tick = 0.25f) {
    orva::marketdata::SymbolTerms terms;
    terms.id = id;
    terms.code = "ZC";
    terms.name = "Corn & Oats";
    terms.group = "GRAINS";
    terms.exchange = "CBOT";
    terms.units = "5000 bu";
    terms.ticUnits = "1/4 cent";
    terms.pointValue = 50;
    terms.tickSize = tick;
    terms.contractSize = 5000;
    terms.initialMargin = 1000;
    terms.maintenanceMargin = 900;
    return terms;
}

/// A symbol and one contract month whose bars the test writes directly.
struct MonthFixture {
    std::unique_ptr<orva::marketdata::VSymbolFutures> symbol;
    orva::marketdata::FuturesDataHandle month;

    explicit MonthFixture(const orva::marketdata::SymbolTerms& terms = TestTerms(), int year = 2014,
                          int monthOfYear = 12)
        : symbol(std::make_unique<orva::marketdata::VSymbolFutures>(nullptr, terms)),
          month(std::make_shared<orva::marketdata::VContractMonthFutures>(symbol.get(), year, monthOfYear)),
          terms_(terms),
          year_(year),
          monthOfYear_(monthOfYear) {}

    /// The same symbol and bars under `directory` (whose hedging switch puts a
    /// grain in cents mode), bound to `chart` again.
    void PlaceIn(orva::marketdata::SymbolDirectory* directory, OrvaChart& chart) {
        auto placed = std::make_unique<orva::marketdata::VSymbolFutures>(directory, terms_);
        auto placedMonth = std::make_shared<orva::marketdata::VContractMonthFutures>(placed.get(), year_, monthOfYear_);
        placedMonth->GetRecords() = month->GetRecords();
        const int type = chart.TYPE;
        month = placedMonth;
        BindTo(chart, type);
        symbol = std::move(placed);
    }

    std::vector<orva::marketdata::VDataRecInterval>& Records() { return month->GetRecords(); }

    /// Appends a bar.
    void Add(const orva::marketdata::VDate& date, float open, float high, float low, float close, float volume = 0,
             float openInterest = 0) {
        orva::marketdata::VDataRecInterval r(date);
        r.SetOpen(open);
        r.SetHigh(high);
        r.SetLow(low);
        r.SetClose(close);
        r.SetVolume(volume);
        r.SetOpenInterest(openInterest);
        Records().push_back(r);
    }

    /// `count` weekday bars from `first` with a wave on a slow trend; volumes and
    /// open interest vary with the bar.
    void AddWeekdayBars(int count, orva::marketdata::VDate first = orva::marketdata::VDate::FromYmd(2014, 1, 6)) {
        orva::marketdata::VDate d = first;
        for (int i = 0; i < count; ++i) {
            while (d.GetDayOfWeek() < 2) d += 1;  // skip Saturday and Sunday
            const float c = 400.0f + 0.2f * i + 15.0f * std::sin(i * 0.3f);
            const float o = c - 2.0f * std::cos(i * 0.7f);
            Add(d, o, std::max(o, c) + 1.5f + (i % 3), std::min(o, c) - 1.0f - (i % 2), c, 1000.0f + 37 * (i % 11),
                20000.0f + 13 * i);
            d += 1;
        }
    }

    /// Binds the month to a chart as its data, with the chart type given.
    void BindTo(OrvaChart& chart, int type = chart_type::kContractDaily) {
        chart.contractKey = orva::marketdata::ContractKey(symbol->GetId(), month->GetName());
        chart.TYPE = type;
        chart.futuresMonth = month;
        chart.engine.Bind(type == chart_type::kSpread);
        chart.signalFlags.resize(month->GetRecords().size());
    }

private:
    orva::marketdata::SymbolTerms terms_;
    int year_;
    int monthOfYear_;
};

}  // namespace orva::chart::test

// Binding a chart to its contract's bars, and the Quartz Nine study, which
// reads the following contract months of the chart's symbol.
#include <algorithm>
#include <stdexcept>

#include "chart/OrvaChart.h"
#include "chart/SeasonalLayout.h"
#include "indicators/SeasonalStudy.h"
#include "marketdata/SpreadNotation.h"
#include "marketdata/VContractMonthFuturesSpread.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "marketdata/VSymbolSpreads.h"
#include "platform/Error.h"
#include "settings/ProgSettings.h"

namespace orva::chart {

namespace {

namespace st = orva::settings;

// The value starts at 0, so a read that stores nothing yields 0.
std::int32_t ReadInt(int id) {
    std::int32_t value = 0;
    st::GetProgVal(id, &value, sizeof value);
    return value;
}

// Texts shorter than two characters give an empty suffix, because size() - 2 is unsigned and would
// wrap around. "2014KRT" gives "RT" and "$LW" gives "LW".
std::string Suffix(const std::string& text) { return text.size() < 2 ? std::string() : text.substr(text.size() - 2); }

/// The symbol database's futures symbol of an id (throws when the id is unknown or not a futures symbol).
orva::marketdata::VSymbolFutures& FuturesSymbol(int id) {
    // dynamic_cast gives null both for a null pointer and for a symbol of another kind, so one
    // check covers both.
    auto* symbol = dynamic_cast<orva::marketdata::VSymbolFutures*>(orva::marketdata::TheSymbolDatabase().GetSymbol(id));
    ORVA_REQUIRE(symbol != nullptr, "Symbol for id not found");
    return *symbol;
}

/// The past contract months of the seasonal study, from the symbol database.
class DatabaseContracts final : public orva::indicators::SeasonalContractSource {
public:
    // The symbol is looked up for its exception alone; the reference it returns is dropped.
    void CheckSymbol(std::int32_t symbolId) const override { FuturesSymbol(symbolId); }
    orva::marketdata::FuturesDataHandle FindContract(std::int32_t symbolId, const std::string& code) const override {
        return FuturesSymbol(symbolId).FindContract(code);
    }
};

}  // namespace

// The key and TYPE are set before any lookup, so they describe the requested chart even when the
// method returns false. The text's suffix picks the type, the type picks the source of the month,
// and true is returned only once a month with records is bound.
bool OrvaChart::LoadContractData(const orva::marketdata::ContractKey& key) {
    // Price columns converted from the earlier records are dropped before another month is bound.
    bars.Forget();
    contractKey = key;
    const std::string& text = contractKey.GetContractCode();
    const std::string suffix = Suffix(text);
    // A negative field means "not set" and takes its default from the settings; a value of 0 or
    // more that is already there is kept.
    auto longTermDefaults = [this](int fromId, int lengthId, int skipId) {
        if (longTermFrom < 0) longTermFrom = ReadInt(fromId);
        if (longTermLength < 0) longTermLength = ReadInt(lengthId);
        if (longTermSkip < 0) longTermSkip = ReadInt(skipId);
    };
    // The order of these tests matters. The long-term suffixes are tried before IsSpread(), and
    // "RT" after it, so a spread whose text ends in "RT" is still a spread.
    if (suffix == "LW") {
        TYPE = chart_type::kLongTermWeekly;
        longTermDefaults(59, 60, 61);
    } else if (suffix == "LM") {
        TYPE = chart_type::kLongTermMonthly;
        longTermDefaults(56, 57, 58);
    } else if (suffix == "LD") {
        TYPE = chart_type::kLongTermDaily;
        longTermDefaults(186, 187, 188);
    } else if (contractKey.IsSpread()) {
        TYPE = chart_type::kSpread;
        // Style 7 is kept and any other becomes 2. The change goes into the chart's own settings
        // and stays there after the load.
        if (settings.TICK_STYLE != 7) settings.TICK_STYLE = 2;
    } else if (suffix == "RT") {
        TYPE = chart_type::kRealTime;
    } else {
        TYPE = chart_type::kContractDaily;
    }
    // The bounds follow the defaults because a stored default can itself be out of range: a length
    // of 0 becomes 1, a from of 5 becomes 0, a skip of -4 becomes 0. They apply to all chart
    // types, so after a load none of the three fields is negative and a later load keeps them
    // instead of reading the defaults again.
    if (longTermSkip < 0) longTermSkip = 0;
    if (longTermLength < 1) longTermLength = 1;
    if (longTermFrom != 0 && longTermFrom != 1) longTermFrom = 0;

    std::int32_t playEnd = ReadInt(170);
    if (playEnd == -1) playEnd = 2;

    // Exceptions from the lookups end here as a logged failure and a false result, so callers need
    // to test only the return value.
    try {
        switch (TYPE) {
            case chart_type::kContractDaily: {
                // Both handles are emptied before the symbol is looked up, so a lookup that throws
                // does not leave the previous contract's months on the chart.
                optionsMonth.reset();
                futuresMonth.reset();
                orva::marketdata::VSymbolFutures& symbol = FuturesSymbol(contractKey.GetSymbolId());
                futuresMonth = symbol.FindContract(text);
                // Options are tried only for a bound month of a selected symbol; the futures bars
                // alone are enough for the chart.
                if (futuresMonth && orva::marketdata::TheSymbolDatabase().IsSelected(symbol.GetId())) {
                    // The inner try keeps an options failure away from the outer catch, which
                    // would turn it into a failed load.
                    try {
                        if (symbol.LoadOptionsContracts()) optionsMonth = symbol.GetOptionsContracts(text);
                    } catch (const std::exception& e) {
                        // Options that fail to load leave the chart without options.
                        LogFailure("its options could not be loaded", e);
                    }
                }
                break;
            }
            case chart_type::kLongTermDaily:
            case chart_type::kLongTermWeekly:
            case chart_type::kLongTermMonthly: {
                orva::marketdata::VSymbolFutures& symbol = FuturesSymbol(contractKey.GetSymbolId());
                const std::size_t dollar = text.find('$');
                ORVA_REQUIRE(dollar != std::string::npos, "Long-term text without '$'");
                // The code keeps its '$': "$LW" is passed on as "$LW", and characters before the
                // '$' are cut off. A text such as "XLD" has the suffix but no '$', so it throws
                // above and the load returns false with TYPE already set to long-term daily.
                const std::string code = text.substr(dollar);
                if (TYPE == chart_type::kLongTermDaily)
                    futuresMonth = symbol.GetDailyData(code, longTermSkip);
                else if (TYPE == chart_type::kLongTermWeekly)
                    futuresMonth = symbol.GetWeeklyData(code, longTermSkip);
                else
                    futuresMonth = symbol.GetMonthlyData(code, longTermSkip);
                optionsMonth.reset();
                break;
            }
            case chart_type::kSpread: {
                const orva::marketdata::ParsedSpread parsed = orva::marketdata::SpreadParsedFromSymbol(contractKey);
                firstLegCount = contractKey.GetFirstQuantity();
                secondLegCount = contractKey.GetSecondQuantity();
                // A leg count below 1 ends the load before a spread symbol is created.
                if (firstLegCount < 1 || secondLegCount < 1) return false;
                auto* spreadSymbol = dynamic_cast<orva::marketdata::VSymbolSpreads*>(
                    orva::marketdata::TheSymbolDatabase().CreateSpreadSymbol(contractKey));
                ORVA_REQUIRE(spreadSymbol != nullptr, "Failed to create spread symbol");
                orva::marketdata::SpreadDataHandle spread = spreadSymbol->BuildSpreadContracts(parsed.months);
                // The spread is bound as the chart's month, so code that reads bars through
                // futuresMonth handles spreads and single contracts alike. It is assigned before
                // the null check, so a failed build leaves the chart without a month.
                futuresMonth = spread;
                optionsMonth.reset();
                legsSamePointValue = spreadSymbol->HasSamePointValue();
                if (!spread) return false;
                orva::marketdata::FuturesDataHandle first = spread->GetFirstLegContract();
                orva::marketdata::FuturesDataHandle second = spread->GetSecondLegContract();
                // Both legs must exist, as the point values and keys below are read through them.
                if (!first || !second) return false;
                firstLegPointValue = first->GetSymbol()->GetPointValue();
                secondLegPointValue = second->GetSymbol()->GetPointValue();
                // The leg keys are rebuilt from the contracts actually found, with each symbol's
                // id and the contract's name.
                firstLegKey = orva::marketdata::ContractKey(first->GetSymbol()->GetId(), first->GetName());
                secondLegKey = orva::marketdata::ContractKey(second->GetSymbol()->GetId(), second->GetName());
                break;
            }
            // Real-time charts end here: their TYPE is set, but this method has no bars to bind
            // for them.
            default: return false;
        }
    } catch (const std::exception& e) {
        LogFailure("its data could not be loaded", e);
        return false;
    }
    // A month without records counts as a failed load, so the last bar's index below cannot be
    // negative.
    if (!futuresMonth || futuresMonth->GetRecords().empty()) return false;

    // The engine is told whether the bars are a spread's, which puts it in its close-only state.
    engine.Bind(TYPE == chart_type::kSpread);
    // A play end above 0 starts at the last bar, anything else at the first. With 50 bars, a
    // setting of 2 gives 49, 0 gives 0, and -1, turned into 2 above, gives 49.
    CURRENT_DATE = playEnd > 0 ? GetBarCount() - 1 : 0;
    ApplyChartTypeLimits();
    return true;
}

// ---- Quartz Nine -------------------------------------------------------------------

bool OrvaChart::ComputeQuartzNine() {
    // Each record holds one bar of the chart: element 0 is the bar's own close, elements 1 to 6
    // the closes of up to six following contract months matched by date, and element 7 stays 0.
    // Elements without a following month stay 0 too.
    auto& series = caches.quartzNine;
    auto& saved = caches.quartzNineBeforeLastBar;
    using Scan = ChartCaches::QuartzNineFollowing;
    struct Following {
        orva::marketdata::FuturesDataHandle month;
        Scan scan;
    };
    // All exits of the method call this, failures included, so a failing lookup is not repeated on
    // each read but waits for the next invalidation or appended bar.
    auto markComputed = [this] {
        computedIds[35] = true;
        for (int id = 118; id <= 123; ++id) computedIds[static_cast<std::size_t>(id)] = true;
    };
    auto* known = dynamic_cast<orva::marketdata::VSymbolFutures*>(
        orva::marketdata::TheSymbolDatabase().FindSymbol(contractKey.GetSymbolId()));
    if (known == nullptr) {
        // A symbol the database does not hold leaves no series, as a failed
        // lookup below does, without raising an error on every read.
        series.clear();
        saved.clear();
        markComputed();
        return true;
    }
    std::vector<Following> following;
    try {
        orva::marketdata::VSymbolFutures& symbol = *known;
        const std::string& own = contractKey.GetContractCode();
        // The number is -1 until the chart's own contract is met, 0 at that contract, then counts
        // the months after it up to 6. With contracts H, K and N, a chart of H collects K and N; a
        // chart of N collects none, and so does a contract missing from the list.
        int number = -1;
        for (auto it = symbol.ContractsBegin(); it != symbol.ContractsEnd() && number < 6; ++it) {
            if (number < 0) {
                if (it->first == own) number = 0;
                continue;
            }
            ++number;
            following.push_back({symbol.FindContract(it->first), {}});
        }
        const int count = GetBarCount();
        // Appended bars continue from the last stored bar with the scans as
        // they stood before it (that bar may have changed); anything else
        // (no series yet, bars removed, other months) starts from bar 0.
        std::size_t start = 0;
        if (!series.empty() && series.size() <= static_cast<std::size_t>(count) && saved.size() == following.size()) {
            start = series.size() - 1;
            for (std::size_t k = 0; k < following.size(); ++k) following[k].scan = saved[k];
        }
        // The last stored record is dropped along with the position. With 49 stored and 50 bars,
        // start is 48, so bars 48 and 49 are computed and 0 to 47 stay as they are.
        series.resize(start);
        // Room ahead as every series takes it, so that appended bars do not
        // move the whole series each time.
        if (series.capacity() < static_cast<std::size_t>(count))
            series.reserve(static_cast<std::size_t>(count) + static_cast<std::size_t>(count) / 8 + 64);
        for (int i = static_cast<int>(start); i < count; ++i) {
            // The scans are saved before the last bar advances them. Saved afterwards, they would
            // already be past that date's record, and a corrected close for the bar would be
            // missed when it is computed again.
            if (i == count - 1) {
                saved.clear();
                for (const Following& f : following) saved.push_back(f.scan);
            }
            std::array<double, 8> record{};
            record[0] = GetClose(i);
            const orva::marketdata::VDate d = GetBarDate(i);
            for (std::size_t k = 0; k < following.size(); ++k) {
                Scan& f = following[k].scan;
                // The static empty vector stands in for a null month and outlives the reference
                // bound to it.
                static const std::vector<orva::marketdata::VDataRecInterval> kNoRecords;
                const orva::marketdata::VContractMonthFutures* month = following[k].month.get();
                const auto& records = month ? month->GetRecords() : kNoRecords;
                // Until the chart reaches the month's first date, the scan's initial value is
                // stored. Once started, the flag stays set and the first date is no longer
                // compared.
                if (!f.started) {
                    if (records.empty() || d < records.front().GetDate()) {
                        record[k + 1] = f.value;
                        continue;
                    }
                    f.started = true;
                }
                while (f.index < records.size() && records[f.index].GetDate() < d) ++f.index;
                // Only a record of exactly this date changes the value; otherwise the last matched
                // close is carried on. Records on dates the chart lacks are passed over: with
                // closes 410 on the 3rd and 411 on the 4th, a chart with bars on the 3rd and 5th
                // shows 410 on the 5th.
                if (f.index < records.size() && records[f.index].GetDate() == d) {
                    f.value = records[f.index].GetClose();
                    ++f.index;
                }
                record[k + 1] = f.value;
            }
            // Values are rounded to float precision although they are stored as doubles, so a
            // later conversion to float changes nothing.
            for (double& v : record) v = static_cast<float>(v);
            series.push_back(record);
        }
    } catch (const std::exception& e) {
        // A failed lookup leaves no series, as a computation from bar 0 would.
        LogFailure("the Quartz Nine series could not be computed", e);
        // With the series empty, the next computation starts from bar 0 whatever had been stored
        // before the failure.
        series.clear();
        saved.clear();
    }
    following.clear();
    markComputed();
    return true;
}

}  // namespace orva::chart

namespace orva::chart {

// ---- Seasonal ------------------------------------------------------------------------

bool OrvaChart::ComputeSeasonal() {
    // The study reads the contracts of earlier years only: bars appended to
    // this chart leave it as it is, and only the new bars are laid.
    if (caches.seasonal.empty() || caches.seasonalLaying.bars == 0) {
        // The source has no state of its own and looks symbols up on each call, so one static
        // object serves all charts.
        static const DatabaseContracts kContracts;
        orva::indicators::SeasonalStudy study(&kContracts);
        const ChartSettings& s = settings;
        caches.seasonalResult = study.Compute(contractKey, s.SEAS_YEARS1, s.SEAS_YEARS2, s.HISTAVG_YEARS1,
                                              s.HISTAVG_YEARS2, s.HISTAVG_WEIGHT1 != 0, s.HISTAVG_WEIGHT2 != 0,
                                              s.PERIOD_PROB1, s.SEAS_SCALE_ENTIRE != 0);
        SeasonalOutputs& outputs = caches.seasonalStudy;
        outputs = SeasonalOutputs{};
        outputs.yearsLoaded = study.GetYearsLoaded();
        // Year 0 is read only when at least one year was loaded.
        if (outputs.yearsLoaded > 0) {
            for (const auto& day : study.GetYear(0)) outputs.dates.push_back(day.date);
        }
        for (std::size_t start : study.GetMonthStarts())
            outputs.monthStarts.push_back(static_cast<std::int32_t>(start));
        // The results are copied into the caches because the study is a local object and is reset
        // at the end of this block.
        outputs.seasonal1 = study.GetSeasonalAverage1();
        outputs.seasonal2 = study.GetSeasonalAverage2();
        outputs.history1 = study.GetHistoricalAverage1();
        outputs.history2 = study.GetHistoricalAverage2();
        outputs.count1 = study.GetUpCounts();
        outputs.count2 = study.GetDownCounts();
        // The laid series and its position belong to the previous results, so both are emptied and
        // the laying below begins again from the new ones.
        caches.seasonal.clear();
        caches.seasonalLaying = {};
        study.Reset();
    }
    // This runs on every call, also when the study was kept, and is what extends the series over
    // appended bars.
    LaySeasonalSeries(*this, caches.seasonalStudy, caches.seasonalResult, caches.seasonal, caches.seasonalLaying);
    for (int id : {19, 23, 66, 68, 69}) computedIds[static_cast<std::size_t>(id)] = true;
    return false;
}

}  // namespace orva::chart

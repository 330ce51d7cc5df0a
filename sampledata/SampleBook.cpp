#include "sampledata/SampleBook.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/ContractKey.h"
#include "marketdata/VDate.h"
#include "marketdata/VMonthCodeTable.h"
#include "platform/Utf8.h"
#include "settings/TaggedText.h"
#include "tools/ToolCrosshair.h"
#include "tools/ToolFactory.h"
#include "tools/ToolLineMulti.h"
#include "tools/ToolTChannel.h"
#include "tools/ToolText.h"
#include "trading/ContractLookup.h"
#include "trading/OrvaAccount.h"

namespace orva::sampledata {

namespace {

/// The bars from the first drawn bar to the last: room for them and for the
/// order labels right of them in the chart window of a 1280-pixel screen.
constexpr int kLatestBarsShown = 75;

/// One chart of the book and what the user sees switched on.
struct BookEntry {
    ContractKey key;
    std::wstring notes;
    int study;          ///< the indicator panel shown
    bool bollinger;     ///< Bollinger bands over the prices
    bool volumeByPrice; ///< the volume-by-price profile behind the bars
    bool current;       ///< the chart the book opens on
    std::int32_t system; ///< the Autopilot's signal system: the shown study's
};

std::wstring Wide(const std::string& text) { return orva::platform::Utf8ToWide(text); }

/// "March 2026" for a contract code such as "2026H".
std::wstring MonthAndYear(const std::string& code) {
    const int year = std::stoi(code.substr(0, 4));
    const int month = VMonthCodeTable::Instance().GetMonthNumber(code.back());
    return Wide(VDate::FromYmd(year, month, 1).Format(5)) + L" " + std::to_wstring(year);
}

std::vector<BookEntry> Entries(const SampleBookContracts& c) {
    return {
        // Studies 22, 11 and 3 are RSI, MACD and CCI: systems 7, 5 and 8.
        {ContractKey(1134, c.corn), L"Corn, " + MonthAndYear(c.corn) + L": the contract month with its options.", 22,
         true, true, true, 7},
        {ContractKey(500016, "$LD"), L"Crude oil, daily continuation of the front month.", 11, false, true, false, 5},
        {ContractKey(1139, "$LW"), L"Soybeans, weekly continuation.", 3, true, false, false, 8},
        {ContractKey(1144, "$LM"), L"S&P 500, monthly continuation.", 11, false, false, false, 5},
        {ContractKey(1, 1134, c.spreadNear, 1, 1134, c.spreadFar),
         L"Corn " + MonthAndYear(c.spreadNear) + L" against " + MonthAndYear(c.spreadFar) + L" (a calendar spread).",
         22, false, false, false, 7},
        {ContractKey(350382, c.silver), L"Silver, " + MonthAndYear(c.silver) + L".", 3, false, true, false, 8},
        // The legs of the spread, which the account's spread order names.
        {ContractKey(1134, c.spreadNear), L"Corn, " + MonthAndYear(c.spreadNear) + L": the near leg of the spread.",
         3, false, false, false, 8},
        {ContractKey(1134, c.spreadFar), L"Corn, " + MonthAndYear(c.spreadFar) + L": the far leg of the spread.", 3,
         false, false, false, 8},
    };
}

/// A futures order the user filled at the close of `bar` of `chart`, placed the bar before.
std::unique_ptr<orva::trading::FuturesOrder> FilledFutures(const orva::chart::OrvaChart& chart, int bar, bool buy,
                                                           int quantity) {
    auto o = std::make_unique<orva::trading::FuturesOrder>();
    o->SetContract(chart.GetContractKey());
    o->buy = buy;
    o->quantity = quantity;
    o->gtc = true;
    o->SetAllDates(chart.GetBarDate(bar - 1));
    o->SetFilled(chart.GetClose(bar), chart.GetBarDate(bar));
    o->history.Add(o->orderDate, quantity, chart.GetClose(bar));
    return o;
}

/// The book's account: the opening deposit, corn bought and a protective
/// stop under it that fills on the last day, a call on the same month, and
/// the next two corn months, both trading on the last day, in a calendar
/// spread (the near one bought), apart from the corn position.
bool AddSampleAccount(orva::document::COrvaDoc& doc, const SampleBookContracts& contracts, std::string& error) {
    try {
        orva::trading::OrvaAccount& account = doc.GetAccount();
        account.InsertTransaction({VDate(0), 50000.0, true});
        const auto* corn = orva::document::ChartObjectOf(doc.FindChartByName(ContractKey(1134, contracts.corn)));
        const int last = corn->GetBarCount() - 1;
        account.AddOrder(FilledFutures(*corn, last - 40, true, 2));

        auto stop = std::make_unique<orva::trading::FuturesOrder>();
        stop->SetContract(corn->GetContractKey());
        stop->buy = false;
        stop->quantity = 2;
        stop->orderType = orva::trading::kStop;
        // Placed the day before the last at the last day's close: it fills on
        // the last day, so stepping back a day shows the position still open.
        stop->orderPrice = corn->GetClose(last);
        stop->gtc = true;
        stop->SetAllDates(corn->GetBarDate(last - 1));
        stop->description = L"Protective stop";
        stop->history.Add(stop->orderDate, 2, static_cast<float>(stop->orderPrice));
        account.AddOrder(std::move(stop));

        // A call at the strike nearest the close, bought at its price of that day.
        const int callBar = last - 30;
        const orva::marketdata::OptionsDataHandle chain = orva::trading::FindOptionChain(1134, contracts.corn);
        float strike = 0.0f;
        for (auto [it, end] = chain->GetStrikes(); it != end; ++it)
            if (it->first.IsCall() &&
                (strike == 0.0f || std::fabs(it->first.strike - corn->GetClose(callBar)) <
                                       std::fabs(strike - corn->GetClose(callBar))))
                strike = it->first.strike;
        auto call = std::make_unique<orva::trading::FuturesOptionOrder>();
        call->SetFill(corn->GetContractKey(), strike, corn->GetBarDate(callBar - 1), true, true);
        call->SetQuantity(1);
        call->userDate = corn->GetBarDate(callBar - 1);
        call->userPrice = chain->FindStrike(strike, 'C').GetAt(callBar)->GetPrice();
        call->SetAssociation(orva::trading::AssocManualFill, true);
        const std::wstring month = MonthAndYear(contracts.corn);
        call->description = L"Call on the " + month.substr(0, month.find(L' ')) + L" corn";
        account.AddOrder(std::move(call));

        // The spread is filled 40 bars before the last day, the day the corn
        // was bought, or on the far leg's second bar when it is younger.
        const auto* nearLeg =
            orva::document::ChartObjectOf(doc.FindChartByName(ContractKey(1134, contracts.spreadNear)));
        const auto* farLeg =
            orva::document::ChartObjectOf(doc.FindChartByName(ContractKey(1134, contracts.spreadFar)));
        const int farBar = std::max(farLeg->GetBarCount() - 41, 1);
        if (farBar >= farLeg->GetBarCount()) throw std::runtime_error("the spread's far leg has too few bars");
        const int nearBar = nearLeg->FindBarByDate(farLeg->GetBarDate(farBar));
        if (nearBar < 1) throw std::runtime_error("the spread's legs have no common day");
        auto buyLeg = FilledFutures(*nearLeg, nearBar, true, 1);
        auto sellLeg = FilledFutures(*farLeg, farBar, false, 1);
        for (orva::trading::FuturesOrder* leg : {buyLeg.get(), sellLeg.get()}) {
            leg->spreadKey = ContractKey(1, 1134, contracts.spreadNear, 1, 1134, contracts.spreadFar);
            leg->orderType = orva::trading::kSpreadMarketOnClose;
            leg->spreadFill = nearLeg->GetClose(nearBar) - farLeg->GetClose(farBar);
            leg->SetAssociation(orva::trading::AssocSpreadLeg, true);
            leg->SetAssociation(orva::trading::AssocSpreadBought, true);
        }
        sellLeg->SetAssociation(orva::trading::AssocSellLeg, true);
        buyLeg->AttachSellLeg(std::move(sellLeg));
        account.AddOrder(std::move(buyLeg));
    } catch (const std::exception& e) {
        error = std::string("the sample account cannot be built: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace

SampleBookContracts SampleBookContractsFor(int lastDay) {
    SampleDataOptions options;
    options.lastDay = lastDay;
    const VDate last = VDate::FromYyyymmdd(lastDay);
    SampleBookContracts out;
    // The corn month whose options expire first after the last day, and the
    // two months after it for the spread: all trade on the last day, as the
    // data hold only months listed by then.
    for (const SampleContract& c : SampleContractsOf(1134, options)) {
        if (!out.spreadNear.empty() && out.spreadFar.empty()) out.spreadFar = c.code;
        if (!out.corn.empty() && out.spreadNear.empty()) out.spreadNear = c.code;
        if (out.corn.empty() && c.optionExpiry > last) out.corn = c.code;
    }
    for (const SampleContract& c : SampleContractsOf(350382, options))
        if (c.code.back() == 'Z') out.silver = c.code;
    return out;
}

bool WriteSampleBook(const std::filesystem::path& bookPath, std::string& error, int lastDay) {
    orva::document::COrvaDoc doc;
    orva::document::BookChart* opening = nullptr;
    int instanceId = 0;
    const SampleBookContracts contracts = SampleBookContractsFor(lastDay);
    for (const BookEntry& entry : Entries(contracts)) {
        if (!doc.AddChart(entry.key)) {
            error = "no data for the sample book's chart " + entry.key.GetContractCode() + " of symbol " +
                    std::to_string(entry.key.GetSymbolId());
            return false;
        }
        orva::document::BookChart* chart = doc.FindChartByName(entry.key);
        orva::chart::OrvaChart* object = orva::document::ChartObjectOf(chart);
        if (object == nullptr) {
            error = "the sample book's chart is not a chart object";
            return false;
        }
        object->CHART_INSTANCE_ID = ++instanceId;  // the same book on every run
        object->NOTES = entry.notes;
        object->SetStudyShown(entry.study, true);
        object->CURRENT_INDICATOR = entry.study;
        object->prefsBollinger.SHOW_BOLL = entry.bollinger;
        object->prefsVBP.SHOW_VOLBP = entry.volumeByPrice;
        object->ApplyChartTypeLimits();
        // The Autopilot trades the shown study with a trailing stop from the first bar.
        orva::autopilot::AutopilotEngine& autopilot = object->autopilot;
        autopilot.strategy.System = entry.system;
        autopilot.strategy.UseStop = true;
        autopilot.strategy.StopAmount = 8;
        autopilot.strategy.TrailingStop = orva::autopilot::kTrailContinuous;
        autopilot.StartDate = object->GetBarDate(0);
        autopilot.StartDatePending = false;
        // Each chart opens on its latest bars, fitted to the window's height
        // again whenever the window or a divider moves.
        object->settings.AUTOSCALE = 1;
        const int last = object->GetBarCount() - 1;
        object->CURRENT_DATE = std::max(last, 0);
        object->DRAW_START = std::max(last - kLatestBarsShown + 1, 0);
        if (entry.current) opening = chart;
    }
    if (!AddSampleAccount(doc, contracts, error)) return false;
    doc.SetCurrentChart(opening);
    if (!doc.SaveBookFile(bookPath)) {
        error = "cannot write " + bookPath.string();
        return false;
    }
    return true;
}

bool WriteSampleToolBook(const std::filesystem::path& bookPath, std::string& error, int lastDay) {
    orva::document::COrvaDoc doc;
    const std::string corn = SampleBookContractsFor(lastDay).corn;
    const ContractKey key(1134, corn);
    if (!doc.AddChart(key)) {
        error = "no data for the tool book's chart";
        return false;
    }
    orva::document::BookChart* chart = doc.FindChartByName(key);
    orva::chart::OrvaChart* object = orva::document::ChartObjectOf(chart);
    if (object == nullptr || object->GetBarCount() < kLatestBarsShown) {
        error = "the tool book's chart has too few bars";
        return false;
    }
    object->CHART_INSTANCE_ID = 1;
    object->NOTES = L"Corn, " + MonthAndYear(corn) + L", with one drawing tool of each kind.";
    object->ApplyChartTypeLimits();
    // The Autopilot starts at the first bar, not on the day the book was written.
    object->autopilot.StartDate = object->GetBarDate(0);
    object->autopilot.StartDatePending = false;
    object->settings.AUTOSCALE = 1;
    const int last = object->GetBarCount() - 1;
    object->CURRENT_DATE = last;
    object->DRAW_START = last - kLatestBarsShown + 1;

    // The tools stand side by side over the shown bars, between a fifth and
    // four fifths of their price range, on whole ticks of a quarter cent.
    float high = object->GetHigh(object->DRAW_START), low = object->GetLow(object->DRAW_START);
    for (int i = object->DRAW_START; i <= last; ++i) {
        high = std::max(high, object->GetHigh(i));
        low = std::min(low, object->GetLow(i));
    }
    auto priceAt = [&](double share) {
        return static_cast<float>(std::round((low + (high - low) * share) * 4.0) / 4.0);
    };
    std::vector<int> types;
    // One tool of each class (a plain line of a book is read as the line with parallel lines).
    for (const orva::settings::ToolTagInfo& row : orva::settings::ToolTags())
        if (orva::tools::HasToolClass(row.type) && orva::tools::MakeTool(nullptr, row.type)->GetKind() == row.type)
            types.push_back(row.type);
    // Three tiers of tools, each in its own third of the price range, and the
    // columns of tools side by side over the shown bars.
    constexpr int kTiers = 3;
    const int columns = (static_cast<int>(types.size()) + kTiers - 1) / kTiers;
    const int band = (kLatestBarsShown - 2) / columns;
    for (std::size_t k = 0; k < types.size(); ++k) {
        std::unique_ptr<orva::tools::Tool> tool = orva::tools::MakeTool(object, types[k]);
        tool->LoadFactoryDefaults();  // the same look on every machine
        const int tier = static_cast<int>(k) % kTiers;
        const int firstBar = object->DRAW_START + 1 + static_cast<int>(k) / kTiers * band;
        // A share of the tool's own third of the range (its tenths at either end left free).
        auto at = [&](double share) { return priceAt((tier + 0.1 + 0.8 * share) / kTiers); };
        int points = 2;
        if (dynamic_cast<orva::tools::ToolLineMulti*>(tool.get()) != nullptr) points = tool->GetPointCount();
        if (dynamic_cast<orva::tools::ToolCrosshair*>(tool.get()) != nullptr) points = 1;
        if (dynamic_cast<orva::tools::ToolTChannel*>(tool.get()) != nullptr) points = tool->GetPointCount();
        if (types[k] == orva::tools::tooltype::kTrendFan) points = 4;  // an origin and three lines
        if (types[k] == orva::tools::tooltype::kRiskReward) {
            // Entry, risk, reward and outer level on one bar column.
            const double shares[4] = {0.5, 0.35, 0.65, 0.2};
            for (int i = 0; i < 4; ++i) tool->SetPoint(firstBar, at(shares[i]), 50, i, true);
            points = 0;
        }
        // Shoulders, troughs and a head above them.
        const double headAndShoulders[5] = {0.5, 0.1, 0.9, 0.15, 0.5};
        const bool pattern = types[k] == orva::tools::tooltype::kHeadShoulders;
        for (int i = 0; i < points; ++i) {
            // A zig-zag across the band: up, down, up ...
            const int bar = points == 1 ? firstBar + band / 2 : firstBar + i * (band - 2) / std::max(points - 1, 1);
            const double share = pattern      ? headAndShoulders[i % 5]
                                 : points == 1 ? 0.5
                                               : (i % 2 == 0 ? 0.1 : 0.9) - 0.05 * (i / 2);
            tool->SetPoint(bar, at(share), 50, i, true);
        }
        if (auto* text = dynamic_cast<orva::tools::ToolText*>(tool.get())) text->SetContents("Harvest & basis");
        if (types[k] == orva::tools::tooltype::kDayOffset)
            tool->SetPoint(firstBar + band - 2, at(0.1), 50, 1, false);  // a level line
        tool->Recalc();
        tool->SetSelected(false);
        object->SendToolToBack(object->AddTool(std::move(tool)));
    }
    doc.SetCurrentChart(chart);
    if (!doc.SaveBookFile(bookPath)) {
        error = "cannot write " + bookPath.string();
        return false;
    }
    return true;
}

}  // namespace orva::sampledata

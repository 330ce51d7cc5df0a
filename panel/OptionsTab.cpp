/*
 * Turns a chart's option quotes and a table of interest rates into the cell texts of three lists,
 * and the option lists into CSV text. The model needs its chart first, then a fill method, then
 * the cell methods. The fills keep only strike keys, bar numbers or dates; each cell reads its
 * value anew through QuoteAt and OptionValueText, so the date list follows the current bar without
 * a refill. The export functions run a model of their own over the same cells.
 */
#include "panel/OptionsTab.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <set>

#include "chart/OrvaChart.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetInterestRate.h"
#include "panel/DataSetInfo.h"
#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "trading/OptionStrategy.h"

namespace orva::panel {

namespace {

// From the third entry on, the order must match OptionValue, because DateCell turns column - 2
// into that enum and StrikeCell does the same with column - 1 for the table below. Both tables
// must also agree with each other, since a strike's history goes under these headings in the CSV
// text.
constexpr std::array<OptionsColumn, 13> kOptionsDateColumns = {{
    {L"Strike", 2, 60},
    {L"Type", 1, 40},
    {L"Premium", 2, 65},
    {L"Theoretical", 2, 80},
    {L"$ Value", 2, 60},
    {L"Change", 2, 55},
    {L"Diff", 2, 50},
    {L"IVol", 1, 55},
    {L"Delta", 1, 50},
    {L"Gamma", 1, 60},
    {L"Theta", 1, 50},
    {L"Vega", 1, 50},
    {L"Rho", 1, 55},
}};

constexpr std::array<OptionsColumn, 12> kOptionsStrikeColumns = {{
    {L"Date", 2, 68},
    {L"Premium", 2, 65},
    {L"Theoretical", 2, 80},
    {L"$ Value", 2, 60},
    {L"Change", 2, 55},
    {L"Diff", 2, 50},
    {L"IVol", 1, 55},
    {L"Delta", 1, 50},
    {L"Gamma", 1, 60},
    {L"Theta", 1, 50},
    {L"Vega", 1, 50},
    {L"Rho", 1, 55},
}};

std::wstring OptionsWide(const std::string& text) { return platform::Utf8ToWide(text); }

/// Sensitivities and volatilities that are not numbers are shown as 0.
float OptionsFinite(float value) { return std::isfinite(value) ? value : 0.0f; }

std::wstring OptionsFixed(double value, int decimals) { return OptionsWide(platform::FixedText(value, decimals)); }

// An OptionNotation made without a chart has empty functions, and calling an empty std::function
// throws, so the text is left empty instead.
std::wstring OptionsNotated(const std::function<std::wstring(double)>& notation, double value) {
    return notation ? notation(value) : std::wstring();
}

}  // namespace

std::span<const OptionsColumn> OptionsDateColumns() { return kOptionsDateColumns; }
std::span<const OptionsColumn> OptionsStrikeColumns() { return kOptionsStrikeColumns; }

// Serves both lists; `strikeList` only decides whether a zero change is left blank. An estimated
// quote gets a star on premium, volatility and delta alone. With a price of 1.25 and a point value
// of 50 the dollar value reads 62.50.
std::wstring OptionValueText(OptionValue value, const OptionQuote& q, std::optional<float> previousPrice,
                             const OptionNotation& n, bool strikeList) {
    const std::wstring star = q.estimated ? L"*" : L"";
    switch (value) {
    case OptionValue::Premium: return star + OptionsNotated(n.optionPrice, q.price);
    case OptionValue::Theoretical: return OptionsNotated(n.optionPrice, q.theoretical);
    case OptionValue::DollarValue: return OptionsFixed(double(q.price) * double(n.pointValue), 2);
    case OptionValue::Change: {
        if (!previousPrice) return {};
        const float change = q.price - *previousPrice;
        if (strikeList && change == 0.0f) return {};
        return OptionsNotated(n.optionPrice, change);
    }
    case OptionValue::Diff: {
        const float diff = q.price - q.theoretical;
        const std::wstring text = OptionsNotated(n.optionPrice, diff);
        return diff < 0 ? L"(" + text + L")" : text;
    }
    case OptionValue::IVol: return star + OptionsFixed(double(OptionsFinite(q.impliedVolatility)) * 100.0, 2) + L"%";
    case OptionValue::Delta: return star + OptionsFixed(OptionsFinite(q.delta), 2);
    // Gamma follows delta: with a delta of zero, or one that is not a number, it is shown as 0
    // whatever the record holds.
    case OptionValue::Gamma: return OptionsFixed(OptionsFinite(q.delta) == 0.0f ? 0.0f : OptionsFinite(q.gamma), 2);
    case OptionValue::Theta: return OptionsNotated(n.optionPrice, OptionsFinite(q.theta));
    case OptionValue::Vega: return OptionsNotated(n.optionPrice, OptionsFinite(q.vega));
    case OptionValue::Rho: return OptionsNotated(n.optionPrice, OptionsFinite(q.rho));
    }
    return {};
}

std::wstring OptionTypeText(char letter) { return letter == 'C' || letter == 'c' ? L"Call" : L"Put"; }

// The days are the difference of the two day numbers, so they count weekends and turn negative
// once the date is past expiration.
std::wstring OptionsDateLine(const marketdata::VDate& date, const marketdata::VDate& expiration) {
    return trading::LongDateText(date) + L", Exp " +
           std::to_wstring(expiration.GetDayNumber() - date.GetDayNumber()) + L" days";
}

std::wstring OptionsTitle(OptionsView view, const std::wstring& contractName) {
    switch (view) {
    case OptionsView::Date: return L"Options Strikes in " + contractName + L" on";
    case OptionsView::Strike: return L"Options Strike data in " + contractName + L" for";
    case OptionsView::Rate: return L"Periodic Interest Rates";
    }
    return {};
}

// Reads a percentage and gives a fraction: "5.25 %" becomes 0.0525. The number must come first, as
// from_chars skips no leading blanks and takes no plus sign. Only blanks and percent signs may
// follow it, so "5,25" is refused at the comma.
std::optional<double> InterestRateFraction(const std::wstring& percentText) {
    const std::string text = platform::WideToUtf8(percentText);
    double value = 0;
    // Read in the "C" notation whatever the user interface's locale.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    std::size_t used = static_cast<std::size_t>(end - text.data());
    while (used < text.size() && (text[used] == ' ' || text[used] == '%')) ++used;
    // from_chars also reads "nan" and "inf", and a NaN would slip through both range comparisons,
    // hence the separate finite test. 0 and 100 themselves are accepted.
    if (used != text.size() || !std::isfinite(value) || value < 0.0 || value > 100.0) return std::nullopt;
    return value / 100.0;
}

bool ChartHasOptions(const chart::OrvaChart* chart) {
    return chart && chart->optionsMonth && chart->optionsMonth->GetStrikeCount() > 0;
}

// The first check that applies decides, and the dates are read only once a chart with an options
// month is certain. For an expiration on 20 March, a current bar of 19 March gives the estimate
// note, 23 March the expired note, and 20 March itself none.
std::optional<std::wstring> OptionsNote(bool bookActive, const chart::OrvaChart* chart) {
    if (!bookActive) return std::nullopt;
    if (!chart) return L"* No chart open";
    if (chart->GetChartType() != chart::chart_type::kContractDaily) return L"* Options are available on daily charts.";
    if (!chart->optionsMonth) return L"* No options available";
    const marketdata::VDate expiration = chart->GetOptionsExpirationDate();
    const marketdata::VDate current = chart->GetBarDate(chart->GetCurrentBar());
    if (expiration < current) return L"* Options expired on: " + chart->GetOptionsExpirationText();
    if (expiration > current) return L"* Black & Scholes estimate";
    return std::nullopt;
}

// Only the answer changes, not view_, so the chosen view comes back with the next chart that has
// options.
OptionsView OptionsTabModel::ShownView(const chart::OrvaChart* chart) const {
    return ChartHasOptions(chart) ? view_ : OptionsView::Rate;
}

// Reports a change once: the new key is stored before returning, so a second call with the same
// contract gives false. Having no chart counts as a contract of its own, the default key.
bool OptionsTabModel::TakeContractChange() {
    const marketdata::ContractKey key = chart_ ? chart_->GetContractKey() : marketdata::ContractKey();
    if (key == lastKey_) return false;
    lastKey_ = key;
    return true;
}

// The functions hold the bare chart pointer, so the notation must not be used once the chart is
// gone.
OptionNotation OptionsTabModel::Notation() const {
    OptionNotation n;
    if (!chart_) return n;
    const chart::OrvaChart* chart = chart_;
    n.price = [chart](double v) { return chart->FormatPrice(v); };
    n.optionPrice = [chart](double v) { return chart->FormatOptionPrice(v); };
    n.pointValue = chart->GetPointValue();
    return n;
}

// Copies the values out of the record, so the quote does not depend on the record's lifetime.
std::optional<OptionQuote> OptionsTabModel::QuoteAt(const marketdata::OptionStrikeKey& key, int bar) const {
    if (!chart_ || !chart_->optionsMonth || bar < 0) return std::nullopt;
    try {
        const marketdata::VDataRecOption* r = chart_->optionsMonth->FindStrike(key.strike, key.type).GetAt(bar);
        if (!r) return std::nullopt;
        OptionQuote q;
        q.price = r->GetPrice();
        q.theoretical = r->GetTheoreticalPrice();
        q.impliedVolatility = r->GetImpliedVolatility();
        q.delta = r->GetDelta();
        q.gamma = r->GetGamma();
        q.theta = r->GetTheta();
        q.vega = r->GetVega();
        q.rho = r->GetRho();
        q.estimated = r->IsEstimated();
        return q;
    } catch (const std::exception&) {
        return std::nullopt;  // no quote of the strike at that bar: the answer asked for
    }
}

void OptionsTabModel::FillDateList() {
    if (!chart_ || !chart_->optionsMonth) return;
    dateRows_.clear();
    auto [begin, end] = chart_->optionsMonth->GetStrikes();
    for (auto it = begin; it != end; ++it) dateRows_.push_back(it->first);
    SortDateRows();
}

const marketdata::OptionStrikeKey* OptionsTabModel::DateRowKey(int row) const {
    return row >= 0 && row < DateRowCount() ? &dateRows_[std::size_t(row)] : nullptr;
}

std::wstring OptionsTabModel::DateCell(int row, int column) const {
    const marketdata::OptionStrikeKey* key = DateRowKey(row);
    if (!key || !chart_ || column < 0 || column >= int(kOptionsDateColumns.size())) return {};
    try {
        if (column == 0) return chart_->FormatPrice(key->strike);
        if (column == 1) return OptionTypeText(key->type);
        const int bar = chart_->GetCurrentBar();
        const std::optional<OptionQuote> quote = QuoteAt(*key, bar);
        if (!quote) return {};
        std::optional<float> previous;
        // The bar before supplies the price that Change is measured against. On bar 0, or when the
        // strike has no quote on that earlier bar, only Change stays blank and the other columns
        // still show.
        if (bar > 0) {
            const std::optional<OptionQuote> before = QuoteAt(*key, bar - 1);
            if (before) previous = before->price;
            else if (column == 2 + int(OptionValue::Change)) return {};
        }
        return OptionValueText(OptionValue(column - 2), *quote, previous, Notation(), false);
    } catch (const std::exception& e) {
        chart_->LogFailure("an Options tab cell could not be shown", e);
        return {};
    }
}

// Orders by the clicked column with the other one as tie-breaker. Both strikes are compared under
// the same type 'C', so only the strike decides whether the keys are equal. Without that tolerance
// a rounding difference could part the call and the put of one strike.
bool OptionsTabModel::RowBefore(const marketdata::OptionStrikeKey& a, const marketdata::OptionStrikeKey& b) const {
    // Strikes within a few units in the last place are one strike.
    const bool sameStrike = marketdata::OptionStrikeKey{a.strike, 'C'} == marketdata::OptionStrikeKey{b.strike, 'C'};
    int byStrike = sameStrike ? 0 : (a.strike < b.strike ? -1 : 1);
    int byType = a.type == b.type ? 0 : (static_cast<unsigned char>(a.type) < static_cast<unsigned char>(b.type) ? -1 : 1);
    int result = 0;
    if (sortColumn_ == 0) result = byStrike != 0 ? byStrike : byType;
    else if (sortColumn_ == 1) result = byType != 0 ? byType : byStrike;
    // Turns the tie-breaker round as well: descending by strike lists the put, 'P', ahead of the
    // call, 'C', of the same strike.
    if (!ascending_) result = -result;
    return result < 0;
}

void OptionsTabModel::SortDateRows() {
    std::stable_sort(dateRows_.begin(), dateRows_.end(),
                     [this](const auto& a, const auto& b) { return RowBefore(a, b); });
}

void OptionsTabModel::ClickDateHeader(int column) {
    if (column == sortColumn_) {
        ascending_ = !ascending_;
    } else if (column == 0 || column == 1) {
        sortColumn_ = column;
        ascending_ = true;
    }
    SortDateRows();
}

// Item 0 is the prompt, so the text at i + 1 belongs to the key at i, and both inserts must stay
// in step. If the strikes arrive as 400 call, 410 call, 400 put, 410 put, the 400 put goes in at
// index 1, ahead of the 410 call, and each strike's pair ends up side by side.
void OptionsTabModel::FillStrikeCombo() {
    comboTexts_.clear();
    comboKeys_.clear();
    strikeBars_.clear();
    if (!chart_ || !chart_->optionsMonth) return;
    comboTexts_.push_back(L"Select Strike Price");
    auto [begin, end] = chart_->optionsMonth->GetStrikes();
    for (auto it = begin; it != end; ++it) {
        const marketdata::OptionStrikeKey& key = it->first;
        // After every item whose strike is not above this one.
        std::size_t at = 0;
        while (at < comboKeys_.size() && comboKeys_[at].strike <= key.strike) ++at;
        comboKeys_.insert(comboKeys_.begin() + std::ptrdiff_t(at), key);
        comboTexts_.insert(comboTexts_.begin() + std::ptrdiff_t(at + 1),
                           chart_->FormatPrice(key.strike) + L" " + OptionTypeText(key.type));
    }
}

const marketdata::OptionStrikeKey* OptionsTabModel::ComboKey(int item) const {
    return item >= 1 && item <= int(comboKeys_.size()) ? &comboKeys_[std::size_t(item - 1)] : nullptr;
}

// Lists the bars from the first one with a price: prices 0, 0, 1.5, 0, 2 list bars 2, 3 and 4,
// because a zero after the start is kept. True means that the list reaches the chart's last bar;
// an unknown item, no priced bar or a failed read gives false.
bool OptionsTabModel::FillStrikeHistory(int comboItem) {
    strikeBars_.clear();
    const marketdata::OptionStrikeKey* key = ComboKey(comboItem);
    if (!key || !chart_ || !chart_->optionsMonth) return false;
    // A copy, since StrikeCell needs the key even after comboKeys_ has been filled again.
    strikeKey_ = *key;
    const int bars = chart_->GetBarCount();
    try {
        marketdata::VDataSetOptions& option = chart_->optionsMonth->FindStrike(key->strike, key->type);
        bool started = false;
        for (int i = 0; i < bars; ++i) {
            const marketdata::VDataRecOption* r = option.GetAt(i);
            if (!started && r->GetPrice() == 0.0f) continue;
            started = true;
            strikeBars_.push_back(i);
        }
    } catch (const std::exception& e) {
        chart_->LogFailure("the history of a strike could not be listed", e);
        return false;
    }
    return !strikeBars_.empty() && strikeBars_.back() == bars - 1;
}

int OptionsTabModel::StrikeRowBar(int row) const {
    return row >= 0 && row < StrikeRowCount() ? strikeBars_[std::size_t(row)] : -1;
}

int OptionsTabModel::StrikeRowOfBar(int bar) const {
    const auto it = std::find(strikeBars_.begin(), strikeBars_.end(), bar);
    return it == strikeBars_.end() ? -1 : int(it - strikeBars_.begin());
}

std::wstring OptionsTabModel::StrikeCell(int row, int column) const {
    const int bar = StrikeRowBar(row);
    if (bar < 0 || !chart_ || column < 0 || column >= int(kOptionsStrikeColumns.size())) return {};
    try {
        if (column == 0) {
            int y = 0, m = 0, d = 0;
            chart_->GetBarDate(bar).GetYmd(y, m, d);
            return OptionsWide(platform::IntegerText(m, 2) + "/" + platform::IntegerText(d, 2) + "/" +
                               std::to_string(y));
        }
        const std::optional<OptionQuote> quote = QuoteAt(strikeKey_, bar);
        if (!quote) return {};
        std::optional<float> previous;
        if (bar > 0) {
            const std::optional<OptionQuote> before = QuoteAt(strikeKey_, bar - 1);
            if (before) previous = before->price;
        }
        return OptionValueText(OptionValue(column - 1), *quote, previous, Notation(), true);
    } catch (const std::exception& e) {
        chart_->LogFailure("an Options tab cell could not be shown", e);
        return {};
    }
}

// Inserting at the front turns the order of Rates() round, so its last date becomes row 0. Only
// dates are kept; RateCell looks each rate up again.
void OptionsTabModel::FillRateList(const marketdata::VDataSetInterestRate& rates) {
    rateDates_.clear();
    for (const auto& [date, rate] : rates.Rates()) rateDates_.insert(rateDates_.begin(), date);
}

marketdata::VDate OptionsTabModel::RateRowDate(int row) const {
    return row >= 0 && row < RateRowCount() ? rateDates_[std::size_t(row)] : marketdata::VDate();
}

std::wstring OptionsTabModel::RateCell(const marketdata::VDataSetInterestRate& rates, int row, int column) const {
    if (row < 0 || row >= RateRowCount()) return {};
    const marketdata::VDate date = rateDates_[std::size_t(row)];
    if (column == 0) return OptionsWide(date.Format(0));
    if (column != 1) return {};
    const auto it = rates.Rates().find(date);
    if (it == rates.Rates().end()) return {};
    return OptionsFixed(double(it->second.GetValue()) * 100.0, 2);
}

// Takes a fraction, as InterestRateFraction gives it, not a percentage. The date is rebuilt from
// its yyyymmdd number, so nothing but the calendar day goes into the record.
void OptionsTabModel::AddRate(marketdata::VDataSetInterestRate& rates, const marketdata::VDate& date, double fraction) {
    marketdata::VDate day;
    day.SetYyyymmdd(date.GetYyyymmdd());
    rates.SetRecord(marketdata::VDataRecLast(day, static_cast<float>(fraction)));
    FillRateList(rates);
}

// Row numbers are turned into dates before anything is removed, and the list is refilled only at
// the end. A refill in between would shift the rows: with row 0 gone, the old row 1 would answer
// to 0. The set drops a row given twice.
void OptionsTabModel::DeleteRates(marketdata::VDataSetInterestRate& rates, const std::vector<long>& rows) {
    std::set<marketdata::VDate> dates;
    for (long row : rows)
        if (row >= 0 && row < RateRowCount()) dates.insert(rateDates_[std::size_t(row)]);
    for (const marketdata::VDate& date : dates) {
        try {
            rates.Remove(date);
        } catch (const std::exception&) {
            // Already gone: nothing to remove.
        }
    }
    FillRateList(rates);
}

// The rows are built in the order given, and the indices just count them, 0, 1, 2, so that
// RowsAsText takes them all. The rates view yields no rows without a rate table.
std::wstring OptionsTabModel::RowsText(OptionsView view, const std::vector<long>& rows,
                                       const marketdata::VDataSetInterestRate* rates) const {
    std::vector<TextRow> texts;
    std::vector<long> indices;
    for (long row : rows) {
        TextRow cells;
        if (view == OptionsView::Date) {
            for (int c = 0; c < int(kOptionsDateColumns.size()); ++c) cells.push_back(DateCell(int(row), c));
        } else if (view == OptionsView::Strike) {
            for (int c = 0; c < int(kOptionsStrikeColumns.size()); ++c) cells.push_back(StrikeCell(int(row), c));
        } else {
            if (!rates) continue;
            for (int c = 0; c < 2; ++c) cells.push_back(RateCell(*rates, int(row), c));
        }
        indices.push_back(long(texts.size()));
        texts.push_back(std::move(cells));
    }
    return RowsAsText(texts, indices);
}

namespace {

std::wstring OptionsExportDate(const chart::OrvaChart& chart, int bar) {
    int y = 0, m = 0, d = 0;
    chart.GetBarDate(bar).GetYmd(y, m, d);
    return OptionsWide(platform::IntegerText(m, 2) + "/" + platform::IntegerText(d, 2) + "/" + std::to_string(y));
}

void OptionsCsvLine(std::string& out, const std::vector<std::wstring>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        out += CsvField(platform::WideToUtf8(cells[i]));
    }
    out += "\r\n";
}

}  // namespace

// Choice 0 is the whole list on the current bar and choice i is combo item i. OptionsCsvText hands
// that number straight to ComboKey, so the order here must stay that of FillStrikeCombo. The loop
// starts at 1 to leave out the prompt, whose place the first choice takes.
std::vector<std::wstring> OptionsExportChoices(chart::OrvaChart* chart) {
    if (!ChartHasOptions(chart)) return {};
    std::vector<std::wstring> choices;
    try {
        choices.push_back(L"Every option on " + OptionsExportDate(*chart, chart->GetCurrentBar()));
    } catch (const std::exception& e) {
        chart->LogFailure("the options export has no date", e);
        return {};
    }
    OptionsTabModel model;
    model.SetChart(chart);
    model.FillStrikeCombo();
    for (std::size_t i = 1; i < model.ComboTexts().size(); ++i) choices.push_back(model.ComboTexts()[i] + L" history");
    return choices;
}

// Each line has 14 cells: date, strike, type and the eleven values. The model is a local one, so
// the tab's sorting and chosen strike are not touched.
std::string OptionsCsvText(chart::OrvaChart* chart, int choice) {
    if (!ChartHasOptions(chart) || choice < 0) return {};
    OptionsTabModel model;
    model.SetChart(chart);
    std::vector<std::wstring> header = {L"Date", L"Strike", L"Type"};
    for (std::size_t c = 2; c < kOptionsDateColumns.size(); ++c) header.push_back(kOptionsDateColumns[c].heading);
    std::string out;
    if (choice == 0) {
        std::wstring date;
        try {
            // The date is made before the header is written, so a failure gives empty text rather
            // than a header alone.
            date = OptionsExportDate(*chart, chart->GetCurrentBar());
        } catch (const std::exception& e) {
            chart->LogFailure("the options export has no date", e);
            return {};
        }
        OptionsCsvLine(out, header);
        model.FillDateList();
        for (int row = 0; row < model.DateRowCount(); ++row) {
            std::vector<std::wstring> cells = {date};
            for (int c = 0; c < int(kOptionsDateColumns.size()); ++c) cells.push_back(model.DateCell(row, c));
            OptionsCsvLine(out, cells);
        }
        return out;
    }
    model.FillStrikeCombo();
    const marketdata::OptionStrikeKey* key = model.ComboKey(choice);
    if (!key) return {};
    const std::wstring strike = chart->FormatPrice(key->strike), type = OptionTypeText(key->type);
    model.FillStrikeHistory(choice);
    OptionsCsvLine(out, header);
    for (int row = 0; row < model.StrikeRowCount(); ++row) {
        std::vector<std::wstring> cells = {model.StrikeCell(row, 0), strike, type};
        for (int c = 1; c < int(kOptionsStrikeColumns.size()); ++c) cells.push_back(model.StrikeCell(row, c));
        OptionsCsvLine(out, cells);
    }
    return out;
}

}  // namespace orva::panel

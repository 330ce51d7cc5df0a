/*
 * Turns Commitment of Traders reports into rows of eleven texts and keeps the rows for the current
 * chart. Refresh notices a change of contract and hands the book to SetDocument, which runs
 * FillTable to rebuild the rows. The filled_ flag decides whether a rebuild is due. The book is
 * held by plain pointer and not owned, so it must live as long as FillTable may use it.
 */
#include "panel/CotTable.h"

#include <cmath>
#include <cstdio>

#include "chart/OrvaChart.h"
#include "document/COrvaDoc.h"
#include "document/OrvaBookChart.h"
#include "marketdata/CotFigures.h"
#include "marketdata/VSymbolFutures.h"

namespace orva::panel {

const std::array<CotColumn, kCotColumnCount>& CotColumns() {
    static constexpr std::array<CotColumn, kCotColumnCount> kColumns{{
        {L"Date", 75},
        {L"C. Long", 60},
        {L"C. Short", 60},
        {L"C. Bullish", 65},
        {L"L. Long", 60},
        {L"L. Short", 60},
        {L"L. Bullish", 65},
        {L"S. Long", 60},
        {L"S. Short", 60},
        {L"S. Bullish", 65},
        {L"OI", 60},
    }};
    return kColumns;
}

namespace {

std::wstring Whole(std::int32_t value) {
    // A double holds every 32-bit integer exactly, so no digit is lost here.
    wchar_t buffer[32];
    std::swprintf(buffer, 32, L"%.0f", static_cast<double>(value));
    return buffer;
}

// Copies character by character, which is right for ASCII text only.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

double BullishPercent(std::int32_t longs, std::int32_t shorts) {
    // Converted before the addition: 2000000000 long and as many short sum to 4000000000, more
    // than 32 bits with a sign can hold.
    const double l = longs;
    const double s = shorts;
    return 100.0 * l / (l + s);
}

std::wstring BullishText(std::int32_t longs, std::int32_t shorts) {
    const double percent = BullishPercent(longs, shorts);
    // With no positions 0 / 0 is not a number, and this test catches it before it is printed.
    if (!std::isfinite(percent)) return L"n/a";
    wchar_t buffer[48];
    std::swprintf(buffer, 48, L"%.0f%%", percent);
    return buffer;
}

TextRow CotRowTexts(const marketdata::VDataRecCOT& report, bool withOptions) {
    const marketdata::CotFigures f = marketdata::CotFiguresOf(report, withOptions);
    // The cells match the headings by place alone, so this order must stay that of CotColumns.
    return {Widen(report.GetDate().Format(1)),
            Whole(f.commercialLong),
            Whole(f.commercialShort),
            BullishText(f.commercialLong, f.commercialShort),
            Whole(f.largeLong),
            Whole(f.largeShort),
            BullishText(f.largeLong, f.largeShort),
            Whole(f.smallLong),
            Whole(f.smallShort),
            BullishText(f.smallLong, f.smallShort),
            Whole(f.openInterest)};
}

std::vector<TextRow> CotRowsNewestFirst(const marketdata::VDataSetCOT& reports, bool withOptions) {
    std::vector<TextRow> rows;
    rows.reserve(reports.Rows().size());
    // The set runs from the oldest date to the newest, so it is walked backwards.
    for (auto it = reports.Rows().rbegin(); it != reports.Rows().rend(); ++it)
        rows.push_back(CotRowTexts(it->second, withOptions));
    return rows;
}

void CotPane::Refresh(document::COrvaDoc* activeBook) {
    if (!activeBook || !activeBook->GetCurrentChart()) return;
    const marketdata::ContractKey& key = activeBook->GetCurrentChart()->GetContractKey();
    // Another call for the same contract ends here and leaves the book and rows as they are.
    if (key == lastShown_) return;
    lastShown_ = key;
    // Another contract's rows are due, whatever the flag says of the last ones.
    filled_ = false;
    SetDocument(activeBook);
}

void CotPane::SetDocument(document::COrvaDoc* book) {
    book_ = book;
    FillTable();
}

bool CotPane::FillTable() {
    if (!book_) return false;
    document::BookChart* current = book_->GetCurrentChart();
    chart::OrvaChart* chart = document::ChartObjectOf(current);
    if (!chart) return false;
    const int type = current->GetChartType();
    if (type == chart::chart_type::kSpread || type == chart::chart_type::kLongTermMonthly) return false;
    const marketdata::VSymbolFutures* symbol = dynamic_cast<const marketdata::VSymbolFutures*>(chart->GetSymbol());
    // The cast gives null for a missing symbol as well as for one that is not a futures symbol.
    if (!symbol || symbol->GetCotSet().Rows().empty()) return false;
    // While the chart's cotComputed is off the rows count as stale, so this must come before the
    // test of filled_.
    if (!chart->caches.cotComputed) filled_ = false;
    if (filled_) return false;
    rows_ = CotRowsNewestFirst(symbol->GetCotSet(), chart->settings.COT_DATA != 0);
    filled_ = true;
    return true;
}

}  // namespace orva::panel

/*
 * Answers a chart's questions about bars, prices, dates and contract terms from the futures month
 * bound to it, and keeps its list of drawing tools. Bar queries go through Records(), which is
 * null while no month is bound; readers turn that into 0, an empty text or the unset date. The
 * indicator engine sees the same records through ChartBarSource, a converted copy that notices
 * only a changed count or last bar, so code that writes to an earlier record must call Forget().
 * Conversions between prices and text catch exceptions and log them, while the plain price getters
 * let std::out_of_range reach the caller.
 */
#include "chart/OrvaChart.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <stdexcept>

#include "indicators/IndicatorIds.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "settings/RegistryServices.h"

namespace orva::chart {

namespace {

// The number the next chart gets when it asks with -1. It is a plain int without a lock, so charts
// must be created on one thread.
std::int32_t gInstanceCounter = 0;

std::wstring Wide(const std::string& utf8) { return orva::platform::Utf8ToWide(utf8); }

bool ValidCalendarDate(int year, int month, int day) {
    // The month has to pass this test before it indexes kDays below. 29 February passes for 2024
    // and fails for 2023.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[month - 1];
    if (month == 2 && orva::marketdata::VDate::IsLeapYear(year)) last = 29;
    return day <= last;
}

}  // namespace

// Asking for 40 returns 40 and leaves the counter at 41, so a following call with -1 returns 41.
int NextChartInstanceId(int requested) {
    int result = gInstanceCounter;
    if (requested != -1) {
        gInstanceCounter = requested;
        result = requested;
    }
    ++gInstanceCounter;
    return result;
}

// ---- Bar source and candle view ---------------------------------------------

namespace {

// With == a NaN in the last bar would never equal itself, and Sync() would convert that bar again
// on every call. In return 0.0 and -0.0 count as different, which costs one extra conversion.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

/// The record holds what was converted into v (bit for bit, so a NaN price
/// is the same price).
bool SameBar(const orva::marketdata::VDataRecInterval& r, std::int32_t day, const orva::indicators::BarValues& v) {
    // The day number comes in as an argument because BarValues holds its date as yyyymmdd;
    // comparing day numbers avoids a calendar conversion on each check.
    return r.GetDate().GetDayNumber() == day && SameBits(r.GetOpen(), v.open) && SameBits(r.GetHigh(), v.high) &&
           SameBits(r.GetLow(), v.low) && SameBits(r.GetClose(), v.close) && SameBits(r.GetVolume(), v.volume) &&
           SameBits(r.GetOpenInterest(), v.openInterest);
}

}  // namespace

// Although const, this may rebuild the mutable copy and move it in memory, so a pointer taken from
// Contiguous() before the call must not be used after it.
std::size_t ChartBarSource::Count() const {
    Sync();
    return values_.size();
}

// lastDay_ can keep its old value: Sync() compares it only while values_ holds at least one bar.
// With values_ empty the next Sync() starts at record 0.
void ChartBarSource::Forget() {
    values_.clear();
    columns_.Clear();
}

namespace {

/// The calendar date (yyyymmdd) `step` days after `date`, for a step that
/// stays within the date's month or lands in the next one's first 28 days;
/// 0 otherwise (the caller then converts the day number).
int CarriedDate(int date, int step) {
    const int dayOfMonth = date % 100;
    const int day = dayOfMonth + step;
    // Up to the 28th the sum is a real day in any month, so neither month length nor leap year
    // matters: 20240105 and 3 give 20240108.
    if (dayOfMonth >= 1 && day <= 28) return date + step;
    const int yearMonth = date / 100;
    const int year = yearMonth / 100, month = yearMonth % 100;
    // Rejects dates that have no usable day, month or year, such as 0, before the month indexes
    // the table of lengths.
    if (dayOfMonth < 1 || year < 1 || month < 1 || month > 12) return 0;
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = month == 2 && orva::marketdata::VDate::IsLeapYear(year) ? 29 : kLengths[month - 1];
    if (day <= length) return date + step;
    // Past the 28th the result might not exist in a short next month, so the caller converts
    // instead. 20240131 and 29 leave day 29 and give 0, although that February has one.
    if (day - length > 28) return 0;
    // December rolls into January of the next year: 20231229 and 4 make day 33, which is 2 past
    // the month's 31, so the result is 20240102.
    const int nextYearMonth = month == 12 ? (year + 1) * 100 + 1 : yearMonth + 1;
    return nextYearMonth * 100 + (day - length);
}

}  // namespace

void ChartBarSource::Sync() const {
    const auto* records = chart_.Records();
    const std::size_t n = records ? records->size() : 0;
    const std::size_t kept = values_.size();
    // The usual case on repeated reads: same count and same last bar, so only one record is
    // compared. A change to an earlier record passes unnoticed here, which is why the setters call
    // Forget().
    if (kept == n && (n == 0 || SameBar((*records)[n - 1], lastDay_, values_[n - 1]))) return;
    std::size_t stored = kept;
    // `stored` is the index of the first bar to convert. With 100 bars kept and 98 records it
    // becomes 97, so bar 97 is converted again; with 100 kept, 105 records and bar 99 unchanged it
    // stays 100 and only five bars are converted.
    if (kept > n)
        stored = n > 0 ? n - 1 : 0;  // bars removed: the new last bar is converted again
    else if (kept > 0 && !SameBar((*records)[kept - 1], lastDay_, values_[kept - 1]))
        stored = kept - 1;  // the last bar kept changed since it was converted
    // `records` may be null here, so this return has to come before records->data() is read.
    if (n == 0) {
        values_.clear();
        columns_.Clear();
        return;
    }
    // The bars from `stored` on are appended converted (not zeroed first),
    // with room for an eighth more so that appended bars do not move them.
    if (values_.capacity() < n) values_.reserve(n + n / 8 + 64);
    // Cutting the copy back to `stored` makes the first emplace_back below land at that index,
    // which keeps values_[k] matched to record k.
    values_.resize(stored);
    const orva::marketdata::VDataRecInterval* r = records->data();
    // Consecutive bars are usually a day or a few apart: carry the calendar
    // date forward, into the next month too, instead of converting every day
    // number.
    int lastDay = 0, lastDate = 0;
    for (std::size_t k = stored; k < n; ++k) {
        const orva::marketdata::VDataRecInterval& rec = r[k];
        const int day = rec.GetDate().GetDayNumber();
        const int step = day - lastDay;
        // The first bar converted has no predecessor to carry from, and a step back in time is not
        // carried. Both cases, and a 0 from CarriedDate(), fall back to the full conversion in the
        // next line.
        const int carried = k > stored && step >= 0 ? CarriedDate(lastDate, step) : 0;
        lastDate = carried != 0 ? carried : rec.GetDate().GetYyyymmdd();
        lastDay = day;
        orva::indicators::BarValues& v = values_.emplace_back();
        v.date = lastDate;
        v.open = rec.GetOpen();
        v.high = rec.GetHigh();
        v.low = rec.GetLow();
        v.close = rec.GetClose();
        v.volume = rec.GetVolume();
        v.openInterest = rec.GetOpenInterest();
    }
    // Stored for the next call's SameBar() test; it must belong to the same record as the last
    // element of values_.
    lastDay_ = r[n - 1].GetDate().GetDayNumber();
    // The columns are refreshed from `stored` on only, so their earlier part must already match
    // values_. That is why the two are cleared together wherever one is cleared.
    columns_.Update(values_.data(), stored, n);
}

// Reads follow the Count() that bounds them (the copy is brought up to date
// there); a read past the copy brings it up to date before it fails.
orva::indicators::BarValues ChartBarSource::At(std::size_t i) const {
    // The size test comes first, so a read inside the copy does not pay for a Sync(). Such a read
    // returns the bar as last converted, even if the record has changed since.
    if (i >= values_.size() && i >= Count()) throw std::out_of_range("bar read past the chart's records");
    return values_[i];
}

void ChartBarSource::Read(std::size_t first, std::size_t n, orva::indicators::BarValues* out) const {
    // An empty read succeeds whatever `first` is, even past the last bar.
    if (n == 0) return;
    // Written as a subtraction because first + n could wrap around. With 10 bars, first 8 and n 3
    // the test is 3 <= 2 and fails.
    auto inside = [&](std::size_t count) { return first <= count && n <= count - first; };
    if (!inside(values_.size()) && !inside(Count())) throw std::out_of_range("bars read past the chart's records");
    std::copy_n(values_.data() + first, n, out);
}

// The body is worked out once, here; changing the int behind `index` later does not update it. An
// index outside the bars throws std::out_of_range when the chart has data.
CandleBar::CandleBar(const int* barIndex, const OrvaChart& owner) : index(barIndex), chart(&owner) {
    const float open = owner.GetOpen(*barIndex);
    const float close = owner.GetClose(*barIndex);
    bodyTop = open > close ? open : close;
    bodyBottom = open < close ? open : close;
}

// ---- Construction ------------------------------------------------------------

OrvaChart::OrvaChart() { InitFromUserDefaults(-1); }

OrvaChart::OrvaChart(UserDefaultsOf defaults) { InitFromUserDefaults(-1, &defaults.chart); }

OrvaChart::~OrvaChart() {
    // Resetting one by one fixes the order, which the vector's own destructor does not promise,
    // and runs while the chart's other members still exist. Entries already reset remain in the
    // list as null during the loop.
    for (auto& tool : tools) tool.reset();  // head first
}

void OrvaChart::DeselectAllTools() {
    // There is no null test because AddTool() refuses null tools.
    for (auto& tool : tools) tool->SetSelected(false);
}

void OrvaChart::SetTradeMarker(int bar, int study) {
    tradeMarkBar = bar;
    tradeMarkStudy = study;
}

// CURRENT_DATE and contractKey are left alone, so a later ReloadData() still knows the contract
// and the bar to return to.
void OrvaChart::ReleaseData() {
    InvalidateIndicator(orva::indicators::kAllIndicatorIds);
    optionsMonth.reset();
    futuresMonth.reset();
}

void OrvaChart::ReloadData() {
    InvalidateIndicator(orva::indicators::kAllIndicatorIds);
    optionsMonth.reset();
    futuresMonth.reset();
    const int remembered = CURRENT_DATE;
    // A copy, because LoadContractData() takes its key by reference; handing it the member would
    // let a change to contractKey alter the argument during the load.
    const orva::marketdata::ContractKey key = contractKey;
    LoadContractData(key);
    // The reload may bring fewer bars than before: the current bar stays within them.
    const int count = GetBarCount();
    // std::clamp needs its upper bound not below the lower one, so an empty chart is handled
    // apart. A remembered bar 250 becomes 199 when 200 bars come back.
    CURRENT_DATE = count == 0 ? 0 : std::clamp(remembered, 0, count - 1);
    ApplyChartTypeLimits();
}

// ---- Records and symbol -------------------------------------------------------

const std::vector<orva::marketdata::VDataRecInterval>* OrvaChart::Records() const {
    if (!futuresMonth) return nullptr;
    // The const reference makes this call the const form of GetRecords(), in keeping with the
    // const pointer returned.
    const orva::marketdata::VContractMonthFutures& month = *futuresMonth;
    return &month.GetRecords();
}

// The writable records are for the setters. A write through this pointer to any record but the
// last is not seen by the converted bars until bars.Forget() is called.
std::vector<orva::marketdata::VDataRecInterval>* OrvaChart::Records() {
    if (!futuresMonth) return nullptr;
    return &futuresMonth->GetRecords();
}

orva::marketdata::VSymbol* OrvaChart::GetSymbol() const { return futuresMonth ? futuresMonth->GetSymbol() : nullptr; }

orva::marketdata::VSymbolFutures* OrvaChart::GetFuturesSymbol() const {
    // The result is null both without data and when the bound symbol is of another kind, so
    // callers test this pointer and not HasData().
    return dynamic_cast<orva::marketdata::VSymbolFutures*>(GetSymbol());
}

int OrvaChart::GetBarCount() const {
    const auto* records = Records();
    return records ? static_cast<int>(records->size()) : 0;
}

bool OrvaChart::BarOutside(int bar) const { return bar < 0 || bar >= GetBarCount(); }

// ---- High and low -------------------------------------------------------------

bool OrvaChart::ScanHighLow(float& high, float& low, int& first, int& last) const {
    // The two ends are treated differently: a negative `first` is raised to 0, but a `last` beyond
    // the final bar makes the whole call fail.
    if (first < 0) first = 0;
    const int count = GetBarCount();
    if (count == 0 || first < 0 || last + 1 > count || first >= count || last < 0 || first > last) {
        high = low = 0;
        first = last = 0;
        return false;
    }
    const auto& records = *Records();
    // On spread charts both extremes are taken from the closes, in line with GetHigh() and
    // GetLow().
    const bool spread = TYPE == chart_type::kSpread;
    auto highOf = [&](int i) { return spread ? records[i].GetClose() : records[i].GetHigh(); };
    auto lowOf = [&](int i) { return spread ? records[i].GetClose() : records[i].GetLow(); };
    int highBar = first;
    int lowBar = first;
    for (int i = first; i <= last; ++i) {
        // The strict comparison keeps the earliest bar on a tie: highs of 5, 7 and 7 give bar 1.
        // The low below follows the same rule.
        if (highOf(i) > highOf(highBar)) highBar = i;
        if (lowOf(lowBar) > lowOf(i)) lowBar = i;
    }
    high = highOf(highBar);
    low = lowOf(lowBar);
    // From here on the arguments hold the bars found and no longer the range, so a caller scanning
    // the same range again must set both anew.
    first = highBar;
    last = lowBar;
    return true;
}

void OrvaChart::GetOverallHighLow(float& high, int& highBar, float& low, int& lowBar) const {
    const int count = GetBarCount();
    if (count == 0) {
        high = low = 0;
        highBar = lowBar = 0;
        return;
    }
    // The two outputs first carry the range, bar 0 to the last bar, into ScanHighLow(), which
    // replaces them with the bars of the high and the low.
    highBar = 0;
    lowBar = count - 1;
    ScanHighLow(high, low, highBar, lowBar);
}

// ---- Bars -----------------------------------------------------------------------

orva::marketdata::VDate OrvaChart::GetBarDate(int i) const {
    const auto* records = Records();
    if (records == nullptr || i < 0) return orva::marketdata::VDate();
    const int count = static_cast<int>(records->size());
    if (i < count) return (*records)[i].GetDate();
    // Counts the steps past the last bar: with 100 bars, bar 100 is one step on. On a bound month
    // without bars the steps start from today's date.
    const int n = i - count + 1;
    orva::marketdata::VDate base;
    if (count > 0) {
        base = records->back().GetDate();
    } else {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local) != nullptr)
            base = orva::marketdata::VDate::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        else
            base = orva::marketdata::VDate::FromYmd(2007, 11, 28);
    }
    if (TYPE == chart_type::kLongTermWeekly) return base + 7 * n;
    if (TYPE == chart_type::kLongTermMonthly) {
        // Walk forward month by month from the last bar (no recursion over n).
        orva::marketdata::VDate date = base;
        // Each step goes to the first of the next month, whatever day it starts from. Two steps
        // from 31 January give 1 February, then 1 March.
        for (int k = 0; k < n; ++k) {
            int y, m, d;
            date.GetYmd(y, m, d);
            date =
                m == 12 ? orva::marketdata::VDate::FromYmd(y + 1, 1, 1) : orva::marketdata::VDate::FromYmd(y, m + 1, 1);
        }
        return date;
    }
    const int d = base.GetDayOfWeek() - 2;  // Monday 0 ... Friday 4, Saturday -2, Sunday -1
    // Counts weekdays from the Monday of the base's week and adds two days for each full five,
    // which skips weekends but not holidays. From a Thursday (d = 3) with n = 3, k is 6 and
    // becomes 8, so the date is 5 days on, a Tuesday.
    int k = n + d;
    k = k + (k / 5) * 2;
    return base + (k - d);
}

std::wstring OrvaChart::DateText(const orva::marketdata::VDate& date) const {
    int y, m, d;
    date.GetYmd(y, m, d);
    if (!ValidCalendarDate(y, m, d)) return std::wstring();
    return orva::settings::FormatUserDate(y, m, d);
}

std::wstring OrvaChart::GetBarDateText(int i) const { return DateText(GetBarDate(i)); }

float OrvaChart::GetOpen(int i) const {
    const auto* r = Records();
    // The cast turns a negative i into a huge index, so at() throws for it just as it does past
    // the last bar.
    return r ? r->at(static_cast<std::size_t>(i)).GetOpen() : 0.0f;
}

float OrvaChart::GetHigh(int i) const {
    const auto* r = Records();
    if (!r) return 0.0f;
    const auto& rec = r->at(static_cast<std::size_t>(i));
    return TYPE == chart_type::kSpread ? rec.GetClose() : rec.GetHigh();
}

float OrvaChart::GetLow(int i) const {
    const auto* r = Records();
    if (!r) return 0.0f;
    const auto& rec = r->at(static_cast<std::size_t>(i));
    return TYPE == chart_type::kSpread ? rec.GetClose() : rec.GetLow();
}

float OrvaChart::GetClose(int i) const {
    const auto* r = Records();
    return r ? r->at(static_cast<std::size_t>(i)).GetClose() : 0.0f;
}

namespace {
// The record that holds the volume and open interest of bar i: the next one,
// except on monthly charts.
int VolumeRecord(int type, int i) { return type == chart_type::kLongTermMonthly ? i : i + 1; }
}  // namespace

float OrvaChart::GetVolume(int i) const {
    const auto* r = Records();
    if (!r) return 0.0f;
    const int k = VolumeRecord(TYPE, i);
    // On charts other than monthly the last bar has no following record: with 100 records, bar 99
    // looks for record 100 and reads 0.
    if (k < 0 || k >= static_cast<int>(r->size())) return 0.0f;
    return (*r)[k].GetVolume();
}

float OrvaChart::GetOpenInterest(int i) const {
    const auto* r = Records();
    if (!r) return 0.0f;
    const int k = VolumeRecord(TYPE, i);
    if (k < 0 || k >= static_cast<int>(r->size())) return 0.0f;
    return (*r)[k].GetOpenInterest();
}

// Uses the same record shift as GetVolume(), so a value set for bar i is read back for bar i. When
// that record does not exist the value is dropped without notice.
void OrvaChart::SetBarVolume(int i, float value) {
    auto* r = Records();
    if (!r) return;
    const int k = VolumeRecord(TYPE, i);
    if (k < 0 || k >= static_cast<int>(r->size())) return;
    (*r)[k].SetVolume(value);
    bars.Forget();  // a record before the last one changed
}

void OrvaChart::SetBarOpenInterest(int i, float value) {
    auto* r = Records();
    if (!r) return;
    const int k = VolumeRecord(TYPE, i);
    if (k < 0 || k >= static_cast<int>(r->size())) return;
    (*r)[k].SetOpenInterest(value);
    bars.Forget();  // a record before the last one changed
}

// The binary search needs the records in ascending date order. A caller that must tell the first
// bar from a chart without data has to check the data itself, as both answer 0.
int OrvaChart::FindBarByDate(const orva::marketdata::VDate& date) const {
    const auto* r = Records();
    if (!r || r->empty()) return 0;  // a bound but empty month answers as a chart without data
    if (date < r->front().GetDate()) return -2;
    if (date > r->back().GetDate()) return -1;
    // The two tests above leave only dates within the records, so the search cannot end past the
    // last one. With bars on the 3rd and the 5th, the 4th gives the bar of the 5th.
    auto it = std::lower_bound(r->begin(), r->end(), date,
                               [](const orva::marketdata::VDataRecInterval& rec, const orva::marketdata::VDate& d) { return rec.GetDate() < d; });
    return static_cast<int>(it - r->begin());
}

int OrvaChart::GetCurrentBarPosition() const {
    // Tested first, so a chart with a single bar answers 1 and not 2, and so does an empty chart
    // whose current bar is 0.
    if (CURRENT_DATE == 0) return 1;
    if (CURRENT_DATE == GetBarCount() - 1) return 2;
    return 0;
}

void OrvaChart::SetCurrentBar(int bar) {
    const int count = GetBarCount();
    CURRENT_DATE = count == 0 ? 0 : std::clamp(bar, 0, count - 1);
    InvalidateIndicator(orva::indicators::line::kVolumeByPrice);
}

// ---- Prices as text ---------------------------------------------------------------

std::wstring OrvaChart::FormatPrice(double price) const {
    const orva::marketdata::VSymbol* symbol = GetSymbol();
    if (!symbol) return std::wstring();
    // A formatter that throws costs this one text, not the caller's whole work: the failure is
    // logged and the text stays empty.
    try {
        return Wide(symbol->FormatPrice(price));
    } catch (const std::exception& e) {
        LogFailure("a price could not be formatted", e);
        return std::wstring();
    }
}

std::wstring OrvaChart::FormatRecordPrice(int i, float (orva::marketdata::VDataRecInterval::*field)() const) const {
    const auto* r = Records();
    const orva::marketdata::VSymbol* symbol = GetSymbol();
    if (!r || !symbol) return std::wstring();
    try {
        // The lookup with at() is inside the try block, so a bar outside the records gives an
        // empty text and a log line here, where GetOpen() would throw. `field` selects the price
        // getter to call on the record.
        return Wide(symbol->FormatPrice((r->at(static_cast<std::size_t>(i)).*field)()));
    } catch (const std::exception& e) {
        LogFailure("the price of bar " + std::to_string(i) + " could not be formatted", e);
        return std::wstring();
    }
}

std::wstring OrvaChart::FormatOpen(int i) const {
    return FormatRecordPrice(i, &orva::marketdata::VDataRecInterval::GetOpen);
}
std::wstring OrvaChart::FormatHigh(int i) const {
    return FormatRecordPrice(i, &orva::marketdata::VDataRecInterval::GetHigh);
}
std::wstring OrvaChart::FormatLow(int i) const {
    return FormatRecordPrice(i, &orva::marketdata::VDataRecInterval::GetLow);
}
std::wstring OrvaChart::FormatClose(int i) const {
    return FormatRecordPrice(i, &orva::marketdata::VDataRecInterval::GetClose);
}

std::wstring OrvaChart::FormatOptionPrice(double premium) const {
    const orva::marketdata::VSymbolFutures* symbol = GetFuturesSymbol();
    if (!symbol) return std::wstring();
    try {
        return Wide(symbol->FormatOptionPrice(premium));
    } catch (const std::exception& e) {
        LogFailure("an option premium could not be formatted", e);
        return std::wstring();
    }
}

// A result of 0 has three possible meanings: the text says zero, it could not be read, or no
// symbol is bound. Callers that must tell these apart need a check of their own.
double OrvaChart::ParsePrice(const std::wstring& text) const {
    const orva::marketdata::VSymbol* symbol = GetSymbol();
    if (!symbol) return 0.0;
    try {
        return symbol->ParsePrice(orva::platform::WideToUtf8(text));
    } catch (const std::exception& e) {
        LogFailure("the price \"" + orva::platform::WideToUtf8(text) + "\" could not be read, taken as 0", e);
        return 0.0;
    }
}

double OrvaChart::ParseOptionPrice(const std::wstring& text) const {
    // Premiums are read and written by the futures symbol class only, so a bound symbol of another
    // kind gives 0 here and an empty text in FormatOptionPrice().
    const orva::marketdata::VSymbolFutures* symbol = GetFuturesSymbol();
    if (!symbol) return 0.0;
    try {
        return symbol->ParseOptionPrice(orva::platform::WideToUtf8(text));
    } catch (const std::exception& e) {
        LogFailure("the premium \"" + orva::platform::WideToUtf8(text) + "\" could not be read, taken as 0", e);
        return 0.0;
    }
}

void OrvaChart::LogFailure(std::string_view what, const std::exception& e) const {
    LogFailure(what, std::string_view(e.what()));
}

void OrvaChart::LogFailure(std::string_view what, std::string_view reason) const {
    // The contract is part of the text, so the same failure on another contract makes a line of
    // its own, as does each bar number that FormatRecordPrice() puts into `what`.
    orva::platform::LogOnceLine() << "Chart " << contractKey.BuildTextA() << ": " << what << ": " << reason;
}

void OrvaChart::SetPriceFormat(int form) {
    // The form is handed to the symbol and not remembered here, so a call made while no month is
    // bound has no effect later.
    if (orva::marketdata::VSymbol* symbol = GetSymbol()) symbol->SetPriceStyle(form);
}

// ---- Contract dates and terms -------------------------------------------------

std::wstring OrvaChart::GetLastTradingDayText() const {
    return futuresMonth ? DateText(futuresMonth->GetContractDate()) : std::wstring();
}

std::wstring OrvaChart::GetFirstNoticeDayText() const {
    return futuresMonth ? DateText(futuresMonth->GetFirstDate()) : std::wstring();
}

// Comes from the options month and not the futures month, so it can be empty on a chart that has
// bars.
std::wstring OrvaChart::GetOptionsExpirationText() const {
    return optionsMonth ? DateText(optionsMonth->GetContractDate()) : std::wstring();
}

orva::marketdata::VDate OrvaChart::GetOptionsExpirationDate() const {
    return optionsMonth ? optionsMonth->GetContractDate() : orva::marketdata::VDate();
}

std::wstring OrvaChart::GetContractDisplayName(int form) const {
    if (!futuresMonth) return std::wstring();
    try {
        return Wide(futuresMonth->GetDescription(form));
    } catch (const std::exception& e) {
        LogFailure("the contract's name could not be made", e);
        return std::wstring();
    }
}

float OrvaChart::GetMaintenanceMargin() const {
    const orva::marketdata::VSymbol* s = GetSymbol();
    return s ? s->GetMaintenanceMargin() : 0.0f;
}
float OrvaChart::GetInitialMargin() const {
    const orva::marketdata::VSymbol* s = GetSymbol();
    return s ? s->GetInitialMargin() : 0.0f;
}
// Without a symbol this is 0, as are the margins, point value and contract size, so a caller that
// divides by one of them must test it first.
float OrvaChart::GetTickSize() const {
    const orva::marketdata::VSymbol* s = GetSymbol();
    return s ? s->GetTickSize() : 0.0f;
}
float OrvaChart::GetPointValue() const {
    const orva::marketdata::VSymbol* s = GetSymbol();
    return s ? s->GetPointValue() : 0.0f;
}
float OrvaChart::GetContractSize() const {
    const orva::marketdata::VSymbol* s = GetSymbol();
    return s ? s->GetContractSize() : 0.0f;
}

namespace {
// The getter runs only when there is a symbol, so the lambdas below need no null test. Nothing is
// caught here: an exception from a getter reaches the caller, unlike in FormatPrice().
template <class Getter>
std::wstring SymbolText(const orva::marketdata::VSymbol* symbol, Getter getter) {
    return symbol ? orva::platform::Utf8ToWide(getter(*symbol)) : std::wstring();
}
}  // namespace

std::wstring OrvaChart::GetSymbolCodeText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetCodeText(); });
}
std::wstring OrvaChart::GetSymbolText() const {
    // The ticker is the symbol's code as the data service names it.
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetCode(); });
}
std::wstring OrvaChart::GetSymbolRawNameText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetName(); });
}
std::wstring OrvaChart::GetSymbolNameText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetDisplayName(1); });
}
std::wstring OrvaChart::GetGroupText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetGroup(); });
}
std::wstring OrvaChart::GetExchangeText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetExchange(); });
}
std::wstring OrvaChart::GetUnitsText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetUnits(); });
}
std::wstring OrvaChart::GetUnitAbbrevText() const {
    orva::marketdata::VSymbol* s = GetSymbol();
    return s ? Wide(s->GetUnitAbbrev()) : std::wstring();
}
std::wstring OrvaChart::GetTicUnitsText() const {
    return SymbolText(GetSymbol(), [](const orva::marketdata::VSymbol& s) { return s.GetTicUnits(); });
}

// ---- Tools ----------------------------------------------------------------------------

tools::Tool* OrvaChart::AddTool(std::unique_ptr<tools::Tool> tool) {
    if (tool == nullptr) return nullptr;
    tool->SetOwner(this);
    tools.insert(tools.begin(), std::move(tool));
    // `tool` is empty after the move, so the pointer is taken from the list. Inserting at the head
    // shifts the owning pointers but not the tools, so raw pointers to other tools stay valid.
    return tools.front().get();
}

void OrvaChart::SendToolToBack(tools::Tool* tool) {
    const auto it = std::find_if(tools.begin(), tools.end(), [tool](const auto& t) { return t.get() == tool; });
    if (it == tools.end()) return;  // not on this chart's list
    // Moves one entry to the end and keeps the order of the rest: sending B back in A, B, C, D
    // gives A, C, D, B.
    std::rotate(it, it + 1, tools.end());
}

int OrvaChart::RemoveMarkedTools() {
    // The tools that stay keep their drawing order, and the marked ones gather behind them.
    const auto kept = std::stable_partition(tools.begin(), tools.end(),
                                            [](const auto& t) { return !t->IsMarkedForDeletion(); });
    // Counted before the erase, which makes `kept` invalid. The erase also destroys the tools, so
    // raw pointers to them must not be used afterwards.
    const int removed = static_cast<int>(tools.end() - kept);
    tools.erase(kept, tools.end());
    return removed;
}


}  // namespace orva::chart

// The data layer of a futures symbol: contract months and their shared data
// handles, option chains aligned to the futures bars, long-term continuations,
// the queues through which downloaded records reach the data files, and the
// editing of single daily bars.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "marketdata/LongTermSeries.h"
#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Error.h"
#include "platform/Log.h"

namespace orva::marketdata {

using orva::platform::Log;

namespace {

// A float taken as an integer the way the file's marker values are tested.
int AsInt(float value) {
    // Converting a float outside the int range is undefined, so such values give 0. The test is
    // written as a negation so that NaN, which fails both comparisons, is caught as well.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int>(value);
}

// The leading decimal number of a contract code ("2012H" gives 2012).
int LeadingYear(const std::string& code) {
    int year = 0;
    // Stopping after six digits keeps the sum far inside an int. The cast to unsigned char is
    // needed because isdigit is undefined for negative char values. A code that starts with no
    // digit gives 0.
    for (std::size_t i = 0; i < code.size() && i < 6 && std::isdigit(static_cast<unsigned char>(code[i])); ++i)
        year = year * 10 + (code[i] - '0');
    return static_cast<std::int16_t>(year);
}

}  // namespace

// Loading the index again in ContractsEnd does not disturb an iterator taken here, since the index
// is read only while no months are held.
VSymbolFutures::FuturesContractMap::iterator VSymbolFutures::ContractsBegin() {
    LoadFuturesIndex();
    return futuresContracts_.begin();
}

VSymbolFutures::FuturesContractMap::iterator VSymbolFutures::ContractsEnd() {
    LoadFuturesIndex();
    return futuresContracts_.end();
}

// Callers asking for the same month share one handle as long as somebody holds it. The cache keeps
// a weak handle, so it does not itself keep the data in use; once the last holder is gone, the
// next call goes through LoadContractData again.
FuturesDataHandle VSymbolFutures::FindContract(const std::string& code) {
    LoadFuturesIndex();
    ORVA_REQUIRE(!futuresContracts_.empty(), "No contracts");
    auto month = futuresContracts_.find(code);
    ORVA_REQUIRE(month != futuresContracts_.end(), "Not found");
    auto cached = contractDataCache_.find(code);
    if (cached != contractDataCache_.end())
        if (FuturesDataHandle live = cached->second.lock()) return live;
    LoadContractData(code);
    // The month stays owned by futuresContracts_, which is why the handle carries its own deleter
    // instead of the default one. Months therefore have to outlive their handles, which
    // RetireHeldMonths sees to on unloading.
    FuturesDataHandle handle(month->second.get(), VContractMonthFuturesDataDeleter{});
    contractDataCache_[code] = handle;
    return handle;
}

bool VSymbolFutures::HasContract(const std::string& code) {
    LoadFuturesIndex();
    return futuresContracts_.count(code) != 0;
}

// Returns false when the month is not held or the file has no records. A month that already has
// bars is left as it is and still gives true.
bool VSymbolFutures::LoadContractData(const std::string& code) {
    if (futRecordCount_ == 0) OpenFuturesFile();
    auto found = futuresContracts_.find(code);
    if (found == futuresContracts_.end() || futRecordCount_ == 0) return false;
    VContractMonthFutures& month = *found->second;
    std::vector<VDataRecInterval>& bars = month.GetRecords();
    if (bars.empty() && futStream_.good()) {
        const int year = month.GetYear();
        const int monthNumber = month.GetMonth();
        // Date records go to the month itself and add no bar, so the bars contain price days
        // alone, in file order.
        ReadFuturesMonth(year, monthNumber, [&](const FuturesFileRecord& record) {
            if (record.IsDateRecord())
                month.ApplyDateRecord(record);
            else
                bars.emplace_back(VDate::FromYyyymmdd(record.date), record);
        });
        // Both calls wait until the whole month has been read, so that they work from all its bars
        // and date records.
        month.ComputeVolatility();
        month.DeriveDates();
    }
    return true;
}

// LoadOptionsIndex throws when an options month has no futures month. That is logged rather than
// passed on, and the answer depends on the months held afterwards, so months held in spite of the
// error still count.
bool VSymbolFutures::LoadOptionsContracts() {
    try {
        LoadOptionsIndex();
    } catch (const std::exception& e) {
        Log("Trouble loading options contracts: " + std::string(e.what()) + "\n");
    }
    return !optionsContracts_.empty();
}

// Works as FindContract does: a live handle is shared, otherwise the quotes are loaded and a new
// handle is made on a month that optionsContracts_ goes on owning.
OptionsDataHandle VSymbolFutures::GetOptionsContracts(const std::string& code) {
    ORVA_REQUIRE(LoadOptionsContracts(), "No options contracts");
    auto month = optionsContracts_.find(code);
    ORVA_REQUIRE(month != optionsContracts_.end(), "Not found");
    auto cached = optionsDataCache_.find(code);
    if (cached != optionsDataCache_.end())
        if (OptionsDataHandle live = cached->second.lock()) return live;
    LoadOptionsContractData(code);
    OptionsDataHandle handle(month->second.get(), VContractMonthOptionsDataDeleter{});
    optionsDataCache_[code] = handle;
    return handle;
}

// Gives the strikes of a chain one record per bar of the futures month, so that one index means
// the same day in the bars and in a series. The futures bars must be loaded beforehand and be in
// date order: the binary search relies on the order, and with no bars no quote finds a place.
bool VSymbolFutures::LoadOptionsContractData(const std::string& code) {
    if (optRecordCount_ == 0) OpenOptionsFile();
    auto found = optionsContracts_.find(code);
    if (found == optionsContracts_.end() || optRecordCount_ == 0) return false;
    VContractMonthOptions& chain = *found->second;
    if (!chain.IsLoaded() && optStream_.good()) {
        const std::vector<VDataRecInterval>& bars = chain.GetUnderlying()->GetRecords();
        const int year = chain.GetYear();
        const int monthNumber = chain.GetMonth();
        ReadOptionsMonth(year, monthNumber, [&](const OptionFileRecord& quote) {
            const VDate date = VDate::FromYyyymmdd(quote.date);
            // The quote lands on the first bar not before its date.
            const auto bar = std::lower_bound(bars.begin(), bars.end(), date,
                                              [](const VDataRecInterval& b, const VDate& d) { return b.GetDate() < d; });
            // With bars dated 20240304 and 20240306, a quote of 20240305 goes to index 1, and one
            // of 20240307 lies past the last bar and is dropped.
            if (bar == bars.end()) return;
            const auto index = static_cast<std::size_t>(bar - bars.begin());
            try {
                // Has to be asked before AddStrike, after which a new strike could no longer be
                // told from a known one.
                const bool known = chain.HasStrike(quote.strike, quote.type);
                VDataSetOptions& series = chain.AddStrike(quote.strike, quote.type);
                std::vector<VDataRecOption>& records = series.Records();
                // A new series first gets a dated, empty record for every bar, so days without a
                // quote keep their place and the index found above is valid.
                if (!known) {
                    records.reserve(bars.size());
                    for (const VDataRecInterval& b : bars) records.emplace_back(b.GetDate());
                }
                // The checked access throws if the series is shorter than the bars; the handler
                // below then skips this one quote and reading goes on. A second quote landing on
                // the same bar replaces the first.
                records.at(index) = VDataRecOption(date, quote);
            } catch (const std::exception& e) {
                // the quote is skipped
                orva::platform::LogOnceLine() << "Options of " << GetName() << " " << code << ": a quote of "
                                              << quote.date << " was skipped: " << e.what();
            }
        });
        // Set even when no quote was found, so that an empty chain is not searched for again on
        // the next call.
        chain.SetLoaded(true);
    }
    return chain.IsLoaded();
}

// Serves the three long-term kinds from one cache. A live handle is returned as it is; otherwise
// the bars are built anew from the ".fut" file.
FuturesDataHandle VSymbolFutures::GetLongTermData(const std::string& code, int ignoredDays, LongTermKind kind) {
    LoadFuturesIndex();
    ORVA_REQUIRE(!futuresContracts_.empty(), "No contracts");
    OpenFuturesFile();
    ORVA_REQUIRE(futRecordCount_ != 0, "No data");
    // The last two characters of the code name the series, and what precedes them selects the
    // months: "$HLW" leaves "$H". Daily series are keyed by that prefix ("$H#0") and the others by
    // the full code ("$HLW#0"), so the kinds do not collide. The ignored days are part of the key
    // because they change the bars.
    const std::string prefix = code.size() >= 2 ? code.substr(0, code.size() - 2) : std::string();
    const std::string key =
        (kind == LongTermKind::Daily ? prefix : code) + "#" + std::to_string(ignoredDays);
    auto cached = longTermCache_.find(key);
    if (cached != longTermCache_.end())
        if (FuturesDataHandle live = cached->second.lock()) return live;

    // The series object stays in longTermContracts_ after its handles are gone and is used again,
    // so a new handle can point at an object that already exists.
    auto& slot = longTermContracts_[key];
    if (!slot) {
        const int month = prefix.empty() ? 0 : VMonthCodeTable::Instance().GetMonthNumber(prefix.back());
        slot = std::make_unique<VContractMonthFuturesLT>(this, 0, month, code);
    }
    FuturesDataHandle handle(slot.get(), VContractMonthFuturesDataDeleter{});
    std::vector<VDataRecInterval>& bars = handle->GetRecords();
    // A reused object may still have the bars of an earlier build, and BuildContinuation appends
    // to what it is given.
    bars.clear();
    if (kind == LongTermKind::Daily) {
        BuildContinuation(code, ignoredDays, bars);
    } else {
        std::vector<VDataRecInterval> daily;
        // Weekly and monthly bars are put together from the daily continuation of the same months:
        // "$HLW" is built from "$HLD".
        BuildContinuation(prefix + "LD", ignoredDays, daily);
        bars = AggregateContinuation(daily, kind == LongTermKind::Weekly);
    }
    longTermCache_[key] = handle;
    return handle;
}

FuturesDataHandle VSymbolFutures::GetDailyData(const std::string& code, int ignoredDays) {
    return GetLongTermData(code, ignoredDays, LongTermKind::Daily);
}
FuturesDataHandle VSymbolFutures::GetWeeklyData(const std::string& code, int ignoredDays) {
    return GetLongTermData(code, ignoredDays, LongTermKind::Weekly);
}
FuturesDataHandle VSymbolFutures::GetMonthlyData(const std::string& code, int ignoredDays) {
    return GetLongTermData(code, ignoredDays, LongTermKind::Monthly);
}

// Reads the records of all contract months into a list of its own first, so a failed read leaves
// the target untouched. An unopened file adds nothing and raises no error.
void VSymbolFutures::BuildContinuation(const std::string& code, int ignoredDays,
                                       std::vector<VDataRecInterval>& target) {
    if (futRecordCount_ == 0 || !futStream_.good()) return;
    std::vector<FuturesFileRecord> records;
    if (!ReadFuturesRecords(records)) return;
    BuildDailyContinuation(records, LongTermMonthFilter(code), ignoredDays, target);
}

bool VSymbolFutures::AddFuturesContract(const std::string& code, int timeStamp, int date, float open, float high,
                                        float low, float close, float volume, float openInterest) {
    // Codes starting with "9999" carry just a time stamp: it is taken over, nothing is queued, and
    // the result is false.
    if (code.rfind("9999", 0) == 0) {
        RaiseNewestFuturesTime(timeStamp);
        return false;
    }
    const int month = VMonthCodeTable::Instance().GetContractMonthNumber(code);
    if (month == 0) return false;  // a code without a month letter names no contract month
    const int year = LeadingYear(code);
    FuturesFileRecord record;
    record.date = date;
    record.year = static_cast<std::int16_t>(year);
    record.month = static_cast<std::int16_t>(month);
    record.open = open, record.high = high, record.low = low, record.close = close;
    record.volume = volume, record.openInterest = openInterest;
    pendingFuturesRecords_.push_back(record);
    // A record whose volume is the marker -666 is queued for the file but does not bring a new
    // contract month into being. Other records create the month on first sight, without bars.
    if (AsInt(volume) != -666 && futuresContracts_.find(code) == futuresContracts_.end())
        futuresContracts_.emplace(code, std::make_unique<VContractMonthFutures>(this, year, month));
    RaiseNewestFuturesTime(timeStamp);
    return true;
}

bool VSymbolFutures::AddOptionsContract(const std::string& code, int timeStamp, float strike, char type, int date,
                                        float premium, bool mapToFutures) {
    const int month = VMonthCodeTable::Instance().GetContractMonthNumber(code);
    if (month == 0) return false;
    const int year = LeadingYear(code);
    OptionFileRecord quote;
    quote.date = date;
    quote.year = static_cast<std::int16_t>(year);
    quote.month = static_cast<std::int16_t>(month);
    quote.strike = strike;
    quote.type = type;
    quote.price = premium;
    pendingOptionRecords_.push_back(quote);
    if (mapToFutures) {
        // An options month keeps a pointer to its futures month, so that month must be held
        // already; futures therefore have to be added before the options mapped to them. Without
        // it the time stamp is not raised.
        auto futures = futuresContracts_.find(code);
        if (futures == futuresContracts_.end()) return false;  // "No futures contract to map options to"
        if (optionsContracts_.find(code) == optionsContracts_.end())
            optionsContracts_.emplace(code,
                                      std::make_unique<VContractMonthOptions>(this, futures->second.get(), year, month));
    }
    RaiseNewestOptionsTime(timeStamp);
    return true;
}

// COT rows go straight into the set that WriteCotFile writes, with no pending queue between. The
// first of the 16 values is the date as yyyymmdd.
bool VSymbolFutures::AddCotRecord(int timeStamp, const std::array<std::int32_t, 16>& values) {
    CotFileRecord row;
    row.words = values;
    cot_.SetRecord(VDataRecCOT(VDate::FromYyyymmdd(values[0]), row));
    RaiseNewestCotTime(timeStamp);
    return true;
}

namespace {
FuturesFileRecord DailyRecord(const VContractMonthFutures& month, int date, float open, float high, float low,
                              float close, float volume, float openInterest) {
    FuturesFileRecord record;
    record.date = date;
    // Year and month come from the contract month itself, so the record is found again when
    // ReadFuturesMonth looks for that month.
    record.year = static_cast<std::int16_t>(month.GetYear());
    record.month = static_cast<std::int16_t>(month.GetMonth());
    record.open = open, record.high = high, record.low = low, record.close = close;
    record.volume = volume, record.openInterest = openInterest;
    return record;
}
}  // namespace

// The bar is queued for the file and added to the bars in memory, so both agree without reading
// the file again. The month must already be held, as the index is not loaded here, and the date
// must be later than the last bar's because no order is checked.
bool VSymbolFutures::AppendDailyRecord(const std::string& code, int date, float open, float high, float low,
                                       float close, float volume, float openInterest) {
    auto found = futuresContracts_.find(code);
    if (found == futuresContracts_.end()) return false;
    const FuturesFileRecord record =
        DailyRecord(*found->second, date, open, high, low, close, volume, openInterest);
    pendingFuturesRecords_.push_back(record);
    found->second->GetRecords().emplace_back(VDate::FromYyyymmdd(date), record);
    found->second->ComputeVolatility();  // the new bar's volatility; the earlier bars' stay as they are
    WriteFuturesFile();
    return true;
}

// Walks the bars in date order: a bar of the same day is replaced whatever the limit, otherwise
// the new one goes before the first later bar. A day after the last bar gives false;
// AppendDailyRecord is the call for that.
bool VSymbolFutures::InsertDailyRecord(const std::string& code, int date, float open, float high, float low,
                                       float close, float volume, float openInterest, int limit) {
    auto found = futuresContracts_.find(code);
    if (found == futuresContracts_.end()) return false;
    const FuturesFileRecord record =
        DailyRecord(*found->second, date, open, high, low, close, volume, openInterest);
    pendingFuturesRecords_.push_back(record);
    const VDate day = VDate::FromYyyymmdd(date);
    std::vector<VDataRecInterval>& bars = found->second->GetRecords();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (bars[i].GetDate() == day) {
            bars[i] = VDataRecInterval(day, record);
            found->second->ComputeVolatility();
            WriteFuturesFile();
            return true;
        }
        if (bars[i].GetDate() > day) {
            // The limit is compared with the position of the first later bar. With bars on the
            // 4th, 6th and 7th, the 5th would go to position 1, which a limit of 1 refuses and a
            // limit of 2 allows. The comparison is signed, so a negative limit refuses every
            // insertion.
            if (static_cast<long long>(i) >= limit) return false;
            bars.insert(bars.begin() + static_cast<std::ptrdiff_t>(i), VDataRecInterval(day, record));
            found->second->ComputeVolatility();  // the window of every later bar now holds the new bar
            WriteFuturesFile();
            return true;
        }
    }
    return false;
}

void VSymbolFutures::LoadFuturesData() {
    LoadFuturesIndex();
    // The bars go but the month objects stay, so handles and options months pointing at them
    // remain valid. LoadContractData fills an emptied month again.
    for (auto& entry : futuresContracts_) entry.second->GetRecords().clear();
    if (futRecordCount_ == 0) OpenFuturesFile();
    pendingFuturesRecords_.clear();
}

void VSymbolFutures::LoadOptionsData() {
    for (auto& entry : optionsContracts_) entry.second->ReleaseData();
    // The months already in ".opt" are held before new quotes arrive: the
    // writer's index lists the months held, and a month left out of it could
    // no longer be found although its quotes are still in the file.
    try {
        MergeOptionsIndex();
    } catch (const std::exception& e) {
        Log("Trouble loading options contracts: " + std::string(e.what()) + "\n");
    }
    if (optRecordCount_ == 0) OpenOptionsFile();
}

// Queued records not yet written are lost, so WriteFuturesFile has to run first if they are to be
// kept. The COT set is cleared along with them because OpenFuturesFile loads it again.
void VSymbolFutures::CloseFuturesData() {
    pendingFuturesRecords_.clear();
    CloseFuturesStream();
    cot_.Clear();
}

// One live handle in either list is enough to hold the whole batch, since its options months may
// point at its futures months.
bool VSymbolFutures::RetiredMonths::Held() const {
    for (const auto& h : futuresHolders)
        if (!h.expired()) return true;
    for (const auto& h : optionsHolders)
        if (!h.expired()) return true;
    return false;
}

// Must run before the caller clears the handle caches and the month maps: the caches are how it
// learns which months are still in use.
void VSymbolFutures::RetireHeldMonths(bool futuresToo) {
    // Months set aside go together once no handle holds any of them (an
    // options month set aside first may point at a futures month set aside
    // after it).
    if (std::none_of(retiredMonths_.begin(), retiredMonths_.end(), [](const RetiredMonths& r) { return r.Held(); }))
        retiredMonths_.clear();
    RetiredMonths held;
    for (const auto& [code, handle] : optionsDataCache_)
        if (!handle.expired()) held.optionsHolders.push_back(handle);
    if (futuresToo)
        for (const auto& [code, handle] : contractDataCache_)
            if (!handle.expired()) held.futuresHolders.push_back(handle);
    // Options months set aside earlier and still held may point at these
    // futures months: they stay with them.
    if (!held.Held() && !(futuresToo && !retiredMonths_.empty())) return;
    // Moving the maps hands over ownership without moving the months in memory, so existing
    // handles and the pointers from options to futures months stay good. The clear afterwards
    // makes sure the moved-from map is empty.
    held.options = std::move(optionsContracts_);
    optionsContracts_.clear();
    if (futuresToo) {
        held.futures = std::move(futuresContracts_);
        futuresContracts_.clear();
    }
    retiredMonths_.push_back(std::move(held));
}

void VSymbolFutures::UnloadFuturesData() {
    CloseFuturesData();
    // If the months were set aside, the maps are empty by now and the clears below destroy
    // nothing; otherwise those clears free the months.
    RetireHeldMonths(true);
    // Every options month points at its futures month: the options months go
    // first (their pending quotes stay for the options writer) and are built
    // again from the ".opt" index when next needed.
    optionsDataCache_.clear();
    optionsContracts_.clear();
    contractDataCache_.clear();
    futuresContracts_.clear();
}

void VSymbolFutures::CloseOptionsData() {
    pendingOptionRecords_.clear();
    CloseOptionsStream();
}

void VSymbolFutures::UnloadOptionsData() {
    // Queued option quotes are dropped here, unlike in UnloadFuturesData, which leaves them for
    // WriteOptionsFile.
    CloseOptionsData();
    // The futures months stay loaded, so options months set aside here still have a valid month to
    // point at.
    RetireHeldMonths(false);
    optionsDataCache_.clear();
    optionsContracts_.clear();
}

}  // namespace orva::marketdata

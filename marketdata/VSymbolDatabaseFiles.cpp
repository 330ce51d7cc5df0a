// The symbol database's own files: symbol lists, interest rates, data sizes
// and the index page (formats in SymbolDatabaseFiles.h).
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "marketdata/SymbolDatabaseFiles.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace orva::marketdata {

namespace {

// Reads one line; a missing line reads as empty. Text-mode reading drops the CR of a CR LF end.
std::string ReadLine(std::istream& in, bool textMode) {
    std::string line;
    if (!std::getline(in, line)) return {};
    // The streams are opened in binary, so a CR reaches this code on every platform and has to be
    // cut here. Just one CR goes.
    if (textMode && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

// Line one of active.dbi holds the active ids and line two the selected ones. The older vdb.dbi,
// which lists codes instead of ids, is tried just when active.dbi cannot be opened, so an empty
// active.dbi still takes precedence. With neither file both choices become empty and the result is
// still true; false means that no root folder is set.
bool VSymbolDatabase::LoadSymbolLists() {
    if (root_.empty()) return false;
    std::set<std::int32_t> active;
    std::set<std::int32_t> options;
    std::ifstream lists(FilePath("active.dbi"), std::ios::binary);
    if (lists.is_open()) {
        const std::string line1 = ReadLine(lists, true);
        const std::string line2 = ReadLine(lists, true);
        active = ParseIdList(line1);
        options = ParseIdList(line2);
    } else {
        std::ifstream older(FilePath("vdb.dbi"), std::ios::binary);
        if (older.is_open()) {
            // The CR stays on these lines, so a last code without a closing comma matches nothing:
            // ",ZW,ZC\r\n" yields ZW alone, because the other token is "ZC\r".
            const std::string line1 = ReadLine(older, false);
            const std::string line2 = ReadLine(older, false);
            ReadLine(older, false);
            auto parseCodes = [this](const std::string& line) {
                std::set<std::int32_t> ids;
                for (const std::string& token : SplitListTokens(line)) {
                    auto code = codes_.find(token);
                    if (code != codes_.end() && HasSymbol(code->second)) ids.insert(code->second);
                }
                return ids;
            };
            active = parseCodes(line1);
            options = parseCodes(line2);
        }
    }
    // Selecting a symbol also makes it active, so the active set goes in first and the selection
    // then adds to it.
    SetActiveSet(active);
    SetSelectedSet(options);
    return true;
}

// Ids without a registered symbol are left out. With 101, 1234 and an unregistered 77 active, the
// first line is ",101,1234,"; an empty set gives a single comma.
bool VSymbolDatabase::SaveSymbolLists() {
    if (root_.empty()) return false;
    auto registered = [this](int id) { return HasSymbol(id); };
    const std::string text = FormatIdListLine(activeSet_, registered) + "\r\n" +
                             FormatIdListLine(optionsSet_, registered) + "\r\n";
    // Cleared so that a non-zero errno after a failed write does not stem from an earlier call. If
    // it is still zero, the writer's own error text is logged instead.
    errno = 0;
    std::string error;
    if (!orva::platform::WriteFileAtomically(FilePath("active.dbi"), text, &error)) {
        std::string reason = errno != 0 ? std::strerror(errno) : error;
        if (reason.size() > 254) reason.resize(254);
        orva::platform::Log("Unable to write out symbol lists: " + reason + "\n");
        return false;
    }
    return true;
}

// The result tells whether any rate is held afterwards, not whether the file was read: without
// clearFirst, rates already in memory give true even if vdb.ird is absent or damaged.
bool VSymbolDatabase::LoadInterestRates(bool clearFirst) {
    if (clearFirst) interestRates_.Clear();
    std::ifstream in(FilePath("vdb.ird"), std::ios::binary);
    if (in.is_open()) {
        // Read into a local, so a file that is refused leaves newestRateTime_ as it was.
        std::uint32_t newest = newestRateTime_;
        std::vector<InterestRateEntry> entries;
        bool more = false;
        if (!ReadInterestRateFile(in, newest, entries, &more)) {
            NoteFileDamage("the interest-rate file vdb.ird is damaged: it does not begin as an interest-rate file, "
                           "so none of its rates were read");
        } else {
            if (more)
                orva::platform::Log("The interest rate file " + FilePath("vdb.ird").string() +
                                    " holds more rates than one a day for two hundred years: only the first " +
                                    std::to_string(kMostInterestRates) + " are read\n");
            newestRateTime_ = newest;
            for (const InterestRateEntry& entry : entries) {
                const VDate date(entry.dayNumber);
                // A date already held keeps its rate. Rates in memory therefore win over the file,
                // and of two records for one date in the file the first stays.
                if (interestRates_.Rates().count(date) == 0) interestRates_.SetRecord(VDataRecLast(date, entry.rate));
            }
        }
    }
    return interestRates_.Count() > 0;
}

// Writes all held rates together with the newest time stamp, replacing the whole file;
// LoadInterestRates reads both back.
bool VSymbolDatabase::SaveInterestRates() {
    std::vector<InterestRateEntry> entries;
    for (const auto& [date, record] : interestRates_.Rates())
        entries.push_back({date.GetDayNumber(), record.GetValue()});
    std::string error;
    if (!orva::platform::WriteFileAtomically(FilePath("vdb.ird"), InterestRateFileBytes(newestRateTime_, entries),
                                             &error)) {
        orva::platform::Log("Unable to write interest rates: " + error + "\n");
        return false;
    }
    return true;
}

// Unlike loading, this replaces the rate of a date already held. The stamp can only grow: after
// stamps 7, 5 and 6 it is still 7.
void VSymbolDatabase::AddInterestRate(std::uint32_t timeStamp, int yyyymmdd, float rate) {
    interestRates_.SetRecord(VDataRecLast(VDate::FromYyyymmdd(yyyymmdd), rate));
    if (timeStamp > newestRateTime_) newestRateTime_ = timeStamp;
}

// A missing vdb.siz gives an empty map and is not noted as damage. Malformed lines are counted and
// reported once, and the sizes from the other lines are still returned.
DataSizeMap VSymbolDatabase::LoadSizes() const {
    std::ifstream in(FilePath("vdb.siz"), std::ios::binary);
    if (!in.is_open()) return {};
    int malformed = 0;
    DataSizeMap sizes = ParseDataSizes(in, &malformed);
    if (malformed > 0)
        NoteFileDamage("the data-size list vdb.siz is damaged: " + std::to_string(malformed) +
                       (malformed == 1 ? " line is not a size record and was" : " lines are not size records and were") +
                       " left out of the download estimates");
    return sizes;
}

// Symbols must be registered before this runs, because a margin record with a leg that HasSymbol
// does not know is dropped from the list.
void VSymbolDatabase::LoadSpreadMargins() {
    spreadMargins_.Load(root_);
    if (!spreadMargins_.GetDamage().empty())
        NoteFileDamage("the spread margin file " + spreadMargins_.GetFilePath().filename().string() +
                       " is damaged: " + spreadMargins_.GetDamage());
    auto unknownLeg = [this](const SpreadMargin& record) {
        const SpreadLegs& legs = record.GetLegs();
        return !HasSymbol(legs.symbolId1) || !HasSymbol(legs.symbolId2);
    };
    for (auto it = spreadMargins_.Begin(); it != spreadMargins_.End();) {
        if (!unknownLeg(*it)) {
            ++it;
            continue;
        }
        // Copied first, because Remove erases the element that the iterator refers to. It may
        // erase several, so no iterator is carried across the call and the scan starts again from
        // the beginning.
        const SpreadMargin record = *it;
        spreadMargins_.Remove(record);  // every record of these legs goes
        it = spreadMargins_.Begin();
    }
}

// Rows carry the plain texts of the symbols; IndexHtmlText does the escaping, so a name such as
// "Soy & <Beans>" must not be escaped here as well.
void VSymbolDatabase::WriteIndexHtml() const {
    std::vector<IndexHtmlRow> rows;
    for (const auto& [id, symbol] : symbols_)
        rows.push_back({id, symbol->GetCode(), symbol->GetName(), symbol->GetExchange()});
    orva::platform::WriteFileAtomically(FilePath("index.htm"), IndexHtmlText(rows));
}

}  // namespace orva::marketdata

/*
 * Keeps spread margins as an ordered list in which two records count as the same when their legs
 * match, and moves that list between memory and disk. Load tries the newer file, then the older
 * one, then a built-in table, and remembers the path of the file it read, which later calls with
 * an empty folder fall back on. Save writes the newer form only and then moves the remembered path
 * to it. Edits touch memory alone until Save is called.
 */
#include "marketdata/SpreadMarginList.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace orva::marketdata {

namespace {

constexpr const char* kFileName = "spreads.dat";
// Load compares the file name with this one to choose the parser, so a file's form is decided by
// its name and not by its content.
constexpr const char* kLegacyFileName = "Margins.TT";

// Symbols stand here as text because the ids are looked up only when BuildDefaults runs.
struct DefaultRow {
    const char* symbol1;
    int count1;
    const char* symbol2;
    int count2;
    float initial;
    float maintenance;
};

// Exchange spread margins of the whole position. Rows 52 and 55 have the same
// legs; the later one replaces the earlier in place.
constexpr DefaultRow kDefaults[] = {
    {"C", 1, "C", 1, 68, 50},
    {"S", 1, "S", 1, 270, 200},
    {"SM", 1, "SM", 1, 270, 200},
    {"BO", 1, "BO", 1, 135, 100},
    {"W", 1, "W", 1, 270, 200},
    {"O", 1, "O", 1, 169, 125},
    {"TY", 1, "US", 1, 307.3f, 227.5f},
    {"FV", 3, "TY", 2, 364.8f, 300},
    {"TY", 1, "TU", 2, 486.4f, 360},
    {"S", 1, "BO", 2, 303.75f, 225},
    {"S", 1, "SM", 1, 519.75f, 385},
    {"FV", 1, "TY", 1, 547.2f, 450},
    {"FV", 5, "US", 2, 276.9f, 204.75f},
    {"TU", 4, "TY", 5, 972.8f, 720},
    {"TU", 1, "TY", 1, 486.4f, 360},
    {"TY", 2, "US", 1, 316.9f, 234.61f},
    {"FV", 1, "US", 1, 143.5f, 106.11f},
    {"TU", 1, "FV", 1, 540.8f, 400},
    {"TU", 1, "ED", 1, 833.95f, 617.5f},
    {"W", 1, "MW", 1, 1760, 1350},
    {"W", 1, "KW", 1, 1064, 840},
    {"SB", 1, "SB", 1, 280, 200},
    {"CC", 1, "CC", 1, 350, 250},
    {"KC", 1, "KC", 1, 280, 200},
    {"CT", 1, "CT", 1, 420, 300},
    {"OJ", 1, "OJ", 1, 420, 300},
    {"DX", 1, "DX", 1, 200, 150},
    {"CR", 1, "CR", 1, 125, 125},
    {"LB", 1, "LB", 1, 900, 600},
    {"+FC", 1, "+FC", 1, 675, 500},
    {"PB", 1, "PB", 1, 1080, 800},
    {"+LH", 1, "+LH", 1, 810, 600},
    {"+LC", 1, "+LC", 1, 473, 350},
    {"NQ", 1, "NQ", 1, 50, 40},
    {"ES", 1, "ES", 1, 38, 30},
    {"+NK", 1, "+NK", 1, 188, 150},
    {"SP", 1, "SP", 1, 188, 150},
    {"ED", 1, "ED", 1, 945, 700},
    {"EM", 1, "EM", 1, 540, 400},
    {"AD", 1, "AD", 1, 135, 100},
    {"BP", 1, "BP", 1, 169, 125},
    {"CD", 1, "CD", 1, 135, 100},
    {"+EC", 1, "+EC", 1, 203, 150},
    {"JY", 1, "JY", 1, 135, 100},
    {"SF", 1, "SF", 1, 135, 100},
    {"+FC", 1, "+LH", 1, 742.5f, 550},
    {"+FC", 1, "+LC", 1, 746.2f, 552.5f},
    {"+LC", 1, "PB", 1, 543.55f, 402.5f},
    {"+LC", 1, "+LH", 1, 641.5f, 475},
    {"AD", 1, "BP", 1, 121.6f, 90},
    {"AD", 2, "+EC", 1, 270, 200},
    {"AD", 1, "SF", 1, 1215, 900},
    {"BP", 3, "+EC", 2, 260.4f, 192.5f},
    {"AD", 1, "JY", 1, 1823, 1350},
    {"AD", 1, "SF", 1, 1215, 900},
    {"BP", 1, "CD", 1, 167.2f, 123.75f},
    {"BP", 1, "JY", 1, 1620, 1200},
    {"BP", 1, "SF", 1, 167.2f, 123.75f},
    {"CD", 2, "+EC", 1, 202.8f, 150},
    {"CD", 1, "JY", 1, 1620, 1400},
    {"CD", 1, "SF", 1, 121.5f, 90},
    {"+EC", 1, "JY", 1, 2430, 1800},
    {"+EC", 2, "SF", 3, 253.5f, 187.5f},
    {"JY", 1, "SF", 1, 1755, 1300},
    {"ED", 1, "EM", 1, 945, 700},
    {"MD", 2, "SP", 1, 350.4f, 280},
    {"+NK", 5, "SP", 1, 282, 225},
};

}  // namespace

SpreadMarginList::iterator SpreadMarginList::Find(const SpreadMargin& record) {
    for (auto it = records_.begin(); it != records_.end(); ++it)
        if (*it == record)
            return it;
    return records_.end();
}

// Does not look for an existing match, so the list can hold the same legs twice. AddOrReplace then
// changes only the first of them, while Remove takes them all.
void SpreadMarginList::Add(const SpreadMargin& record) { records_.push_back(record); }

void SpreadMarginList::AddOrReplace(const SpreadMargin& record) {
    auto found = Find(record);
    if (found != records_.end())
        *found = record;
    else
        records_.push_back(record);
}

void SpreadMarginList::Remove(const SpreadMargin& record) {
    records_.remove_if([&](const SpreadMargin& r) { return r == record; });
}

void SpreadMarginList::RemoveAt(std::size_t position) {
    const SpreadMargin* at = GetAt(position);
    if (at == nullptr)
        return;
    // Remove compares against its argument while it erases, so it gets a copy: the record that at
    // points to is itself one of those destroyed.
    const SpreadMargin copy = *at;
    Remove(copy);
}

SpreadMargin* SpreadMarginList::GetAt(std::size_t position) {
    if (position >= records_.size())
        return nullptr;
    return &*std::next(records_.begin(), std::ptrdiff_t(position));
}

const SpreadMargin* SpreadMarginList::GetAt(std::size_t position) const {
    if (position >= records_.size())
        return nullptr;
    return &*std::next(records_.begin(), std::ptrdiff_t(position));
}

// Counts steps from the front, so place must be an iterator of this list; End() gives GetCount().
std::size_t SpreadMarginList::IndexOf(const_iterator place) const {
    return std::size_t(std::distance(records_.cbegin(), place));
}

bool SpreadMarginList::Load(const std::filesystem::path& folder) {
    // An empty list never counts as loaded, so the file is read again even if an earlier load
    // succeeded and found no records.
    if (records_.empty())
        loaded_ = false;
    if (loaded_)
        return true;

    std::filesystem::path path;
    if (folder.empty()) {
        if (filePath_.empty())
            return false;
        path = filePath_;
    } else {
        path = folder / kFileName;
    }

    // After a load from the older file, filePath_ names that file, so a reload with an empty
    // folder must start with the older parser.
    bool legacy = path.filename() == kLegacyFileName;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        path = path.parent_path() / kLegacyFileName;
        legacy = true;
        // The failed first attempt left the stream in a failed state; a successful open clears it,
        // so the same stream can be used again.
        in.open(path, std::ios::binary);
        if (!in.is_open()) {
            // The false result tells the caller that the table was used. filePath_ stays as it
            // was, since no file was read.
            BuildDefaults();
            return false;
        }
    }
    filePath_ = path;

    // Cleared only once a file is open. Records added before the first load are dropped here, not
    // merged with the file's.
    records_.clear();
    damage_.clear();
    char marker = 0;
    int unreadable = 0;
    bool cut = false;
    // Ends at the zero byte or at the end of the file, so a file that stops right after a whole
    // record loads without being reported as damaged.
    while (in.get(marker) && marker != 0) {
        SpreadMargin record;
        const bool read = legacy ? record.ReadLegacy(in) : record.Read(in);
        // The stream's state decides here, not the result of the read. An unknown symbol in the
        // older form gives false with the stream still good, and reading goes on with the next
        // record; after a failed stream there is no next record to find.
        if (!in) {
            orva::platform::LogLine() << "Spread margin file " << path.string()
                                      << ": record cut short, reading stopped";
            cut = true;
            break;
        }
        // Each record of "spreads.dat" is marked with the byte 1: another marks bytes that are no record.
        if (read && (legacy || marker == 1))
            records_.push_back(record);
        else
            ++unreadable;
    }
    if (unreadable > 0)
        damage_ = std::to_string(unreadable) + (unreadable == 1 ? " of its records could not be read and was"
                                                                 : " of its records could not be read and were") +
                  " left out";
    // The cut record is not part of the unreadable count. With one bad record and a cut end the
    // text is "1 of its records could not be read and was left out, it ends inside a record, which
    // was left out".
    if (cut) damage_ += std::string(damage_.empty() ? "" : ", ") + "it ends inside a record, which was left out";
    loaded_ = true;
    return true;
}

bool SpreadMarginList::Save(const std::filesystem::path& folder) {
    std::filesystem::path path;
    if (folder.empty()) {
        if (filePath_.empty())
            return false;
        // The older file is never overwritten with the new form.
        path = filePath_.parent_path() / kFileName;
    } else {
        path = folder / kFileName;
    }

    // The whole file is built in memory first, so that it can be handed over for replacement in
    // one piece.
    std::ostringstream bytes(std::ios::binary);
    for (const SpreadMargin& record : records_) {
        bytes.put(1);
        record.Write(bytes);
    }
    bytes.put(0);

    std::string error;
    if (!orva::platform::WriteFileAtomically(path, bytes.str(), &error)) {
        orva::platform::LogLine() << "Could not write spread margins " << path.string() << ": " << error;
        return false;
    }
    // Moved only after a successful write: when saving fails, a list read from the older file
    // still points to it.
    filePath_ = path;
    return true;
}

void SpreadMarginList::BuildDefaults() {
    records_.clear();
    for (const DefaultRow& row : kDefaults) {
        // The try block sits inside the loop so that an unknown symbol costs one row and not the
        // rest of the table.
        try {
            // AddOrReplace, because the AD/SF legs occur twice: with every symbol known, the 67
            // rows give 66 records.
            AddOrReplace(MakeDefaultSpreadMargin(row.count1, row.symbol1, row.count2, row.symbol2,
                                                 row.initial, row.maintenance));
        } catch (const std::exception&) {
            // A symbol this database doesn't hold: no margin for that pair.
        }
    }
    // Makes a later Load keep these records instead of looking for a file, unless the list is
    // empty.
    loaded_ = true;
}

}  // namespace orva::marketdata

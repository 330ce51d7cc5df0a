// The four data files of a futures symbol: reading and writing ".sym", ".fut",
// ".opt" and ".cot". All numbers are little-endian. Everything read is bounded
// by the bytes actually present; a bad file gives one log line and no data.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "marketdata/DiscontinuedSymbols.h"
#include "marketdata/VMonthCodeTable.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/ReadExact.h"

namespace orva::marketdata {

using orva::platform::Log;

namespace {

// Smallest unit the display fractions go down to, and the limit StyleFromTick uses to tell style 1
// from style 2.
constexpr double kThirtySecond = 1.0 / 32.0;
// Has two uses. In a ".fut" index it replaces year and month of a contract without records, and as
// the open interest of a pending futures record it asks for the old records of that day and month
// to be removed.
constexpr int kEmptyMonthMark = -666;
// The ".sym" signature takes 23 bytes (6 + 14 + 3) and the numeric fields 100, the last being a
// 4-byte integer at offset 96. A new numeric field changes this size, the offsets in
// ParseSymbolFile and the order in WriteSymbolRecord together.
constexpr std::size_t kSymHeadSize = 123;   // signature and numeric fields of ".sym"
// The futures and options signatures are both 24 bytes long (6 + 15 + 3), so the time stamp lies
// at 24, the index count at 28 and the index itself starts at 32.
constexpr std::size_t kDataHeadSize = 32;   // signature, time stamp and index count of ".fut"/".opt"
constexpr std::size_t kBlockRecords = 4096; // records per bulk read or write
// The most records a ".fut" or ".opt" file is read for: about what two hundred
// years of daily records hold with every contract month of a decade trading
// at once; a larger file is refused, not read for minutes.
constexpr std::uintmax_t kMostDataRecords = std::uintmax_t{1} << 24;
// The most rows of a ".cot" file: weekly reports for far longer than two hundred years.
constexpr std::uintmax_t kMostCotRows = std::uintmax_t{1} << 20;
// Day number of 1 May 2012: COT histories starting later are fetched again in full.
constexpr int kCotHistoryStart = 40663;

// Option minimum moves below 1/32 that are kept as the options fraction unit.
constexpr std::array<int, 9> kFineOptionUnitIds = {152125, 152126, 292425, 292426, 292475,
                                                    301825, 301826, 350386, 350388};

// Decimals of a tick: its default stream text without the first two
// characters and trailing zeros ("0.0025" gives 4, "0.5" gives 1, "5" gives 0).
int DecimalCount(double value) {
    std::string text = orva::platform::GeneralText(value);
    // Texts of one or two characters, such as "5" or "10", have nothing after the cut and give 0
    // decimals, while "0.25" leaves "25" and gives 2.
    text = text.size() > 2 ? text.substr(2) : std::string();
    while (!text.empty() && text.back() == '0') text.pop_back();
    return std::clamp(static_cast<int>(text.size()), 0, 15);
}

// Price style of an older ".sym" file, derived from its tick.
int StyleFromTick(double tick) {
    // Zero, negative and non-finite ticks stop here with style 0, before the division below.
    if (!std::isfinite(tick) || tick <= 0) return 0;
    // The added 0.1 keeps an inverse that comes out just under a whole number from being truncated
    // to the number below.
    const double inverse = 1 / tick + 0.1;
    // An inverse this large is not converted to an integer, so the cast below stays within the
    // range of long long.
    if (!(inverse < 1e15)) return 2;
    std::string digits = std::to_string(static_cast<long long>(inverse));
    // With the zeros gone, only the leading pattern of the inverse counts. A tick of 0.0025 gives
    // 400, then "4", and so style 0. A tick of 0.25 also gives "4" but is not below 0.24, so it
    // ends as style 1. For 1/64 the digits are "64", and being below 1/32 it gets style 2.
    digits.erase(std::remove(digits.begin(), digits.end(), '0'), digits.end());
    if (digits == "1" || digits == "2") return 0;
    if (digits == "4" && tick < 0.24) return 0;
    if (digits == "8" && tick < 0.124) return 0;
    return tick < kThirtySecond ? 2 : 1;
}

// The Append functions fix the byte order through le::Put, so the files do not depend on the
// machine that writes them. The width is part of the file layout: picking another Append function
// for a field shifts all that follows it.
void AppendI32(std::string& out, std::int32_t v) {
    unsigned char b[4];
    le::PutI32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}
void AppendI16(std::string& out, std::int16_t v) {
    unsigned char b[2];
    le::PutI16(b, v);
    out.append(reinterpret_cast<const char*>(b), 2);
}
void AppendF32(std::string& out, float v) {
    unsigned char b[4];
    le::PutF32(b, v);
    out.append(reinterpret_cast<const char*>(b), 4);
}
void AppendF64(std::string& out, double v) {
    unsigned char b[8];
    le::PutF64(b, v);
    out.append(reinterpret_cast<const char*>(b), 8);
}

// A text cut to fit a ".sym" text field, never inside a UTF-8 sequence.
std::string FitSymbolText(const std::string& text) {
    // A text must stay shorter than kMaxSymbolText, because ReadSymbolString refuses a length
    // equal to it.
    if (text.size() < VSymbolFutures::kMaxSymbolText) return text;
    // The loop below looks at the first byte that would be cut off. While that is a UTF-8
    // continuation byte (10xxxxxx), the cut would split a character, so it moves back to the
    // character's first byte, which is then dropped as well.
    std::size_t n = VSymbolFutures::kMaxSymbolText - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

// The length written is that of the fitted text, not of the original. ReadSymbolString takes
// exactly that many bytes, so a wrong count would misplace all the texts after it.
void AppendText(std::string& out, const std::string& text) {
    const std::string fitted = FitSymbolText(text);
    AppendI32(out, static_cast<std::int32_t>(fitted.size()));
    out += fitted;
}

// Measures by seeking to the end and then returns to the earlier position, so a caller can go on
// reading where it was. A stream that cannot tell its position counts as 0 bytes.
std::uintmax_t FileSize(std::ifstream& in) {
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    return end < 0 ? 0 : static_cast<std::uintmax_t>(end);
}

// Reads fixed-size records from an open stream in blocks.
template <typename Record>
class BlockReader {
public:
    // Keeps a reference to the stream, which must outlive the reader and must not be moved by
    // others while records are read. The error state is cleared first because an earlier read to
    // the end of the file would make the seek fail. If the seek fails, the reader simply yields no
    // records.
    BlockReader(std::ifstream& in, std::int64_t start, std::int64_t count)
        : in_(in), remaining_(count > 0 ? count : 0) {
        if (remaining_ > 0) {
            in_.clear();
            in_.seekg(start);
            if (!in_) remaining_ = 0;
        }
    }
    // Decodes the next record from the buffer and refills it when it is used up. On false, out
    // keeps its former value, so a caller must not take it for a new record.
    bool Next(Record& out) {
        if (pos_ == filled_) {
            if (remaining_ == 0 || !Fill()) return false;
        }
        out = Record::Decode(buffer_.data() + pos_ * Record::kSize);
        ++pos_;
        return true;
    }
    // Tells a short read from a normal end, since Next returns false for both.
    bool Failed() const { return failed_; }

private:
    bool Fill() {
        // The last block is usually smaller: 5000 records are read as 4096 and then 904. Asking
        // for a full block there would run past the records and look like a read failure.
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(remaining_, kBlockRecords));
        buffer_.resize(n * Record::kSize);
        if (!platform::ReadExact(in_, buffer_.data(), buffer_.size())) {
            // Setting the remainder to 0 makes the failure final, so later calls of Next return
            // false without touching the stream again.
            failed_ = true;
            remaining_ = 0;
            return false;
        }
        remaining_ -= static_cast<std::int64_t>(n);
        filled_ = n;
        pos_ = 0;
        return true;
    }
    std::ifstream& in_;
    std::int64_t remaining_;
    std::vector<unsigned char> buffer_;
    std::size_t filled_ = 0;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Collects encoded records and writes them to the new file in blocks.
template <typename Record>
class BlockWriter {
public:
    // Holds a reference to the file writer, so that writer must outlive this object. The space for
    // a whole block is reserved once and reused after each flush.
    explicit BlockWriter(orva::platform::AtomicFileWriter& out) : out_(out) {
        buffer_.reserve(kBlockRecords * Record::kSize);
    }
    // Writes the last, partly filled block. Records may therefore still be in memory until the
    // writer goes out of scope, which matters to code that seeks in the file afterwards.
    ~BlockWriter() { Flush(); }
    void Put(const Record& r) {
        unsigned char b[Record::kSize];
        r.Encode(b);
        buffer_.insert(buffer_.end(), b, b + Record::kSize);
        if (buffer_.size() >= kBlockRecords * Record::kSize) Flush();
    }
    void Flush() {
        out_.Write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }

private:
    orva::platform::AtomicFileWriter& out_;
    std::vector<unsigned char> buffer_;
};

// One marked half is enough for the entry to count as empty, although WriteFuturesFile sets both.
bool IsMarked(std::int16_t year, std::int16_t month) {
    return year == kEmptyMonthMark || month == kEmptyMonthMark;
}

// Also rejects the empty mark, as -666 is neither a year from 0 on nor a month from 1 to 12.
bool ValidContractMonth(std::int16_t year, std::int16_t month) {
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12;
}

}  // namespace

// ---- Signatures --------------------------------------------------------------

std::string SymbolFileSignature::Make(std::string_view kind) {
    // The line-end characters and the zero byte are part of the signature, so a copy whose line
    // ends were converted no longer compares equal. Every file holding these bytes depends on
    // them, and their length sets the offsets of the fields that follow.
    std::string s("\x92VSI\r\n");
    s += kind;
    // The explicit length of 3 is needed because the string constructor would otherwise stop at
    // the zero byte and leave it out.
    s += std::string("\x1A\n\0", 3);
    return s;
}
std::string SymbolFileSignature::Sym() { return Make("QVN5SymbolData"); }
std::string SymbolFileSignature::Futures() { return Make("QVN5FuturesData"); }
std::string SymbolFileSignature::Options() { return Make("QVN5OptionsData"); }
std::string SymbolFileSignature::Cot() { return Make("QVN5COTData"); }

// Appends the extension to the id unchanged, so compound ones work too: id 1001 with ".sym.bak"
// gives "1001.sym.bak" in the symbol's folder.
std::filesystem::path VSymbolFutures::FilePath(std::string_view extension) const {
    return std::filesystem::path(folder_) / (std::to_string(id_) + std::string(extension));
}

namespace {
std::string FileKind(std::string_view extension) {
    if (extension == ".sym") return "symbol";
    if (extension == ".fut") return "futures";
    if (extension == ".opt") return "options";
    if (extension == ".cot") return "COT";
    return std::string(extension);
}
}  // namespace

// Notes are kept per extension and compared by their full text, so the same damage found on each
// opening is logged once while a different one still gets its own line. A successful write of the
// file erases its notes, after which the same damage would be logged anew.
void VSymbolFutures::ReportDamage(std::string_view extension, const std::string& what) {
    std::vector<std::string>& noted = damage_[std::string(extension)];
    if (std::find(noted.begin(), noted.end(), what) != noted.end()) return;  // each damage is logged once
    noted.push_back(what);
    Log("Corrupt " + FileKind(extension) + " file " + FilePath(extension).string() + ": " + what + "\n");
}

// Gives one line per damaged file, its findings joined by commas, for example "the futures file
// 1001.fut is damaged: its index is cut short". With no damage noted the list is empty.
std::vector<std::string> VSymbolFutures::GetDamageLines() const {
    std::vector<std::string> lines;
    for (const auto& [extension, whats] : damage_) {
        std::string line = "the " + FileKind(extension) + " file " + std::to_string(id_) + extension + " is damaged: ";
        for (std::size_t i = 0; i < whats.size(); ++i) line += (i ? ", " : "") + whats[i];
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string VSymbolFutures::GetDamageReport() const {
    std::string report;
    for (const std::string& line : GetDamageLines()) report += (report.empty() ? "" : "; ") + line;
    return report;
}

bool VSymbolFutures::HasFolderFor(std::string_view extension) const {
    if (!folder_.empty()) return true;
    // Without a folder the name would fall into the current directory.
    Log("Symbol " + std::to_string(id_) + " has no folder; its " + std::string(extension) +
        " file is not written\n");
    return false;
}

// ---- ".sym" ------------------------------------------------------------------

void VSymbolFutures::DeriveDisplayValues() {
    // The unit never falls below 1/32: a tick of 0.25 stays 0.25, while 0.01 becomes 0.03125.
    fractionUnit_ = tickSize_ >= kThirtySecond ? tickSize_ : kThirtySecond;
    const double minMove = optionsMinMove_;
    // A minimum move of 1/32 or more is its own unit. A smaller positive one is kept just for the
    // ids in kFineOptionUnitIds, and zero or a negative move falls back to 1/32 for every symbol.
    if (minMove >= kThirtySecond) {
        optionsFractionUnit_ = minMove;
    } else if (minMove > 0 &&
               std::find(kFineOptionUnitIds.begin(), kFineOptionUnitIds.end(), id_) != kFineOptionUnitIds.end()) {
        optionsFractionUnit_ = minMove;
    } else {
        optionsFractionUnit_ = kThirtySecond;
    }
    priceDecimals_ = DecimalCount(tickSize_);
    optionDecimals_ = DecimalCount(optionsMinMove_);
}

// Reads a 4-byte length and then that many bytes, with no terminator. The length is checked before
// memory is taken for it, and text is changed only when all bytes have arrived.
bool VSymbolFutures::ReadSymbolString(std::istream& in, std::string& text) {
    unsigned char b[4];
    if (!platform::ReadExact(in, b, 4)) return false;
    const auto length = static_cast<std::uint32_t>(le::GetI32(b));
    if (length >= kMaxSymbolText) return false;  // also a negative length
    std::string bytes(length, '\0');
    if (!platform::ReadExact(in, bytes.data(), length)) return false;
    text = std::move(bytes);
    return true;
}

// Reads the whole record into locals and assigns the members only after the last check. A failed
// parse thus leaves the symbol as it was, which lets LoadSymbolFile try the backup on the same
// object. The stream may stand at any byte after a failure.
bool VSymbolFutures::ParseSymbolFile(std::istream& in, std::string* error) {
    auto fail = [error](const char* why) {
        if (error != nullptr) *error = why;
        return false;
    };
    // The head is read in one piece, so the field offsets below need no further length checks.
    std::array<unsigned char, kSymHeadSize> head{};
    if (!platform::ReadExact(in, head.data(), head.size())) return fail("it ends inside its head");
    const std::string signature = SymbolFileSignature::Sym();
    if (std::memcmp(head.data(), signature.data(), signature.size()) != 0) return fail("it is not a symbol file");
    const unsigned char* p = head.data() + signature.size();
    const std::int32_t version = le::GetI32(p);
    const std::int32_t specRevision = le::GetI32(p + 4);
    const double contractSize = le::GetF64(p + 8);
    const double maintenanceMargin = le::GetF64(p + 16);
    const double initialMargin = le::GetF64(p + 24);
    const double tickSize = le::GetF64(p + 32);
    const double pointValue = le::GetF64(p + 40);
    const float strikeInterval = le::GetF32(p + 48);
    const float optionsMinMove = le::GetF32(p + 52);
    const std::int32_t marketOpen = le::GetI32(p + 56);
    const std::int32_t marketClose = le::GetI32(p + 60);
    const std::int32_t strikesAboveBelow = le::GetI32(p + 64);
    // fraction units at +68 and +80 are recomputed below
    const std::int32_t priceStyle = le::GetI32(p + 76);
    const std::int32_t familyNumber = le::GetI32(p + 88);
    const std::int32_t id = le::GetI32(p + 92);
    const std::int32_t optionsPriceStyle = le::GetI32(p + 96);

    // A tick or option move that is not a finite, non-negative number would
    // reach divisions and conversions, and every double is handed out as a
    // float: such a file is corrupt.
    if (!std::isfinite(tickSize) || tickSize < 0 || !std::isfinite(optionsMinMove) ||
        !std::isfinite(strikeInterval))
        return fail("its tick size or option move is not a usable number");
    // The comparison is written in the negative so that NaN, for which it is false, is refused
    // along with infinities and values beyond the range of float.
    for (const double v : {contractSize, maintenanceMargin, initialMargin, tickSize, pointValue})
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return fail("a number is out of range");

    // The ten texts have no tags: their order alone says which is which, and it must match the
    // list in WriteSymbolRecord.
    std::array<std::string, 10> texts;
    for (auto& text : texts)
        if (!ReadSymbolString(in, text)) return fail("a text is too long or cut short");
    if (texts[0] == "KEY GOOD!") return fail("its code is a status word");

    specRevision_ = specRevision;
    contractSize_ = contractSize;
    maintenanceMargin_ = maintenanceMargin;
    initialMargin_ = initialMargin;
    tickSize_ = tickSize;
    pointValue_ = pointValue;
    optionsStrikeInterval_ = strikeInterval;
    optionsMinMove_ = optionsMinMove;
    marketOpen_ = marketOpen;
    marketClose_ = marketClose;
    strikesAboveBelow_ = strikesAboveBelow;
    priceStyle_ = priceStyle;
    familyNumber_ = familyNumber;
    id_ = id;
    optionsPriceStyle_ = optionsPriceStyle;
    code_ = texts[0];
    ticUnits_ = texts[1];
    name_ = texts[2];
    group_ = texts[3];
    altCode_ = texts[4];
    spareText1_ = texts[5];
    exchange_ = texts[6];
    units_ = texts[7];
    auxText_ = texts[8];
    spareText2_ = texts[9];

    // A missing or negative strike interval becomes twenty ticks, so a tick of 0.25 gives an
    // interval of 5.
    if (optionsStrikeInterval_ <= 0) optionsStrikeInterval_ = static_cast<float>(20 * tickSize_);
    // The styles stored in files of an earlier version are not used but derived from the tick and
    // the option move. This must come before the "ES" line below, whose fixed styles would
    // otherwise be overwritten.
    if (version < kSymbolFileVersion) {
        priceStyle_ = StyleFromTick(tickSize_);
        optionsPriceStyle_ = StyleFromTick(optionsMinMove_);
    }
    DeriveDisplayValues();
    // These copies are separate from code_ and name_, which stay as read because WriteSymbolRecord
    // saves them. Saving the changed copies instead would alter the texts with each load and
    // write.
    codeText_ = DoubleAmpersands(code_);
    nameText_ = DoubleAmpersands(name_);
    if (code_ == "ES") priceStyle_ = optionsPriceStyle_ = 0;
    if (version < 5) specRevision_ = 1;
    return true;
}

// Returns true only for the call that really loads the symbol. A symbol without a folder or one
// already loaded gives false too, so false alone does not mean damage.
bool VSymbolFutures::LoadSymbolFile() {
    if (folder_.empty() || loaded_) return false;
    // A file that cannot be opened is treated like one that cannot be parsed: both give a reason
    // and send the load on to the backup.
    auto readFrom = [this](std::string_view extension, std::string& why) {
        std::ifstream in(FilePath(extension), std::ios::binary);
        if (!in) {
            why = "it cannot be opened";
            return false;
        }
        return ParseSymbolFile(in, &why);
    };
    std::string why;
    if (readFrom(".sym", why)) {
        loaded_ = true;
        return true;
    }
    // ".sym.bak" holds the same record as ".sym": a damaged ".sym" is read
    // from it, and marked changed so that the next write mends ".sym".
    std::string backupWhy;
    if (readFrom(".sym.bak", backupWhy)) {
        Log("Symbol file " + FilePath(".sym").string() + " is damaged (" + why + "); its backup " +
            FilePath(".sym.bak").string() + " was read in its place\n");
        loaded_ = true;
        changed_ = true;
        return true;
    }
    // The reason reported is that of ".sym" itself, and the one found for the backup is not passed
    // on.
    ReportDamage(".sym", why);
    return false;
}

// Writes the fields in exactly the order and widths ParseSymbolFile expects, always under the
// current version number, so the next load takes the stored styles instead of deriving them.
std::string VSymbolFutures::WriteSymbolRecord() const {
    std::string out = SymbolFileSignature::Sym();
    AppendI32(out, kSymbolFileVersion);
    AppendI32(out, specRevision_);
    AppendF64(out, contractSize_);
    AppendF64(out, maintenanceMargin_);
    AppendF64(out, initialMargin_);
    AppendF64(out, tickSize_);
    AppendF64(out, pointValue_);
    AppendF32(out, optionsStrikeInterval_);
    AppendF32(out, optionsMinMove_);
    AppendI32(out, marketOpen_);
    AppendI32(out, marketClose_);
    AppendI32(out, strikesAboveBelow_);
    // Both fraction units are stored only to keep their place in the layout as far as
    // ParseSymbolFile is concerned, since it skips them and computes them from the tick and the
    // option move.
    AppendF64(out, fractionUnit_);
    AppendI32(out, priceStyle_);
    AppendF64(out, optionsFractionUnit_);
    AppendI32(out, familyNumber_);
    AppendI32(out, id_);
    AppendI32(out, optionsPriceStyle_);
    for (const std::string* text : {&code_, &ticUnits_, &name_, &group_, &altCode_, &spareText1_, &exchange_,
                                    &units_, &auxText_, &spareText2_})
        AppendText(out, *text);
    // The contract months follow the last text as pairs of 16-bit year and month without a count.
    // ParseSymbolFile stops before them; the months are loaded from the index of ".fut".
    for (const auto& [code, month] : futuresContracts_) {
        AppendI16(out, static_cast<std::int16_t>(month->GetYear()));
        AppendI16(out, static_cast<std::int16_t>(month->GetMonth()));
    }
    return out;
}

// Both copies get the same record, one after the other, so a failure of one leaves the other to
// load from. The result tells whether ".sym" itself was written. If just the backup failed, the
// result is true but changed_ stays set, and the next call writes both again.
bool VSymbolFutures::WriteSymbolFile() {
    if (!writable_ || !changed_) return false;
    if (!HasFolderFor(".sym")) return false;
    const std::string record = WriteSymbolRecord();
    std::string error;
    const auto path = FilePath(".sym");
    const bool written = orva::platform::WriteFileAtomically(path, record, &error);
    if (!written) Log("Unable to write symbol file " + path.string() + ": " + error + "\n");
    const auto backup = FilePath(".sym.bak");
    const bool backedUp = orva::platform::WriteFileAtomically(backup, record, &error);
    if (!backedUp) Log("Unable to write symbol file " + backup.string() + ": " + error + "\n");
    // Only when both copies hold the new content is the symbol no longer changed.
    if (written && backedUp) changed_ = false;
    if (written) damage_.erase(".sym");
    return written;
}

// ---- Opening ".fut" / ".opt" -----------------------------------------------

bool VSymbolFutures::OpenDataFile(std::ifstream& in, std::string_view extension, const std::string& signature,
                                  std::size_t recordSize, int& newestTime, std::int32_t& indexCount,
                                  std::int64_t& recordsStart, std::int64_t& recordCount, std::string& error) {
    // An empty error together with false means that there is no file to read, and callers stay
    // silent on it. A filled error means a damaged file, which they report. Clearing it first
    // keeps the two cases apart.
    error.clear();
    in.clear();
    if (in.is_open()) in.close();
    if (folder_.empty()) return false;  // no folder: no files
    in.open(FilePath(extension), std::ios::binary);
    if (!in) return false;  // absent: no data, no message
    // FileSize puts the position back to the start, so the head is read from byte 0 and the stream
    // then stands at the index, where ReadIndex expects it.
    const std::uintmax_t size = FileSize(in);
    std::array<unsigned char, kDataHeadSize> head{};
    if (!platform::ReadExact(in, head.data(), head.size())) {
        error = "it ends inside its head";
        return false;
    }
    if (std::memcmp(head.data(), signature.data(), signature.size()) != 0) {
        error = "its signature is not that of its kind of file";
        return false;
    }
    newestTime = le::GetI32(head.data() + 24);
    indexCount = le::GetI32(head.data() + 28);
    // The head has been read in full, so the subtraction cannot go below zero. A file of 100 bytes
    // has room for (100 - 32) / 4 = 17 entries, and a larger count is refused before ReadIndex
    // allocates memory for it.
    if (indexCount < 0 || static_cast<std::uintmax_t>(indexCount) > (size - kDataHeadSize) / 4) {
        error = "its index claims more months than the file holds";
        return false;
    }
    // The out parameters are set step by step, and a later failure leaves them filled and the
    // stream open. Callers that pass their members therefore close the stream afterwards, which
    // resets them.
    recordsStart = static_cast<std::int64_t>(kDataHeadSize + 4 * static_cast<std::uintmax_t>(indexCount));
    // Three index entries put the records at 32 + 12 = 44. With a record size of 40, a file of 144
    // bytes would then hold 100 / 40 = 2 whole records, and the remaining 20 bytes would be the
    // cut one.
    const std::uintmax_t records = (size - static_cast<std::uintmax_t>(recordsStart)) / recordSize;
    if (records > kMostDataRecords) {
        error = "it holds " + std::to_string(records) + " records, more than the " + std::to_string(kMostDataRecords) +
                " a symbol's file is read for";
        return false;
    }
    recordCount = static_cast<std::int64_t>(records);
    // A file cut inside a record (a write that never finished, a copy cut
    // short) still gives the whole records before the cut; the cut is reported.
    const std::uintmax_t partial = (size - static_cast<std::uintmax_t>(recordsStart)) % recordSize;
    if (partial != 0)
        ReportDamage(extension, "it ends inside a record (" + std::to_string(partial) + " of " +
                                    std::to_string(recordSize) + " bytes)");
    return true;
}

namespace {
// Reads the index entries that follow a data file head.
bool ReadIndex(std::ifstream& in, std::int32_t count, std::vector<std::pair<std::int16_t, std::int16_t>>& out) {
    // The count must have passed the check in OpenDataFile, since it sets the size of this buffer
    // directly. The stream must stand right after the head.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * 4);
    if (!platform::ReadExact(in, bytes.data(), bytes.size())) return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        out.emplace_back(le::GetI16(bytes.data() + i), le::GetI16(bytes.data() + i + 2));
    return true;
}
}  // namespace

// Creates a contract month for each usable index entry, but only while none exist: contracts
// already held make it return true without looking at the file. It uses a stream of its own, so
// futStream_ and its position are not disturbed.
bool VSymbolFutures::LoadFuturesIndex() {
    if (!futuresContracts_.empty()) return true;
    std::ifstream in;
    std::int32_t count = 0;
    std::int64_t start = 0, records = 0;
    std::string error;
    int newest = 0;
    const auto path = FilePath(".fut");
    if (!OpenDataFile(in, ".fut", SymbolFileSignature::Futures(), FuturesFileRecord::kSize, newest, count, start,
                      records, error)) {
        if (!error.empty()) ReportDamage(".fut", error);
        return false;
    }
    newestFuturesTime_ = newest;
    std::vector<std::pair<std::int16_t, std::int16_t>> index;
    if (!ReadIndex(in, count, index)) {
        ReportDamage(".fut", "its index is cut short");
        return false;
    }
    for (const auto& [year, month] : index) {
        // Marked entries belong to months that had no records at the last write and are no damage,
        // so they are passed over before the validity check would report them.
        if (IsMarked(year, month)) continue;
        if (!ValidContractMonth(year, month)) {
            // One bad entry costs only its own month: the others and their
            // records stay, so the next write keeps them in its index.
            ReportDamage(".fut", "bad contract month in the index (year " + std::to_string(year) + ", month " +
                                     std::to_string(month) + "), entry skipped");
            continue;
        }
        const std::string code = MakeContractCode(year, month);
        // A month listed twice keeps its first contract object, so pointers to it stay valid.
        if (futuresContracts_.count(code) == 0)
            futuresContracts_.emplace(code, std::make_unique<VContractMonthFutures>(this, year, month));
    }
    return true;
}

void VSymbolFutures::OpenFuturesFile() {
    // A record count of 0 stands for "not open", so repeated calls do not reopen a file that has
    // records.
    if (futRecordCount_ == 0) {
        std::int32_t count = 0;
        int newest = 0;
        std::string error;
        if (OpenDataFile(futStream_, ".fut", SymbolFileSignature::Futures(), FuturesFileRecord::kSize, newest,
                         count, futRecordsStart_, futRecordCount_, error)) {
            newestFuturesTime_ = newest;
            futStream_.clear();
            futStream_.seekg(futRecordsStart_);
        } else {
            if (!error.empty()) ReportDamage(".fut", error);
            CloseFuturesStream();
        }
    }
    LoadCotFile();
}

// Resets all that was derived from the open file: count, start and the noted month stretches.
// Stretches kept past this point would be applied to a file whose records may lie elsewhere.
void VSymbolFutures::CloseFuturesStream() {
    if (futStream_.is_open()) futStream_.close();
    futStream_.clear();
    futRecordCount_ = 0;
    futRecordsStart_ = 0;
    futMonths_.Forget();
}

void VSymbolFutures::CloseOptionsStream() {
    if (optStream_.is_open()) optStream_.close();
    optStream_.clear();
    optRecordCount_ = 0;
    optRecordsStart_ = 0;
    optMonths_.Forget();
}

// Loads the rows only while cot_ is empty. A damaged head or an excessive row count ends with
// false, while a cut last row is reported and the whole rows before it are still used.
bool VSymbolFutures::LoadCotFile() {
    if (cot_.Count() != 0) return true;
    if (folder_.empty()) return false;
    const auto path = FilePath(".cot");
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::uintmax_t size = FileSize(in);
    const std::string signature = SymbolFileSignature::Cot();
    std::array<unsigned char, 24> head{};
    if (!platform::ReadExact(in, head.data(), head.size()) ||
        std::memcmp(head.data(), signature.data(), signature.size()) != 0) {
        ReportDamage(".cot", "its head is cut short or not that of a COT file");
        return false;
    }
    // The COT signature is shorter than the others, 20 bytes, and there is no index count, so the
    // stamp lies at 20 and the rows begin at 24.
    newestCotTime_ = le::GetI32(head.data() + 20);
    if ((size - head.size()) / CotFileRecord::kSize > kMostCotRows) {
        ReportDamage(".cot", "it holds " + std::to_string((size - head.size()) / CotFileRecord::kSize) +
                                 " rows, more than the " + std::to_string(kMostCotRows) + " a COT file is read for");
        return false;
    }
    if ((size - head.size()) % CotFileRecord::kSize != 0)
        ReportDamage(".cot", "it ends inside a row");
    const auto rows = static_cast<std::int64_t>((size - head.size()) / CotFileRecord::kSize);
    BlockReader<CotFileRecord> reader(in, static_cast<std::int64_t>(head.size()), rows);
    CotFileRecord row;
    while (reader.Next(row)) {
        const VDate date = VDate::FromYyyymmdd(row.words[0]);
        // When two rows carry the same date, the first one in the file is kept.
        if (cot_.Rows().count(date) == 0) cot_.SetRecord(VDataRecCOT(date, row));
    }
    // An empty or late-starting history loses its time stamp, whatever the head said.
    // ReadNewestTimes applies the same limit, so both ways of finding the stamp agree.
    if (cot_.Count() == 0 || cot_.Rows().begin()->first.GetDayNumber() > kCotHistoryStart) newestCotTime_ = 0;
    return true;
}

// Gets the three time stamps without loading index, records or rows. A file that is absent or
// refused gives 0. The streams are local, so files held open for reading are not touched.
void VSymbolFutures::ReadNewestTimes() {
    const auto newestIn = [this](std::string_view extension, const std::string& signature, std::size_t recordSize) {
        std::ifstream in;
        std::int32_t count = 0;
        std::int64_t start = 0, records = 0;
        std::string error;
        int newest = 0;
        return OpenDataFile(in, extension, signature, recordSize, newest, count, start, records, error) ? newest : 0;
    };
    newestFuturesTime_ = newestIn(".fut", SymbolFileSignature::Futures(), FuturesFileRecord::kSize);
    newestOptionsTime_ =
        IsClosedPitSymbol(id_) ? 0 : newestIn(".opt", SymbolFileSignature::Options(), OptionFileRecord::kSize);
    newestCotTime_ = 0;
    if (folder_.empty()) return;
    // The head and the first row's date: a history that starts late is asked for whole.
    std::ifstream in(FilePath(".cot"), std::ios::binary);
    const std::string signature = SymbolFileSignature::Cot();
    // 24 bytes of head plus the first 4 of the first row, which hold its date as yyyymmdd. A file
    // without a row is too short for this read and leaves the stamp at 0.
    std::array<unsigned char, 28> head{};
    if (!in || !platform::ReadExact(in, head.data(), head.size()) ||
        std::memcmp(head.data(), signature.data(), signature.size()) != 0)
        return;
    const VDate first = VDate::FromYyyymmdd(le::GetI32(head.data() + 24));
    if (!first.IsUnset() && first.GetDayNumber() <= kCotHistoryStart) newestCotTime_ = le::GetI32(head.data() + 20);
}

bool VSymbolFutures::LoadOptionsIndex() {
    if (!optionsContracts_.empty()) return true;
    return MergeOptionsIndex();
}

// Adds the months of the ".opt" index that are not held yet and keeps the existing objects.
// LoadOptionsIndex calls it only for an empty map; called directly, it also picks up new months
// beside those already held.
bool VSymbolFutures::MergeOptionsIndex() {
    if (IsClosedPitSymbol(id_)) return true;
    // Must come first: each options month is tied to the futures contract of the same code, and a
    // code not found among them is an error below.
    LoadFuturesIndex();

    if (folder_.empty()) return false;
    const auto own = FilePath(".opt");
    std::error_code ec;
    // The related symbol's file is considered only when this symbol has none, so an existing
    // options file is never replaced here.
    if (!std::filesystem::exists(own, ec)) {
        const int related = GetRelatedSymbolId();
        if (related != id_) {
            const auto theirs = std::filesystem::path(folder_) / (std::to_string(related) + ".opt");
            if (std::filesystem::exists(theirs, ec)) {
                std::string error;
                if (!orva::platform::ReplaceFileAtomically(theirs, own, &error))
                    ORVA_FAIL("Unable to take over options file " + theirs.string() + ": " + error);
            }
        }
    }

    std::ifstream in;
    std::int32_t count = 0;
    std::int64_t start = 0, records = 0;
    std::string error;
    int newest = 0;
    if (!OpenDataFile(in, ".opt", SymbolFileSignature::Options(), OptionFileRecord::kSize, newest, count, start,
                      records, error)) {
        if (!error.empty()) ReportDamage(".opt", error);
        return false;
    }
    newestOptionsTime_ = newest;
    std::vector<std::pair<std::int16_t, std::int16_t>> index;
    if (!ReadIndex(in, count, index)) {
        ReportDamage(".opt", "its index is cut short");
        return false;
    }
    for (const auto& [year, month] : index) {
        const std::string code = MakeContractCode(year, month);
        if (optionsContracts_.count(code) != 0) continue;
        const auto futures = futuresContracts_.find(code);
        if (futures == futuresContracts_.end()) {
            // A partly filled map would make the next LoadOptionsIndex return true as if the index
            // were complete, so it is emptied before the failure is raised.
            optionsContracts_.clear();
            ORVA_FAIL("No futures contract for " + code_ + code + " to map options to");
        }
        // The options month gets a plain pointer to the futures contract, which futuresContracts_
        // owns. That contract must therefore live as long as the options month uses it.
        optionsContracts_.emplace(code, std::make_unique<VContractMonthOptions>(this, futures->second.get(), year, month));
    }
    return true;
}

// Unlike OpenFuturesFile, this treats a file without records as not opened: the stream is closed
// and the members are reset.
void VSymbolFutures::OpenOptionsFile() {
    if (optRecordCount_ != 0 || IsClosedPitSymbol(id_)) return;
    std::int32_t count = 0;
    int newest = 0;
    std::string error;
    if (OpenDataFile(optStream_, ".opt", SymbolFileSignature::Options(), OptionFileRecord::kSize, newest, count,
                     optRecordsStart_, optRecordCount_, error) &&
        optRecordCount_ > 0) {
        newestOptionsTime_ = newest;
        optStream_.clear();
        optStream_.seekg(optRecordsStart_);
        return;
    }
    if (!error.empty()) ReportDamage(".opt", error);
    CloseOptionsStream();
}

// ---- Reading records -----------------------------------------------------------

template <typename Record, typename Visit>
bool VSymbolFutures::ReadRecords(std::ifstream& stream, std::int64_t start, std::int64_t count, Visit&& visit) {
    // Nothing to read counts as false here, so a true result means that at least one record was
    // visited.
    if (count <= 0 || !stream.is_open()) return false;
    BlockReader<Record> reader(stream, start, count);
    Record r;
    std::int64_t n = 0;
    while (reader.Next(r)) {
        // Records are handed over as they are read, so a visitor may have seen part of the file
        // when the result is false. Callers that need all or nothing must discard what they
        // gathered, as the vector version of ReadFuturesRecords does.
        visit(r);
        ++n;
    }
    // The count is compared as well because a failed seek ends the reader without setting its
    // failure flag.
    return !reader.Failed() && n == count;
}

bool VSymbolFutures::ReadFuturesRecords(const std::function<void(const FuturesFileRecord&)>& visit) {
    return ReadRecords<FuturesFileRecord>(futStream_, futRecordsStart_, futRecordCount_, visit);
}

bool VSymbolFutures::ReadFuturesRecords(std::vector<FuturesFileRecord>& out) {
    out.clear();
    if (futRecordCount_ <= 0 || !futStream_.is_open()) return false;
    out.reserve(static_cast<std::size_t>(futRecordCount_));  // bounded by the file size
    const bool ok = ReadRecords<FuturesFileRecord>(futStream_, futRecordsStart_, futRecordCount_,
                                                   [&out](const FuturesFileRecord& r) { out.push_back(r); });
    if (!ok) out.clear();
    return ok;
}

bool VSymbolFutures::ReadOptionRecords(const std::function<void(const OptionFileRecord&)>& visit) {
    return ReadRecords<OptionFileRecord>(optStream_, optRecordsStart_, optRecordCount_, visit);
}

template <typename Record>
bool VSymbolFutures::ReadMonth(std::ifstream& stream, std::int64_t start, std::int64_t count,
                               MonthStretches& stretches, int year, int month,
                               const std::function<void(const Record&)>& visit) {
    // Needed on both paths, since a month's stretch also contains records of other months that lie
    // between its first and its last.
    auto wanted = [&](const Record& r) {
        if (r.year == year && r.month == month) visit(r);
    };
    if (!stretches.known) {
        // The records are in date order, the months' interleaved: one whole
        // read notes each month's stretch and hands over the month asked for.
        stretches.byMonth.clear();
        std::int64_t n = 0;
        const bool ok = ReadRecords<Record>(stream, start, count, [&](const Record& r) {
            // A stretch is a half-open range of record numbers. For records of March, June, March,
            // June it becomes [0, 3) for March and [1, 4) for June: the first sighting sets both
            // ends, and each later one moves the end only.
            const auto [at, fresh] = stretches.byMonth.try_emplace({r.year, r.month}, n, n + 1);
            if (!fresh) at->second.second = n + 1;
            ++n;
            wanted(r);
        });
        if (!ok) {
            stretches.Forget();  // the next read goes through the whole file again
            return false;
        }
        stretches.known = true;
        return true;
    }
    const auto found = stretches.byMonth.find({static_cast<std::int16_t>(year), static_cast<std::int16_t>(month)});
    if (found == stretches.byMonth.end()) return true;  // the file holds nothing of that month
    const auto [first, end] = found->second;
    // Reads only the stretch. For June in [1, 4) it seeks one record past the start and reads
    // three, of which wanted drops the March record in the middle.
    return ReadRecords<Record>(stream, start + first * static_cast<std::int64_t>(Record::kSize), end - first, wanted);
}

bool VSymbolFutures::ReadFuturesMonth(int year, int month,
                                      const std::function<void(const FuturesFileRecord&)>& visit) {
    if (futRecordCount_ <= 0 || !futStream_.is_open()) return false;
    return ReadMonth<FuturesFileRecord>(futStream_, futRecordsStart_, futRecordCount_, futMonths_, year, month, visit);
}

bool VSymbolFutures::ReadOptionsMonth(int year, int month,
                                      const std::function<void(const OptionFileRecord&)>& visit) {
    if (optRecordCount_ <= 0 || !optStream_.is_open()) return false;
    return ReadMonth<OptionFileRecord>(optStream_, optRecordsStart_, optRecordCount_, optMonths_, year, month, visit);
}

// ---- Writing ".fut" / ".opt" / ".cot" ----------------------------------------

namespace {
// What a merge matches a futures record by: a contract's date records sit
// beside the bar of their day (after it), one of each kind.
struct FuturesMergeKey {
    BarKey bar;
    bool dateRecord = false;
    float kind = 0;
    // Orders by bar key first, then puts the bar before the date records of its day, then sorts
    // those by kind. The merge walks old and pending records side by side and relies on both being
    // in this order.
    bool operator<(const FuturesMergeKey& o) const {
        if (!(bar == o.bar)) return bar < o.bar;
        if (dateRecord != o.dateRecord) return !dateRecord;
        return kind < o.kind;
    }
    bool operator==(const FuturesMergeKey& o) const {
        return bar == o.bar && dateRecord == o.dateRecord && kind == o.kind;
    }
};
FuturesMergeKey MergeKey(const FuturesFileRecord& r) {
    // A date record carries its kind in the open interest field, so two kinds on one day have
    // different keys and do not replace each other. For a bar the kind is fixed at 0, or a changed
    // open interest would make it look like a different record.
    return {r.Key(), r.IsDateRecord(), r.IsDateRecord() ? r.openInterest : 0.0f};
}
OptionKey MergeKey(const OptionFileRecord& r) { return r.Key(); }

// Sorts records to be merged by their merge key; of records with the same key
// (a bar or a quote downloaded twice) the one added last is kept, so that a
// merge replaces a record and never adds it twice.
template <typename Record>
void KeepLastOfEachKey(std::vector<Record>& records) {
    // The sort has to be stable: records with equal keys stay in the order they were added, so
    // overwriting kept.back() leaves the last one. A bar added with a close of 10 and later with
    // 11 ends up once, with 11.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return MergeKey(a) < MergeKey(b); });
    std::vector<Record> kept;
    kept.reserve(records.size());
    for (const Record& r : records) {
        if (!kept.empty() && MergeKey(kept.back()) == MergeKey(r))
            kept.back() = r;
        else
            kept.push_back(r);
    }
    records = std::move(kept);
}
}  // namespace

// Merges the sorted pending records into the old file's records and writes the result to
// ".fut.new", which replaces ".fut" at the end. The index goes out first to take up its space and
// is written again once it is known which months have records.
bool VSymbolFutures::WriteFuturesFile() {
    if (!HasFolderFor(".fut")) return false;
    const auto target = FilePath(".fut");
    const auto temp = FilePath(".fut.new");
    const std::string headStart = SymbolFileSignature::Futures();
    // The new file is created exclusively under its fixed name (a link planted
    // there is removed, never followed) and renamed over ".fut" when complete.
    orva::platform::AtomicFileWriter out(target, temp);
    std::string head = headStart;
    AppendI32(head, newestFuturesTime_);
    if (!out.Write(head)) {
        Log("Unable to open or write to " + temp.string() + "\n");
        return false;
    }
    // Old records must be merged, never dropped: open the old file if no one did.
    if (futRecordCount_ == 0) {
        std::int32_t count = 0;
        int newest = 0;
        std::string error;
        if (!OpenDataFile(futStream_, ".fut", headStart, FuturesFileRecord::kSize, newest, count, futRecordsStart_,
                          futRecordCount_, error))
            CloseFuturesStream();
    }

    // The number of entries is fixed from here on. Three months take 32 + 12 = 44 bytes now and in
    // the second writing, so the rewritten head ends exactly where the records begin. Adding or
    // removing an entry later would overwrite records or leave a gap.
    std::vector<std::pair<std::int16_t, std::int16_t>> index;
    for (const auto& [code, month] : futuresContracts_)
        index.emplace_back(static_cast<std::int16_t>(month->GetYear()), static_cast<std::int16_t>(month->GetMonth()));
    auto writeIndex = [&](std::string& bytes) {
        AppendI32(bytes, static_cast<std::int32_t>(index.size()));
        for (const auto& [y, m] : index) {
            AppendI16(bytes, y);
            AppendI16(bytes, m);
        }
    };
    std::string indexBytes;
    writeIndex(indexBytes);
    out.Write(indexBytes);

    KeepLastOfEachKey(pendingFuturesRecords_);
    // A removal mark takes out every old record of its day and month, bar and date records alike.
    std::set<BarKey> removed;
    // Runs after the duplicates are gone, so a bar added later under the same merge key as a mark
    // has taken its place, and that mark no longer removes anything.
    for (const auto& r : pendingFuturesRecords_)
        if (r.openInterest == static_cast<float>(kEmptyMonthMark)) removed.insert(r.Key());

    std::set<std::pair<std::int16_t, std::int16_t>> written;
    bool oldFailed = false;
    {
        BlockReader<FuturesFileRecord> old(futStream_, futRecordsStart_, futRecordCount_);
        // Must be destroyed before the seek back to the start below. Its last block is written by
        // the destructor, and after the seek those records would land on top of the head.
        BlockWriter<FuturesFileRecord> writer(out);
        auto put = [&](const FuturesFileRecord& r) {
            // Removal marks only steer the merge. They are neither written nor counted as a record
            // of their month.
            if (r.openInterest == static_cast<float>(kEmptyMonthMark)) return;
            writer.Put(r);
            written.emplace(r.year, r.month);
        };
        std::size_t p = 0;
        const std::size_t pending = pendingFuturesRecords_.size();
        FuturesFileRecord m;
        std::optional<FuturesMergeKey> lastOld;
        for (;;) {
            const bool haveOld = old.Next(m);
            // When the old records have run out, m still holds the last one. Its key is computed
            // below all the same but used only together with haveOld.
            if (!haveOld && p == pending) break;
            const FuturesMergeKey key = MergeKey(m);
            // Without this, a second old copy would come after its pending replacement had been
            // consumed and would be written beside it.
            if (haveOld && lastOld && *lastOld == key) continue;  // a record the file held twice is kept once
            if (haveOld) lastOld = key;
            bool replaced = false;
            // Puts out the pending records up to and including the old key. With old days 1 and 3
            // and pending days 2 and 3, it writes old 1, pending 2 and pending 3, and old 3 is
            // dropped as replaced. Once the old file is used up, the loop writes all pending
            // records that are left.
            while (p < pending && (!haveOld || !(key < MergeKey(pendingFuturesRecords_[p])))) {
                put(pendingFuturesRecords_[p]);
                if (haveOld && MergeKey(pendingFuturesRecords_[p]) == key) replaced = true;
                ++p;
            }
            // The set is keyed by bar, not by merge key, which is how one mark also takes out the
            // date records of its day.
            if (haveOld && !replaced && removed.count(m.Key()) == 0) put(m);
        }
        oldFailed = old.Failed();
    }
    // Nothing has been committed yet, so ".fut" keeps its records and the pending ones are still
    // held for another try.
    if (oldFailed) {
        Log("Unable to read old futures file " + target.string() + "\n");
        return false;
    }

    // Contract months that received no record are marked empty in the index.
    for (auto& [y, m] : index)
        if (written.count({y, m}) == 0) y = m = static_cast<std::int16_t>(kEmptyMonthMark);
    head.clear();
    head = headStart;
    AppendI32(head, newestFuturesTime_);
    writeIndex(head);
    // Replaces the provisional head and index with the final ones, in which months without records
    // carry the empty mark that LoadFuturesIndex skips.
    if (!out.Seek(0) || !out.Write(head)) {
        Log("Unable to open or write to " + temp.string() + "\n");
        return false;
    }

    // The old file stays until the new one replaces it; a failure keeps the
    // pending records for the next write.
    CloseFuturesStream();
    if (!out.Commit()) {
        Log("Unable to replace old futures file: " + out.Error() + "\n");
        return false;
    }
    // Cleared only after the commit, since until then these records exist nowhere else but in
    // memory.
    pendingFuturesRecords_.clear();
    damage_.erase(".fut");
    return true;
}

// Merges like WriteFuturesFile, with two differences: there are no removal marks, and the index is
// complete before the first byte is written, so the head is not rewritten. For that the old file
// must be open before the new head is built.
bool VSymbolFutures::WriteOptionsFile() {
    if (IsClosedPitSymbol(id_)) return false;
    if (!HasFolderFor(".opt")) return false;
    const auto target = FilePath(".opt");
    const auto temp = FilePath(".opt.new");
    const std::string signature = SymbolFileSignature::Options();
    if (optRecordCount_ == 0) {
        std::int32_t count = 0;
        int newest = 0;
        std::string error;
        if (!OpenDataFile(optStream_, ".opt", signature, OptionFileRecord::kSize, newest, count, optRecordsStart_,
                          optRecordCount_, error))
            CloseOptionsStream();
    }
    // The index lists the months held and every month of the old index: the
    // quotes of the old file are all carried over, and none may be orphaned
    // by a month that this run did not load.
    std::map<std::string, std::pair<std::int16_t, std::int16_t>> months;
    // The months held go in first, and since emplace does not overwrite, an old index entry with
    // the same code adds nothing.
    for (const auto& [code, entry] : optionsContracts_)
        months.emplace(code, std::pair{static_cast<std::int16_t>(entry->GetYear()),
                                       static_cast<std::int16_t>(entry->GetMonth())});
    // A start beyond 32 means that the old file has an index. A start of 44 gives (44 - 32) / 4 =
    // 3 entries below.
    if (optStream_.is_open() && optRecordsStart_ > static_cast<std::int64_t>(kDataHeadSize)) {
        std::vector<std::pair<std::int16_t, std::int16_t>> oldIndex;
        optStream_.clear();
        optStream_.seekg(static_cast<std::streamoff>(kDataHeadSize));
        const auto oldCount = static_cast<std::int32_t>((optRecordsStart_ - kDataHeadSize) / 4);
        // This read moves the stream into the index, which does no harm because the BlockReader
        // below seeks to the records itself.
        if (optStream_ && ReadIndex(optStream_, oldCount, oldIndex))
            for (const auto& [year, month] : oldIndex)
                if (ValidContractMonth(year, month)) months.emplace(MakeContractCode(year, month), std::pair{year, month});
    }
    orva::platform::AtomicFileWriter out(target, temp);  // exclusive, never through a link
    std::string head = signature;
    AppendI32(head, newestOptionsTime_);
    AppendI32(head, static_cast<std::int32_t>(months.size()));
    for (const auto& [code, entry] : months) {
        AppendI16(head, entry.first);
        AppendI16(head, entry.second);
    }
    if (!out.Write(head)) {
        Log("Trouble writing to " + temp.string() + "\n");
        return false;
    }

    // Brings the pending quotes into key order, which the side-by-side merge below needs.
    KeepLastOfEachKey(pendingOptionRecords_);
    bool oldFailed = false;
    {
        BlockReader<OptionFileRecord> old(optStream_, optRecordsStart_, optRecordCount_);
        BlockWriter<OptionFileRecord> writer(out);
        std::size_t p = 0;
        const std::size_t pending = pendingOptionRecords_.size();
        OptionFileRecord m;
        std::optional<OptionKey> lastOld;
        for (;;) {
            const bool haveOld = old.Next(m);
            if (!haveOld && p == pending) break;
            // Old quotes with the same key as the one before are skipped, so neither the old copy
            // nor its replacement ends up in the file twice.
            if (haveOld && lastOld && *lastOld == m.Key()) continue;
            if (haveOld) lastOld = m.Key();
            bool replaced = false;
            // An equal key is included on purpose: the pending quote is written and the old one
            // then left out as replaced.
            while (p < pending && (!haveOld || pendingOptionRecords_[p].Key() <= m.Key())) {
                writer.Put(pendingOptionRecords_[p]);
                if (haveOld && pendingOptionRecords_[p].Key() == m.Key()) replaced = true;
                ++p;
            }
            if (haveOld && !replaced) writer.Put(m);
        }
        oldFailed = old.Failed();
    }
    if (oldFailed) {
        Log("Unable to read old options file " + target.string() + "\n");
        return false;
    }
    // The old stream is closed before the new file takes the name. Its offsets and month stretches
    // describe the old content, and the next OpenOptionsFile must find them reset so that it opens
    // the new file.
    CloseOptionsStream();
    if (!out.Commit()) {
        Log("Unable to replace old options file: " + out.Error() + "\n");
        return false;
    }
    pendingOptionRecords_.clear();
    damage_.erase(".opt");
    return true;
}

// Writes the rows held in memory and merges nothing from disk, so rows of the old file are kept
// only if LoadCotFile has brought them into cot_ before.
bool VSymbolFutures::WriteCotFile() {
    if (!HasFolderFor(".cot")) return false;
    std::string bytes = SymbolFileSignature::Cot();
    AppendI32(bytes, newestCotTime_);
    bytes.reserve(bytes.size() + cot_.Rows().size() * CotFileRecord::kSize);
    // The date of the first row written is what ReadNewestTimes later reads as the start of the
    // history, so the rows must go out with the earliest one first.
    for (const auto& [date, row] : cot_.Rows()) {
        unsigned char b[CotFileRecord::kSize];
        row.GetRow().Encode(b);
        bytes.append(reinterpret_cast<const char*>(b), sizeof b);
    }
    if (!orva::platform::WriteFileAtomically(FilePath(".cot"), bytes)) {
        Log("Unable to open or write to COT file\n");
        return false;
    }
    damage_.erase(".cot");
    return true;
}

}  // namespace orva::marketdata

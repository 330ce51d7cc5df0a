#pragma once
// Byte formats of the symbol database's own files in the "VSIDB" folder: the
// id lists ("active.dbi", the older "vdb.dbi"), the interest-rate file
// "vdb.ird", the data-size list "vdb.siz" and the browsing page "index.htm".
// VSymbolDatabase reads and writes the files through these helpers.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orva::marketdata {

/// Line of an id list: "," and, for every id that `keep` accepts, the id and ",".
std::string FormatIdListLine(const std::set<int>& ids, const std::function<bool(int)>& keep);

/// The comma-separated tokens of a list line; empty tokens are skipped.
std::vector<std::string> SplitListTokens(std::string_view line);

/// The ids of an "active.dbi" line. A token that does not start with a decimal
/// number (after blanks and a sign) is skipped, so a damaged line never yields
/// made-up ids.
std::set<int> ParseIdList(std::string_view line);

/// "vdb.ird": the 29-byte signature that opens the file.
std::string_view InterestRateFileSignature();

/// One interest rate of "vdb.ird": the stored day number and the rate.
struct InterestRateEntry {
    std::int32_t dayNumber = 0;
    float rate = 0.0f;
};

/// The most rates "vdb.ird" is read for: one a day for two hundred years.
inline constexpr std::size_t kMostInterestRates = 73050;

/// Reads "vdb.ird" from a binary stream. False (nothing read) when the
/// signature or the time stamp is missing; a truncated last record is dropped.
/// At most kMostInterestRates entries are read; `more` (when given) tells
/// whether the stream held further ones.
bool ReadInterestRateFile(std::istream& in, std::uint32_t& newestTime,
                          std::vector<InterestRateEntry>& entries, bool* more = nullptr);

/// The bytes of "vdb.ird" for the records in the given order.
std::string InterestRateFileBytes(std::uint32_t newestTime, const std::vector<InterestRateEntry>& entries);

/// Sizes of "vdb.siz": id -> (futures and COT bytes, options bytes).
using DataSizeMap = std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>>;

/// Reads "vdb.siz". Records naming other files are skipped; so are lines that
/// are no record (no "|" after a file name, no id, or a size that is not a
/// non-negative number), which `malformed` (when given) counts.
DataSizeMap ParseDataSizes(std::istream& in, int* malformed = nullptr);

/// One row of "index.htm".
struct IndexHtmlRow {
    int id = 0;
    std::string code;
    std::string name;
    std::string exchange;
};

/// Text with "&", "<", ">", '"' and "'" written as HTML entities.
std::string HtmlEscape(std::string_view text);

/// The whole page, with CR LF line ends; the row texts are HTML-escaped.
std::string IndexHtmlText(const std::vector<IndexHtmlRow>& rows);

}  // namespace orva::marketdata

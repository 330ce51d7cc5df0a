#pragma once
// The data service's replies read into checked rows (docs/data-service.md).
// Every reply is outside input: a reply is taken whole or not at all. A
// count line that does not match the records (a cut-off reply), a last line
// without its line end, the service's error word, a record with the wrong
// number of fields, a number that does not read, a date or contract month
// that is not one, or a value that is not finite throws an Error naming the
// record and the field; nothing of such a reply reaches the symbol files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/SymbolTerms.h"

namespace orva::dataservice {

/// Longest line of a reply the client reads.
inline constexpr std::size_t kMaxReplyLine = 4096;

struct FuturesReplyRow {
    std::string code;  ///< contract month, e.g. "2012H"
    std::int32_t stamp = 0;
    std::int32_t date = 0;  ///< yyyymmdd
    float open = 0, high = 0, low = 0, close = 0, volume = 0, openInterest = 0;
};

struct OptionReplyRow {
    std::string code;
    std::int32_t stamp = 0;
    float strike = 0;
    char type = 'C';  ///< 'C' or 'P'
    std::int32_t date = 0;
    float premium = 0;
};

struct CotReplyRow {
    std::int32_t stamp = 0;
    std::array<std::int32_t, 16> values{};  ///< the report date (yyyymmdd) first
};

struct RateReplyRow {
    std::uint32_t stamp = 0;
    std::int32_t date = 0;
    float rate = 0;
};

/// A symbol the service offers and the revision of its contract terms.
struct SymbolListRow {
    std::int32_t id = 0;
    std::int32_t revision = 0;
};

std::vector<SymbolListRow> ParseSymbolListReply(std::string_view body);
std::vector<FuturesReplyRow> ParseFuturesReply(std::string_view body);
std::vector<OptionReplyRow> ParseOptionsReply(std::string_view body);
std::vector<CotReplyRow> ParseCotReply(std::string_view body);
std::vector<RateReplyRow> ParseRatesReply(std::string_view body);

/// The symbols of a contract terms reply. A refused key throws
/// "The data service did not accept the account key."
std::vector<orva::marketdata::SymbolTerms> ParseSpecReply(std::string_view body);

/// The data-size list kept from a history index reply: each line that holds
/// ".cot|", ".fut|" or ".opt|", followed by a line feed. Throws when the
/// reply holds no such line.
std::string HistoryIndexText(std::string_view body);

/// The answer of a new-data check: true for "1", false for "0"; anything else throws.
bool ParseNewDataReply(std::string_view body);

/// The service's answer to an account key it does not accept ("KEY BAD!" as its first line).
bool IsKeyRefusal(std::string_view body);
/// What the user is told of it.
inline constexpr const char* kKeyRefusedText = "The data service did not accept the account key.";

/// True when the service's words can be shown to the user as they are: UTF-8
/// text without control characters. A damaged reply or a file of another
/// kind is not; its bytes are never put into a message.
bool IsShownText(std::string_view text);
/// The words of a message that quotes the service's answer in place of a
/// count or a status line: the line quoted (cut to 80 bytes, never inside a
/// character) when it is text, else only that it was bytes that are no text.
std::string AnsweredText(std::string_view line);

/// True for a yyyymmdd number of a real day from 1900 to 2199.
bool IsServiceDate(std::int64_t yyyymmdd);

}  // namespace orva::dataservice

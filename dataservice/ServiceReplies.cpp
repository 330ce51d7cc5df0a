/*
 * Turns the text replies of the data service into typed rows, or throws an Error. The record
 * parsers share one path: ServiceLines splits the body, RecordLines checks the count and the line
 * end, ReplyFields splits a line at its commas, and a parser's lambda reads each field by its
 * index through a checking reader. ReadRecords gathers the rows and returns them only when every
 * record has passed. The lines and fields are views into the caller's body, so it must outlive the
 * parsing; the rows own their text. The index and new-data readers use ServiceLines alone.
 */
#include "dataservice/ServiceReplies.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/DrawRecords.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace orva::dataservice {

namespace {

// The lines of a reply, without their line ends (a CR before the LF goes too).
std::vector<std::string_view> ServiceLines(std::string_view body) {
    std::vector<std::string_view> lines;
    // One more than the line feeds, for a last line that has none.
    lines.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
    while (!body.empty()) {
        const auto end = body.find('\n');
        std::string_view line = body.substr(0, end);
        // A final line feed leaves the body empty and ends the loop, so "1\n" gives one line,
        // while "1\n\n" gives two, the second empty.
        body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ORVA_REQUIRE(line.size() <= kMaxReplyLine,
                     "line " + std::to_string(lines.size() + 1) + " of the reply is longer than " +
                         std::to_string(kMaxReplyLine) + " characters");
        lines.push_back(line);
    }
    return lines;
}

// The record lines of a reply: a count line, then that many lines, each
// ended by a line feed. A first line that is no count is the service's error
// word. `skip` status lines come before the count.
std::vector<std::string_view> RecordLines(std::string_view body, std::size_t skip = 0) {
    std::vector<std::string_view> lines = ServiceLines(body);
    ORVA_REQUIRE(lines.size() > skip, "the reply is empty");
    const std::string_view count = lines[skip];
    // Tested before the number is read, so that a refused key gets its own message and not the
    // general one that quotes the answer.
    ORVA_REQUIRE(count != "KEY BAD!", kKeyRefusedText);
    std::size_t n = 0;
    // The whole line must be digits: "2 records" or "-1" is taken for an error word and quoted.
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    ORVA_REQUIRE(ec == std::errc() && end == count.data() + count.size() && !count.empty(),
                 AnsweredText(count));
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(skip + 1));
    // Needed beside the count: a reply cut inside its last record still has the announced number
    // of lines, and a last field cut from "20" to "2" still reads as a number. Only the missing
    // line feed shows it.
    ORVA_REQUIRE(body.ends_with('\n'), "the reply was cut off (its last line has no line end)");
    ORVA_REQUIRE(lines.size() == n, "the reply holds " + std::to_string(lines.size()) + " records, not the " +
                                        std::to_string(n) + " it announces (cut off?)");
    return lines;
}

// One record split at its commas. Readers take a field index from 0, while messages count fields
// from 1. The fields are views, so the object must not outlive the reply's text.
class ReplyFields {
public:
    // The widest record, a symbol's contract terms, has 24 fields; a parser that expects more
    // needs this raised.
    static constexpr std::size_t kMostFields = 24;

    ReplyFields(std::string_view line, std::size_t lineNumber, std::size_t expected) : number_(lineNumber) {
        std::size_t count = 0;
        while (true) {
            const auto comma = line.find(',');
            // Fields past the array are counted but not stored, so the message can give the true
            // number. An empty line counts as one empty field.
            if (count < kMostFields) fields_[count] = line.substr(0, comma);
            ++count;
            if (comma == std::string_view::npos) break;
            line = line.substr(comma + 1);
        }
        ORVA_REQUIRE(count == expected,
                     Where(0) + "has " + std::to_string(count) + " fields, not " + std::to_string(expected));
    }

    // Field 0 names the record alone: Where(0) on record 2 gives "record 2: ", Where(5) gives
    // "record 2, field 5: ".
    std::string Where(std::size_t field) const {
        return "record " + std::to_string(number_) + (field ? ", field " + std::to_string(field) : "") + ": ";
    }

    // Reads the whole field as a number from `low` to `high`, both included. Blanks, a leading "+"
    // or trailing characters are refused.
    std::int64_t Whole(std::size_t i, std::int64_t low, std::int64_t high) const {
        const std::string_view f = fields_[i];
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
        // A number too large for 64 bits also fails here, as "not a whole number"; the range
        // message is for those that fit.
        ORVA_REQUIRE(ec == std::errc() && end == f.data() + f.size() && !f.empty(),
                     Where(i + 1) + "\"" + std::string(f) + "\" is not a whole number");
        ORVA_REQUIRE(value >= low && value <= high, Where(i + 1) + std::string(f) + " is out of range");
        return value;
    }

    std::int32_t Int(std::size_t i) const {
        return static_cast<std::int32_t>(
            Whole(i, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    // From 0 up to the int32 maximum, 2147483647; a negative stamp is refused.
    std::int32_t Stamp(std::size_t i) const {
        return static_cast<std::int32_t>(Whole(i, 0, std::numeric_limits<std::int32_t>::max()));
    }
    std::int32_t Date(std::size_t i) const {
        // The bounds keep the number to eight digits; IsServiceDate then refuses those that are no
        // real day, such as 20120230.
        const std::int64_t d = Whole(i, 0, 99999999);
        ORVA_REQUIRE(IsServiceDate(d), Where(i + 1) + std::to_string(d) + " is not a date");
        return static_cast<std::int32_t>(d);
    }

    float Real(std::size_t i) const {
        const std::string_view f = fields_[i];
        // Read as a double first, so that a value too large for a float, such as 1e39, is still a
        // number here and gets the range message.
        double value = 0;
        const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), value);
        ORVA_REQUIRE(ec == std::errc() && end == f.data() + f.size() && !f.empty(),
                     Where(i + 1) + "\"" + std::string(f) + "\" is not a number");
        // from_chars accepts "nan" and "inf", so they have to be refused here.
        ORVA_REQUIRE(std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max(),
                     Where(i + 1) + std::string(f) + " is out of range");
        return static_cast<float>(value);
    }

    std::string Code(std::size_t i) const {
        const std::string_view f = fields_[i];
        static constexpr std::string_view kLetters = "FGHJKMNQUVXZ";
        // The length is tested first, which makes the first four characters and f[4] valid to
        // read. The fifth must be one of the twelve futures month letters: "2012H" passes, "2012A"
        // does not.
        const bool ok = f.size() == 5 && std::all_of(f.begin(), f.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
                        kLetters.find(f[4]) != std::string_view::npos;
        ORVA_REQUIRE(ok, Where(i + 1) + "\"" + std::string(f) + "\" is not a contract month");
        return std::string(f);
    }

    // A text field: "%XX" stands for the byte XX.
    std::string Text(std::size_t i) const {
        // Decoded after the line was split, so "%2C" puts a comma into a text without ending the
        // field.
        const std::string_view f = fields_[i];
        std::string out;
        for (std::size_t k = 0; k < f.size(); ++k) {
            if (f[k] != '%') {
                out += f[k];
                continue;
            }
            unsigned byte = 0;
            // Two characters must follow the "%": in "Corn%2" k is 4 and k + 2 equals the size 6,
            // so it is refused before anything past the field is read.
            const auto [end, ec] = k + 2 < f.size() ? std::from_chars(f.data() + k + 1, f.data() + k + 3, byte, 16)
                                                    : std::from_chars_result{nullptr, std::errc::invalid_argument};
            // The end is compared too, since "%2g" would otherwise read as 2 after one digit.
            ORVA_REQUIRE(ec == std::errc() && end == f.data() + k + 3, Where(i + 1) + "a \"%\" without two hex digits");
            out += static_cast<char>(byte);
            // Steps over the two digits; the loop's own ++k steps over the "%".
            k += 2;
        }
        return out;
    }

    std::string_view Raw(std::size_t i) const { return fields_[i]; }

private:
    std::array<std::string_view, kMostFields> fields_{};
    std::size_t number_;
};

// The records of a reply, each read from its `fields` fields by `read`;
// `skip` status lines come before the count.
template <class Row, class Read>
std::vector<Row> ReadRecords(std::string_view body, std::size_t fields, Read read, std::size_t skip = 0) {
    // Rows gather in a local vector, so an error in a later record discards the earlier ones as
    // well.
    std::vector<Row> rows;
    std::size_t n = 0;
    for (std::string_view line : RecordLines(body, skip)) rows.push_back(read(ReplyFields(line, ++n, fields)));
    return rows;
}

}  // namespace

bool IsServiceDate(std::int64_t yyyymmdd) {
    // 20120229 splits into year 2012, month 2 and day 29.
    const std::int64_t year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    // The month must be in range before it is used as an index into kDays.
    if (year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year because 400 divides it; 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

std::vector<FuturesReplyRow> ParseFuturesReply(std::string_view body) {
    return ReadRecords<FuturesReplyRow>(body, 9, [](const ReplyFields& f) {
        FuturesReplyRow r;
        r.code = f.Code(0);
        r.stamp = f.Stamp(1);
        r.date = f.Date(2);
        r.open = f.Real(3), r.high = f.Real(4), r.low = f.Real(5), r.close = f.Real(6);
        r.volume = f.Real(7), r.openInterest = f.Real(8);
        return r;
    });
}

std::vector<OptionReplyRow> ParseOptionsReply(std::string_view body) {
    return ReadRecords<OptionReplyRow>(body, 6, [](const ReplyFields& f) {
        OptionReplyRow r;
        r.code = f.Code(0);
        r.stamp = f.Stamp(1);
        r.strike = f.Real(2);
        // Comparing the whole field makes taking its first character below valid; an empty field
        // or "CALL" is refused.
        ORVA_REQUIRE(f.Raw(3) == "C" || f.Raw(3) == "P", f.Where(4) + "the option type is not C or P");
        r.type = f.Raw(3)[0];
        r.date = f.Date(4);
        r.premium = f.Real(5);
        return r;
    });
}

std::vector<CotReplyRow> ParseCotReply(std::string_view body) {
    return ReadRecords<CotReplyRow>(body, 17, [](const ReplyFields& f) {
        CotReplyRow r;
        r.stamp = f.Stamp(0);
        r.values[0] = f.Date(1);
        // Field 0 is the stamp, so value i comes from field i + 1; the last, values[15], from
        // field 16, which messages call field 17.
        for (std::size_t i = 1; i < 16; ++i) r.values[i] = f.Int(i + 1);
        return r;
    });
}

std::vector<RateReplyRow> ParseRatesReply(std::string_view body) {
    return ReadRecords<RateReplyRow>(body, 3, [](const ReplyFields& f) {
        RateReplyRow r;
        // This stamp is unsigned and may go up to 4294967295, beyond what Stamp accepts.
        r.stamp = static_cast<std::uint32_t>(f.Whole(0, 0, std::numeric_limits<std::uint32_t>::max()));
        r.date = f.Date(1);
        r.rate = f.Real(2);
        return r;
    });
}

bool IsShownText(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), [](char c) {
            // Where char is signed, bytes from 0x80 up would compare as below 0x20 and every
            // accented letter would be refused.
            const auto b = static_cast<unsigned char>(c);
            return b < 0x20 || b == 0x7F;
        }))
        return false;
    // Malformed UTF-8 does not survive the way to the screen and back.
    const std::string bytes(text);
    return platform::WideToUtf8(platform::Utf8ToWide(bytes)) == bytes;
}

std::string AnsweredText(std::string_view line) {
    // The whole line is tested before it is cut, so one bad byte past the 80th still keeps the
    // line from being quoted.
    if (!IsShownText(line)) return "the data service answered with bytes that are not text";
    return "the data service answered \"" + platform::CutUtf8(line, 80) + "\"";
}

// Looks at the first line alone, but splits the whole body, so a line that is too long throws here
// as well.
bool IsKeyRefusal(std::string_view body) {
    const std::vector<std::string_view> lines = ServiceLines(body);
    return !lines.empty() && lines.front() == "KEY BAD!";
}

std::vector<orva::marketdata::SymbolTerms> ParseSpecReply(std::string_view body) {
    const std::vector<std::string_view> all = ServiceLines(body);
    // The status line stands before the count, and RecordLines, which skips it, would not see a
    // refusal there. An empty body gets past this test and fails the next one.
    ORVA_REQUIRE(all.empty() || all.front() != "KEY BAD!", kKeyRefusedText);
    ORVA_REQUIRE(!all.empty() && all.front() == "KEY GOOD!", AnsweredText(all.empty() ? std::string_view() : all.front()));
    return ReadRecords<orva::marketdata::SymbolTerms>(body, 24, [](const ReplyFields& f) {
        orva::marketdata::SymbolTerms t;
        t.code = f.Text(0);
        ORVA_REQUIRE(!t.code.empty(), f.Where(1) + "the symbol has no code");
        t.name = f.Text(1);
        t.exchange = f.Text(2);
        t.group = f.Text(3);
        t.contractSize = f.Real(4);
        t.units = f.Text(5);
        t.pointValue = f.Real(6);
        t.ticUnits = f.Text(7);
        t.tickSize = f.Real(8);
        t.initialMargin = f.Real(9);
        t.maintenanceMargin = f.Real(10);
        t.specRevision = f.Int(11);
        // Ids start at 1, so 0 is refused.
        t.id = static_cast<int>(f.Whole(12, 1, std::numeric_limits<std::int32_t>::max()));
        // Field 14 is the service's own note; the client does not keep it.
        t.auxText = f.Text(14);
        t.marketOpen = f.Int(15);
        t.marketClose = f.Int(16);
        t.optionsStrikeInterval = f.Real(17);
        t.optionsMinMove = f.Real(18);
        t.strikesAboveBelow = f.Int(19);
        t.spareText1 = f.Text(20);
        t.spareText2 = f.Text(21);
        t.extraText = f.Text(22);
        t.familyNumber = f.Int(23);
        return t;
    }, 1);
}

std::vector<SymbolListRow> ParseSymbolListReply(std::string_view body) {
    return ReadRecords<SymbolListRow>(body, 2, [](const ReplyFields& f) {
        return SymbolListRow{static_cast<std::int32_t>(f.Whole(0, 1, std::numeric_limits<std::int32_t>::max())),
                             f.Int(1)};
    });
}

std::string HistoryIndexText(std::string_view body) {
    std::string out;
    for (std::string_view line : ServiceLines(body)) {
        // The tag may stand anywhere in the line. Kept lines stay in their order, and each is
        // given a plain line feed, also where the reply had CR LF or no line end.
        if (line.find(".cot|") != std::string_view::npos || line.find(".fut|") != std::string_view::npos ||
            line.find(".opt|") != std::string_view::npos) {
            out += line;
            out += '\n';
        }
    }
    // A page of another kind (an error page answered with 200) must not empty the list.
    ORVA_REQUIRE(!out.empty(), "the reply lists no data sizes");
    return out;
}

bool ParseNewDataReply(std::string_view body) {
    const std::vector<std::string_view> lines = ServiceLines(body);
    // Exactly one line: an empty body or a second line, even an empty one, is refused. The size is
    // tested before lines[0] is read.
    ORVA_REQUIRE(lines.size() == 1 && (lines[0] == "0" || lines[0] == "1"),
                 "the new-data reply is neither 0 nor 1");
    return lines[0] == "1";
}

}  // namespace orva::dataservice

/*
 * Converts the symbol database's small files to values and back, working only on streams and
 * strings, so that opening and saving files stays with the callers. The text readers take their
 * numbers through LeadingInt, which refuses a number out of range instead of clamping it, and they
 * pass over a bad entry without giving up the rest. The interest-rate reader and writer share one
 * signature and the same little-endian helpers, so what one writes the other accepts. The page is
 * built with bare line feeds, which a last pass turns into CR LF.
 */
#include "marketdata/SymbolDatabaseFiles.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <sstream>

namespace orva::marketdata {

namespace {

// The decimal integer at the start of a text (blanks and one sign allowed);
// false when there is no digit or the number does not fit an int32.
bool LeadingInt(std::string_view text, std::int64_t& value) {
    // The caller's value is written only on success. Text after the digits is ignored, so "12.fut"
    // gives 12.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // The index moves on only when a sign is present; a second sign then stops the digit loop at
    // once and the text is refused for lack of digits.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t digits = 0;
    std::int64_t v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        v = v * 10 + (text[i++] - '0');
        // The bound is one above INT32_MAX because the sign is not applied yet: 2147483648 passes
        // here and is accepted as -2147483648 but refused as a positive number below. Leaving
        // early also keeps v from overflowing on a long run of digits.
        if (v > static_cast<std::int64_t>(INT32_MAX) + 1) return false;
        ++digits;
    }
    if (digits == 0) return false;
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = v;
    return true;
}

// Appends the lowest byte first: 0x01020304 becomes 04 03 02 01.
void PutLe32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// Needs four readable bytes. Each byte is widened to unsigned before its shift, since a byte of
// 0x80 or more shifted by 24 as an int would run into the sign bit.
std::uint32_t GetLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

constexpr char kInterestSignature[] =
    "\x92VSI\r\nQVN5InterestRateData\x1A\n";  // the terminating zero is the 29th byte

}  // namespace

std::string FormatIdListLine(const std::set<int>& ids, const std::function<bool(int)>& keep) {
    std::string line = ",";
    for (int id : ids) {
        // An empty function keeps every id. With {5, 6, 7} and 6 refused the line is ",5,7,"; with
        // no ids it stays ",".
        if (keep && !keep(id)) continue;
        line += std::to_string(id);
        line += ',';
    }
    return line;
}

std::vector<std::string> SplitListTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t comma = line.find(',', pos);
        const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        if (end > pos) tokens.emplace_back(line.substr(pos, end - pos));
        // After the last token this lands one past the end of the line, which the loop condition
        // accepts as finished.
        pos = end + 1;
    }
    return tokens;
}

std::set<int> ParseIdList(std::string_view line) {
    std::set<int> ids;
    for (const std::string& token : SplitListTokens(line)) {
        std::int64_t value = 0;
        // The cast loses nothing, as LeadingInt only yields values in the int32 range. An id
        // listed twice is kept once.
        if (LeadingInt(token, value)) ids.insert(static_cast<int>(value));
    }
    return ids;
}

std::string_view InterestRateFileSignature() {
    // sizeof counts the whole array with its terminating zero; a view made from the pointer alone
    // would stop before that zero and be one byte short.
    return std::string_view(kInterestSignature, sizeof kInterestSignature);
}

bool ReadInterestRateFile(std::istream& in, std::uint32_t& newestTime,
                          std::vector<InterestRateEntry>& entries, bool* more) {
    // Cleared before the first return, so the caller also gets false when the head is refused.
    if (more != nullptr) *more = false;
    const std::string_view signature = InterestRateFileSignature();
    std::string head(signature.size(), '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size())) || head != signature) return false;
    unsigned char word[4];
    if (!in.read(reinterpret_cast<char*>(word), 4)) return false;
    // Set only after the signature and all four time bytes were read; until then the caller's
    // value is untouched.
    newestTime = GetLe32(word);
    unsigned char record[8];
    // A read of fewer than 8 bytes fails the stream, which ends the loop and drops a partial
    // record. Records are appended, so entries already in the vector stay and count towards the
    // limit.
    while (in.read(reinterpret_cast<char*>(record), 8)) {
        // Tested after a further record has been read whole, so a few stray bytes behind the last
        // permitted record do not set `more`.
        if (entries.size() == kMostInterestRates) {
            if (more != nullptr) *more = true;
            break;
        }
        InterestRateEntry entry;
        entry.dayNumber = static_cast<std::int32_t>(GetLe32(record));
        const std::uint32_t bits = GetLe32(record + 4);
        // Copies the bit pattern, not the number: 0x3FC00000 becomes 1.5. The writer does the
        // reverse.
        std::memcpy(&entry.rate, &bits, 4);
        entries.push_back(entry);
    }
    return true;
}

std::string InterestRateFileBytes(std::uint32_t newestTime, const std::vector<InterestRateEntry>& entries) {
    std::string bytes(InterestRateFileSignature());
    PutLe32(bytes, newestTime);
    for (const InterestRateEntry& entry : entries) {
        PutLe32(bytes, static_cast<std::uint32_t>(entry.dayNumber));
        std::uint32_t bits = 0;
        std::memcpy(&bits, &entry.rate, 4);
        PutLe32(bytes, bits);
    }
    return bytes;
}

DataSizeMap ParseDataSizes(std::istream& in, int* malformed) {
    DataSizeMap sizes;
    std::string line;
    auto bad = [malformed] {
        if (malformed) ++*malformed;
    };
    while (std::getline(in, line)) {
        // getline removes only the line feed, so a CR LF file leaves the carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::size_t bar = line.find('|');
        // The four-character minimum protects the substr below, whose start would wrap around for
        // a shorter name.
        if (bar == std::string::npos || bar < 4) {
            bad();
            continue;
        }
        const std::string_view name(line.data(), bar);
        const std::string_view extension = name.substr(name.size() - 4);
        const bool options = extension == ".opt";
        // Another extension is passed over before its numbers are looked at, so "13.txt|9" is not
        // counted as malformed.
        if (!options && extension != ".fut" && extension != ".cot") continue;
        std::int64_t id = 0;
        std::int64_t size = 0;
        if (!LeadingInt(name, id) || !LeadingInt(std::string_view(line).substr(bar + 1), size) || size < 0) {
            bad();
            continue;
        }
        auto add = [](std::int32_t& total, std::int64_t more) {
            // The sum is made in 64 bits and then capped: 2147483647 plus 2147483647 stays
            // 2147483647.
            total = static_cast<std::int32_t>(std::min<std::int64_t>(INT32_MAX, total + more));
        };
        // The first record of an id creates a zero pair. Futures and COT sizes add up in the first
        // half, and repeated records add up too.
        auto& entry = sizes[static_cast<std::int32_t>(id)];
        add(options ? entry.second : entry.first, size);
    }
    return sizes;
}

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input means the ampersands written here are not escaped again; an input of
    // "&lt;" becomes "&amp;lt;".
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // The numeric form is used because HTML 4 has no named entity for the apostrophe.
            case '\'': out += "&#39;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string IndexHtmlText(const std::vector<IndexHtmlRow>& rows) {
    std::string t;
    t += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    t += "\n<!DOCTYPE html ";
    t += "\n\tPUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"";
    t += "\n\t\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
    t += "\n<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">";
    t += "\n\t<head>\n\t\t<title>Quorvane v5.0 Database</title>\n\t\t<style type=\"text/css\" id=\"internalStyle\">";
    for (const char* style :
         {"table, th, td { border: 1px groove; }", "td.symbol { font-weight: bold; text-align: center; }",
          "td.id { text-align: center; }", "td.futlink { text-align: center; }",
          "td.optlink { text-align: center; }"}) {
        t += "\n\t\t\t";
        t += style;
    }
    t += "\n\t\t</style>\n\t</head>\n\t<body>";
    t += "\n\t\t<table summary=\"Table for locating the symbol's directory.\">";
    t += "\n\t\t\t<caption>Quorvane v5.0 Database</caption>\n\t\t\t<thead>\n\t\t\t\t<tr>";
    for (const char* cell : {"<th class=\"id\">Symbol ID</th>", "<th class=\"symbol\">Symbol</th>",
                             "<th class=\"symbol\">Name</th>", "<th class=\"symbol\">Exchange</th>"}) {
        t += "\n\t\t\t\t\t";
        t += cell;
    }
    t += "\n\t\t\t\t</tr>\n\t\t\t</thead>\n\t\t\t<tbody>";
    for (const IndexHtmlRow& row : rows) {
        t += "\n\t\t\t\t<tr>";
        t += "\n\t\t\t\t\t<td class=\"id\">" + std::to_string(row.id) + "</td>";
        t += "\n\t\t\t\t\t<td class=\"symbol\">" + HtmlEscape(row.code) + "</td>";
        t += "\n\t\t\t\t\t<td class=\"name\">" + HtmlEscape(row.name) + "</td>";
        t += "\n\t\t\t\t\t<td class=\"exchange\">" + HtmlEscape(row.exchange) + "</td>";
        t += "\n\t\t\t\t</tr>";
    }
    t += "\n\t\t\t</tbody>\n\t\t</table>\n\t</body>\n</html>";
    std::string crlf;
    // The extra sixteenth is only an estimate for the added carriage returns; the string grows if
    // it falls short.
    crlf.reserve(t.size() + t.size() / 16);
    for (char c : t) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

}  // namespace orva::marketdata

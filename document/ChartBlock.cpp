/*
 * Writes and reads the two ends of a chart block, the head before the settings stretch and the
 * tail after it; the templates in ChartBlock.h put the settings between them. Both directions go
 * through the elements in the same order, because the reader looks them up with one cursor that is
 * handed from head to settings to tail. ChartBlockPeer supplies and receives what the head does
 * not hold: contract data, bars, tools and Autopilot. The head must succeed before the rest is
 * written or read. A bad type, contract line or contract load fails the block, while missing view
 * elements get defaults.
 */
#include "document/ChartBlock.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "document/ChartBlockValues.h"
#include "marketdata/TagDate.h"
#include "settings/TagScanner.h"
#include "settings/TaggedText.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "tools/Tool.h"
#include "tools/ToolChart.h"

namespace orva::document {

namespace {

using orva::settings::ExtractTagValue;
using orva::settings::kTagError;
namespace type = orva::tools::chart_type;

/// The chart types a book stores: the contract daily, long-term and spread charts.
bool IsStoredType(int t) { return t >= type::kContractDaily && t <= type::kSpread; }
// A subset of the stored types. These carry three more numbers on the contract line and need an
// LT_START element after it.
bool IsLongTerm(int t) { return t >= type::kLongTermDaily && t <= type::kLongTermMonthly; }

// One element on its own line: tag TYPE with 4 gives "<TYPE>4</TYPE>" and a line end.
void AppendIntElement(std::string& out, std::string_view tag, long long n) {
    out += OpenTag(tag);
    AppendInt(out, n);
    out += CloseTag(tag);
    out += "\r\n";
}

// A missing element is signalled by the error text itself, which is then left in `value`. Callers
// must therefore test the result before they use `value`.
bool Lookup(const std::string& text, std::string_view tag, int& cursor, std::string& value) {
    value = ExtractTagValue(text, OpenTag(tag), cursor);
    return value != kTagError;
}

/// A "%d" scan: false when nothing converts.
bool ScanInt(const std::string& value, std::int32_t& out) {
    orva::settings::TagScanner scan(value);
    return scan.Int(out);
}

/// "%c": blanks skipped, then one character.
bool ScanChar(std::string_view text, std::size_t& pos, char& out) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r' ||
                                 text[pos] == '\v' || text[pos] == '\f'))
        ++pos;
    // Nothing but blanks was left: `out` keeps its value and `pos` stands at the end.
    if (pos >= text.size()) return false;
    out = text[pos++];
    return true;
}

/// Scans integers from `pos` on, moving it past them.
bool ScanInts(std::string_view text, std::size_t& pos, std::initializer_list<std::int32_t*> outs) {
    for (std::int32_t* out : outs) {
        // A position past the end would make substr throw; a position exactly at the end gives an
        // empty text, in which no number is found.
        if (pos > text.size()) return false;
        // The scanner sees only the rest of the text, so its position counts from `pos` and is
        // added to it below.
        orva::settings::TagScanner scan(text.substr(pos));
        if (!scan.Int(*out)) return false;
        pos += scan.Position();
    }
    return true;
}

// Splits the contract line by chart type, in the field order WriteChartBlockHead uses. On failure
// the fields scanned so far stay filled, so callers drop the contract. Text after the last
// expected field is ignored.
bool ParseContract(int type, std::string_view text, ChartBlockContract& c) {
    std::size_t pos = 0;
    switch (type) {
        case type::kContractDaily:
            return ScanInts(text, pos, {&c.symbolId, &c.year}) && ScanChar(text, pos, c.letter);
        case type::kLongTermDaily:
        case type::kLongTermWeekly:
        case type::kLongTermMonthly:
            // The year, exactly one character skipped, then the letter even when it is a blank.
            if (!ScanInts(text, pos, {&c.symbolId, &c.year})) return false;
            // Both the separator and the letter must be there before they are indexed.
            if (pos + 2 > text.size()) return false;
            // ScanChar would not do here. With a blank letter the line reads "12 2020", three
            // blanks, then "5 10 0"; skipping blanks would take the 5 as the letter and shift the
            // numbers after it.
            c.letter = text[pos + 1];
            pos += 2;
            return ScanInts(text, pos, {&c.longTermFrom, &c.longTermLength, &c.longTermSkip});
        case type::kSpread:
            return ScanInts(text, pos, {&c.symbolId, &c.year}) && ScanChar(text, pos, c.letter) &&
                   ScanInts(text, pos, {&c.firstLegCount, &c.secondSymbolId, &c.secondYear}) &&
                   ScanChar(text, pos, c.secondLetter) && ScanInts(text, pos, {&c.secondLegCount});
        default:
            return false;
    }
}

// One range and four single kinds. ReadChartBlockTail passes over elements of other kinds without
// asking the peer.
bool IsReadableToolKind(int kind) {
    namespace tt = orva::tools::tooltype;
    return (kind >= tt::kLine2 && kind <= tt::kCrosshair) || kind == tt::kArc || kind == tt::kBezier ||
           kind == tt::kLineAR || kind == tt::kRegression;
}

std::string_view Trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = s.find_first_not_of(blanks);
    // Past this test a non-blank character exists, so find_last_not_of below cannot fail.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// Makes the same text checks as ReadChartBlockHead, but with its own cursor and a local contract,
// so neither a chart nor a peer is touched.
bool HasUsableChartHead(const std::string& text) {
    int cursor = 0;
    std::string value;
    std::int32_t type = 0;
    if (!Lookup(text, "TYPE", cursor, value) || !ScanInt(value, type)) return false;
    if (!IsStoredType(type) || !Lookup(text, "CONTRACT", cursor, value)) return false;
    ChartBlockContract contract;
    if (!ParseContract(type, value, contract)) return false;
    // LT_START has to be present; its date is not examined here.
    return !IsLongTerm(type) || Lookup(text, "LT_START", cursor, value);
}

// `ok` turns true only at the very end, so a caller that sees false holds just the error text and
// must not append settings to it.
std::string WriteChartBlockHead(const ChartBlockHead& head, const ChartBlockPeer& peer, bool& ok) {
    ok = false;
    if (!IsStoredType(head.type)) return kTagError;
    ChartBlockContract c;
    if (!peer.DescribeContract(head.type, c)) return kTagError;

    std::string out = "<CHART>\r\n";
    out += "<CHART_INSTANCE_ID>";
    AppendInt(out, head.instanceId);
    out += "</CHART_INSTANCE_ID>";  // no line end: TYPE shares the line
    AppendIntElement(out, "TYPE", head.type);

    out += "<CONTRACT>";
    AppendInt(out, c.symbolId);
    out += ' ';
    AppendInt(out, c.year);
    out += ' ';
    out += c.letter;
    // Single blanks separate the fields, which the fixed one-character skip in ParseContract
    // relies on.
    if (IsLongTerm(head.type)) {
        for (std::int32_t n : {c.longTermFrom, c.longTermLength, c.longTermSkip}) {
            out += ' ';
            AppendInt(out, n);
        }
        out += "</CONTRACT>\r\n<LT_START>";
        out += orva::settings::FormatTagDate(c.longTermStart);
        out += "</LT_START>\r\n";
    } else {
        if (head.type == type::kSpread) {
            out += ' ';
            AppendInt(out, c.firstLegCount);
            out += ' ';
            AppendInt(out, c.secondSymbolId);
            out += ' ';
            AppendInt(out, c.secondYear);
            out += ' ';
            out += c.secondLetter;
            out += ' ';
            AppendInt(out, c.secondLegCount);
        }
        out += "</CONTRACT>\r\n";
    }

    // Free text is escaped so that a "<" typed by the user cannot be taken for a tag when the
    // block is read.
    out += "<COMMENT>" + EscapeText(peer.CommentText()) + "</COMMENT>\r\n";
    out += "<NOTES>" + EscapeText(orva::platform::WideToUtf8(head.notes)) + "</NOTES>\r\n";
    AppendIntElement(out, "CURRENT_DATE", head.currentDate);
    AppendIntElement(out, "DRAW_START", head.drawStart);
    out += "<DRAW_HIGH>" + FormatReal(static_cast<double>(head.drawHigh)) + "</DRAW_HIGH>\r\n";
    AppendIntElement(out, "CURRENT_INDICATOR", head.currentIndicator);
    ok = true;
    return out;
}

// Version and request concern the Autopilot text alone; the tools are asked without them. The
// TOOLS and AP elements are written even when they have no content.
std::string WriteChartBlockTail(ChartBlockPeer& peer, int version, const std::string& request) {
    std::string out = "<TOOLS>\r\n";
    for (const std::string& tool : peer.ToolTexts())
        if (tool != kTagError) out += tool;
    out += "</TOOLS>\r\n<AP>\r\n";
    out += peer.AutopilotText(version, request);
    out += "</AP>\r\n</CHART>\r\n";
    return out;
}

// TYPE, CONTRACT and, for long-term charts, LT_START are required; the other elements may be
// missing. On failure the instance id and type may already have been changed.
bool ReadChartBlockHead(ChartBlockHead& head, ChartBlockPeer& peer, const std::string& text, int& cursor) {
    std::string value;
    auto fail = [&head] {
        head.isValid = false;
        return false;
    };
    if (Lookup(text, "CHART_INSTANCE_ID", cursor, value)) {
        std::int32_t id = 0;
        // An id that is not a number leaves both the head's id and the peer's counter alone.
        if (ScanInt(value, id)) {
            head.instanceId = id;
            peer.ContinueInstanceIds(id);
        }
    }
    if (!Lookup(text, "TYPE", cursor, value)) return fail();
    ScanInt(value, head.type);
    if (!Lookup(text, "CONTRACT", cursor, value)) return fail();
    if (!IsStoredType(head.type)) return fail();
    ChartBlockContract contract;
    if (!ParseContract(head.type, value, contract)) return fail();
    if (IsLongTerm(head.type)) {
        if (!Lookup(text, "LT_START", cursor, value)) return fail();
        contract.longTermStart = orva::settings::ParseTagDate(value);
    }
    // A refusal and an exception end the same way: a log line naming the symbol, and a failure of
    // this block that does not reach the caller as an exception.
    try {
        if (!peer.LoadContract(head.type, contract)) {
            orva::platform::LogLine() << "Book file: a chart of symbol " << contract.symbolId << " (" << contract.year
                                      << " " << contract.letter << ") was left out: its data could not be loaded";
            return fail();
        }
    } catch (const std::exception& e) {
        orva::platform::LogLine() << "Book file: a chart of symbol " << contract.symbolId << " (" << contract.year
                                  << " " << contract.letter << ") was left out: " << e.what();
        return fail();
    }

    // The result is not needed.
    Lookup(text, "COMMENT", cursor, value);  // for people reading the file only
    head.notes = Lookup(text, "NOTES", cursor, value) ? orva::platform::Utf8ToWide(UnescapeText(value)) : L"";

    // The bar count is asked after LoadContract, since the bars belong to the loaded contract.
    // With 250 bars the last index is 249 and a stored 300 becomes 249; without bars the range is
    // 0 to 0, which keeps clamp's bounds in order.
    const int lastBar = std::max(0, peer.BarCount() - 1);
    head.currentDate = Lookup(text, "CURRENT_DATE", cursor, value) ? ReadInt(value) : lastBar;
    head.currentDate = std::clamp(head.currentDate, 0, lastBar);
    head.drawStart = Lookup(text, "DRAW_START", cursor, value) ? ReadInt(value) : 0;
    head.drawStart = std::clamp(head.drawStart, 0, lastBar);
    if (Lookup(text, "DRAW_HIGH", cursor, value)) {
        ConvertValue(value, BlockForm::Float, &head.drawHigh);
    } else {
        head.drawHigh = peer.FirstBarHigh();
    }
    if (Lookup(text, "CURRENT_INDICATOR", cursor, value)) head.currentIndicator = ReadInt(value);
    // 40 is kept, 41 and -1 become 29, the default in ChartBlockHead.
    if (head.currentIndicator < 0 || head.currentIndicator > 40) head.currentIndicator = 29;
    return true;
}

// The answer is the last one received: Autopilot's if there is an AP element, otherwise that of
// the last tool read, otherwise empty.
std::string ReadChartBlockTail(ChartBlockHead& head, ChartBlockPeer& peer, const std::string& text, int& cursor,
                               int version) {
    // Comes after the settings were read, so that the limits act on the loaded values.
    peer.ApplyChartTypeLimits();
    std::string result;
    std::string tools;
    if (Lookup(text, "TOOLS", cursor, tools)) {
        // A copy that ReadToolTag may change; the loop ends when it has become empty.
        std::string rest(Trim(tools));
        int toolCursor = 0;
        std::string inner;
        while (!rest.empty()) {
            const int kind = orva::settings::ReadToolTag(rest, inner, toolCursor);
            if (rest.empty()) break;  // no further tool element
            // Tested before the kind check, which would otherwise skip the element without
            // counting it.
            if (kind == orva::settings::kDamagedToolElement) {
                peer.CountUnreadableTool();  // the tools after it are still read
                continue;
            }
            if (!IsReadableToolKind(kind)) continue;
            // An error answer does not stop the loop; a later tool's answer replaces it.
            result = peer.ReadTool(kind, inner, version);
        }
    }
    // Set whether or not the block has a TOOLS element.
    head.keepDrawStart = true;
    std::string ap;
    if (Lookup(text, "AP", cursor, ap)) result = peer.ReadAutopilot(ap, version);
    return result;
}

}  // namespace orva::document

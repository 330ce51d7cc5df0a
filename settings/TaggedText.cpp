/*
 * Writes and reads drawing tools, pens, fonts and chart points as tagged text. ExtractTagValue and
 * ReadToolTag find elements in a larger text and move the caller's cursor behind what they
 * consumed, so repeated calls walk through it. Their values can then go to the Parse and Read
 * functions, which scan fields with TagScanner and fall back to defaults where a field cannot be
 * read. EscapeText and UnescapeText handle the characters that would clash with tags.
 */
#include "settings/TaggedText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>

#include "platform/NumberText.h"
#include "platform/Utf8.h"
#include "settings/TagScanner.h"

namespace orva::settings {

namespace {

// The type numbers have gaps, such as 28 and 31 to 34, so a type is not an index into this array.
// No row may use 0, which ToolTypeOfTag returns for an unknown tag.
constexpr ToolTagInfo kToolTags[] = {
    {"<TOOL_LINE2>", 1, "orva::chart::ToolLine2"},
    {"<TOOL_LINEMULTI>", 2, "orva::chart::ToolLineMulti"},
    {"<TOOL_RECT>", 3, "orva::chart::ToolRect"},
    {"<TOOL_CIRCLE>", 4, "orva::chart::ToolCircle"},
    {"<TOOL_H_AND_S>", 5, "orva::chart::ToolHnS"},
    {"<TOOL_ELLIOT>", 6, "orva::chart::ToolElliot"},
    {"<TOOL_FIFTY>", 7, "orva::chart::ToolFifty"},
    {"<TOOL_FIBONACCI>", 8, "orva::chart::ToolFibonacci"},
    {"<TOOL_HORZ_CHANNEL>", 9, "orva::chart::ToolHChannel"},
    {"<TOOL_TREND_CHANNEL>", 10, "orva::chart::ToolTChannel"},
    {"<TOOL_ONE_TWO_THREE>", 11, "orva::chart::Tool123"},
    {"<TOOL_DART>", 12, "orva::chart::ToolDart"},
    {"<TOOL_GANN_FAN>", 13, "orva::chart::ToolGannFan"},
    {"<TOOL_TREND_FAN>", 14, "orva::chart::ToolTrendFan"},
    {"<TOOL_WEDGE>", 15, "orva::chart::ToolWedge"},
    {"<TOOL_BEAR_BULL>", 16, "orva::chart::ToolBearBull"},
    {"<TOOL_RISK_REWARD>", 17, "orva::chart::ToolRiskReward"},
    {"<TOOL_DOLLAR_CALC>", 18, "orva::chart::ToolDollarCalc"},
    {"<TOOL_TEXT>", 19, "orva::chart::ToolText"},
    {"<TOOL_STAMP>", 20, "orva::chart::ToolStamp"},
    {"<TOOL_ARROW>", 21, "orva::chart::ToolArrow"},
    {"<TOOL_DAYOFFSET>", 22, "orva::chart::ToolDayOffset"},
    {"<TOOL_FIB_TIME>", 23, "orva::chart::ToolFibTimeZone"},
    {"<TOOL_PITCHFORK>", 24, "orva::chart::ToolPitchfork"},
    {"<TOOL_FIB_ARCS>", 25, "orva::chart::ToolFibArcs"},
    {"<TOOL_N_PERCENT>", 26, "orva::chart::ToolNPerc"},
    {"<TOOL_CROSSHAIR>", 27, "orva::chart::ToolCrosshair"},
    {"<TOOL_ARC>", 29, "orva::chart::ToolArc"},
    {"<TOOL_BEZIER>", 30, "orva::chart::ToolBezier"},
    {"<TOOL_LINE_AR>", 35, "orva::chart::ToolLineAR"},
    {"<TOOL_RAFF_REGRESSION_CHANNEL>", 38, "orva::chart::ToolRaffRegressionChannel"},
};

// Puts a slash behind the tag's first character. The tag must not be empty, because substr(1)
// would throw.
std::string ClosingTag(std::string_view tag) {
    std::string close(tag.substr(0, 1));
    close += '/';
    close.append(tag.substr(1));
    return close;
}


std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

// A cursor as a position in the text, or npos when it lies outside.
std::size_t Start(const std::string& text, int cursor) {
    // A cursor equal to the text's size is accepted; it is where a scan stands after consuming the
    // last element.
    if (cursor < 0 || static_cast<std::size_t>(cursor) > text.size()) return std::string::npos;
    return static_cast<std::size_t>(cursor);
}

std::string Decimal(long long v) { return std::to_string(v); }

}  // namespace

// Returns the text between the tag and its closing tag, untrimmed. The cursor changes only on
// success, so after kTagError the caller can look for another tag from the same place.
std::string ExtractTagValue(const std::string& text, const std::string& tag, int& cursor) {
    const std::size_t from = Start(text, cursor);
    if (tag.empty() || from == std::string::npos) return kTagError;
    const std::size_t open = text.find(tag, from);
    if (open == std::string::npos) return kTagError;
    const std::size_t valueStart = open + tag.size();
    const std::string close = ClosingTag(tag);
    std::size_t end = text.find(close, open);
    // A match that begins inside the opening tag does not close it, so the search is repeated from
    // the value's start.
    if (end != std::string::npos && end < valueStart) end = text.find(close, valueStart);
    if (end == std::string::npos || end + close.size() > static_cast<std::size_t>(INT_MAX)) return kTagError;
    // With a three-character tag at 0 and a one-character value, the value starts at 3, the
    // closing tag at 4, and the cursor ends at 8.
    cursor = static_cast<int>(end + close.size());
    return text.substr(valueStart, end - valueStart);
}

std::span<const ToolTagInfo> ToolTags() { return kToolTags; }

int ToolTypeOfTag(std::string_view tag) {
    for (const ToolTagInfo& t : kToolTags)
        if (tag == t.tag) return t.type;
    return 0;
}

// Reads the next tool element and returns its type. An unknown but complete element also gives 0,
// with its value and the cursor moved on; the end of the scan gives 0 with text cleared. Callers
// must therefore look at text to tell the two apart.
int ReadToolTag(std::string& text, std::string& value, int& cursor) {
    auto end = [&] {
        text.clear();
        value = kTagError;
        return 0;
    };
    const std::size_t from = Start(text, cursor);
    if (from == std::string::npos) return end();
    const std::size_t open = text.find("<TOOL_", from);
    if (open == std::string::npos) return end();
    // Reports an unreadable element but keeps text, so the caller can go on from resume. That
    // position lies behind the element's opening bracket, so the scan moves forward.
    auto damaged = [&](std::size_t resume) {
        if (resume > static_cast<std::size_t>(INT_MAX)) return end();
        value = kTagError;
        cursor = static_cast<int>(resume);
        return kDamagedToolElement;
    };
    const std::size_t gt = text.find('>', open + 6);
    if (gt == std::string::npos) return damaged(text.size());
    // This is a view into text and is no longer valid once end() has cleared it.
    const std::string_view tag = std::string_view(text).substr(open, gt - open + 1);
    const std::string close = ClosingTag(tag);
    const std::size_t closePos = text.find(close, gt);
    const std::size_t nextSame = text.find(tag, gt);
    // If the same tag opens again before the closing tag, that closing tag belongs to the later
    // element and this one is damaged. npos is the largest value, so an absent nextSame does not
    // trigger this.
    if (closePos == std::string::npos || nextSame < closePos) {
        // Every class element ends with its root element: what follows the
        // root's end belongs to the next tool, unless the next element of the
        // same name opens before it.
        constexpr std::string_view kRootEnd = "</TOOL>";
        const std::size_t rootEnd = text.find(kRootEnd, gt);
        std::size_t resume = rootEnd == std::string::npos ? text.size() : rootEnd + kRootEnd.size();
        // With the root's end tag at 60 the scan would resume at 67, but a same-named element
        // opening at 50 pulls it back to 50, so that element is not skipped.
        if (nextSame < resume) resume = nextSame;
        return damaged(resume);
    }
    if (closePos + close.size() > static_cast<std::size_t>(INT_MAX)) return end();
    const int type = ToolTypeOfTag(tag);
    value = Trim(std::string_view(text).substr(gt + 1, closePos - gt - 1));
    cursor = static_cast<int>(closePos + close.size());
    return type;
}

std::string FormatPen(const LogPen& pen) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%X", static_cast<unsigned>(pen.color));
    // The style is written as a signed number because ParsePen reads it with Int, which refuses
    // values above 2147483647.
    return std::string(colour) + "," + Decimal(static_cast<std::int32_t>(pen.style)) + "," + Decimal(pen.width.x);
}

LogPen ParsePen(std::string_view text) {
    std::uint32_t colour = 0;
    std::int32_t style = 0;
    std::int32_t width = 1;
    TagScanner scan(text);
    // The chain stops at the first bad field, and later ones keep their defaults: the text FF
    // alone gives colour 0xFF, style 0 and width 1.
    scan.Hex(colour) && scan.Literal(',') && scan.Int(style) && scan.Literal(',') && scan.Int(width);
    if (width < 0) width = 1;
    LogPen pen;
    pen.color = colour;
    pen.style = static_cast<std::uint32_t>(style);
    // The text holds one width, which is used for both x and y.
    pen.width = {width, width};
    return pen;
}

std::string FormatLogFont(const LogFont& font) {
    // The chart block keeps its own bound of a face: 31 wide characters.
    return platform::WideToUtf8(font.FaceName().substr(0, kMaxFaceLength)) + "," + Decimal(font.height) + "," + Decimal(font.weight) + "," +
           Decimal(font.italic) + "," + Decimal(font.underline) + "," + Decimal(font.strikeOut) + "," +
           Decimal(font.charSet);
}

LogFont ParseLogFont(std::string_view text) {
    LogFont font;
    // This height and weight remain when the text has a face but no readable numbers.
    font.height = -100;
    font.weight = 400;
    std::size_t b = 0;
    while (b < text.size() && IsBlank(text[b])) ++b;
    text.remove_prefix(b);
    const std::size_t comma = text.find(',');
    // Without a comma the position is npos and the whole text is taken as the face.
    const std::string_view face = text.substr(0, comma);
    if (comma != std::string_view::npos) {
        std::int32_t v[6] = {font.height, font.weight, 0, 0, 0, 0};
        TagScanner scan(text.substr(comma + 1));
        // The scanned text starts behind the face's comma, so the first number has none before it.
        // Arial,75 gives height 75 and keeps weight 400 and zeros for the rest.
        for (int i = 0; i < 6; ++i)
            if (!((i == 0 || scan.Literal(',')) && scan.Int(v[i]))) break;
        font.height = v[0];
        font.weight = v[1];
        font.italic = static_cast<std::uint8_t>(v[2]);
        font.underline = static_cast<std::uint8_t>(v[3]);
        font.strikeOut = static_cast<std::uint8_t>(v[4]);
        font.charSet = static_cast<std::uint8_t>(v[5]);
    }
    // No face needs more than four bytes per character; convert no more than that.
    font.SetFaceName(platform::Utf8ToWide(CutUtf8(face, 4 * kMaxFaceLength)).substr(0, kMaxFaceLength));
    return font;
}

std::string FormatChartPoint(int bar, float price, int position) {
    // The largest float has 39 digits before the point; with sign, point and six decimals that is
    // 47 characters.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(price), std::chars_format::fixed, 6);
    std::string priceText = r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000000");
    return Decimal(bar) + "," + priceText + "," + Decimal(position);
}

std::string FormatChartPoint(const ChartPoint& point) {
    return FormatChartPoint(point.bar, point.price, point.position);
}

ChartPoint ParseChartPoint(std::string_view text) {
    ChartPoint p;
    if (text.empty()) return p;
    TagScanner scan(text);
    // Lenient reading: fields before the first bad one are kept, and the others hold what a new
    // ChartPoint holds. ScanChartPoint is the strict counterpart.
    scan.Int(p.bar) && scan.Literal(',') && scan.Real(p.price) && scan.Literal(',') && scan.Int(p.position);
    return p;
}

std::optional<ChartPoint> ScanChartPoint(std::string_view text) {
    ChartPoint p;
    TagScanner scan(text);
    if (!(scan.Int(p.bar) && scan.Literal(',') && scan.Real(p.price))) return std::nullopt;
    std::size_t rest = scan.Position();
    while (rest < text.size() && IsBlank(text[rest])) ++rest;
    // The position may be absent, so 12,1.5 is accepted, with blanks behind it too. Anything else
    // after the price must be a comma and a readable integer, or the whole point is refused.
    if (rest < text.size() && !(scan.Literal(',') && scan.Int(p.position))) return std::nullopt;
    return p;
}

std::string FormatReal(double value) { return platform::FixedText(value, 6); }

std::int32_t ReadInt(std::string_view value) {
    TagScanner scan(value);
    std::int32_t n = 0;
    // Unreadable or oversized input gives 0, while text behind a readable number is ignored: 7abc
    // gives 7.
    return scan.Int(n) ? n : 0;
}

double ReadReal(std::string_view value) {
    TagScanner scan(value);
    double d = 0;
    return scan.Real(d) && std::isfinite(d) ? d : 0.0;
}

std::string EscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Handling the input one character at a time means the ampersands written here are not
        // escaped again. The result contains no angle bracket, so it cannot be mistaken for a tag.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string UnescapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const std::string_view rest = text.substr(i);
            // The step is one less than the sequence's length because the loop adds one more.
            // Moving past the whole sequence also means the ampersand just produced cannot start a
            // second replacement.
            if (rest.starts_with("&amp;")) { out += '&'; i += 4; continue; }
            if (rest.starts_with("&lt;")) { out += '<'; i += 3; continue; }
            if (rest.starts_with("&gt;")) { out += '>'; i += 3; continue; }
        }
        // Reached by ordinary characters and by an ampersand that starts none of the three
        // sequences, which is kept as it stands.
        out += text[i];
    }
    return out;
}

}  // namespace orva::settings

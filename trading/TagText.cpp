/*
 * Reads and writes the tagged text of order and hedge blocks. Element lookup works on a cursor
 * that advances past what was found, and the list walk builds on it to hand over wanted elements
 * in order while skipping or counting the rest. The value readers parse into a local and assign
 * the caller's variable on success, so a refused value leaves the earlier one in place. The
 * writers produce the matching forms, with escaped text and closed tags.
 */
#include "trading/TagText.h"

#include <charconv>
#include <cmath>

#include "marketdata/TagDate.h"
#include "platform/Utf8.h"
#include "settings/TagScanner.h"
#include "settings/TaggedText.h"
#include "trading/OrderPriceRules.h"

namespace orva::trading {

// Text of blanks alone returns empty before the length is computed from the two positions.
std::string Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

bool FindElement(const std::string& text, const std::string& tag, int& cursor, std::string& value) {
    // An empty element also yields an empty value, so the cursor, not the value, tells whether the
    // element was there.
    const int before = cursor;
    std::string found = settings::ExtractTagValue(text, tag, cursor);
    // The cursor moves past the closing tag only when the element is there.
    if (cursor == before) return false;
    value = std::move(found);
    return true;
}

namespace {

/// Where in `value` (the value of a wanted `outer` element) the first wanted
/// element begins that `outer` may not hold; npos when none does.
std::size_t ForeignElementAt(const std::string& value, const std::string& outer,
                             const std::function<bool(const std::string& tag)>& wanted,
                             const std::function<bool(const std::string& outer, const std::string& inner)>& holds) {
    for (std::size_t open = value.find('<'); open != std::string::npos; open = value.find('<', open + 1)) {
        const std::size_t close = value.find('>', open);
        if (close == std::string::npos) return std::string::npos;
        const std::string inner = value.substr(open, close - open + 1);
        // An empty `holds` is tested before the call, since calling an empty std::function throws;
        // without it no nesting of wanted elements is allowed.
        if (wanted(inner) && !(holds && holds(outer, inner))) return open;
    }
    return std::string::npos;
}

}  // namespace

ListWalk ForEachListElement(const std::string& content, const std::function<bool(const std::string& tag)>& wanted,
                            const std::function<void(const std::string& tag, std::string value)>& visit,
                            const std::function<bool(const std::string& outer, const std::string& inner)>& holds) {
    ListWalk walk;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t open = content.find('<', pos);
        if (open == std::string::npos) return walk;
        const std::size_t close = content.find('>', open);
        if (close == std::string::npos) return walk;
        const std::string tag = content.substr(open, close - open + 1);
        if (!wanted(tag)) {
            // For <X> this looks for </X>, which is one character longer than the opening tag,
            // hence the size plus 1. In "<X><A>7</A></X><A>1</A>" the closing tag starts at 11 and
            // the walk resumes at 15, so the inner <A> is not visited.
            const std::size_t end = content.find("</" + tag.substr(1), close + 1);
            pos = end == std::string::npos ? close + 1 : end + tag.size() + 1;
            continue;
        }
        int cursor = static_cast<int>(open);
        std::string value;
        if (!FindElement(content, tag, cursor, value)) {
            walk.whole = false;
            return walk;
        }
        // The closing tag found belongs to a later element: this one ended
        // without its own and is not read; the walk goes on from the next one.
        if (const std::size_t foreign = ForeignElementAt(value, tag, wanted, holds); foreign != std::string::npos) {
            ++walk.unended;
            // The offset counts from the start of the value, just after the opening tag. In
            // "<A>1<A>2</A>" the first value is "1<A>2", so close 2 + 1 + offset 1 resumes at 4,
            // the second <A>.
            pos = close + 1 + foreign;
            continue;
        }
        pos = static_cast<std::size_t>(cursor);
        visit(tag, std::move(value));
    }
    return walk;
}

bool ReadBookAmount(std::string_view value, double& out) {
    std::size_t p = value.find_first_not_of(" \t\r\n");
    if (p == std::string_view::npos) {
        out = 0.0;
        return true;
    }
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (value[p] == '+') ++p;
    double number = 0.0;
    const auto r = std::from_chars(value.data() + p, value.data() + value.size(), number, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) {
        out = 0.0;
        return true;
    }
    // The finite check is needed because from_chars reads "inf" and "nan" without an error. Text
    // after the number is ignored, so "12abc" reads as 12.
    if (r.ec != std::errc() || !std::isfinite(number) || std::fabs(number) > kMaxMoneyAmount) return false;
    out = number;
    return true;
}

bool ReadBookQuantity(std::string_view value, std::int32_t& out, std::int32_t least) {
    settings::TagScanner scan(value);
    std::int32_t n = 0;
    if (!scan.Int(n)) {
        // No number reads as 0; a number too long for an integer is refused.
        const std::size_t p = value.find_first_not_of(" \t\r\n+-");
        // The scan fails both for text and for an overlong number; a digit after the blanks and
        // signs marks the second case. So "abc" gives 0 when `least` is 0, but "99999999999" is
        // refused.
        if (p != std::string_view::npos && value[p] >= '0' && value[p] <= '9') return false;
        if (least > 0) return false;
        out = 0;
        return true;
    }
    if (n < least || n > kMaxOrderQuantity) return false;
    out = n;
    return true;
}

orva::marketdata::VDate FirstBookDate() { return orva::marketdata::VDate(0); }

orva::marketdata::VDate LastBookDate() { return orva::marketdata::VDate::FromYmd(2099, 12, 31); }

bool ReadBookDate(std::string_view value, orva::marketdata::VDate& out) {
    const orva::marketdata::VDate date = settings::ParseTagDate(value);
    if (date.IsUnset()) {
        // An unset result can mean unreadable text or a date written as unset, so the value must
        // equal the written form of the unset date to be accepted.
        if (Trim(value) != settings::FormatTagDate(orva::marketdata::VDate())) return false;
    } else if (date < FirstBookDate() || LastBookDate() < date) {
        return false;
    }
    out = date;
    return true;
}

bool ReadBookCommission(std::string_view value, double& out) {
    double fee = 0.0;
    // The amount goes into a local first, so a fee outside the limits does not reach `out`.
    if (!ReadBookAmount(value, fee) || fee < 0.0 || fee > kMaxCommission) return false;
    out = fee;
    return true;
}

double ReadSingle(std::string_view value) { return static_cast<double>(ReadFloat(value)); }

// The comparison is negated so that NaN, which fails every comparison, also becomes 0. Testing
// before the cast matters because converting a double outside float's range is undefined.
float NarrowToFloat(double value) {
    // A value beyond single precision becomes 0 like any other unreadable one.
    if (!(std::fabs(value) <= 3.4028234663852886e38)) return 0.0f;
    return static_cast<float>(value);
}

float ReadFloat(std::string_view value) { return NarrowToFloat(settings::ReadReal(value)); }

bool ReadHex(std::string_view value, std::uint32_t& out) {
    settings::TagScanner scan(value);
    std::uint32_t v = 0;
    if (!scan.Hex(v)) return false;
    out = v;
    return true;
}

std::string FormatHex(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    // The loop body runs once even for 0, which gives "0" instead of empty text. Digits come
    // lowest first and are put in front, so 255 becomes "FF".
    do {
        s.insert(s.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return s;
}

// Escaping is the last step here and unescaping the first in ReadTextValue, so the two undo each
// other.
std::string TextValue(const std::wstring& text) { return settings::EscapeText(platform::WideToUtf8(text)); }

std::wstring ReadTextValue(const std::string& value) { return platform::Utf8ToWide(settings::UnescapeText(value)); }

std::string Line(std::string_view tag, std::string_view value) {
    std::string s;
    // The closing tag reuses the opening one without its "<", so the tag must not be empty.
    // "<GTC>" with "1" takes 5 x 2 + 1 + 3 = 14 characters, line break included.
    s.reserve(tag.size() * 2 + value.size() + 3);
    s += tag;
    s += value;
    s += "</";
    s += tag.substr(1);
    s += "\r\n";
    return s;
}

}  // namespace orva::trading

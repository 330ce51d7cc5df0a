/*
 * Scans numbers and literal characters from left to right, with one shared position and one
 * failure flag. Once a field fails, later calls return false at once, so callers can chain them
 * with && and keep the fields already read. A failed field leaves its output untouched.
 */
#include "settings/TagScanner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace orva::settings {

void TagScanner::SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

bool TagScanner::Literal(char c) {
    if (!ok_) return false;
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return Fail();
}

bool TagScanner::Int(std::int32_t& out) {
    if (!ok_) return false;
    SkipBlanks();
    // A local position is used so that pos_ moves past the number only on success.
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
        value = value * 10 + (text_[p++] - '0');
        // The limit is 2147483648, one above the maximum, because -2147483648 is valid; the check
        // after the sign refuses the positive form. Testing at each digit keeps the 64-bit value
        // from overflowing.
        if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return Fail();
        ++digits;
    }
    if (digits == 0) return Fail();
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return Fail();
    out = static_cast<std::int32_t>(value);
    pos_ = p;
    return true;
}

bool TagScanner::Hex(std::uint32_t& out) {
    if (!ok_) return false;
    SkipBlanks();
    std::size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    // The prefix is skipped only if a hexadecimal digit follows; otherwise the 0 is read as the
    // number and the x stays unread.
    if (p + 1 < text_.size() && text_[p] == '0' && (text_[p + 1] == 'x' || text_[p + 1] == 'X') &&
        p + 2 < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[p + 2])))
        p += 2;
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (p < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[p]))) {
        const char c = text_[p++];
        const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > std::numeric_limits<std::uint32_t>::max()) return Fail();
        ++digits;
    }
    if (digits == 0) return Fail();
    out = static_cast<std::uint32_t>(value);
    // A minus sign wraps modulo 2^32: -1 gives 0xFFFFFFFF.
    if (negative) out = 0u - out;
    pos_ = p;
    return true;
}

bool TagScanner::Real(double& out) {
    if (!ok_) return false;
    SkipBlanks();
    std::size_t p = pos_;
    // from_chars does not accept a leading plus.
    if (p < text_.size() && text_[p] == '+') ++p;
    double value = 0;
    auto r = std::from_chars(text_.data() + p, text_.data() + text_.size(), value, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(value)) return Fail();
    out = value;
    pos_ = static_cast<std::size_t>(r.ptr - text_.data());
    return true;
}

bool TagScanner::Real(float& out) {
    double value = 0;
    if (!Real(value)) return false;
    // Converting a double beyond the float range would be undefined, so it is refused first.
    if (std::fabs(value) > std::numeric_limits<float>::max()) return Fail();
    out = static_cast<float>(value);
    return true;
}

}  // namespace orva::settings

/*
 * Turns single members of the chart settings into tagged text and back. Both directions take an
 * untyped pointer and let the BlockForm alone decide the type behind it, so a form that does not
 * match its member reads or overwrites the wrong bytes. Writing puts the value between its tags
 * and ends the line with CR LF. Reading gets a value already cut out of its tags and stores it in
 * place. Nothing is kept between calls.
 */
#include "document/ChartBlockValues.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/Utf8.h"
#include "settings/TagScanner.h"
#include "settings/TaggedText.h"

namespace orva::document {

using orva::platform::LogFont;
using orva::platform::LogPen;

std::string OpenTag(std::string_view tag) {
    std::string s;
    s.reserve(tag.size() + 2);
    s += '<';
    s += tag;
    s += '>';
    return s;
}

std::string CloseTag(std::string_view tag) {
    std::string s;
    s.reserve(tag.size() + 3);
    s += "</";
    s += tag;
    s += '>';
    return s;
}

namespace {

// Writes upper-case digits without leading zeros, so 0x00FFFF becomes "FFFF" and 0 becomes "0". A
// 32-bit value needs at most eight digits, so the 12 characters suffice and the error code is not
// looked at.
void AppendHex(std::string& out, std::uint32_t value) {
    std::array<char, 12> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16);
    for (char* p = buffer.data(); p != end; ++p)
        if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
    out.append(buffer.data(), end);
}

// The pointer is dereferenced for each form except None, which is the one form that may come with
// a null member.
void AppendValue(std::string& out, BlockForm form, const void* member) {
    switch (form) {
        case BlockForm::Flag:
            out += *static_cast<const std::uint8_t*>(member) != 0 ? '1' : '0';
            break;
        case BlockForm::Int:
            AppendInt(out, *static_cast<const std::int32_t*>(member));
            break;
        case BlockForm::Byte:
            AppendInt(out, *static_cast<const std::uint8_t*>(member));
            break;
        // Reduces the integer to a flag, so a member holding 2 is written as "1" and reads back as
        // 1.
        case BlockForm::IntFlag:
            out += *static_cast<const std::int32_t*>(member) != 0 ? '1' : '0';
            break;
        case BlockForm::Colour:
            AppendHex(out, *static_cast<const std::uint32_t*>(member));
            break;
        case BlockForm::Float:
            out += FormatReal(static_cast<double>(*static_cast<const float*>(member)));
            break;
        case BlockForm::Double:
            out += FormatReal(*static_cast<const double*>(member));
            break;
        case BlockForm::Pen:
            out += orva::settings::FormatPen(*static_cast<const LogPen*>(member));
            break;
        case BlockForm::Font:
            out += orva::settings::FormatLogFont(*static_cast<const LogFont*>(member));
            break;
        case BlockForm::Text:
            // Encodes first and escapes second; ConvertValue undoes the two steps in the opposite
            // order.
            out += EscapeText(orva::platform::WideToUtf8(*static_cast<const std::wstring*>(member)));
            break;
        case BlockForm::Grid:
            for (std::int32_t n : *static_cast<const std::array<std::int32_t, 8>*>(member)) {
                AppendInt(out, n);
                // The blank follows the last number too, as in "1 2 3 4 5 6 7 8 ".
                out += ' ';
            }
            break;
        case BlockForm::None:
            out += '0';
            break;
    }
}

}  // namespace

void AppendElement(std::string& out, std::string_view tag, BlockForm form, const void* member) {
    out += '<';
    out += tag;
    out += '>';
    AppendValue(out, form, member);
    out += "</";
    out += tag;
    out += ">\r\n";
}

// `exact1` matters for Flag and Byte alone: the value "2" gives 0 with it and 1 without it.
void ConvertValue(const std::string& value, BlockForm form, void* member, bool exact1) {
    switch (form) {
        case BlockForm::Flag:
        case BlockForm::Byte: {
            const std::int32_t n = ReadInt(value);
            *static_cast<std::uint8_t*>(member) = exact1 ? (n == 1 ? 1 : 0) : (n != 0 ? 1 : 0);
            break;
        }
        case BlockForm::Int:
            *static_cast<std::int32_t*>(member) = ReadInt(value);
            break;
        case BlockForm::IntFlag:
            *static_cast<std::int32_t*>(member) = ReadInt(value) != 0 ? 1 : 0;
            break;
        case BlockForm::Colour: {
            orva::settings::TagScanner scan(value);
            // The digits go into a local first, so a failed scan leaves the member's earlier
            // colour untouched.
            std::uint32_t c = 0;
            if (scan.Hex(c)) *static_cast<std::uint32_t*>(member) = c;
            break;
        }
        case BlockForm::Float: {
            // Unlike a colour, a number that fails to scan or is not finite replaces the earlier
            // value with 0.
            orva::settings::TagScanner scan(value);
            float f = 0;
            *static_cast<float*>(member) = scan.Real(f) && std::isfinite(f) ? f : 0.0f;
            break;
        }
        case BlockForm::Double:
            *static_cast<double*>(member) = ReadReal(value);
            break;
        case BlockForm::Pen:
            *static_cast<LogPen*>(member) = orva::settings::ParsePen(value);
            break;
        case BlockForm::Font:
            *static_cast<LogFont*>(member) = orva::settings::ParseLogFont(value);
            break;
        case BlockForm::Text:
            *static_cast<std::wstring*>(member) = orva::platform::Utf8ToWide(UnescapeText(value));
            break;
        case BlockForm::Grid: {
            // Eight blank-ended numbers; a list with fewer fields stops at the
            // end of the value and the entries without a field keep their values.
            auto& grid = *static_cast<std::array<std::int32_t, 8>*>(member);
            // For "5 6 7" the fields start at 0, 2 and 4. The last one has no blank after it, so
            // the end of the value stands in and `pos` becomes 6, past the size of 5, which ends
            // the loop after three entries.
            std::size_t pos = 0;
            for (std::size_t i = 0; i < grid.size() && pos < value.size(); ++i) {
                std::size_t blank = value.find(' ', pos);
                if (blank == std::string::npos) blank = value.size();
                grid[i] = ReadInt(std::string_view(value).substr(pos, blank - pos));
                pos = blank + 1;
            }
            break;
        }
        case BlockForm::None:
            break;
    }
}

// The longest value, the smallest long long, takes 20 characters, so 24 are enough. std::to_chars
// ignores the locale, so no grouping marks can appear.
void AppendInt(std::string& out, long long value) {
    std::array<char, 24> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), end);
}

}  // namespace orva::document

/*
 * Walks the format once, cutting the typed digits into parts by the width each part letter takes
 * and copying the format's other characters between them. The numbers read on the way serve only
 * the closing calendar check. The result is built from the digits as typed, so leading zeros stay.
 */
#include "panel/DigitDate.h"

#include <cwctype>

#include "marketdata/VDate.h"

namespace orva::panel {

namespace {

int Width(wchar_t part) {
    switch (part) {
        case L'm':
        case L'd':
        case L'y': return 2;
        case L'Y': return 4;
        default: return 0;
    }
}

}  // namespace

std::optional<std::wstring> DigitDateText(std::wstring_view typed, std::wstring_view format) {
    for (wchar_t c : typed)
        if (!std::iswdigit(c)) return std::nullopt;
    int year = -1, month = -1, day = -1;
    bool twoDigitYear = false;
    std::wstring out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            out += format[i];
            continue;
        }
        if (++i == format.size()) return std::nullopt;
        const wchar_t part = format[i];
        const int width = Width(part);
        // Checked before the cut, so no part gets fewer digits than its width: in "0701202" the
        // year starts at 4 and 4 + 4 passes the 7 typed.
        if (width == 0 || at + width > typed.size()) return std::nullopt;
        const std::wstring_view digits = typed.substr(at, static_cast<std::size_t>(width));
        at += static_cast<std::size_t>(width);
        const int value = std::stoi(std::wstring(digits));
        if (part == L'm') month = value;
        else if (part == L'd') day = value;
        else {
            year = value;
            twoDigitYear = part == L'y';
        }
        out += digits;
    }
    // Refuses digits left over, and a format that lacks a part, whose number is still -1.
    if (at != typed.size() || year < 0 || month < 0 || day < 0) return std::nullopt;
    // A day that the calendar has: the date goes round to itself.
    const int fullYear = twoDigitYear ? 2000 + year : year;
    int y = 0, m = 0, d = 0;
    marketdata::VDate::FromYmd(fullYear, month, day).GetYmd(y, m, d);
    if (month < 1 || month > 12 || day < 1 || y != fullYear || m != month || d != day) return std::nullopt;
    return out;
}

}  // namespace orva::panel

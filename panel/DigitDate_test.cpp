/*
 * Runs a table of typed texts and formats through DigitDateText and compares the exact text, or
 * expects no result where the row has none.
 */
#include "panel/DigitDate.h"

#include <gtest/gtest.h>

#include "platform/Utf8.h"

namespace orva::panel {

TEST(DigitDate, DigitsAloneTakeTheFieldsOrderAndSeparators) {
    // The refused rows stop at different checks: "07/01/2026" at the scan for digits, the empty
    // text at "%m", "070120261" on its one leftover digit, "%b" because it has no width, and
    // "13012026" only at the calendar check.
    struct Case {
        const char* name;
        const wchar_t* typed;
        const wchar_t* format;
        const wchar_t* expected;  // null: not a date
    } cases[] = {
        {"month, day, year", L"07012026", L"%m/%d/%Y", L"07/01/2026"},
        {"day, month, year with points", L"01072026", L"%d.%m.%Y", L"01.07.2026"},
        {"year first", L"20260701", L"%Y-%m-%d", L"2026-07-01"},
        {"a two-digit year", L"070126", L"%m/%d/%y", L"07/01/26"},
        {"a leap day", L"02292028", L"%m/%d/%Y", L"02/29/2028"},
        {"no leap day in 2026", L"02292026", L"%m/%d/%Y", nullptr},
        {"no thirteenth month", L"13012026", L"%m/%d/%Y", nullptr},
        {"no day 0", L"07002026", L"%m/%d/%Y", nullptr},
        {"too few digits", L"0701202", L"%m/%d/%Y", nullptr},
        {"too many digits", L"070120261", L"%m/%d/%Y", nullptr},
        {"separators typed are the field's own business", L"07/01/2026", L"%m/%d/%Y", nullptr},
        {"nothing typed", L"", L"%m/%d/%Y", nullptr},
        {"a format with a month name", L"07012026", L"%b %d %Y", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::wstring> text = DigitDateText(c.typed, c.format);
        if (c.expected == nullptr) {
            EXPECT_FALSE(text.has_value()) << c.name << ": read as " << platform::WideToUtf8(text.value_or(L""));
        } else {
            // The "(none)" makes a missing result fail with a readable message instead of
            // throwing.
            EXPECT_EQ(platform::WideToUtf8(text.value_or(L"(none)")), platform::WideToUtf8(c.expected)) << c.name;
        }
    }
}

}  // namespace orva::panel

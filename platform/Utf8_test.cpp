/*
 * Checks the two conversions against each other and against literal byte sequences, for valid
 * text, embedded zeros and malformed input.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

namespace orva::platform {
namespace {

TEST(Utf8, RoundTripsNonAscii) {
    const std::wstring cases[] = {L"", L"Arial", L"Fran\u00e7ois", L"\u20ac 5", L"\u65e5\u672c",
                                  L"\U0001F600 smile", L"\u00e9t\u00e9"};
    for (const auto& w : cases) EXPECT_EQ(Utf8ToWide(WideToUtf8(w)), w);
    // The round trip alone would pass if both directions shared a mistake, so one three-byte and
    // one four-byte sequence are pinned to their bytes.
    EXPECT_EQ(WideToUtf8(L"\u20ac"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), std::wstring(1, wchar_t(0x1F600)));
}

TEST(Utf8, StopsAtFirstZero) {
    // The length 10 keeps the zero and "junk" in the string; without it the literal would end at
    // the zero.
    EXPECT_EQ(Utf8ToWide(std::string("Arial\0junk", 10)), L"Arial");
    EXPECT_EQ(WideToUtf8(std::wstring(L"Arial\0junk", 10)), "Arial");
}

TEST(Utf8, MalformedInputBecomesReplacementCharacter) {
    // A sequence cut short gives one U+FFFD for all its bytes (E2 82), an ill-formed one gives one
    // for each byte (ED A0 80 gives three).
    const struct {
        const char* name;
        std::string in;
        std::wstring out;
    } cases[] = {
        {"lone 0xE9", "\xE9", L"\uFFFD"},
        {"lone 0xE9 before ASCII", "caf\xE9!", L"caf\uFFFD!"},
        {"stray continuation", "\x80" "a", L"\uFFFDa"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated three-byte", "\xE2\x82", L"\uFFFD"},
        {"truncated then ASCII", "\xE2\x82" "x", L"\uFFFDx"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.in), c.out) << c.name;
    // Unpaired surrogates and values beyond Unicode in wide text.
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0x110000))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orva::platform

/*
 * Converts between UTF-8 and wide strings that hold one whole code point per wchar_t, without
 * surrogate pairs. Neither direction reports errors: both stop at the first zero and put U+FFFD in
 * place of what cannot be converted.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace orva::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

std::wstring Utf8ToWide(const std::string& utf8) {
    std::wstring out;
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 == 0) break;  // read only up to the first zero
        if (b0 < 0x80) {
            out.push_back(static_cast<wchar_t>(b0));
            ++i;
            continue;
        }
        // Length and bounds of the second byte for a well-formed sequence.
        int length = 0;
        // The second byte's range is narrowed for some lead bytes to keep out overlong forms: E0
        // 80 80 would spell zero in three bytes, so E0 needs at least A0 next.
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        // C0 and C1 could only start overlong forms of ASCII, so they fall to the last branch, as
        // do stray continuation bytes.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;  // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
        } else {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        // Consume the longest valid prefix; a broken sequence becomes one U+FFFD.
        std::size_t j = i + 1;
        int taken = 1;
        bool ok = true;
        for (; taken < length; ++taken, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(utf8[j]);
            const unsigned char low = taken == 1 ? lo : 0x80;
            const unsigned char high = taken == 1 ? hi : 0xBF;
            if (b < low || b > high || !IsContinuation(b)) {
                ok = false;
                break;
            }
            // Each byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC, the euro sign.
            cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(static_cast<wchar_t>(ok ? cp : kReplacement));
        // The byte that broke a sequence is not consumed: E2 82 41 gives one U+FFFD, then the
        // letter A.
        i = j;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    auto cp = static_cast<std::uint32_t>(codePoint);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 has 3 above its low six bits and 29 hex in them, which gives C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string WideToUtf8(const std::wstring& wide) {
    std::string out;
    for (const wchar_t wc : wide) {
        if (wc == 0) break;  // read only up to the first zero
        AppendUtf8(out, static_cast<char32_t>(wc));
    }
    return out;
}

}  // namespace orva::platform

#pragma once
// Conversions between UTF-8 byte strings (files, settings, peers) and wide
// strings (text shown on screen). wchar_t holds one Unicode code point here.
// A source is read up to its first zero character; malformed UTF-8, lone
// surrogates and values beyond U+10FFFF become U+FFFD. Nothing throws.
#include <string>

namespace orva::platform {

/// UTF-8 bytes to wide text.
std::wstring Utf8ToWide(const std::string& utf8);
/// Appends one code point as UTF-8 (lone surrogates and values beyond
/// U+10FFFF as U+FFFD; a zero is appended as a zero byte).
void AppendUtf8(std::string& out, char32_t codePoint);
/// Wide text to UTF-8 bytes.
std::string WideToUtf8(const std::wstring& wide);

}  // namespace orva::platform

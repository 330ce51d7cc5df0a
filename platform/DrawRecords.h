#pragma once
// The pen and font records that drawing, the settings and the book files
// share, with their stored byte forms (little-endian, fixed widths: pen 16
// bytes, font 60 bytes).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orva::platform {

/// Colours are RGB values with red in the low byte, then green, then blue.
constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

/// A point in device units; pens keep their width in x.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

/// Pen styles in use.
constexpr std::uint32_t kPenSolid = 0;
constexpr std::uint32_t kPenDash = 1;
constexpr std::uint32_t kPenDot = 2;

/// A pen: style, width as a point (the width is x) and colour.
struct LogPen {
    std::uint32_t style = kPenSolid;
    Point width;
    std::uint32_t color = 0;
    bool operator==(const LogPen&) const = default;
};

/// Characters of a stored face name, including its terminating zero (the
/// settings store's and the drawing tools' stored fonts).
constexpr int kFaceSize = 32;
/// Longest stored face name, in wide characters or in stored UTF-8 bytes.
constexpr int kMaxFaceLength = kFaceSize - 1;
/// Characters of a face name as the program holds it, with its zero: font
/// names on Linux are often longer than a stored face; each stored form cuts
/// to its own bound when it writes.
constexpr int kHeldFaceSize = 128;
constexpr int kMaxHeldFaceLength = kHeldFaceSize - 1;

/// A font as the program holds it: the face name in wide characters.
struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;  ///< 400 normal, 700 bold
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<wchar_t, kHeldFaceSize> faceName{};  ///< zero-terminated

    /// The face name up to its zero (at most kMaxHeldFaceLength characters).
    std::wstring FaceName() const;
    /// Sets the face name, cut to kMaxHeldFaceLength characters, zero-terminated.
    void SetFaceName(std::wstring_view face);
    bool operator==(const LogFont&) const = default;
};

constexpr int kStoredPenSize = 16;
constexpr int kStoredFontSize = 60;

using StoredPen = std::array<std::uint8_t, kStoredPenSize>;
/// Height, width, escapement, orientation, weight (int32 each), eight byte
/// fields from italic to pitch and family, the face name in UTF-8 (32 bytes,
/// zero-terminated, at most 31 bytes of text).
using StoredFont = std::array<std::uint8_t, kStoredFontSize>;
/// Little-endian 32-bit fields of the stored records.
void Put32(std::uint8_t* out, std::uint32_t v);
std::uint32_t Get32(const std::uint8_t* in);
std::int32_t GetS32(const std::uint8_t* in);

StoredPen StorePen(const LogPen& pen);
LogPen LoadPen(const std::uint8_t* bytes16);

/// Stored font to the program's font; the face name is read up to its zero
/// (at most 31 bytes) and converted from UTF-8.
void LogFontAToW(const StoredFont& stored, LogFont& font);
/// The program's font to the stored form; the face name is converted to
/// UTF-8 and cut to 31 bytes on a character boundary.
void LogFontWToA(const LogFont& font, StoredFont& stored);

/// Cuts UTF-8 text to at most `maxBytes` bytes without splitting a character.
std::string CutUtf8(std::string_view utf8, std::size_t maxBytes);

}  // namespace orva::platform

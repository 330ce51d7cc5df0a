/*
 * Writes pens and fonts into fixed byte records and reads them back, field by field at set
 * offsets, so that neither struct padding nor the byte order of the machine reaches the stored
 * form. Numbers go through Put32 and Get32; the face name goes from wide characters to UTF-8, is
 * cut to its field, and is widened again on reading.
 */
#include "platform/DrawRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/Utf8.h"

namespace orva::platform {

void Put32(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t Get32(const std::uint8_t* in) {
    // Each byte is widened to unsigned before its shift; as a promoted int, a high byte shifted by
    // 24 would reach the sign bit.
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

std::int32_t GetS32(const std::uint8_t* in) { return static_cast<std::int32_t>(Get32(in)); }

namespace {


// Five 4-byte numbers and eight single bytes come first; 28 + 32 fills the 60-byte record.
constexpr int kFaceOffset = 28;

void PutFont(std::uint8_t* out, const LogFont& font) {
    Put32(out + 0, static_cast<std::uint32_t>(font.height));
    Put32(out + 4, static_cast<std::uint32_t>(font.width));
    Put32(out + 8, static_cast<std::uint32_t>(font.escapement));
    Put32(out + 12, static_cast<std::uint32_t>(font.orientation));
    Put32(out + 16, static_cast<std::uint32_t>(font.weight));
    out[20] = font.italic;
    out[21] = font.underline;
    out[22] = font.strikeOut;
    out[23] = font.charSet;
    out[24] = font.outPrecision;
    out[25] = font.clipPrecision;
    out[26] = font.quality;
    out[27] = font.pitchAndFamily;
    std::string face = CutUtf8(WideToUtf8(font.FaceName()), kMaxFaceLength);
    // Clearing the whole field first leaves a zero after the at most 31 bytes copied, and no
    // remains of an earlier name in a reused record.
    std::memset(out + kFaceOffset, 0, kFaceSize);
    std::memcpy(out + kFaceOffset, face.data(), face.size());
}

void GetFont(const std::uint8_t* in, LogFont& font) {
    font.height = GetS32(in + 0);
    font.width = GetS32(in + 4);
    font.escapement = GetS32(in + 8);
    font.orientation = GetS32(in + 12);
    font.weight = GetS32(in + 16);
    font.italic = in[20];
    font.underline = in[21];
    font.strikeOut = in[22];
    font.charSet = in[23];
    font.outPrecision = in[24];
    font.clipPrecision = in[25];
    font.quality = in[26];
    font.pitchAndFamily = in[27];
    // The face is bounded by its field even when the zero is missing.
    const auto* face = reinterpret_cast<const char*>(in + kFaceOffset);
    const std::size_t length = strnlen(face, kFaceSize);
    // A field without a zero yields 32 bytes, so the cut drops the last one, or the whole
    // character it belongs to.
    font.SetFaceName(Utf8ToWide(CutUtf8(std::string_view(face, length), kMaxFaceLength)));
}

}  // namespace

std::string CutUtf8(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return std::string(utf8);
    // utf8[cut] is the first byte dropped, in range because the text is longer than maxBytes. For
    // one letter and a two-byte character with maxBytes 2, it is a continuation byte, so the cut
    // moves back to 1.
    std::size_t cut = maxBytes;
    // Back up over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    return std::string(utf8.substr(0, cut));
}

std::wstring LogFont::FaceName() const {
    const auto end = std::find(faceName.begin(), faceName.end(), L'\0');
    return std::wstring(faceName.begin(), end);
}

void LogFont::SetFaceName(std::wstring_view face) {
    // Zeros behind the name end it and also keep equality honest: the defaulted comparison of
    // LogFont covers the whole array, leftovers included.
    faceName.fill(L'\0');
    const std::size_t n = std::min<std::size_t>(face.size(), kMaxHeldFaceLength);
    std::copy_n(face.begin(), n, faceName.begin());
}

StoredPen StorePen(const LogPen& pen) {
    StoredPen out{};
    Put32(out.data() + 0, pen.style);
    Put32(out.data() + 4, static_cast<std::uint32_t>(pen.width.x));
    Put32(out.data() + 8, static_cast<std::uint32_t>(pen.width.y));
    Put32(out.data() + 12, pen.color);
    return out;
}

// The caller must supply 16 readable bytes; the pointer carries no length to check.
LogPen LoadPen(const std::uint8_t* bytes16) {
    LogPen pen;
    pen.style = Get32(bytes16 + 0);
    pen.width.x = GetS32(bytes16 + 4);
    pen.width.y = GetS32(bytes16 + 8);
    pen.color = Get32(bytes16 + 12);
    return pen;
}

void LogFontAToW(const StoredFont& stored, LogFont& font) { GetFont(stored.data(), font); }

void LogFontWToA(const LogFont& font, StoredFont& stored) { PutFont(stored.data(), font); }

}  // namespace orva::platform

/*
 * Turns the three file records into little-endian bytes and back, and compares records and their
 * keys. Encode and Decode go field by field through the le helpers, so the bytes depend neither on
 * the host's byte order nor on struct padding. Both must keep the same offsets, and the caller
 * must supply kSize bytes, since no length is checked. Keys order by date, then year and month;
 * option keys go on to strike and type, with a tolerance on the strike that record equality
 * doesn't have.
 */
#include "marketdata/FileRecords.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace orva::marketdata {

namespace le {
std::int16_t GetI16(const unsigned char* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
// The bytes are widened to unsigned before the shifts, so a top byte of 0x80 or more isn't shifted
// into the sign bit of an int. The bytes 39 30 00 00 (hex) give 0x3039, or 12345.
std::int32_t GetI32(const unsigned char* p) {
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}
float GetF32(const unsigned char* p) { return std::bit_cast<float>(static_cast<std::uint32_t>(GetI32(p))); }
double GetF64(const unsigned char* p) {
    // The cast to uint32 stops a negative low word from being sign-extended, which would set all
    // the bits of the high half.
    const std::uint64_t lo = static_cast<std::uint32_t>(GetI32(p));
    const std::uint64_t hi = static_cast<std::uint32_t>(GetI32(p + 4));
    return std::bit_cast<double>(lo | (hi << 32));
}
void PutI16(unsigned char* p, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<unsigned char>(u & 0xFF);
    p[1] = static_cast<unsigned char>(u >> 8);
}
void PutI32(unsigned char* p, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((u >> (8 * i)) & 0xFF);
}
void PutF32(unsigned char* p, float v) { PutI32(p, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
void PutF64(unsigned char* p, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    PutI32(p, static_cast<std::int32_t>(static_cast<std::uint32_t>(u & 0xFFFFFFFFu)));
    PutI32(p + 4, static_cast<std::int32_t>(static_cast<std::uint32_t>(u >> 32)));
}
}  // namespace le

bool BarKey::operator<(const BarKey& o) const {
    return std::tie(date, year, month) < std::tie(o.date, o.year, o.month);
}
bool BarKey::operator==(const BarKey& o) const { return date == o.date && year == o.year && month == o.month; }

// Compares the floats by value: 0 equals -0, and a record holding a NaN isn't even equal to
// itself.
bool FuturesFileRecord::operator==(const FuturesFileRecord& o) const {
    return date == o.date && year == o.year && month == o.month && open == o.open && high == o.high &&
           low == o.low && close == o.close && volume == o.volume && openInterest == o.openInterest;
}

// The conversion truncates, so volumes from -666 down to just above -667 match.
bool FuturesFileRecord::IsDateRecord() const {
    // A stored volume outside the int range (or NaN) must not reach a float-to-int conversion.
    return volume > -2147483648.0f && volume < 2147483648.0f && static_cast<int>(volume) == -666;
}

void FuturesFileRecord::Encode(unsigned char* out) const {
    le::PutI32(out, date);
    le::PutI16(out + 4, year);
    le::PutI16(out + 6, month);
    le::PutF32(out + 8, open);
    le::PutF32(out + 12, high);
    le::PutF32(out + 16, low);
    le::PutF32(out + 20, close);
    // The floats run on in steps of four bytes, and the last one ends at 28 + 4 = 32, which is
    // kSize.
    le::PutF32(out + 24, volume);
    le::PutF32(out + 28, openInterest);
}

FuturesFileRecord FuturesFileRecord::Decode(const unsigned char* in) {
    FuturesFileRecord r;
    r.date = le::GetI32(in);
    r.year = le::GetI16(in + 4);
    r.month = le::GetI16(in + 6);
    r.open = le::GetF32(in + 8);
    r.high = le::GetF32(in + 12);
    r.low = le::GetF32(in + 16);
    r.close = le::GetF32(in + 20);
    r.volume = le::GetF32(in + 24);
    r.openInterest = le::GetF32(in + 28);
    return r;
}

namespace {
// Maps a float's bit pattern onto integers that run in the order of the floats
// (negative floats to negative integers), so that a difference counts ULPs.
std::int64_t OrderedBits(float f) {
    const auto b = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(f));
    if (b >= 0) return b;
    // The bits of negative floats grow as the value falls, and this subtraction reverses them. -0
    // (0x80000000) becomes 0, the same as +0, and the next float below it (0x80000001) becomes -1.
    const std::uint32_t mapped = 0x80000000u - static_cast<std::uint32_t>(b);
    return static_cast<std::int32_t>(mapped);
}
}  // namespace

// The mapped values are 64-bit, so the difference can't overflow even between large floats of
// opposite sign.
bool StrikesEqual(float a, float b) { return std::llabs(OrderedBits(a) - OrderedBits(b)) <= 10; }

bool OptionKey::operator<(const OptionKey& o) const {
    if (date != o.date) return date < o.date;
    if (year != o.year) return year < o.year;
    if (month != o.month) return month < o.month;
    // Strikes within the tolerance are ordered by type, in line with operator==, so 'C' comes
    // before 'P' at nearly the same strike.
    if (StrikesEqual(strike, o.strike)) return type < o.type;
    return strike < o.strike;
}

bool OptionKey::operator==(const OptionKey& o) const {
    return date == o.date && year == o.year && month == o.month && type == o.type && StrikesEqual(strike, o.strike);
}

// The type is the lowest byte: 'C' with a zero filler gives 0x43.
std::uint32_t OptionFileRecord::TypeWord() const {
    unsigned char b[4] = {static_cast<unsigned char>(type), static_cast<unsigned char>(filler[0]),
                          static_cast<unsigned char>(filler[1]), static_cast<unsigned char>(filler[2])};
    return static_cast<std::uint32_t>(le::GetI32(b));
}

// The strike must match exactly here, unlike in OptionKey, and the filler counts through TypeWord.
// A record with a nonzero filler therefore differs from its own copy after Encode and Decode.
bool OptionFileRecord::operator==(const OptionFileRecord& o) const {
    return date == o.date && year == o.year && month == o.month && strike == o.strike &&
           TypeWord() == o.TypeWord() && price == o.price;
}

void OptionFileRecord::Encode(unsigned char* out) const {
    le::PutI32(out, date);
    le::PutI16(out + 4, year);
    le::PutI16(out + 6, month);
    le::PutF32(out + 8, strike);
    out[12] = static_cast<unsigned char>(type);
    out[13] = out[14] = out[15] = 0;  // filler is always written as zero
    le::PutF32(out + 16, price);
}

OptionFileRecord OptionFileRecord::Decode(const unsigned char* in) {
    OptionFileRecord r;
    r.date = le::GetI32(in);
    r.year = le::GetI16(in + 4);
    r.month = le::GetI16(in + 6);
    r.strike = le::GetF32(in + 8);
    r.type = static_cast<char>(in[12]);
    // The filler is ignored on reading.
    r.price = le::GetF32(in + 16);
    return r;
}

void CotFileRecord::Encode(unsigned char* out) const {
    // Word i starts at byte 4 * i, so word 15 ends at byte 64.
    for (std::size_t i = 0; i < words.size(); ++i) le::PutI32(out + 4 * i, words[i]);
}

CotFileRecord CotFileRecord::Decode(const unsigned char* in) {
    CotFileRecord r;
    for (std::size_t i = 0; i < r.words.size(); ++i) r.words[i] = le::GetI32(in + 4 * i);
    return r;
}

}  // namespace orva::marketdata

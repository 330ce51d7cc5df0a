#pragma once
// The fixed-size records of the symbol data files, as they are held in memory:
// one bar of the ".fut" file (32 bytes), one option quote of the ".opt" file
// (20 bytes) and one Commitment of Traders row of the ".cot" file (64 bytes),
// with the keys by which the writers order and match them. On disk they are
// little-endian (Encode/Decode below); in memory they are plain structs.
#include <array>
#include <cstddef>
#include <cstdint>

namespace orva::marketdata {

/// Year, month and date word of a futures bar: the order of the ".fut" records.
struct BarKey {
    std::int32_t date = 0;  ///< yyyymmdd
    std::int16_t year = 0;
    std::int16_t month = 0;

    bool operator<(const BarKey& o) const;
    bool operator==(const BarKey& o) const;
    bool operator<=(const BarKey& o) const { return *this < o || *this == o; }
};

/// One record of the ".fut" file.
struct FuturesFileRecord {
    static constexpr std::size_t kSize = 32;

    std::int32_t date = 0;  ///< yyyymmdd
    std::int16_t year = 0;
    std::int16_t month = 0;
    float open = 0, high = 0, low = 0, close = 0, volume = 0, openInterest = 0;

    BarKey Key() const { return BarKey{date, year, month}; }
    /// A special date record (volume -666, its kind in the open interest):
    /// it shares its date and month with the bar of that day.
    bool IsDateRecord() const;
    bool operator==(const FuturesFileRecord& o) const;
    bool operator!=(const FuturesFileRecord& o) const { return !(*this == o); }

    void Encode(unsigned char* out) const;  ///< writes kSize bytes
    static FuturesFileRecord Decode(const unsigned char* in);
};

/// Identifies one option quote of one day: the order of the ".opt" records.
/// Strikes count as equal when they are at most 10 units in the last place apart.
struct OptionKey {
    std::int32_t date = 0;
    std::int16_t year = 0;
    std::int16_t month = 0;
    float strike = 0;
    char type = 0;

    bool operator<(const OptionKey& o) const;
    bool operator==(const OptionKey& o) const;
    bool operator<=(const OptionKey& o) const { return *this < o || *this == o; }
};

/// True when two floats are at most 10 units in the last place apart.
bool StrikesEqual(float a, float b);

/// One record of the ".opt" file.
struct OptionFileRecord {
    static constexpr std::size_t kSize = 20;

    std::int32_t date = 0;  ///< yyyymmdd
    std::int16_t year = 0;
    std::int16_t month = 0;
    float strike = 0;
    char type = 0;                      ///< 'C' call, anything else a put
    std::array<char, 3> filler{0, 0, 0};  ///< compared with the type as one 32-bit word
    float price = 0;

    OptionKey Key() const { return OptionKey{date, year, month, strike, type}; }
    /// The type character and its filler as one 32-bit word.
    std::uint32_t TypeWord() const;
    bool operator==(const OptionFileRecord& o) const;
    bool operator!=(const OptionFileRecord& o) const { return !(*this == o); }

    void Encode(unsigned char* out) const;  ///< writes kSize bytes (filler as zero)
    static OptionFileRecord Decode(const unsigned char* in);
};

/// One row of the ".cot" file: sixteen int32 words, the first the report date (yyyymmdd).
struct CotFileRecord {
    static constexpr std::size_t kSize = 64;
    std::array<std::int32_t, 16> words{};

    bool operator==(const CotFileRecord& o) const { return words == o.words; }

    void Encode(unsigned char* out) const;
    static CotFileRecord Decode(const unsigned char* in);
};

/// Little-endian field helpers shared by the file readers and writers.
namespace le {
std::int16_t GetI16(const unsigned char* p);
std::int32_t GetI32(const unsigned char* p);
float GetF32(const unsigned char* p);
double GetF64(const unsigned char* p);
void PutI16(unsigned char* p, std::int16_t v);
void PutI32(unsigned char* p, std::int32_t v);
void PutF32(unsigned char* p, float v);
void PutF64(unsigned char* p, double v);
}  // namespace le

}  // namespace orva::marketdata

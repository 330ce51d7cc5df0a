#pragma once
// The numbered program settings: each id's registry value name and kind. The
// value names are part of the stored format: saved preferences are found again
// only under the same names.
#include <cstdint>
#include <span>
#include <string>

namespace orva::settings {

/// What a setting holds; the kind fixes its width (see KindWidth).
enum class SettingKind : std::uint8_t {
    None,    ///< named but never read or written; no factory default
    Bool,    ///< 1 byte, 0 or 1
    Int,     ///< signed 32-bit
    Float,   ///< IEEE single
    Double,  ///< IEEE double
    Colour,  ///< 32-bit RGB value, red in the low byte
    Pen,     ///< 16-byte pen record
    Time,    ///< signed 64-bit seconds since 1970-01-01 00:00 UTC
    Text,    ///< UTF-8 bytes without a terminating zero, any length
    Font,    ///< 60-byte stored font record
    Tool,    ///< 124-byte stored drawing-tool block
};

/// One row of the table: id, value name, kind and element count (4 for bool[4]).
struct SettingInfo {
    int id;
    const char* name;
    SettingKind kind;
    int count;
};

/// Bytes of one element of a kind; 0 for None and Text.
int KindWidth(SettingKind kind);

/// The row of an id, or nullptr for an id without a name.
const SettingInfo* FindSetting(int id);

/// Every row, by ascending id.
std::span<const SettingInfo> AllSettings();

/// The value name shared by every id without a row of its own.
inline constexpr const char* kBadKeyName = "BAD_KEY_DELETE";

/// The registry value name of an id; "BAD_KEY_DELETE" for an id without a name.
std::wstring GetProgValName(int id);
/// The same as UTF-8 (the registry's spelling).
std::string GetProgValNameUtf8(int id);

}  // namespace orva::settings

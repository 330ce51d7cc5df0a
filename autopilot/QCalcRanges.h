#pragma once
// The range values of the Q-Calc searches: for every search mode its dialog
// caption and value boxes, and for each box the profile value that holds it,
// its type, display format, default, description and typing rule. The
// searches read their bounds from here, and so does the range dialog: one
// table for both, so a bound has one name, size and default everywhere.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orva::autopilot {

/// What the range dialog does with a box's text while the user types.
enum class QCalcRule {
    kNone,
    kOne,        ///< an integer below 1 becomes "1"
    kZero,       ///< an integer below 0 becomes "0"
    kTenth,      ///< an integer below 0 becomes "0.1"
    kRealTenth,  ///< a real below 0 becomes "0.1"
    kHundredth,  ///< a real of 0 or below becomes "0.01"
};

/// One value box of a mode.
struct QCalcRangeBox {
    const char* value;  ///< the profile value name
    bool isDouble;      ///< 8-byte double; else 4-byte int32
    const char* format;
    double defaultValue;  ///< used when the profile holds no value
    /// What the dialog's defaults button puts, where it differs from the default.
    std::optional<double> buttonValue;
    const wchar_t* description;
    QCalcRule rule;
};

/// One search mode: -1 to -13 strategy settings, 0 to 25 the systems'
/// indicators, -42, -44, -45 the Herd Tide formulas, 1026 to 1036 the
/// candlestick pattern groups.
struct QCalcRangeMode {
    std::int32_t mode;
    const wchar_t* caption;
    std::span<const QCalcRangeBox> boxes;
};

/// Every mode, in the order of the range dialog's table.
std::span<const QCalcRangeMode> QCalcRangeModes();
/// The mode's row; null for a mode without range values.
const QCalcRangeMode* FindQCalcRangeMode(std::int32_t mode);

/// The six bounds of a mode (boxes 1 to 6; boxes the mode lacks are 0).
struct QCalcBounds {
    std::array<double, 6> box{};
    /// Box n (1 to 6).
    double operator()(int n) const { return box[static_cast<std::size_t>(n - 1)]; }
};

/// The mode's defaults.
QCalcBounds DefaultQCalcBounds(std::int32_t mode);
/// The mode's bounds as a search reads them: every box at its default, then
/// the profile's value read over it at the box's exact width (a value of
/// another size, or none, keeps the default; nothing is ever reported).
QCalcBounds ReadQCalcBounds(std::int32_t mode);
/// One profile range value read quietly at its exact width (8 bytes for a
/// double, 4 for an int32); none when it is absent or of another size.
std::optional<double> ReadQCalcValue(const char* name, bool isDouble);
/// Writes box n of the mode with its type's size; false when it could not be written.
bool WriteQCalcBound(std::int32_t mode, int n, double value);

/// A value as its box shows it ("%d" or "%.2f" and the like).
std::wstring FormatQCalcBox(const QCalcRangeBox& box, double value);

}  // namespace orva::autopilot

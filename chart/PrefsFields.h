#pragma once
// The field walkers shared by the settings records. Each record lists its
// persisted fields once, in chart-text order, in a member template
// `Fields(V&)`; the walkers below give that list its meaning: load from the
// factory or user defaults, save to the user profile, read from chart block
// text, write chart block text. The kinds and their stored widths:
//   pen 16 bytes, "%X,%d,%d"         integer 4 bytes, "%d"
//   flag 1 byte, "%d" as 0 or 1      wide flag 4 bytes, as a flag
//   single 4 bytes, "%f"             colour 4 bytes, "%X"
//   font 60-byte record, font text   marker text UTF-8 text, as is
// A threshold set is four entries of each part (flags 4 bytes, pens 64,
// levels 32, units 16), written index by index.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "chart/IPreference.h"
#include "settings/SettingIds.h"
#include "settings/SettingTypes.h"

namespace orva::chart::prefs {

/// The records name their settings by the constants of the settings list.
namespace setting = orva::settings::setting;

using orva::platform::LogFont;
using orva::platform::LogPen;

template <class T>
using Four = std::array<T, 4>;

/// A field without a setting in the profile.
inline constexpr int kNoSetting = -1;
/// Setting id and size of the block of visibility bytes, one per study number.
inline constexpr int kShowIndicatorsId = 124;
inline constexpr int kShowIndicatorsSize = 93;

/// How one field takes part in the operations.
struct Opt {
    bool shown = false;               ///< a visibility setting: skipped when shown states are kept
    int fromVersion = 0;              ///< read from chart text only from this book version on
    bool factoryWhenMissing = false;  ///< a missing element takes the factory default
};
inline constexpr Opt kShown{true, 0, false};

/// Setting ids of a threshold set's four parts (`pv` kNoSetting when it has none).
struct ThresholdIds {
    int display;
    int pen;
    int level;
    int pv = kNoSetting;
};

/// The parts of a threshold set, as references into a record.
struct ThresholdRefs {
    const char* stem;  ///< "DMI" for "DMI_DISP_THRESH_0" and its kin
    ThresholdIds ids;
    Four<bool>& display;
    Four<LogPen>& pens;
    Four<double>& levels;
    Four<std::int32_t>* pv;  ///< nullptr when the set has no units
    int fromVersion;
};

/// Loads fields from the factory defaults or from the user profile (a value
/// the profile lacks reads as its factory default).
class PrefsLoader {
public:
    enum class Source { Factory, User };
    PrefsLoader(Source source, bool keepShown) : source_(source), keepShown_(keepShown) {}

    void Pen(const char* tag, int id, LogPen& v, Opt o = {});
    void Int(const char* tag, int id, std::int32_t& v, Opt o = {});
    void Flag(const char* tag, int id, bool& v, Opt o = {});
    void WideFlag(const char* tag, int id, std::int32_t& v, Opt o = {});
    void Single(const char* tag, int id, float& v, Opt o = {});
    void Colour(const char* tag, int id, std::uint32_t& v, Opt o = {});
    void Font(const char* tag, int id, LogFont& v, Opt o = {});
    void Marker(const char* tag, int id, std::wstring& v, Opt o = {});
    /// A visibility flag held as byte `index` of the visibility block.
    void ShowByte(const char* tag, int index, bool& v);
    void Thresholds(const ThresholdRefs& t);
    void Ignored(const char*, const char*) {}

private:
    bool Skip(int id, Opt o) const { return id == kNoSetting || (o.shown && keepShown_); }
    void Fetch(int id, void* buffer, int size);
    Source source_;
    bool keepShown_;
    bool haveBlock_ = false;
    std::array<std::uint8_t, kShowIndicatorsSize> block_{};
};

/// Saves fields to the user profile. The visibility bytes are gathered and
/// written by Finish into the block as the profile holds it then, so that the
/// other studies' bytes stay as stored.
class PrefsSaver {
public:
    explicit PrefsSaver(bool keepShown) : keepShown_(keepShown) {}

    void Pen(const char* tag, int id, const LogPen& v, Opt o = {});
    void Int(const char* tag, int id, std::int32_t v, Opt o = {});
    void Flag(const char* tag, int id, bool v, Opt o = {});
    void WideFlag(const char* tag, int id, std::int32_t v, Opt o = {});
    void Single(const char* tag, int id, float v, Opt o = {});
    void Colour(const char* tag, int id, std::uint32_t v, Opt o = {});
    void Font(const char* tag, int id, const LogFont& v, Opt o = {});
    void Marker(const char* tag, int id, const std::wstring& v, Opt o = {});
    void ShowByte(const char* tag, int index, bool v);
    void Thresholds(const ThresholdRefs& t);
    void Ignored(const char*, const char*) {}
    /// Writes the gathered visibility bytes (one read and one write of the block).
    void Finish();

private:
    bool Skip(int id, Opt o) const { return id == kNoSetting || (o.shown && keepShown_); }
    bool keepShown_;
    std::vector<std::pair<int, bool>> showBytes_;
};

/// Reads fields from chart block text with one forward cursor. A missing
/// element keeps the field (or takes its factory default when the field says
/// so); an element whose version condition does not hold is not looked for.
class PrefsTagReader {
public:
    PrefsTagReader(const std::string& text, int& cursor, std::int32_t version)
        : text_(text), cursor_(cursor), version_(version) {}

    void Pen(const char* tag, int id, LogPen& v, Opt o = {});
    void Int(const char* tag, int id, std::int32_t& v, Opt o = {});
    void Flag(const char* tag, int id, bool& v, Opt o = {});
    void WideFlag(const char* tag, int id, std::int32_t& v, Opt o = {});
    void Single(const char* tag, int id, float& v, Opt o = {});
    void Colour(const char* tag, int id, std::uint32_t& v, Opt o = {});
    void Font(const char* tag, int id, LogFont& v, Opt o = {});
    void Marker(const char* tag, int id, std::wstring& v, Opt o = {});
    void ShowByte(const char* tag, int index, bool& v);
    void Thresholds(const ThresholdRefs& t);
    /// An element that is read past and whose value is not used.
    void Ignored(const char* tag, const char* written);

    std::int32_t Version() const { return version_; }
    /// The value of element `tag` (without brackets), or false when missing.
    bool Take(const char* tag, std::string& value);

private:
    bool Take(const char* tag, Opt o, std::string& value);
    const std::string& text_;
    int& cursor_;
    std::int32_t version_;
};

/// Writes every field that has an element, in the order visited.
class PrefsTagWriter {
public:
    void Pen(const char* tag, int id, const LogPen& v, Opt o = {});
    void Int(const char* tag, int id, std::int32_t v, Opt o = {});
    void Flag(const char* tag, int id, bool v, Opt o = {});
    void WideFlag(const char* tag, int id, std::int32_t v, Opt o = {});
    void Single(const char* tag, int id, float v, Opt o = {});
    void Colour(const char* tag, int id, std::uint32_t v, Opt o = {});
    void Font(const char* tag, int id, const LogFont& v, Opt o = {});
    void Marker(const char* tag, int id, const std::wstring& v, Opt o = {});
    void ShowByte(const char* tag, int index, bool v);
    void Thresholds(const ThresholdRefs& t);
    void Ignored(const char* tag, const char* written);

    std::string Take() { return std::move(out_); }

private:
    void Element(const char* tag, const std::string& value);
    std::string out_;
};

/// "%f" in the "C" locale: six decimals, no exponent.
std::string FormatFixed6(double value);

/// Reads "%d" as the chart text does: 0 when the text holds no number.
std::int32_t ParseTagInt(const std::string& value);

/// Repairs the widths of every pen of a threshold set.
inline void ClampPens(Four<LogPen>& pens) {
    for (LogPen& p : pens) ClampPen(p);
}

/// A value of a bounded enumeration when it lies in [low, high], else `fallback`.
constexpr int InRange(std::int32_t value, int low, int high, int fallback) {
    return value >= low && value <= high ? static_cast<int>(value) : fallback;
}

}  // namespace orva::chart::prefs

#pragma once
// The statistics list of the Autopilot results bar: its 22 columns in their
// fixed order (header, width, the Column Setup dialog's name and
// description, shown by default), the stored choice of shown columns
// ("AP_STATS_COLUMNS", one byte a column) and the texts of the two rows.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orva::panel {

inline constexpr int kStatsColumnCount = 22;
/// The profile value of the shown columns (under the Autopilot's key).
inline constexpr const char* kStatsColumnsValue = "AP_STATS_COLUMNS";

struct StatsColumnInfo {
    const wchar_t* header;       ///< the list's header
    int width;                   ///< pixels at 96 pixels per inch
    const wchar_t* setupName;    ///< the Column Setup dialog's name (with its leading blank)
    const wchar_t* description;  ///< the Column Setup dialog's description
    bool shownByDefault;
};

const std::array<StatsColumnInfo, kStatsColumnCount>& StatsColumns();

using StatsColumnFlags = std::array<bool, kStatsColumnCount>;

StatsColumnFlags DefaultStatsColumnFlags();
/// The stored choice read quietly over the defaults: a value shorter than 22
/// bytes sets only its leading flags, a longer one is ignored; any non-zero
/// byte counts as shown.
StatsColumnFlags ReadStatsColumnFlags();
/// Stores the choice as 22 bytes, the first always 1 ("No. RT Trades" stays
/// shown). False when the value could not be written.
bool WriteStatsColumnFlags(const StatsColumnFlags& flags);

/// The statistics column shown as list column `listColumn`: the first column
/// whose flag is set with exactly `listColumn` shown columns before it; -1
/// when there is none.
int StatsColumnOfListColumn(const StatsColumnFlags& flags, int listColumn);

/// A column width in pixels for a screen of `ppiX` pixels per inch (the
/// width at 96 scaled in single precision, truncated).
int ScaledColumnWidth(int width96, int ppiX);

/// What the cell texts read: the statistics by index (the run happens in the
/// caller when the results are stale), the chart's point value and tick size
/// in single precision, and the engine's initial balance.
struct StatsTextSource {
    std::function<double(int)> statistic;
    float pointValue = 0.0f;
    float tickSize = 0.0f;
    double initialBalance = 0.0;
};

/// The text of statistics column `column` in row 0 or 1; empty for any other
/// row or column.
std::wstring StatsCellText(int column, int row, const StatsTextSource& source);

}  // namespace orva::panel

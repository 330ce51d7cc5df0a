// The chart's settings sections: construction from the user's defaults, the
// factory and user loads of one section, the save and the copy from another
// chart, all driven by the settings table.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "chart/ChartHooks.h"
#include "chart/ChartSettingsTable.h"
#include "chart/IPreference.h"
#include "chart/OrvaChart.h"
#include "settings/ProgSettings.h"

namespace orva::chart {

namespace {

namespace st = orva::settings;
using K = SettingValueKind;

constexpr int kShowIndicatorsId = 124;
// The block is stored as one value of 93 bytes, so the index of an IndicatorByte row has to lie
// between 0 and 92.
constexpr int kShowIndicatorsSize = 93;
using ShowBlock = std::array<std::uint8_t, kShowIndicatorsSize>;

enum class Source { Factory, User };

// Both sources are read through this one call, so the loading code needs no separate factory and
// user paths for raw values.
int ReadRaw(Source source, int id, void* buffer, int size) {
    if (source == Source::Factory) return st::GetProgDefault(id, buffer, size);
    return st::GetProgVal(id, buffer, size);
}

ShowBlock ReadShowBlock(Source source) {
    // The block starts at zero, so bytes the store does not fill read as off.
    ShowBlock block{};
    ReadRaw(source, kShowIndicatorsId, block.data(), kShowIndicatorsSize);
    return block;
}

// Raises each width that is zero or negative to 1 and leaves larger ones alone: 0 and -3 become 1,
// while 4 stays 4.
void RepairPen(orva::platform::LogPen& pen) {
    if (pen.width.x <= 0) pen.width.x = 1;
    if (pen.width.y <= 0) pen.width.y = 1;
}

// Reads N pens that are stored side by side as one value. The caller must pass an array of at
// least N pens, as nothing here checks its length.
template <std::size_t N>
void ReadPens(Source source, int id, orva::platform::LogPen* pens) {
    // The buffer is filled with the present pens first, so any bytes the store leaves untouched
    // turn back into the pens the chart already had.
    std::array<std::uint8_t, N * orva::platform::kStoredPenSize> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const orva::platform::StoredPen stored = orva::platform::StorePen(pens[i]);
        std::memcpy(bytes.data() + i * orva::platform::kStoredPenSize, stored.data(), stored.size());
    }
    ReadRaw(source, id, bytes.data(), static_cast<int>(bytes.size()));
    // Stored bytes may hold unusable widths, so each pen is repaired after it is unpacked.
    for (std::size_t i = 0; i < N; ++i) {
        pens[i] = orva::platform::LoadPen(bytes.data() + i * orva::platform::kStoredPenSize);
        RepairPen(pens[i]);
    }
}

// Packs the pens in the layout ReadPens expects, pen i starting at i * kStoredPenSize; the two
// must change together.
template <std::size_t N>
void WritePens(int id, const orva::platform::LogPen* pens) {
    std::array<std::uint8_t, N * orva::platform::kStoredPenSize> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const orva::platform::StoredPen stored = orva::platform::StorePen(pens[i]);
        std::memcpy(bytes.data() + i * orva::platform::kStoredPenSize, stored.data(), stored.size());
    }
    st::SetProgVal(id, bytes.data(), static_cast<int>(bytes.size()));
}

/// Whether the floating-point numbers of a stored value are finite (true for other kinds).
bool StoredNumbersFinite(SettingValueKind kind, const std::uint8_t* bytes) {
    switch (kind) {
        case K::Float: {
            float f = 0;
            // The bytes are copied rather than cast, because a byte buffer need not be aligned for
            // a float and may not be read as one.
            std::memcpy(&f, bytes, sizeof f);
            return std::isfinite(f);
        }
        case K::Double:
        case K::Doubles4: {
            // A group of four doubles is judged as a whole: one infinite or NaN member makes
            // LoadRow replace all four.
            const int count = kind == K::Double ? 1 : 4;
            for (int i = 0; i < count; ++i) {
                double d = 0;
                std::memcpy(&d, bytes + i * sizeof d, sizeof d);
                if (!std::isfinite(d)) return false;
            }
            return true;
        }
        default: return true;
    }
}

// Nothing checks the type here; the row's kind must match the real type of the member behind the
// pointer.
template <class T>
T& As(void* p) {
    return *static_cast<T*>(p);
}

/// Reads one row's value from the store into the chart. Returns what the store returned.
int LoadRow(const ChartSettingRow& row, void* member, Source source, const ShowBlock& block) {
    switch (row.kind) {
        // The byte comes from the block the caller has already read, so a whole section needs just
        // one read of it.
        case K::IndicatorByte: As<std::uint8_t>(member) = block[static_cast<std::size_t>(row.index)]; return 0;
        case K::Pen: ReadPens<1>(source, row.id, &As<orva::platform::LogPen>(member)); return 0;
        case K::Pens4: ReadPens<4>(source, row.id, As<std::array<orva::platform::LogPen, 4>>(member).data()); return 0;
        case K::Pens7: ReadPens<7>(source, row.id, As<std::array<orva::platform::LogPen, 7>>(member).data()); return 0;
        case K::Font:
            return source == Source::Factory ? st::GetProgDefaultLogFont(row.id, As<orva::platform::LogFont>(member))
                                             : st::GetProgValLogFont(row.id, As<orva::platform::LogFont>(member));
        case K::Text:
            if (source == Source::Factory) {  // marker texts have no factory value
                As<std::wstring>(member).clear();
                return 0;
            }
            return st::GetProgValString(row.id, As<std::wstring>(member));
        default: {
            const int width = StoredWidth(row.kind);
            // 32 bytes is exactly four doubles, the largest value checked here; a kind with a
            // wider stored width would overrun this buffer.
            std::array<std::uint8_t, 32> read{};
            // Starting from the member's present value means that a read which fills nothing
            // leaves the setting as it was.
            std::memcpy(read.data(), member, static_cast<std::size_t>(width));
            int result = ReadRaw(source, row.id, read.data(), width);
            // A stored value of another width is not this setting's number, and
            // a floating-point value must be finite: either way the factory
            // default holds.
            if ((result != 0 && result != width) || !StoredNumbersFinite(row.kind, read.data())) {
                // Clearing first keeps parts of the rejected value from mixing with the default;
                // if the store has no default to give, the setting becomes 0.
                read.fill(0);
                st::GetProgDefault(row.id, read.data(), width);
                result = 0;
            }
            std::memcpy(member, read.data(), static_cast<std::size_t>(width));
            // Arrow rows must be 4-byte integers, as they are read as such here. A user value of 2
            // is loaded as 1, while a factory value of 2 is kept.
            if (source == Source::User && row.Has(row_mark::kArrow) && As<std::int32_t>(member) == 2)
                As<std::int32_t>(member) = 1;
            return result;
        }
    }
}

// Stores one row at once, except for visibility bytes: those are only collected in the block and
// marked in the set array, and SaveUserDefaults writes them after all the rows.
void SaveRow(const ChartSettingRow& row, void* member, ShowBlock& block, std::array<bool, kShowIndicatorsSize>& set) {
    switch (row.kind) {
        case K::IndicatorByte:
            // Any nonzero byte is stored as 1, so the block receives plain 0 or 1 from the chart.
            block[static_cast<std::size_t>(row.index)] = As<std::uint8_t>(member) != 0 ? 1 : 0;
            set[static_cast<std::size_t>(row.index)] = true;
            return;
        case K::Pen: WritePens<1>(row.id, &As<orva::platform::LogPen>(member)); return;
        case K::Pens4: WritePens<4>(row.id, As<std::array<orva::platform::LogPen, 4>>(member).data()); return;
        case K::Pens7: WritePens<7>(row.id, As<std::array<orva::platform::LogPen, 7>>(member).data()); return;
        case K::Font: st::SetProgValLogFont(row.id, As<orva::platform::LogFont>(member)); return;
        case K::Text: st::SetProgValString(row.id, As<std::wstring>(member)); return;
        default: st::SetProgVal(row.id, member, StoredWidth(row.kind)); return;
    }
}

// Pens, fonts and texts are copied by their own assignment; a wstring in particular owns memory
// and must not be copied byte by byte. The remaining kinds are plain values of a fixed width.
void CopyRow(const ChartSettingRow& row, void* target, void* source) {
    switch (row.kind) {
        case K::Pen: As<orva::platform::LogPen>(target) = As<orva::platform::LogPen>(source); return;
        case K::Pens4: As<std::array<orva::platform::LogPen, 4>>(target) = As<std::array<orva::platform::LogPen, 4>>(source); return;
        case K::Pens7: As<std::array<orva::platform::LogPen, 7>>(target) = As<std::array<orva::platform::LogPen, 7>>(source); return;
        case K::Font: As<orva::platform::LogFont>(target) = As<orva::platform::LogFont>(source); return;
        case K::Text: As<std::wstring>(target) = As<std::wstring>(source); return;
        case K::IndicatorByte: As<std::uint8_t>(target) = As<std::uint8_t>(source); return;
        default: std::memcpy(target, source, static_cast<std::size_t>(StoredWidth(row.kind))); return;
    }
}

/// A record's visibility flag handled as a one-byte value.
struct FlagCell {
    // A loaded byte can be any number, while a bool may hold only 0 or 1, so callers load into
    // this cell and then convert.
    std::uint8_t value = 0;
};

}  // namespace

// ---- Construction -----------------------------------------------------------------

void OrvaChart::InitFromUserDefaults(int requestedId, const OrvaChart* defaults) {
    CHART_INSTANCE_ID = NextChartInstanceId(requestedId);
    optionsMonth.reset();
    futuresMonth.reset();
    TYPE = chart_type::kContractDaily;
    CURRENT_DATE = 0;
    computedIds.fill(false);
    // The marks above and the caches go together: a mark left set over an emptied cache would
    // claim results that are gone.
    caches = ChartCaches{};
    // The range starts inverted, with the high at the lowest float and the low at the largest, so
    // that it contains no price.
    DRAW_HIGH = std::numeric_limits<float>::lowest();
    drawLow = std::numeric_limits<float>::max();
    DRAW_START = drawEnd = 0;
    optionStrike = -1.0f;
    optionKind = 'E';
    longTermFrom = longTermLength = longTermSkip = -1;
    keepDrawStart = false;
    isValid = true;
    cotLargestNet = cotSmallestOpenInterest = cotLargestOpenInterest = cotLargestFigure = 0;
    settings.SHOW_FORCE = 0;

    // A chart given as its own defaults would copy itself and load nothing, so that case reads the
    // store, as null does.
    if (defaults != nullptr && defaults != this) {
        // What LoadAllUserDefaults would read, as the other chart read it.
        settings = defaults->settings;
        prefsBollinger = defaults->prefsBollinger;
        prefsMAC = defaults->prefsMAC;
        prefsPivot = defaults->prefsPivot;
        prefsDMI = defaults->prefsDMI;
        prefsMOM = defaults->prefsMOM;
        prefsFSTO = defaults->prefsFSTO;
        prefsSSTO = defaults->prefsSSTO;
        prefsVOI = defaults->prefsVOI;
        prefsVBP = defaults->prefsVBP;
        // The selected lines are not taken over from the other chart; LoadAllUserDefaults clears
        // them too, so both paths end alike.
        selectedMovingAverageLines.fill(false);
    } else {
        LoadAllUserDefaults();
    }
    // Hooks are optional, and the axis width is recalculated only after the settings are in place.
    if (ChartHooks* hooks = GetChartHooks()) hooks->RecalcAxisWidth();

    CURRENT_INDICATOR = ShownStudyFrom(CURRENT_INDICATOR);
    // ShownStudyFrom answers -1 when it has no study to offer, and 29 is then used instead.
    if (CURRENT_INDICATOR == -1) CURRENT_INDICATOR = 29;
    tradeMarkBar = -1;
    tradeMarkStudy = 0;
}

void OrvaChart::LoadAllUserDefaults() {
    const ShowBlock block = ReadShowBlock(Source::User);
    for (const ChartSettingRow& row : ChartSettingRows()) {
        if (row.IsRecordFlag()) continue;  // the records load their own flags
        LoadRow(row, row.member(settings), Source::User, block);
    }
    // Passing false makes the records load their visibility as well, which matters because their
    // flag rows were skipped above.
    for (int position = 1; position <= 9; ++position)
        if (IPreference* record = Record(position)) record->LoadUserDefaults(false);
    selectedMovingAverageLines.fill(false);
}

int OrvaChart::LoadFactoryDefaults(int section, bool keepShown) { return SectionOperation(section, keepShown, true); }

int OrvaChart::LoadUserDefaults(int section, bool keepShown) { return SectionOperation(section, keepShown, false); }

// Loads one section: first its record, if it has one, then its rows in the table. With keepShown
// set, rows marked as visibility are left alone, so a reset of values does not show or hide a
// study.
bool OrvaChart::SectionOperation(int section, bool keepShown, bool factory) {
    const Source source = factory ? Source::Factory : Source::User;
    const ShowBlock block = ReadShowBlock(source);
    // Loading works on a single section, so the all-sections value is turned away here before
    // anything is changed, although saving and copying accept it.
    if (section == kAllSections || !IsSettingsSection(section)) return 0;
    if (IPreference* record = Record(SectionRecord(section))) {
        if (factory)
            record->LoadFactoryDefaults(keepShown);
        else
            record->LoadUserDefaults(keepShown);
    }
    int result = 0;
    for (const ChartSettingRow& row : SectionRows(section)) {
        if (keepShown && row.Has(row_mark::kVisibility)) continue;
        // Rows with this mark take part in a factory load but are passed over when the user's
        // values are loaded.
        if (!factory && row.Has(row_mark::kNotUserLoaded)) continue;
        if (row.IsRecordFlag()) {
            // The flag lives in the record rather than in the chart's settings, so it is found by
            // the row's name and loaded through a one-byte cell.
            bool* flag = RecordShowFlag(row.name);
            if (flag == nullptr) continue;
            FlagCell cell;
            LoadRow(row, &cell.value, source, block);
            *flag = cell.value != 0;
            continue;
        }
        result = LoadRow(row, row.member(settings), source, block);
    }
    return result;
}

// Saves one section or all of them. Records and ordinary rows are stored as the loop goes, while
// the chart's visibility bytes wait for a single write at the end.
void OrvaChart::SaveUserDefaults(int section, bool keepShown) {
    ShowBlock block = ReadShowBlock(Source::User);
    // Marks which block bytes this chart has set, so that the final merge can tell them from bytes
    // merely read at the start.
    std::array<bool, kShowIndicatorsSize> chartBytes{};
    for (int s : SaveSectionOrder()) {
        if (s != section && section != kAllSections) continue;
        if (IPreference* record = Record(SectionRecord(s))) record->SaveUserDefaults(keepShown);
        for (const ChartSettingRow& row : SectionRows(s)) {
            if (keepShown && row.Has(row_mark::kVisibility)) continue;
            if (row.IsRecordFlag()) {
                bool* flag = RecordShowFlag(row.name);
                if (flag == nullptr) continue;
                FlagCell cell{static_cast<std::uint8_t>(*flag ? 1 : 0)};
                SaveRow(row, &cell.value, block, chartBytes);
                continue;
            }
            SaveRow(row, row.member(settings), block, chartBytes);
        }
    }
    if (!keepShown) {
        // The records write their own bytes of the block while saving: the
        // block is read again and only the bytes this chart set are placed in
        // it, so that no record's byte is overwritten with a stale value.
        ShowBlock current = ReadShowBlock(Source::User);
        // If the chart set byte 5 and a record wrote byte 9 meanwhile, byte 5 is taken from the
        // chart's block and byte 9 stays as just read.
        for (std::size_t i = 0; i < current.size(); ++i)
            if (chartBytes[i]) current[i] = block[i];
        st::SetProgVal(kShowIndicatorsId, current.data(), kShowIndicatorsSize);
    }
}

void OrvaChart::CopySettingsFrom(const OrvaChart* source, int section) {
    if (source == nullptr) return;
    // The row accessors work on changeable settings, hence the cast; the other chart is only read
    // from, and that must stay so.
    OrvaChart& from = const_cast<OrvaChart&>(*source);
    for (int s : CopySectionOrder()) {
        if (s != section && section != kAllSections) continue;
        const int position = SectionRecord(s);
        if (IPreference* record = Record(position)) {
            if (const IPreference* other = from.Record(position)) record->CopyFrom(*other);
        }
        for (const ChartSettingRow& row : SectionRows(s)) {
            // A record's flag is not part of the chart's settings, so it is left to the record's
            // CopyFrom above.
            if (row.Has(row_mark::kNotCopied) || row.IsRecordFlag()) continue;
            // In the display section the target keeps its own visibility choices; in other
            // sections they are copied.
            if (s == kDisplaySection && row.Has(row_mark::kVisibility)) continue;
            // A spread chart takes over only tick styles 2 and 7. If the source uses style 3, for
            // example, the spread keeps the style it has.
            if (s == kDisplaySection && row.name == "TICK_STYLE" && TYPE == chart_type::kSpread &&
                from.settings.TICK_STYLE != 2 && from.settings.TICK_STYLE != 7)
                continue;
            CopyRow(row, row.member(settings), row.member(from.settings));
        }
        // Copying a single section can make it the current study; copying all sections leaves the
        // current study unchanged, since no one section was chosen.
        if (section != kAllSections && CopySetsCurrent(s)) CURRENT_INDICATOR = s;
    }
}

}  // namespace orva::chart

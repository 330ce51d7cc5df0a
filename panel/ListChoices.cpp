/*
 * Keeps a list's column and row choices as binary values under the current user's registry branch,
 * and builds the header menu from the stored filter. Loading takes the caller's default table,
 * overlays the stored entries that fit and returns it. Entries are matched by their place in the
 * table, not by id, so reordering a table reassigns old choices. Saving writes the layout that
 * loading reads: one byte per flag, four per width. With an empty list name, loading returns the
 * table unchanged, while saving and deleting return false.
 */
#include "panel/ListChoices.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::panel {

namespace {

using platform::RegRoot;

std::string ValueName(std::string_view listName, std::string_view suffix) {
    return std::string(listName) + std::string(suffix);
}

/// The stored bytes of a value, whatever their length (the store itself
/// refuses values over its own limit); empty when absent or unreadable.
std::string StoredBytes(const char* key, const std::string& name) {
    platform::RegValue value;
    // A failed read becomes an empty string, which the loaders treat as zero stored entries, so an
    // absent value simply leaves the table defaults.
    if (platform::GetRegistry().GetValue(RegRoot::CurrentUser, key, name, value) != platform::regerr::kSuccess)
        return {};
    return std::move(value.data);
}

bool Store(const char* key, const std::string& name, const std::string& bytes) {
    const long status = platform::GetRegistry().SetValue(RegRoot::CurrentUser, key, name, platform::RegType::Binary,
                                                          bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (status != platform::regerr::kSuccess) {
        platform::LogLine() << "The list choice " << name << " could not be stored: " << platform::RegistryErrorText(status);
        return false;
    }
    return true;
}

// Builds the value from the highest byte down, so the stored order is low byte first on any host:
// 7B 00 00 00 gives 123. The unsigned char cast stops bytes of 0x80 and above from being
// sign-extended into the result. There is no bounds check: the caller must keep i below size / 4.
std::int32_t Int32At(const std::string& bytes, std::size_t i) {
    std::uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[i * 4 + static_cast<std::size_t>(b)]);
    return static_cast<std::int32_t>(v);
}

// The inverse of Int32At. Shifting the unsigned copy lets negative values split cleanly: -5
// becomes FB FF FF FF.
void PutInt32(std::string& bytes, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}

}  // namespace

std::vector<ListColumnDef> LoadColumnSetup(std::string_view listName, std::vector<ListColumnDef> columns,
                                           bool exactFit) {
    if (listName.empty()) return columns;
    std::string shown = StoredBytes(kExtListCtrlKey, ValueName(listName, "_SHOW_COLUMNS"));
    // Flags and widths are checked separately, so one may be dropped while the other still
    // applies.
    if (exactFit && shown.size() != columns.size()) shown.clear();
    const std::size_t flags = std::min(shown.size(), columns.size());
    for (std::size_t i = 0; i < flags; ++i) columns[i].shown = shown[i] != 0;
    std::string widths = StoredBytes(kExtListCtrlKey, ValueName(listName, "_COLUMN_WIDTHS"));
    if (exactFit && widths.size() != columns.size() * 4) widths.clear();
    // The division drops a trailing partial int: 9 bytes yield two widths, which keeps Int32At
    // within the string.
    const std::size_t count = std::min(widths.size() / 4, columns.size());
    for (std::size_t i = 0; i < count; ++i) columns[i].width = std::clamp(Int32At(widths, i), 0, kMaxStoredColumnWidth);
    return columns;
}

bool SaveColumnSetup(std::string_view listName, const std::vector<ListColumnDef>& columns) {
    if (listName.empty()) return false;
    std::string shown;
    std::string widths;
    for (const ListColumnDef& c : columns) {
        shown.push_back(c.shown ? 1 : 0);
        PutInt32(widths, c.width);
    }
    // Both writes are tried before the results are combined, so false can also mean that one of
    // the two values was stored.
    const bool a = Store(kExtListCtrlKey, ValueName(listName, "_SHOW_COLUMNS"), shown);
    const bool b = Store(kExtListCtrlKey, ValueName(listName, "_COLUMN_WIDTHS"), widths);
    return a && b;
}

bool DeleteColumnWidths(std::string_view listName) {
    if (listName.empty()) return false;
    return platform::GetRegistry().DeleteValue(RegRoot::CurrentUser, kExtListCtrlKey,
                                               ValueName(listName, "_COLUMN_WIDTHS")) == platform::regerr::kSuccess;
}

std::vector<ListRowDef> LoadRowSetup(std::string_view listName, std::vector<ListRowDef> rows, bool longerIgnored) {
    if (listName.empty()) return rows;
    std::string shown = StoredBytes(kRowChooserKey, ValueName(listName, "_SHOW_ROWS"));
    if (longerIgnored && shown.size() > rows.size()) shown.clear();
    const std::size_t count = std::min(shown.size(), rows.size());
    for (std::size_t i = 0; i < count; ++i) rows[i].shown = shown[i] != 0;
    // Runs after the overlay, so neither a stored 0 nor a hidden default can hide the first row.
    // The check is needed because front() on an empty vector is undefined.
    if (!rows.empty()) rows.front().shown = true;
    return rows;
}

bool SaveRowSetup(std::string_view listName, const std::vector<ListRowDef>& rows) {
    if (listName.empty()) return false;
    std::string shown;
    for (std::size_t i = 0; i < rows.size(); ++i) shown.push_back(i == 0 || rows[i].shown ? 1 : 0);
    return Store(kRowChooserKey, ValueName(listName, "_SHOW_ROWS"), shown);
}

std::vector<ListColumnDef> ShownColumnsInOrder(const std::vector<ListColumnDef>& columns) {
    std::vector<ListColumnDef> shown;
    for (const ListColumnDef& c : columns)
        if (c.shown) shown.push_back(c);
    // Columns with equal positions keep their table order, because the sort is stable.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ListColumnDef& a, const ListColumnDef& b) { return a.position < b.position; });
    return shown;
}

bool ApplyShownFlags(std::vector<ListColumnDef>& columns, const std::vector<bool>& shown) {
    bool changed = false;
    for (std::size_t i = 0; i < columns.size() && i < shown.size(); ++i) {
        changed |= columns[i].shown != shown[i];
        columns[i].shown = shown[i];
    }
    return changed;
}

bool ApplyShownFlags(std::vector<ListRowDef>& rows, const std::vector<bool>& shown, bool keepFirst) {
    bool changed = false;
    for (std::size_t i = 0; i < rows.size() && i < shown.size(); ++i) {
        // Row 0 is compared with the forced value, so unticking an already shown first row reports
        // no change.
        const bool value = (keepFirst && i == 0) || shown[i];
        changed |= rows[i].shown != value;
        rows[i].shown = value;
    }
    return changed;
}

std::vector<HeaderMenuItem> HeaderMenuItems(bool hasRowTable) {
    std::int32_t filter = 0;
    settings::GetProgVal(settings::setting::ORDERSHOWWHICH, &filter, sizeof filter);
    std::vector<HeaderMenuItem> items{{HeaderCommand::ColumnSetup, L"Column Setup"}};
    if (hasRowTable) items.push_back({HeaderCommand::RowSetup, L"Row Setup"});
    items.push_back({HeaderCommand::None, L""});
    // Each entry compares the filter itself, so a stored value outside 0 to 2 leaves all three
    // unchecked.
    items.push_back({HeaderCommand::FilterAll, L"Filter: Show all", filter == 0});
    items.push_back({HeaderCommand::FilterCurrentChart, L"Filter: Show current chart only", filter == 1});
    items.push_back({HeaderCommand::FilterCurrentBase, L"Filter: Show all for current chart base symbol", filter == 2});
    return items;
}

// These numbers must match the ones compared in HeaderMenuItems, or the menu would check a
// different filter from the one its command yields.
int FilterOf(HeaderCommand command) {
    switch (command) {
        case HeaderCommand::FilterAll: return 0;
        case HeaderCommand::FilterCurrentChart: return 1;
        case HeaderCommand::FilterCurrentBase: return 2;
        default: return -1;
    }
}

}  // namespace orva::panel

// The list controls' column and row choices kept in the settings store: they
// survive a restart (a new store opened on the same file), apply to a table
// of another size as far as it reaches, and an oversized stored blob is clamped.
#include "panel/ListChoices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"
#include "testsupport/TempDir.h"

namespace orva::panel {
namespace {

using platform::RegRoot;

// The widths all differ and only Price starts hidden, so a value applied to the wrong column shows
// up in the text from Describe.
std::vector<ListColumnDef> Table() {
    return {{0, 0, 80, 0, true, L"Date", L"", -1},
            {1, 1, 60, 2, true, L"Qty", L"", -1},
            {2, 2, 70, 2, false, L"Price", L"", -1},
            {3, 3, 90, 1, true, L"Note", L"", -1}};
}

// Writes one token per column in table order, the sign for shown or hidden and then the width.
// Each token ends in a space, so expected strings need the trailing one too.
std::string Describe(const std::vector<ListColumnDef>& columns) {
    std::string out;
    for (const ListColumnDef& c : columns) out += (c.shown ? "+" : "-") + std::to_string(c.width) + " ";
    return out;
}

// Writes bytes without going through the save functions, so tests can store lengths that saving
// this table would not produce. A failed ASSERT_EQ returns from this helper only; the calling test
// runs on, marked as failed.
void StoreRaw(const char* key, const std::string& name, const std::string& bytes) {
    ASSERT_EQ(platform::GetRegistry().SetValue(RegRoot::CurrentUser, key, name, platform::RegType::Binary, bytes.data(),
                                               static_cast<std::uint32_t>(bytes.size())),
              0);
}

// Repeats the low-byte-first layout of PutInt32 on its own, so the load tests check the stored
// format and not merely that saving and loading agree.
std::string Ints(std::initializer_list<std::int32_t> values) {
    std::string bytes;
    for (std::int32_t v : values)
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF));
    return bytes;
}

TEST(ListChoices, ColumnAndRowChoicesSurviveARestart) {
    orva::test::TempDir dir;
    const auto file = dir / "registry.db";
    {
        // The inner block limits the life of the first store: it is destroyed before the same file
        // is opened again, so what is read later has to come from the file.
        auto store = platform::SqliteRegistry::Open(file);
        ASSERT_TRUE(store);
        platform::Registry* previous = platform::SetRegistry(store.get());
        std::vector<ListColumnDef> columns = Table();
        columns[0].shown = false;
        columns[2].shown = true;
        columns[3].width = 123;
        EXPECT_TRUE(SaveColumnSetup("ACCOUNTING_LEDGER_2", columns));
        std::vector<ListRowDef> rows{{0, true, L"Balance", L""}, {1, true, L"Equity", L""}, {2, true, L"P/L", L""}};
        rows[0].shown = false;  // the first row is always kept shown
        rows[2].shown = false;
        EXPECT_TRUE(SaveRowSetup("STATS_TABLE", rows));
        // The previous registry goes back in before the block ends, since the store handed over as
        // a raw pointer is destroyed there.
        platform::SetRegistry(previous);
    }
    auto store = platform::SqliteRegistry::Open(file);
    ASSERT_TRUE(store);
    platform::Registry* previous = platform::SetRegistry(store.get());
    // The table passed in is a fresh one, so every difference comes from the store: Date hidden,
    // Price shown and Note at 123.
    EXPECT_EQ(Describe(LoadColumnSetup("ACCOUNTING_LEDGER_2", Table())), "-80 +60 +70 +123 ");
    EXPECT_EQ(Describe(LoadColumnSetup("ACCOUNTING_LEDGER_1", Table())), "+80 +60 -70 +90 ") << "another list keeps its table";
    // Equity is hidden in this table but was saved as shown, and P/L the other way round, so both
    // results prove that the stored flags win over the defaults.
    const std::vector<ListRowDef> rows =
        LoadRowSetup("STATS_TABLE", {{0, true, L"Balance", L""}, {1, false, L"Equity", L""}, {2, true, L"P/L", L""}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].shown);
    EXPECT_TRUE(rows[1].shown);
    EXPECT_FALSE(rows[2].shown);
    platform::SetRegistry(previous);
}

TEST(ListChoices, StoredValuesOfAnotherSizeApplyAsFarAsTheTableReaches) {
    struct Case {
        const char* name;
        std::string shown;   // "<name>_SHOW_COLUMNS"; empty: not stored
        std::string widths;  // "<name>_COLUMN_WIDTHS"; empty: not stored
        const char* expected;
    };
    // The flag strings carry an explicit length because they contain zero bytes, which would
    // otherwise end them. In the shorter case two flags and one width are stored: Date becomes
    // hidden at 11, Qty is shown but keeps its 60, and the last two columns stay as in the table.
    // In the oversized case each width reads as 0x7F7F7F7F, which is cut to 4000.
    const std::vector<Case> cases{
        {"nothing stored", "", "", "+80 +60 -70 +90 "},
        {"shorter: the rest keep the table", std::string("\0\1", 2), Ints({11}), "-11 +60 -70 +90 "},
        {"longer: columns the list lacks are ignored", std::string("\1\0\1\0\1\1\1", 7),
         Ints({1, 2, 3, 4, 5, 6, 7}), "+1 -2 +3 -4 "},
        {"an odd byte count of widths reads whole ints only", "", Ints({33, 44}) + "\x05", "+33 +44 -70 +90 "},
        {"widths are kept within 0 and the most a column may be", "", Ints({-5, 1 << 30, 4000, 4001}),
         "+0 +4000 -4000 +4000 "},
        {"an oversized blob is clamped to the table", std::string(100000, '\0'), std::string(400000, '\x7f'),
         "-4000 -4000 -4000 -4000 "},
    };
    for (const Case& c : cases) {
        // Each case gets its own registry. All of them use the list name "L", so a shared one
        // would let values of an earlier case show through where a later case stores nothing.
        platform::ScopedMemoryRegistry registry;
        if (!c.shown.empty()) StoreRaw(kExtListCtrlKey, "L_SHOW_COLUMNS", c.shown);
        if (!c.widths.empty()) StoreRaw(kExtListCtrlKey, "L_COLUMN_WIDTHS", c.widths);
        EXPECT_EQ(Describe(LoadColumnSetup("L", Table())), c.expected) << c.name;
    }
}

TEST(ListChoices, RowChoicesOfAnotherSize) {
    platform::ScopedMemoryRegistry registry;
    // Six entries meet three rows with longerIgnored left at false, so the first three, 0 0 1, are
    // applied and the rest ignored. Row 0 is then forced back to shown, which leaves shown,
    // hidden, shown.
    StoreRaw(kRowChooserKey, "R_SHOW_ROWS", std::string("\0\0\1\0\0\0", 6));
    const std::vector<ListRowDef> rows = LoadRowSetup("R", {{0, true, L"a", L""}, {1, true, L"b", L""}, {2, false, L"c", L""}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].shown) << "the first row is always shown";
    EXPECT_FALSE(rows[1].shown);
    EXPECT_TRUE(rows[2].shown);
}

TEST(ListChoices, DeletingTheWidthsBringsBackTheTableWidths) {
    platform::ScopedMemoryRegistry registry;
    std::vector<ListColumnDef> columns = Table();
    for (ListColumnDef& c : columns) c.width = 5;
    ASSERT_TRUE(SaveColumnSetup("W", columns));
    // Price keeps its minus sign, because only the widths were changed before saving.
    EXPECT_EQ(Describe(LoadColumnSetup("W", Table())), "+5 +5 -5 +5 ");
    // Only the widths value is removed. The stored flags remain, but they equal the table's, so
    // the next load matches the plain table.
    EXPECT_TRUE(DeleteColumnWidths("W"));
    EXPECT_EQ(Describe(LoadColumnSetup("W", Table())), "+80 +60 -70 +90 ");
    EXPECT_FALSE(SaveColumnSetup("", columns)) << "a list without a name keeps nothing";
}

TEST(ListChoices, ShownColumnsInDisplayOrder) {
    std::vector<ListColumnDef> columns = Table();
    // Date and Note swap places and Price is hidden, so sorting by position gives ids 3, 1, 0.
    columns[0].position = 3;
    columns[3].position = 0;
    std::string order;
    for (const ListColumnDef& c : ShownColumnsInOrder(columns)) order += std::to_string(c.id);
    EXPECT_EQ(order, "310");
}

}  // namespace
}  // namespace orva::panel

namespace orva::panel {
namespace {

TEST(ListChoices, ChooserFlagsReportAChange) {
    std::vector<ListColumnDef> columns = Table();
    EXPECT_FALSE(ApplyShownFlags(columns, {true, true, false, true})) << "the same choice changes nothing";
    // Two flags for four columns: Qty changes, while Price and Note lie beyond the choice and are
    // left alone.
    EXPECT_TRUE(ApplyShownFlags(columns, {true, false}));
    EXPECT_EQ(Describe(columns), "+80 -60 -70 +90 ") << "flags beyond the choice stay";
    std::vector<ListRowDef> rows{{0, true, L"a", L""}, {1, true, L"b", L""}};
    // keepFirst defaults to true, so the false for row 0 is read as true and both rows already
    // match.
    EXPECT_FALSE(ApplyShownFlags(rows, {false, true})) << "the first row stays shown";
    EXPECT_TRUE(rows[0].shown);
    EXPECT_TRUE(ApplyShownFlags(rows, {true, false}));
    EXPECT_FALSE(rows[1].shown);
}

TEST(ListChoices, HeaderMenuMarksTheStoredFilter) {
    struct Case {
        const char* name;
        std::int32_t stored;
        bool rows;
        const char* expected;  // texts, "*" before the checked one, "-" the separator
    };
    const Case cases[] = {
        {"filter 0", 0, false,
         "Column Setup|-|*Filter: Show all|Filter: Show current chart only|Filter: Show all for current chart base symbol|"},
        {"filter 1 with a row table", 1, true,
         "Column Setup|Row Setup|-|Filter: Show all|*Filter: Show current chart only|Filter: Show all for current chart base "
         "symbol|"},
        {"filter 2", 2, false,
         "Column Setup|-|Filter: Show all|Filter: Show current chart only|*Filter: Show all for current chart base symbol|"},
        {"an unknown value marks none", 7, false,
         "Column Setup|-|Filter: Show all|Filter: Show current chart only|Filter: Show all for current chart base symbol|"},
    };
    for (const Case& c : cases) {
        platform::ScopedMemoryRegistry registry;
        // Stores the filter under the same id and with the same four-byte size that
        // HeaderMenuItems reads.
        settings::SetProgVal(settings::setting::ORDERSHOWWHICH, &c.stored, sizeof c.stored);
        std::string text;
        for (const HeaderMenuItem& item : HeaderMenuItems(c.rows)) {
            if (item.command == HeaderCommand::None) {
                text += "-|";
                continue;
            }
            // Copying wide characters one by one into a narrow string works here because the menu
            // texts are plain ASCII.
            text += std::string(item.checked ? "*" : "") + std::string(item.text.begin(), item.text.end()) + "|";
        }
        EXPECT_EQ(text, c.expected) << c.name;
    }
    EXPECT_EQ(FilterOf(HeaderCommand::FilterAll), 0);
    EXPECT_EQ(FilterOf(HeaderCommand::FilterCurrentChart), 1);
    EXPECT_EQ(FilterOf(HeaderCommand::FilterCurrentBase), 2);
    EXPECT_EQ(FilterOf(HeaderCommand::ColumnSetup), -1);
}

}  // namespace
}  // namespace orva::panel

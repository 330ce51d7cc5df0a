// The shell's small dialogs without their windows: the Hedger or Speculator
// answers and what OK stores, the meeting address of live support, the Quick
// Start window's "Don't Show Again" and the About box's version text.
#include "app/StartupDialogs.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/SettingIds.h"

namespace orva::app {
namespace {

namespace startup_setting = orva::settings::setting;

// No case stores -1, so a setting that was not written shows up as a mismatch.
std::int32_t StartupDialogsReadInt(int id, std::int32_t fallback = -1) {
    std::int32_t v = fallback;
    orva::settings::GetProgVal(id, &v, sizeof v);
    return v;
}
int StartupDialogsReadByte(int id) {
    // 0xEE is neither 0 nor 1, the bytes stored here, so an unset byte cannot pass for either.
    std::uint8_t v = 0xEE;
    orva::settings::GetProgVal(id, &v, sizeof v);
    return v;
}
void StartupDialogsWriteInt(int id, std::int32_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }
void StartupDialogsWriteByte(int id, std::uint8_t v) { orva::settings::SetProgVal(id, &v, sizeof v); }

TEST(HedgingGroups, EachGroupHasItsBitAndCheckBox) {
    // The insert fails for an id seen before. Eight different ids within 1000 to 1007 mean that
    // each box in the range belongs to exactly one group.
    std::set<int> boxes;
    int bit = 0;
    for (const HedgingGroup& g : HedgingGroups()) {
        // Compares with the count before it is raised, so the rows must come in bit order from 0.
        // After the loop the variable holds the number of rows.
        EXPECT_EQ(g.bit, bit++) << g.name;
        EXPECT_TRUE(boxes.insert(g.checkBox).second) << g.name;
        EXPECT_GE(g.checkBox, 1000) << g.name;
        EXPECT_LE(g.checkBox, 1007) << g.name;
    }
    EXPECT_EQ(bit, kHedgingGroupCount);
    struct Case {
        const char* name;
        std::vector<const char*> checked;
        std::uint32_t packed;
    };
    // The expected numbers are sums of the groups' bits: 72 is 8 for Grains plus 64 for Metals,
    // 128 is Softs at bit 7, and 255 is all eight.
    const Case cases[] = {
        {"none", {}, 0},
        {"Grains and Metals", {"Grains", "Metals"}, 72},
        {"Currencies alone", {"Currencies"}, 1},
        {"Softs alone", {"Softs"}, 128},
        {"every group",
         {"Currencies", "Energies", "Financials", "Grains", "Indices", "Livestock", "Metals", "Softs"},
         255},
    };
    for (const Case& c : cases) {
        // Flags are looked up by group name and set at that row's bit, so the expected number
        // checks the table and the packing together.
        HedgingGroupFlags flags{};
        for (const char* name : c.checked)
            for (const HedgingGroup& g : HedgingGroups())
                if (std::string(g.name) == name) flags[g.bit] = true;
        EXPECT_EQ(PackHedgingGroups(flags), c.packed) << c.name;
        EXPECT_EQ(UnpackHedgingGroups(c.packed), flags) << c.name;
    }
    // Every bit is set except the lowest eight, so no flag may come out true.
    EXPECT_EQ(UnpackHedgingGroups(0xFFFFFF00u), HedgingGroupFlags{}) << "bits past the eight groups mean nothing";
}

class HedgerChoiceTest : public ::testing::Test {
protected:
    // A new one comes with each test, which is why the first check below can expect that no
    // answers are stored.
    orva::platform::ScopedMemoryRegistry registry_;
};

TEST_F(HedgerChoiceTest, TheDialogStartsFromTheStoredAnswers) {
    EXPECT_EQ(LoadHedgerChoice(), HedgerChoice{}) << "nothing stored: a speculator, sell side, no groups";
    // The settings are written directly and not through StoreHedgerChoice, so that loading is
    // checked on its own.
    StartupDialogsWriteByte(startup_setting::IS_HEDGING_ENABLED, 1);
    StartupDialogsWriteInt(startup_setting::HEDGING_SIDE, 1);
    StartupDialogsWriteInt(startup_setting::HEDGING_GROUPS, 72);
    const HedgerChoice loaded = LoadHedgerChoice();
    EXPECT_TRUE(loaded.hedger);
    EXPECT_EQ(loaded.side, 1);
    EXPECT_EQ(PackHedgingGroups(loaded.groups), 72u);
}

TEST_F(HedgerChoiceTest, OkStoresAHedgersAnswersAndOnlyTheActivityOfASpeculator) {
    struct Case {
        const char* name;
        HedgerChoice choice;
        int hedging;        ///< "IS_HEDGING_ENABLED" afterwards
        int filledOrders;   ///< "HIDE_FILLED_ORDERS" afterwards
        int lastBook;       ///< "Last_Book" afterwards
        int side;           ///< "HEDGING_SIDE" afterwards
        int groups;         ///< "HEDGING_GROUPS" afterwards
    };
    // The last five numbers of a row are the settings expected afterwards, in the order of the
    // fields above. The speculator row carries side 1 and all groups in its choice but expects the
    // earlier 9 and 33 to survive.
    const Case cases[] = {
        {"hedger, Grains and Metals, buy side", {true, 1, UnpackHedgingGroups(72)}, 1, 2, 1, 1, 72},
        {"hedger, sell side, no group", {true, 0, {}}, 1, 2, 1, 0, 0},
        // Hedger chosen and then Speculator before OK: only the activity is stored.
        {"speculator", {false, 1, UnpackHedgingGroups(255)}, 0, 1, 0, 9, 33},
    };
    for (const Case& c : cases) {
        // Each case gets its own store, so no value written by the case before can satisfy a
        // check.
        orva::platform::ScopedMemoryRegistry fresh;
        // The starting values are chosen to differ from what OK must write: filled orders go from
        // 1 to 2 and the last book from 0 to 1 for a hedger, and the activity from 1 to 0 for a
        // speculator.
        StartupDialogsWriteByte(startup_setting::IS_HEDGING_ENABLED, 1);
        StartupDialogsWriteInt(startup_setting::HIDE_FILLED_ORDERS, 1);
        StartupDialogsWriteByte(startup_setting::Last_Book, 0);
        StartupDialogsWriteInt(startup_setting::HEDGING_SIDE, 9);
        StartupDialogsWriteInt(startup_setting::HEDGING_GROUPS, 33);
        StoreHedgerChoice(c.choice);
        EXPECT_EQ(StartupDialogsReadByte(startup_setting::IS_HEDGING_ENABLED), c.hedging) << c.name;
        EXPECT_EQ(StartupDialogsReadInt(startup_setting::HIDE_FILLED_ORDERS), c.filledOrders) << c.name;
        EXPECT_EQ(StartupDialogsReadByte(startup_setting::Last_Book), c.lastBook) << c.name;
        EXPECT_EQ(StartupDialogsReadInt(startup_setting::HEDGING_SIDE), c.side) << c.name;
        EXPECT_EQ(StartupDialogsReadInt(startup_setting::HEDGING_GROUPS), c.groups) << c.name;
    }
}

TEST(MeetingJoinAddress, OnlyTheDigitsOfTheTypedIdGoIntoTheAddress) {
    struct Case {
        const char* name;
        const char* typed;
        std::optional<std::string> address;
    };
    const std::string join = kLiveSupportJoin;
    // The accepted rows differ only in separators, which vanish: "123 - 456 - 789" joins as
    // 123456789. One character that is neither digit, space nor hyphen refuses the whole id and is
    // not just dropped, so "123?x=1" does not become 1231.
    const Case cases[] = {
        {"three groups, hyphen and space", "123- 456- 789", join + "123456789"},
        {"three groups, spaced hyphens", "123 - 456 - 789", join + "123456789"},
        {"digits alone", "987654321", join + "987654321"},
        {"leading and trailing blanks", "  42 ", join + "42"},
        {"empty", "", std::nullopt},
        {"only separators", " - -", std::nullopt},
        {"a letter", "12a45", std::nullopt},
        {"an address part", "1/../x", std::nullopt},
        {"a query", "123?x=1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MeetingJoinAddress(c.typed), c.address) << c.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(join.rfind("https://", 0), 0u) << "the service is reached over HTTPS";
}

TEST(QuickStart, ClosingStoresWhetherItOpensAtTheNextStart) {
    struct Case {
        const char* name;
        bool dontShowAgain;
        int stored;
    };
    const Case cases[] = {{"Don't Show Again checked", true, 0}, {"unchecked", false, 1}};
    for (const Case& c : cases) {
        orva::platform::ScopedMemoryRegistry registry;
        // The opposite of the expected value is stored first, so the check passes only if closing
        // really writes the setting.
        StartupDialogsWriteByte(startup_setting::VIDEO_SHOW, c.dontShowAgain ? 1 : 0);
        CloseQuickStart(c.dontShowAgain);
        EXPECT_EQ(StartupDialogsReadByte(startup_setting::VIDEO_SHOW), c.stored) << c.name;
    }
}

TEST(ScaledPictureHeight, ThePictureKeepsItsShapeAtTheDialogsWidth) {
    struct Case {
        const char* name;
        int width, height, target, expected;
    };
    // The truncated rows come from 100 * 451 / 300 = 150.33 and 75 * 300 / 400 = 56.25. A picture
    // width of 0 has to be caught before the division.
    const Case cases[] = {
        {"same width", 360, 60, 360, 60},       {"twice as wide", 360, 60, 720, 120},
        {"truncated", 300, 100, 451, 150},      {"narrower", 400, 75, 300, 56},
        {"no picture width", 0, 60, 360, 0},    {"no target width", 360, 60, 0, 0},
        {"large sizes", 40000, 30000, 60000, 45000},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaledPictureHeight(c.width, c.height, c.target), c.expected) << c.name;
}

TEST(AboutVersionText, OneLinePerFileWithoutAnEmptyLineAtTheEnd) {
    struct Case {
        const char* name;
        std::vector<FileVersion> files;
        std::string lines;
        std::string about;
    };
    // The line breaks are written out because they are part of the result: the list ends with one,
    // and the About text drops that one and adds its own. With no file only the heading and the
    // closing break remain.
    const Case cases[] = {
        {"one file", {{"QVN5", "5.0.0.1"}}, "QVN5 v5.0.0.1\r\n", "\r\nVersion: QVN5 v5.0.0.1\r\n"},
        {"two files",
         {{"QVN5", "5.0.0.1"}, {"QVN5Updater", "1.2.3.4"}},
         "QVN5 v5.0.0.1\r\nQVN5Updater v1.2.3.4\r\n",
         "\r\nVersion: QVN5 v5.0.0.1\r\nQVN5Updater v1.2.3.4\r\n"},
        {"no file", {}, "", "\r\nVersion: \r\n"},
    };
    // Both texts are made from the same files, as the About text is built on the list of lines.
    for (const Case& c : cases) {
        EXPECT_EQ(FileVersionLines(c.files), c.lines) << c.name;
        EXPECT_EQ(AboutVersionText(c.files), c.about) << c.name;
    }
}

}  // namespace
}  // namespace orva::app

/*
 * Guards the table that maps setting ids to stored value names. Fixed samples check the lookup in
 * both directions of failure and success, a walk over the rows checks that names are distinct and
 * well formed, and the last test reads the constants header as text and matches it with the table.
 * A renamed value would lose users' saved preferences, so a failing sample calls for restoring the
 * name rather than editing the expectation.
 */
#include "settings/SettingNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "settings/SettingIds.h"
#include "testsupport/TestData.h"

namespace orva::settings {
namespace {

TEST(SettingNames, NamesOfIds) {
    struct Case {
        int id;
        const wchar_t* name;
    } cases[] = {
        {0, L"CHARTS_SORT"},
        {96, L"SHOW_KELDOR"},
        {167, L"Last_Book"},
        {168, L"Path_Last_Book"},
        {184, L"CCI_DispAs"},
        {249, L"Column DATE"},
        {413, L"THRESH_PV_ATR"},
        {489, L"THRESH_PV_ROC"},
        {1209, L"COLOR_SEAS3"},
        {2031, L"TOOL_PREFS_RaffRegressionChannel"},
        {2254, L"FONT_TEXTBOX"},
        {3275, L"PER_SSTOCH"},
        {3406, L"VCR_SPEED_PLAY"},
        {4350, L"MARKER_DMI"},
        {4365, L"MARKER_COT"},
        // Ids without a row share one name.
        {1, L"BAD_KEY_DELETE"},
        {2255, L"BAD_KEY_DELETE"},
        {3274, L"BAD_KEY_DELETE"},
        {3407, L"BAD_KEY_DELETE"},
        {4349, L"BAD_KEY_DELETE"},
        {4360, L"BAD_KEY_DELETE"},
        {4361, L"BAD_KEY_DELETE"},
        {4366, L"BAD_KEY_DELETE"},
        {-1, L"BAD_KEY_DELETE"},
        {INT_MIN, L"BAD_KEY_DELETE"},
        {INT_MAX, L"BAD_KEY_DELETE"},
    };
    // The samples sit on both sides of gaps in the numbering, such as 2254 and 2255 or 3406 and
    // 3407, and the integer limits check that extreme ids are handled as unknown ones.
    for (const Case& c : cases) EXPECT_EQ(GetProgValName(c.id), c.name) << "id " << c.id;
}

TEST(SettingNames, EveryNameIsItsOwnEvenIgnoringLetterCase) {
    std::set<std::string> seen;
    for (const SettingInfo& row : AllSettings()) {
        std::string folded;
        for (char c : std::string(row.name)) {
            // The cast matters because isalnum and tolower are undefined for negative char values.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ') << row.name;
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // Registry value names ignore letter case, so two names that differ only in case would
        // share one stored value. The set holds lower-case forms, and insert reports false for a
        // repeat.
        EXPECT_TRUE(seen.insert(folded).second) << "shared name " << row.name;
        // A row with this name could not be told from an id that has no row.
        EXPECT_NE(std::string(row.name), kBadKeyName);
        EXPECT_GE(row.count, 1);
    }
    EXPECT_EQ(seen.size(), 928u);
}

TEST(SettingNames, KindsAndConstants) {
    const SettingInfo* row = FindSetting(setting::THRESH_LOG_CCI);
    // Stops the test here if the row is missing, before the pointer is used.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->kind, SettingKind::Pen);
    EXPECT_EQ(row->count, 4);
    EXPECT_EQ(FindSetting(setting::USERS_ANSWERS)->count, 255);
    EXPECT_EQ(FindSetting(setting::SHOW_INDICATORS)->count, 93);
    EXPECT_EQ(FindSetting(setting::S123_STRING_CD)->kind, SettingKind::Text);
    EXPECT_EQ(FindSetting(setting::Column_OBV)->id, 744);
    EXPECT_EQ(FindSetting(setting::OPTION_SELL_OUTLINE)->kind, SettingKind::Colour);
    // A row of kind None still has a name and is found, unlike id 4360 below, which has no row and
    // yields nullptr.
    EXPECT_EQ(FindSetting(setting::TICK_HILITE_TYPE)->kind, SettingKind::None);
    EXPECT_EQ(FindSetting(4360), nullptr);
}

// The named constants of SettingIds.h and the table are one list: every row
// has its constant (the name with characters a name cannot hold as "_", an
// "S" before a leading digit) holding its id, and no constant stands alone.
TEST(SettingNames, EveryIdHasItsNamedConstant) {
    std::ifstream in(orva::test::SourcePath("settings/SettingIds.h"));
    ASSERT_TRUE(in) << "settings/SettingIds.h not found";
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::map<std::string, int> constants;
    // Matches the literal spelling of a declaration, single spaces included, and captures name and
    // value. A constant written in another form would not be collected.
    const std::regex line(R"(constexpr int (\w+) = (-?\d+);)");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), line); it != std::sregex_iterator(); ++it)
        constants[(*it)[1].str()] = std::stoi((*it)[2].str());

    std::size_t named = 0;
    for (const SettingInfo& row : AllSettings()) {
        std::string constant;
        for (const char c : std::string(row.name))
            constant += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_';
        if (!constant.empty() && std::isdigit(static_cast<unsigned char>(constant[0]))) constant = "S" + constant;
        const auto found = constants.find(constant);
        if (found == constants.end()) {
            // Continuing after the failure lets one run report all missing constants.
            ADD_FAILURE() << "no constant " << constant << " for id " << row.id << " (" << row.name << ")";
            continue;
        }
        EXPECT_EQ(found->second, row.id) << constant;
        ++named;
    }
    // Rows were matched to constants above; equal counts close the other direction, since a
    // leftover constant would make the map larger.
    EXPECT_EQ(named, constants.size()) << "SettingIds.h holds constants without a row of the table";
}

}  // namespace
}  // namespace orva::settings

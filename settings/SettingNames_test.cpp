#include "settings/SettingNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "settings/SettingIds.h"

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
    for (const Case& c : cases) EXPECT_EQ(GetProgValName(c.id), c.name) << "id " << c.id;
}

TEST(SettingNames, EveryNameIsItsOwnEvenIgnoringLetterCase) {
    std::set<std::string> seen;
    for (const SettingInfo& row : AllSettings()) {
        std::string folded;
        for (char c : std::string(row.name)) {
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ') << row.name;
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(seen.insert(folded).second) << "shared name " << row.name;
        EXPECT_NE(std::string(row.name), kBadKeyName);
        EXPECT_GE(row.count, 1);
    }
    EXPECT_EQ(seen.size(), 928u);
}

TEST(SettingNames, KindsAndConstants) {
    const SettingInfo* row = FindSetting(setting::THRESH_LOG_CCI);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->kind, SettingKind::Pen);
    EXPECT_EQ(row->count, 4);
    EXPECT_EQ(FindSetting(setting::USERS_ANSWERS)->count, 255);
    EXPECT_EQ(FindSetting(setting::SHOW_INDICATORS)->count, 93);
    EXPECT_EQ(FindSetting(setting::S123_STRING_CD)->kind, SettingKind::Text);
    EXPECT_EQ(FindSetting(setting::Column_OBV)->id, 744);
    EXPECT_EQ(FindSetting(setting::OPTION_SELL_OUTLINE)->kind, SettingKind::Colour);
    EXPECT_EQ(FindSetting(setting::TICK_HILITE_TYPE)->kind, SettingKind::None);
    EXPECT_EQ(FindSetting(4360), nullptr);
}

}  // namespace
}  // namespace orva::settings

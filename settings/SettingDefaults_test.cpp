/*
 * Reads factory defaults through GetProgDefault and compares the bytes left in the caller's buffer
 * with fixed expectations. Default fills that buffer with a marker byte first, so a written zero
 * can be told from an untouched byte; As and PenAt then decode values at a byte offset. The
 * earlier tests pin chosen ids by kind and requested size, while the last one walks the settings
 * table and holds it against the defaults. The time test depends on the process time zone, which
 * TzGuard changes and puts back.
 */
#include "settings/SettingDefaults.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "settings/ProgSettings.h"

namespace orva::settings {
namespace {

// The default of `id` read into `size` bytes that held 0xAA before.
std::vector<std::uint8_t> Default(int id, int size) {
    // With this marker the MARKER_RSI check can prove that nothing was written: all eight bytes
    // still read 0xAA, which a zero-filled buffer could not show.
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(size), 0xAA);
    EXPECT_EQ(GetProgDefault(id, buf.data(), size), 0);
    return buf;
}

template <typename T>
T As(const std::vector<std::uint8_t>& bytes, std::size_t offset = 0) {
    // Copying avoids a misaligned read, since offset can be any byte position. The caller must
    // keep offset + sizeof(T) within the buffer.
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

LogPen PenAt(const std::vector<std::uint8_t>& bytes, std::size_t offset = 0) {
    return LoadPen(bytes.data() + offset);
}

// Indexing the first problem is valid because the message is evaluated only after the check
// failed, when the list has an entry.
TEST(SettingDefaults, TheTableIsSound) { EXPECT_TRUE(DefaultTableProblems().empty()) << DefaultTableProblems()[0]; }

TEST(SettingDefaults, IntegerDefaults) {
    struct Case {
        const char* name;
        int id;
        std::int32_t value;
    } cases[] = {
        {"PER_RSI", setting::PER_RSI, 14},
        {"PER_MACD1", setting::PER_MACD1, 12},
        {"PER_MACD2", setting::PER_MACD2, 26},
        {"PER_MACDT", setting::PER_MACDT, 9},
        {"PER_MOV_AVG_1", setting::PER_MOV_AVG_1, 5},
        {"PER_MOV_AVG_4", setting::PER_MOV_AVG_4, 30},
        {"PER_MOV_AVG_6", setting::PER_MOV_AVG_6, 60},
        {"IKH_OFFSET1", setting::IKH_OFFSET1, -26},
        {"ORDER_SHOW_TEXT", setting::ORDER_SHOW_TEXT, 0x923F},
        {"CURRENT_INDICATOR", setting::CURRENT_INDICATOR, 29},
        {"CHARTS_SORT", setting::CHARTS_SORT, 0},
        {"Column DATE", setting::Column_DATE, 1},
        {"Column TIC", setting::Column_TIC, 3},
        {"Column BOLL", setting::Column_BOLL, 4},
        {"Column QZ9", setting::Column_QZ9, 50},
        {"Column OBV", setting::Column_OBV, 58},
        {"COLOR_CHT_BKGRND", setting::COLOR_CHT_BKGRND, 0x000000},
        {"COLOR_TOOL_BK", setting::COLOR_TOOL_BK, 0x90EE90},
        {"OPTION_SELL_OUTLINE", setting::OPTION_SELL_OUTLINE, 0x0000FF},
    };
    // Colours go through the same four-byte read as integers; red sits in the low byte, so
    // 0x0000FF is pure red.
    for (const Case& c : cases) EXPECT_EQ(As<std::int32_t>(Default(c.id, 4)), c.value) << c.name;
}

TEST(SettingDefaults, SwitchesAndReals) {
    struct Case {
        const char* name;
        int id;
        std::uint8_t value;
    } switches[] = {
        {"SHOW_PSAR", setting::SHOW_PSAR, 0},       {"SHOW_BUYSELL_MAST", setting::SHOW_BUYSELL_MAST, 1},
        {"SHOW_MOV_AVG_1", setting::SHOW_MOV_AVG_1, 1}, {"SHOW_MOV_AVG_2", setting::SHOW_MOV_AVG_2, 1},
        {"SHOW_MOV_AVG_3", setting::SHOW_MOV_AVG_3, 0}, {"SHOW_MOV_AVG_6", setting::SHOW_MOV_AVG_6, 0},
        {"Last_Book", setting::Last_Book, 1},       {"COT_RELATIVE_SCALE", setting::COT_RELATIVE_SCALE, 1},
    };
    for (const auto& c : switches) EXPECT_EQ(Default(c.id, 1)[0], c.value) << c.name;
    EXPECT_EQ(As<float>(Default(setting::MULT_KLT, 4)), 2.5f);
    EXPECT_EQ(As<float>(Default(setting::BOLLINGER_DEVIATIONS, 4)), 200.0f);
    EXPECT_EQ(As<double>(Default(setting::KLT_DATRMULT, 8)), 2.5);
    EXPECT_EQ(As<double>(Default(setting::PAT_LR, 8)), 0.5);
}

// 385 is 0x181, so the one-byte read gives 0x81, or 129. In the four-byte read of a switch the
// expected zeros also prove that the tail is written, since the buffer held 0xAA.
TEST(SettingDefaults, WidthRulesNarrowAndWiden) {
    // A 1-byte reader of an int default gets its low byte.
    EXPECT_EQ(Default(setting::TAB_DEF_WID, 1)[0], 385 & 0xFF);
    // A 4-byte reader of a bool default gets it widened with zeros.
    EXPECT_EQ(Default(setting::SHOW_BUYSELL_MAST, 4), (std::vector<std::uint8_t>{1, 0, 0, 0}));
    // USERS_ANSWERS fills whatever room it is given with 1.
    EXPECT_EQ(Default(setting::USERS_ANSWERS, 255), std::vector<std::uint8_t>(255, 1));
    // The setting counts 255 elements, yet 300 bytes are filled: the requested size decides here,
    // not the setting's width.
    EXPECT_EQ(Default(setting::USERS_ANSWERS, 300), std::vector<std::uint8_t>(300, 1));
}

TEST(SettingDefaults, Pens) {
    struct Case {
        const char* name;
        int id;
        LogPen pen;
    } cases[] = {
        {"COLOR_CHT_TICKS", setting::COLOR_CHT_TICKS, {kPenSolid, {1, 1}, 0xFFFFFF}},
        {"PEN_CURSOR_LINE", setting::PEN_CURSOR_LINE, {kPenDot, {2, 2}, 0xED9564}},
        {"IKH_PEN6", setting::IKH_PEN6, {kPenDot, {1, 1}, 0xDEC4B0}},
        {"COLOR_VOI_MACD2", setting::COLOR_VOI_MACD2, {kPenSolid, {1, 1}, 0xCD0000}},
        {"SWTC_BANDS", setting::SWTC_BANDS, {kPenSolid, {1, 1}, 0x00FFFF}},
    };
    // 16 bytes hold one stored pen. Red is the lowest colour byte, so 0xED9564 means red 0x64,
    // green 0x95 and blue 0xED.
    for (const Case& c : cases) EXPECT_EQ(PenAt(Default(c.id, 16)), c.pen) << c.name;
}

TEST(SettingDefaults, ArraysAndThresholdLines) {
    auto indicators = Default(setting::SHOW_INDICATORS, 93);
    for (int i = 0; i < 93; ++i) EXPECT_EQ(indicators[i], i == 29 ? 1 : 0) << i;
    EXPECT_EQ(Default(setting::IKH_SHOW_EACH, 7), (std::vector<std::uint8_t>{1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(Default(setting::THRESH_SHOW_FSTO, 4), (std::vector<std::uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(Default(setting::THRESH_SHOW_RSI, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // 32 bytes are four doubles, so offsets 0, 8 and 16 reach the first three.
    auto cci = Default(setting::THRESH_CCI, 32);
    EXPECT_EQ(As<double>(cci, 0), 100.0);
    EXPECT_EQ(As<double>(cci, 8), -100.0);
    EXPECT_EQ(As<double>(cci, 16), 0.0);
    EXPECT_EQ(As<double>(Default(setting::THRESH_ULT, 32), 8), 30.0);
    auto units = Default(setting::THRESH_PV_CCI, 16);
    EXPECT_EQ(As<std::int32_t>(units, 4), 1);
    EXPECT_EQ(As<std::int32_t>(units, 8), 0);
    EXPECT_EQ(Default(setting::THRESH_PV_ROC, 16), std::vector<std::uint8_t>(16, 0));
    auto logs = Default(setting::THRESH_LOG_SEAS, 64);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PenAt(logs, 16 * i), (LogPen{kPenSolid, {1, 1}, 0xE16941}));
    auto qz9 = Default(setting::QZ9_PENS, 7 * 16);
    // Seven pens of 16 bytes fill 112 bytes; the last, index 6, starts at byte 96.
    EXPECT_EQ(PenAt(qz9, 6 * 16).color, 0x0000FFu);
    auto raff = Default(setting::TOOL_PREFS_RaffRegressionChannel_Lines, 64);
    EXPECT_EQ(PenAt(raff, 16), (LogPen{kPenSolid, {1, 1}, 0xE16941}));
    EXPECT_EQ(PenAt(raff, 32), (LogPen{kPenDash, {2, 2}, 0xE16941}));
    auto exts = Default(setting::TOOL_PREFS_LineExts, 64);
    EXPECT_EQ(As<double>(exts, 56), -1.0);
}

TEST(SettingDefaults, TextsAndDefaultsThatWriteNothing) {
    platform::ScopedLogCapture log;
    // Five characters and their zero fit in ten bytes; the conversion to std::string below relies
    // on that zero to stop.
    auto cd = Default(setting::S123_STRING_CD, 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(cd.data())), "127, ");
    auto cut = Default(setting::S123_STRING_CD, 4);  // cut to size - 1 with its zero
    EXPECT_EQ(cut, (std::vector<std::uint8_t>{'1', '2', '7', 0}));
    // Unlike a fixed-width default, a text is not padded: one zero is written and the bytes behind
    // it keep the marker.
    EXPECT_EQ(Default(setting::STRING_FIB, 3), (std::vector<std::uint8_t>{0, 0xAA, 0xAA}));
    EXPECT_EQ(Default(setting::MARKER_RSI, 8), std::vector<std::uint8_t>(8, 0xAA));
    EXPECT_EQ(Default(setting::TOOL_PATH, 8), std::vector<std::uint8_t>(8, 0xAA));
    // A default that writes nothing differs from a missing one: these ids must stay silent, while
    // those of the next test are logged.
    EXPECT_EQ(log.Text(), "");
    std::wstring text = L"x";
    EXPECT_EQ(GetProgDefaultString(setting::MARKER_RSI, text), 0);
    EXPECT_EQ(text, L"");
    EXPECT_EQ(GetProgDefaultString(setting::S123_STRING_CD, text), 0);
    EXPECT_EQ(text, L"127, ");
}

TEST(SettingDefaults, IdsWithoutADefaultAreLoggedAndLeaveTheBuffer) {
    for (int id : {setting::COLOR_SEAS3, setting::TICK_HILITE_TYPE, 1, 4360, -5}) {
        // A new capture for each id keeps an earlier id's log out of the prefix check.
        platform::ScopedLogCapture log;
        EXPECT_EQ(Default(id, 4), std::vector<std::uint8_t>(4, 0xAA)) << id;
        const std::string text = log.Text();
        // With position 0, rfind matches at the very start or not at all, so this is a prefix
        // test. What is logged between the id and the size is not compared.
        EXPECT_EQ(text.rfind("GetProgDefault(" + std::to_string(id) + ",", 0), 0u) << text;
        EXPECT_NE(text.find(", 4) case " + std::to_string(id) + ", unhandled\r\n"), std::string::npos) << text;
        EXPECT_FALSE(HasProgDefault(id));
    }
}

TEST(SettingDefaults, FontsAndToolBlocks) {
    LogFont font;
    GetProgDefaultLogFont(setting::FONT_CHTSCROLL, font);
    EXPECT_EQ(font.height, 75);
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(font.charSet, 1);
    EXPECT_EQ(font.FaceName(), L"Arial");
    GetProgDefaultLogFont(setting::ORDER_FONT, font);
    EXPECT_EQ(font.weight, 700);
    EXPECT_EQ(font.charSet, 0);

    ToolStyle text;
    EXPECT_EQ(GetProgDefaultToolStyle(setting::TOOL_PREFS_Text, text), 0);
    EXPECT_EQ(text.font.height, 140);
    EXPECT_EQ(text.font.weight, 700);
    EXPECT_EQ(text.font.FaceName(), L"Arial");
    EXPECT_EQ(text.finalWord, 0);
    EXPECT_EQ(text.flags, 0x02000001u);
    EXPECT_EQ(text.fontColor, 0xFFFFFFu);
    EXPECT_EQ(text.background, (LogPen{kPenSolid, {1, 1}, 0x002323}));

    ToolStyle fork;
    GetProgDefaultToolStyle(setting::TOOL_PREFS_PitchFork, fork);
    EXPECT_EQ(fork.background.color, 0x2222B2u);
    EXPECT_EQ(fork.flags, 0x02020000u);
    EXPECT_EQ(fork.flags2, 0x100u);
    EXPECT_EQ(fork.optional, (std::array<std::int32_t, 4>{0, 0xFF00FF, 0, 0}));
    ToolStyle hs;
    GetProgDefaultToolStyle(setting::TOOL_PREFS_HeadShoulder, hs);
    EXPECT_EQ(hs.foreground.width, (Point{0, 1}));
    ToolStyle onetwo;
    GetProgDefaultToolStyle(setting::TOOL_PREFS_OneTwoThree, onetwo);
    EXPECT_EQ(onetwo.optional, (std::array<std::int32_t, 4>{0, 2, 2, 2}));
    EXPECT_EQ(onetwo.flags2, 0xB00u);
}

// Sets TZ for one scope and restores it on exit, so a zone cannot leak into later tests. The
// environment is process-wide, so no other thread may use it or local time meanwhile.
class TzGuard {
public:
    explicit TzGuard(const char* tz) {
        // The old text is copied before TZ is replaced, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // An absent variable is removed again, because an empty TZ is not the same as none; tzset then
    // makes the C library reread it.
    ~TzGuard() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(SettingDefaults, LastUpdateTimeIsEarly1975InTheLocalZone) {
    {
        TzGuard tz("UTC0");
        // 1975 began at 157766400 in universal time; the expected value is 3661 seconds later,
        // 01:01:01 on 1 January.
        EXPECT_EQ(As<std::int64_t>(Default(setting::LASTUPDATEDTIME, 8)), 157770061);
    }
    {
        TzGuard tz("MST7");  // seven hours behind universal time
        // The same wall clock time falls 25200 seconds later in universal time. The default must
        // follow the zone in force at the call, so the guard has to outlive the call.
        EXPECT_EQ(As<std::int64_t>(Default(setting::LASTUPDATEDTIME, 8)), 157770061 + 7 * 3600);
    }
}

// Every named setting with a kind has a default of its kind's width.
TEST(SettingDefaults, EveryRowWithAKindHasADefaultOfItsWidth) {
    platform::ScopedLogCapture log;
    int checked = 0;
    for (const SettingInfo& row : AllSettings()) {
        if (row.kind == SettingKind::None) {
            EXPECT_FALSE(HasProgDefault(row.id)) << row.name;
            continue;
        }
        ASSERT_TRUE(HasProgDefault(row.id)) << row.name;
        if (row.kind == SettingKind::Text) {
            EXPECT_EQ(ProgDefaultWidth(row.id), -1) << row.name;
            continue;
        }
        // An array is as wide as its elements together: four pens give 4 * 16 = 64 bytes.
        const int width = KindWidth(row.kind) * row.count;
        EXPECT_EQ(ProgDefaultWidth(row.id), width) << row.name;
        // Asked with 4 bytes more, the default is followed by zeros (USERS_ANSWERS fills all).
        auto bytes = Default(row.id, width + 4);
        const std::uint8_t behind = row.id == setting::USERS_ANSWERS ? 1 : 0;
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()), std::vector<std::uint8_t>(4, behind))
            << row.name;
        ++checked;
    }
    // The two continue paths leave out 26 of the 928 rows, those of kind None or Text, so 902 are
    // compared. Adding or removing a setting changes this sum.
    EXPECT_EQ(checked, 928 - 2 - 24);
    EXPECT_EQ(log.Text(), "");
}

}  // namespace
}  // namespace orva::settings

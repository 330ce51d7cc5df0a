/*
 * Tests the settings store through its public functions, comparing what they return with the raw
 * bytes left in the registry. Most tests run on an in-memory registry with a fake prompter, so
 * they can plant odd values, make writes fail and count the message boxes. The last test uses a
 * database file instead, to show that a setting outlives the store object that wrote it.
 */
#include "settings/ProgSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Log.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/TempDir.h"

namespace orva::settings {
namespace {

using platform::RegRoot;
namespace regerr = platform::regerr;

// Gives each test its own empty registry and prompter, so no setting or message box carries over
// from one test to the next.
class ProgSettingsTest : public ::testing::Test {
protected:
    // The raw stored bytes of a value name, or "<missing>".
    std::string Stored(const char* name) {
        platform::RegValue v;
        // The marker keeps a value that does not exist apart from one that exists with no bytes,
        // which gives an empty string.
        if (registry_.Get().GetValue(RegRoot::CurrentUser, kUserProfileKey, name, v) != regerr::kSuccess)
            return "<missing>";
        return v.data;
    }
    // Goes around SetProgVal to plant bytes of a chosen length or layout. A failed assertion here
    // leaves only this helper, and the calling test runs on.
    void StoreRaw(const char* name, const std::string& bytes) {
        ASSERT_EQ(registry_->SetValue(RegRoot::CurrentUser, kUserProfileKey, name, platform::RegType::Binary,
                                      bytes.data(), static_cast<std::uint32_t>(bytes.size())),
                  regerr::kSuccess);
    }

    platform::ScopedMemoryRegistry registry_;
    test::FakePrompter prompter_;
};

TEST_F(ProgSettingsTest, NeverWrittenReadsTheDefaultAndWritesNothing) {
    // Starts at a value that is not the default, so the 14 below must have been written by the
    // call.
    std::int32_t period = -1;
    EXPECT_EQ(GetProgVal(setting::PER_RSI, &period, 4), 0);
    EXPECT_EQ(period, 14);
    EXPECT_EQ(registry_->ValueCount(), 0u);
    // Reading opens the key without creating it, so the key is still absent afterwards.
    EXPECT_EQ(registry_->OpenKey(RegRoot::CurrentUser, kUserProfileKey), regerr::kNotFound);
}

TEST_F(ProgSettingsTest, WrittenValuesAreStoredUnderTheirNamesAndReadBack) {
    const std::int32_t period = 21;
    EXPECT_EQ(SetProgVal(setting::PER_RSI, &period, 4), 1);
    // 21 is 0x15, stored low byte first. The explicit length of 4 keeps the zero bytes, which
    // would otherwise end the string.
    EXPECT_EQ(Stored("PER_RSI"), std::string("\x15\0\0\0", 4));
    std::int32_t read = 0;
    EXPECT_EQ(GetProgVal(setting::PER_RSI, &read, 4), 4);
    EXPECT_EQ(read, 21);
}

TEST_F(ProgSettingsTest, AShorterStoredValueIsFollowedByOneZeroByte) {
    StoreRaw("PER_RSI", "\x07");
    // Four different bytes show which ones the read touches: index 0 takes the value, index 1 the
    // zero, and the last two stay as they were.
    std::uint8_t buf[4] = {0xAA, 0xBB, 0xCC, 0xDD};
    EXPECT_EQ(GetProgVal(setting::PER_RSI, buf, 4), 1);
    EXPECT_EQ(buf[0], 0x07);
    EXPECT_EQ(buf[1], 0x00);
    EXPECT_EQ(buf[2], 0xCC);
    EXPECT_EQ(buf[3], 0xDD);
}

TEST_F(ProgSettingsTest, ALongerStoredValueReadsAsTheDefault) {
    LogPen pen{kPenDash, {3, 3}, 0x123456};
    StoredPen stored = StorePen(pen);
    // Stores 16 bytes, so the read into 4 bytes of room below fails and falls back to the default
    // instead of returning a cut value.
    ASSERT_EQ(SetProgVal(setting::COLOR_CHT_TICKS, stored.data(), 16), 1);
    std::uint32_t first = 0xFFFFFFFF;
    EXPECT_EQ(GetProgVal(setting::COLOR_CHT_TICKS, &first, 4), 0);
    EXPECT_EQ(first, kPenSolid);  // the default pen's style, not the stored colour
    StoredPen back{};
    // The failed short read left the stored value intact, and enough room brings it back whole.
    EXPECT_EQ(GetProgVal(setting::COLOR_CHT_TICKS, back.data(), 16), 16);
    EXPECT_EQ(LoadPen(back.data()), pen);
}

TEST_F(ProgSettingsTest, TextsUpToTheRoomReadBackWholeAndLongerOnesAsTheDefault) {
    struct Case {
        const char* name;
        std::size_t length;
        int result;
        bool whole;
    } cases[] = {
        {"8191 bytes", 8191, 8191, true},
        {"8192 bytes, no room for the zero", 8192, 8192, true},
        {"8193 bytes", 8193, 0, false},
    };
    for (const Case& c : cases) {
        // Each q is one byte in UTF-8, so the length in characters is also the stored length. At
        // 8192 GetProgVal adds no zero and the reader's spare byte ends the text; at 8193 the
        // query fails and the empty default is read.
        const std::wstring text(c.length, L'q');
        ASSERT_EQ(SetProgValString(setting::Path_Last_Book, text), 1) << c.name;
        // Old content shows that the text is replaced even when the read falls back to an empty
        // default.
        std::wstring back = L"old";
        EXPECT_EQ(GetProgValString(setting::Path_Last_Book, back), c.result) << c.name;
        EXPECT_EQ(back, c.whole ? text : L"") << c.name;
    }
}

TEST_F(ProgSettingsTest, EmptyAndNonAsciiTexts) {
    ASSERT_EQ(SetProgValString(setting::STRING_FIB, L""), 1);
    EXPECT_EQ(Stored("STRING_FIB"), "");
    std::wstring back = L"x";
    // The value exists but holds no bytes, so the result is 0, the same as for a default.
    EXPECT_EQ(GetProgValString(setting::STRING_FIB, back), 0);
    EXPECT_EQ(back, L"");
    ASSERT_EQ(SetProgValString(setting::Path_Last_Book, L"/home/jürgen/Bücher €.qvn"), 1);
    // The literal is split after \xBC because the c of "cher" is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(Stored("Path_Last_Book"), "/home/j\xC3\xBCrgen/B\xC3\xBC" "cher \xE2\x82\xAC.qvn");
    EXPECT_GT(GetProgValString(setting::Path_Last_Book, back), 0);
    EXPECT_EQ(back, L"/home/jürgen/Bücher €.qvn");
    EXPECT_EQ(GetProgValString(setting::MARKER_RSI, back), 0);  // writes nothing: empty
    EXPECT_EQ(back, L"");
}

TEST_F(ProgSettingsTest, IdsWithoutANameShareOneValue) {
    const std::int32_t a = 5, b = 7;
    ASSERT_EQ(SetProgVal(1, &a, 4), 1);
    // Both ids map to the same value name, so this write replaces the 5 stored under id 1.
    ASSERT_EQ(SetProgVal(2255, &b, 4), 1);
    std::int32_t read = 0;
    EXPECT_EQ(GetProgVal(1, &read, 4), 4);
    EXPECT_EQ(read, 7);
    EXPECT_EQ(Stored("BAD_KEY_DELETE"), std::string("\x07\0\0\0", 4));
}

// Nearly every field is nonzero, so one left at zero in the stored record shows up when the fonts
// are compared.
LogFont SampleFont(const std::wstring& face) {
    LogFont f;
    f.height = -13;
    f.width = 6;
    f.escapement = 900;
    f.orientation = 450;
    f.weight = 700;
    f.italic = 1;
    f.underline = 1;
    f.strikeOut = 0;
    f.charSet = 204;
    f.outPrecision = 3;
    f.clipPrecision = 2;
    f.quality = 5;
    f.pitchAndFamily = 34;
    f.SetFaceName(face);
    return f;
}

TEST_F(ProgSettingsTest, FontsRoundTripAndLongFacesAreCutOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::wstring face;
        std::wstring expected;
    } cases[] = {
        {"Arial", L"Arial", L"Arial"},
        {"accented", L"Linux Libertine Gé", L"Linux Libertine Gé"},
        {"31 wide characters", std::wstring(31, L'a'), std::wstring(31, L'a')},
        {"two-byte letters beyond 31 bytes", std::wstring(20, L'é'), std::wstring(15, L'é')},
        {"three-byte letters", std::wstring(12, L'字'), std::wstring(10, L'字')},
    };
    // The face has room for 31 bytes and a zero. Fifteen two-byte letters take 30 bytes and a
    // sixteenth would need 32, so 15 remain; ten three-byte letters also take 30, so 10 remain.
    for (const Case& c : cases) {
        const LogFont font = SampleFont(c.face);
        ASSERT_EQ(SetProgValLogFont(setting::ORDER_FONT, font), 1) << c.name;
        // The face field starts at byte 28 of the record and is 32 bytes long, so a count of 32
        // would mean its zero is missing.
        EXPECT_LE(strnlen(Stored("ORDER_FONT").c_str() + 28, 32), 31u) << c.name;
        LogFont back;
        EXPECT_EQ(GetProgValLogFont(setting::ORDER_FONT, back), 60) << c.name;
        LogFont expected = SampleFont(c.expected);
        EXPECT_EQ(back, expected) << c.name;
    }
    // The program holds faces longer than a stored one (font names on Linux
    // often are); only the stored forms cut them.
    LogFont f;
    f.SetFaceName(std::wstring(40, L'b'));
    EXPECT_EQ(f.FaceName(), std::wstring(40, L'b'));
    f.SetFaceName(std::wstring(300, L'c'));
    EXPECT_EQ(f.FaceName(), std::wstring(platform::kMaxHeldFaceLength, L'c'));
    ASSERT_EQ(SetProgValLogFont(setting::ORDER_FONT, SampleFont(std::wstring(40, L'b'))), 1);
    LogFont stored;
    GetProgValLogFont(setting::ORDER_FONT, stored);
    EXPECT_EQ(stored.FaceName(), std::wstring(31, L'b'));
}

TEST_F(ProgSettingsTest, AStoredFaceWithoutItsZeroIsBoundedByItsField) {
    std::string raw(60, '\0');
    // The weight sits at byte 16, low byte first: 400 is 0x190, stored as 0x90 and 0x01.
    raw[16] = static_cast<char>(400 & 0xFF);
    raw[17] = static_cast<char>(400 >> 8);
    // Fills the face field to the record's last byte, leaving no zero. Reading still has to stop
    // at the field's end, and it gives 31 letters.
    std::memset(raw.data() + 28, 'A', 32);
    StoreRaw("FONT_TOOLS", raw);
    LogFont back;
    EXPECT_EQ(GetProgValLogFont(setting::FONT_TOOLS, back), 60);
    EXPECT_EQ(back.FaceName(), std::wstring(31, L'A'));
    EXPECT_EQ(back.weight, 400);
}

TEST_F(ProgSettingsTest, ToolStylesRoundTripInTheirStoredLayout) {
    ToolStyle style;
    style.foreground = {kPenDot, {2, 2}, 0x0000FF};
    style.background = {kPenSolid, {1, 1}, 0x00FF00};
    style.font = SampleFont(L"Arial");
    style.fontColor = 0xABCDEF;
    style.flags = 0x02060001;
    style.flags2 = 0x3000F;
    style.optional = {1, -2, 0xFF00FF, 4};
    style.finalWord = 0x5EED;
    ASSERT_EQ(SetProgValToolStyle(setting::TOOL_PREFS_Line, style), 1);
    const std::string raw = Stored("TOOL_PREFS_Line");
    ASSERT_EQ(raw.size(), 124u);
    // Copies four bytes from an offset into a number, which works at any alignment.
    auto word = [&](std::size_t at) {
        std::uint32_t v;
        std::memcpy(&v, raw.data() + at, 4);
        return v;
    };
    // The offsets follow from the sizes: two pens of 16 bytes, the font at 32 with its face at 32
    // + 28 = 60, and the font colour at 60 + 32 = 92. Changing one of them would misread blocks
    // already stored.
    EXPECT_EQ(word(0), kPenDot);
    EXPECT_EQ(word(12), 0x0000FFu);
    EXPECT_EQ(word(28), 0x00FF00u);
    EXPECT_EQ(word(32), static_cast<std::uint32_t>(-13));  // font height
    EXPECT_EQ(raw.substr(60, 6), std::string("Arial\0", 6));
    EXPECT_EQ(word(92), 0xABCDEFu);
    EXPECT_EQ(word(96), 0x02060001u);
    EXPECT_EQ(word(100), 0x3000Fu);
    EXPECT_EQ(word(108), static_cast<std::uint32_t>(-2));
    EXPECT_EQ(word(120), 0x5EEDu);
    ToolStyle back;
    EXPECT_EQ(GetProgValToolStyle(setting::TOOL_PREFS_Line, back), 124);
    EXPECT_EQ(back, style);
}

TEST_F(ProgSettingsTest, AFailedWriteIsLoggedShownAndTriedAnewNextTime) {
    platform::ScopedLogCapture log;
    registry_->FailValueWritesWith(regerr::kIoFailed);
    const std::int32_t period = 9;
    EXPECT_EQ(SetProgVal(setting::PER_RSI, &period, 4), -1);
    ASSERT_EQ(prompter_.Count(), 1u);
    const auto box = prompter_.Asked()[0];
    EXPECT_EQ(box.caption, L"SetProgVal() Error");
    EXPECT_EQ(box.type, platform::kMbOk);
    EXPECT_EQ(box.owner, platform::PromptOwner::None);
    EXPECT_FALSE(box.text.empty());
    const std::string line = log.Text();
    // The logged address differs from run to run, so the text before it and the text after it are
    // checked separately.
    EXPECT_EQ(line.rfind("SetProgVal(3280, ", 0), 0u) << line;
    EXPECT_NE(line.find(", 4) valueName PER_RSI; ErrVal 1016: "), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");

    // A second failure shows a second box, since the store does not remember that it has already
    // reported one.
    EXPECT_EQ(SetProgVal(setting::PER_RSI, &period, 4), -1);
    EXPECT_EQ(prompter_.Count(), 2u);
    // Zero lifts the forced failure, so the next write succeeds and adds no box.
    registry_->FailValueWritesWith(0);
    EXPECT_EQ(SetProgVal(setting::PER_RSI, &period, 4), 1);
    EXPECT_EQ(prompter_.Count(), 2u);
}

TEST_F(ProgSettingsTest, AKeyThatCannotBeCreatedFailsQuietly) {
    platform::ScopedLogCapture log;
    registry_->FailKeyCreationWith(regerr::kAccessDenied);
    const std::int32_t period = 9;
    // SetProgVal returns as soon as the key cannot be created, before the code that logs and shows
    // an error.
    EXPECT_EQ(SetProgVal(setting::PER_RSI, &period, 4), -1);
    EXPECT_EQ(prompter_.Count(), 0u);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(ProgSettingsTest, DeletingTheProfileKeyBringsBackTheDefaults) {
    const std::int32_t period = 30;
    ASSERT_EQ(SetProgVal(setting::PER_RSI, &period, 4), 1);
    // Adds a value in a subkey, so the count of zero below proves that the whole tree was deleted
    // and not just the key's own values.
    ASSERT_EQ(registry_->SetValue(RegRoot::CurrentUser, std::string(kUserProfileKey) + "\\AP", "AP_STRATEGY_1_X",
                                  platform::RegType::Binary, "1", 1),
              regerr::kSuccess);
    EXPECT_TRUE(DeleteProgSettings());
    std::int32_t read = 0;
    EXPECT_EQ(GetProgVal(setting::PER_RSI, &read, 4), 0);
    EXPECT_EQ(read, 14);
    EXPECT_EQ(registry_->ValueCount(), 0u);  // the subkeys went with it
    // The key is already gone, and that still counts as success.
    EXPECT_TRUE(DeleteProgSettings());
}

TEST(ProgSettingsOnDisk, SettingsPersistInTheSqliteStore) {
    test::TempDir dir;
    // The test does not create the cfg folder itself, so opening the store has to cope with its
    // absence.
    const auto file = dir / "cfg" / "registry.db";
    {
        // The inner block destroys this store before the file is opened again, so the text read
        // later must come from disk.
        auto store = platform::SqliteRegistry::Open(file);
        ASSERT_TRUE(store);
        platform::Registry* previous = platform::SetRegistry(store.get());
        EXPECT_EQ(SetProgValString(setting::Path_Last_Book, L"/books/a.qvn"), 1);
        // The previous registry goes back before the store is destroyed, or the global pointer
        // would be left dangling.
        platform::SetRegistry(previous);
    }
    auto store = platform::SqliteRegistry::Open(file);
    ASSERT_TRUE(store);
    platform::Registry* previous = platform::SetRegistry(store.get());
    std::wstring back;
    // The path is 12 bytes long, so the result shows a stored value and not the default, which
    // would give 0.
    EXPECT_EQ(GetProgValString(setting::Path_Last_Book, back), 12);
    EXPECT_EQ(back, L"/books/a.qvn");
    platform::SetRegistry(previous);
}

}  // namespace
}  // namespace orva::settings

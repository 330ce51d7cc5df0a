/*
 * Exercises the registry wrappers, folder lookup and the number and date formatting. Tests that
 * touch the registry, boxes or log use the fixture, which gives each of them an in-memory
 * registry, a prompter that records boxes and a log capture; the formatting tests run without it.
 * Environment variables steer the base folders and the user's locale, and guards put them back
 * when a scope ends. Many checks compare exact log text, so a change to the wording or spacing of
 * a report line shows up here. Cases for a German locale are skipped where it is not installed.
 */
#include "settings/RegistryServices.h"

#include <gtest/gtest.h>

#include <locale>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"

namespace orva::settings {
namespace {

namespace regerr = platform::regerr;
const char* const kKey = "Software\\Velmor Software\\QVN5\\User Profile\\AP";

// Sets an environment variable for one scope and then restores it, or removes it if it was not set
// before. Guards on the same variable may be nested, since they unwind in reverse order. The name
// is kept as a pointer, so pass a literal or something that outlives the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        // Copied into a string before setenv runs, because the pointer from getenv may not stay
        // valid once the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// gtest builds a new fixture for each test, so stored values, box counts and log text do not carry
// over from one test to the next.
class RegistryServicesTest : public ::testing::Test {
protected:
    platform::ScopedMemoryRegistry registry_;
    test::FakePrompter prompter_;
    platform::ScopedLogCapture log_;
};

TEST_F(RegistryServicesTest, AMissingValueIsReportedUnlessQuiet) {
    // Writing another value creates the key, so the read below fails at the query step and not at
    // opening.
    ASSERT_TRUE(SetValToRegistry(kKey, "Other", "x"));
    EXPECT_EQ(GetStringFromRegistry(kKey, "AP_STRATEGY_1_STOP"), "");
    ASSERT_EQ(prompter_.Count(), 1u);
    const auto box = prompter_.Asked()[0];
    // rfind with position 0 finds a match only at the very start, which makes this a prefix test;
    // the error text after the line break is left open.
    EXPECT_EQ(box.text.rfind(L"Software\\Velmor Software\\QVN5\\User Profile\\AP\\AP_STRATEGY_1_STOP\n", 0), 0u);
    EXPECT_EQ(box.caption, kRegistryWarningCaption);
    EXPECT_EQ(box.type & platform::kMbIconMask, platform::kMbIconWarning);
    EXPECT_EQ(box.owner, platform::PromptOwner::None);
    EXPECT_EQ(log_.Text().rfind(std::string("GetStringFromRegistry(") + kKey +
                                    ", AP_STRATEGY_1_STOP, HKEY_CURRENT_USER, false) RegQueryValueEx 2:\r\n",
                                0),
              0u)
        << log_.Text();

    // Emptied so that the quiet reads below can be checked against a log with nothing in it.
    log_.Clear();
    EXPECT_EQ(GetStringFromRegistry(kKey, "AP_STRATEGY_1_STOP", RegRoot::CurrentUser, true), "");
    // Four characters without a terminator, hence the explicit length in the comparison. The quiet
    // read reports true and must leave this default in place.
    char buf[4] = {'k', 'e', 'e', 'p'};
    EXPECT_TRUE(GetStringFromRegistry(kKey, "AP_STRATEGY_1_STOP", buf, sizeof buf, true));
    EXPECT_EQ(std::string(buf, 4), "keep");
    // Still the one box from the loud read above.
    EXPECT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(log_.Text(), "");
}

TEST_F(RegistryServicesTest, AMissingKeyNamesTheOpeningStep) {
    EXPECT_EQ(GetStringFromRegistry("Software\\Nowhere", "X"), "");
    EXPECT_NE(log_.Text().find(") RegOpenKeyEx 2:\r\n"), std::string::npos) << log_.Text();
    char buf[2];
    EXPECT_FALSE(GetStringFromRegistry("Software\\Nowhere", "X", buf, sizeof buf, false));
    EXPECT_TRUE(GetStringFromRegistry("Software\\Nowhere", "X", buf, sizeof buf, true));
    // One box for the loud text read and one for the loud buffer read; the quiet call adds none.
    EXPECT_EQ(prompter_.Count(), 2u);
}

TEST_F(RegistryServicesTest, ValueTypesAndTheBudget) {
    // Binary values written from text come back as the same bytes.
    ASSERT_TRUE(SetValToRegistry(kKey, "Bin", "caf\xC3\xA9"));
    EXPECT_EQ(GetStringFromRegistry(kKey, "Bin"), "caf\xC3\xA9");
    // Text values come back up to their terminator; one without a terminator
    // is bounded by its stored length.
    ASSERT_EQ(registry_->SetValue(RegRoot::CurrentUser, kKey, "Sz", platform::RegType::Text, "Z\xC3\xBCrich\0junk", 12),
              regerr::kSuccess);
    // The 12 stored bytes are 7 of text (the u-umlaut takes two), the zero and 4 of "junk";
    // everything from the zero on is dropped.
    EXPECT_EQ(GetStringFromRegistry(kKey, "Sz"), "Z\xC3\xBCrich");
    ASSERT_EQ(registry_->SetValue(RegRoot::CurrentUser, kKey, "SzOpen", platform::RegType::Text, "abc", 3),
              regerr::kSuccess);
    EXPECT_EQ(GetStringFromRegistry(kKey, "SzOpen"), "abc");
    // A number value is not text.
    const std::uint32_t number = 7;
    ASSERT_EQ(registry_->SetValue(RegRoot::CurrentUser, kKey, "Dword", platform::RegType::Number, &number, 4),
              regerr::kSuccess);
    EXPECT_EQ(GetStringFromRegistry(kKey, "Dword"), "");
    // 50 is the code the reader sets itself for an unsupported type; the registry call had
    // succeeded.
    EXPECT_NE(log_.Text().find("RegQueryValueEx 50:"), std::string::npos);
    // Over the 2048-byte budget: nothing, reported as too much data.
    std::string big(2049, 'b');
    // Writing has no budget of its own, so the 2049 bytes are stored and only the read refuses
    // them.
    ASSERT_TRUE(SetValToRegistry(kKey, "Big", big.data(), static_cast<std::uint32_t>(big.size())));
    EXPECT_EQ(GetStringFromRegistry(kKey, "Big"), "");
    EXPECT_NE(log_.Text().find("RegQueryValueEx 234:"), std::string::npos);
    // Exactly at the limit: the comparison is "greater than", so 2048 bytes still pass.
    ASSERT_TRUE(SetValToRegistry(kKey, "Fits", big.data(), 2048));
    EXPECT_EQ(GetStringFromRegistry(kKey, "Fits").size(), 2048u);
    // The raw form reads bytes into the caller's buffer and refuses a short buffer.
    char raw[8] = {};
    EXPECT_TRUE(GetStringFromRegistry(kKey, "Bin", raw, sizeof raw, false));
    // The text is 5 bytes long because its last letter takes two; the other 3 bytes of the buffer
    // are not checked.
    EXPECT_EQ(std::string(raw, 5), "caf\xC3\xA9");
    char tiny[2] = {'x', 'y'};
    EXPECT_FALSE(GetStringFromRegistry(kKey, "Bin", tiny, sizeof tiny, false));
    // A refused read must not leave a partial value behind.
    EXPECT_EQ(std::string(tiny, 2), "xy");
}

TEST_F(RegistryServicesTest, FailedWritesAreReportedWithoutTheValue) {
    // Key creation still works here, so the failure comes from the second step and is worded by
    // ReportSet.
    registry_->FailValueWritesWith(regerr::kAccessDenied);
    EXPECT_FALSE(SetValToRegistry(kKey, "Secret", "hunter2"));
    EXPECT_EQ(prompter_.Count(), 1u);
    EXPECT_NE(log_.Text().find(std::string("SetValToRegistry(") + kKey +
                               ", Secret, <7 bytes>,HKEY_CURRENT_USER) RegSetValueEx 5:\r\n"),
              std::string::npos)
        << log_.Text();
    // The text may be private, so the log may hold its length but not its content.
    EXPECT_EQ(log_.Text().find("hunter2"), std::string::npos);
    // Zero switches the value failure off again, so that the next write fails at key creation
    // alone.
    registry_->FailValueWritesWith(0);
    registry_->FailKeyCreationWith(regerr::kAccessDenied);
    const int v = 1;
    EXPECT_FALSE(SetValToRegistry("Software\\New", "V", &v, 4));
    // The raw form has no text, so the line carries no length. In the creation report the code 5
    // follows the line break.
    EXPECT_NE(log_.Text().find("SetValToRegistry(Software\\New, V, HKEY_CURRENT_USER) RegCreateKeyEx:\r\n5:"),
              std::string::npos)
        << log_.Text();
}

TEST_F(RegistryServicesTest, DeleteValue) {
    // The key does not exist yet, so this fails at opening; the same call after the write below
    // finds the key but not the value.
    EXPECT_FALSE(DeleteRegistryValue(kKey, "Absent"));
    ASSERT_TRUE(SetValToRegistry(kKey, "Present", "1"));
    EXPECT_FALSE(DeleteRegistryValue(kKey, "Absent"));
    EXPECT_TRUE(DeleteRegistryValue(kKey, "Present"));
    EXPECT_EQ(GetStringFromRegistry(kKey, "Present", RegRoot::CurrentUser, true), "");
}

TEST_F(RegistryServicesTest, RootNamesAndKeyDefaults) {
    EXPECT_EQ(RegistryRootName(RegRoot::ClassesRoot), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(RegistryRootName(RegRoot::LocalMachine), "HKEY_LOCAL_MACHINE");
    EXPECT_EQ(RegistryRootName(RegRoot::PerformanceData), "HKEY_PERFORMANCE_DATA");
    // A number outside the enum must still give a printable name, as the name goes into log lines.
    EXPECT_EQ(RegistryRootName(static_cast<RegRoot>(42)), "HKEY_UNKNOWN");
    // Starts with content to show that a failed read clears the string.
    std::wstring text = L"old";
    EXPECT_EQ(ReadRegistryDefault(RegRoot::ClassesRoot, ".htm", text), regerr::kNotFound);
    EXPECT_EQ(text, L"");
    const std::string handler = "htmlfile";
    // Nine bytes: the 8 letters of "htmlfile" and the terminator, which must not show up in the
    // result.
    ASSERT_EQ(registry_->SetValue(RegRoot::ClassesRoot, ".htm", "", platform::RegType::Text, handler.c_str(), 9),
              regerr::kSuccess);
    EXPECT_EQ(ReadRegistryDefault(RegRoot::ClassesRoot, ".htm", text), regerr::kSuccess);
    EXPECT_EQ(text, L"htmlfile");
    const std::string longer(200, 'h');
    // 201 bytes are within the 260-byte budget, so the value is read and then cut to 129
    // characters; above the budget the text would be empty.
    ASSERT_EQ(registry_->SetValue(RegRoot::ClassesRoot, ".htm", "", platform::RegType::Text, longer.c_str(), 201),
              regerr::kSuccess);
    ReadRegistryDefault(RegRoot::ClassesRoot, ".htm", text);
    EXPECT_EQ(text.size(), 129u);
}

TEST_F(RegistryServicesTest, LastOpenSaveFolder) {
    test::TempDir dir;
    // Points the Documents folder at the temporary directory, so that the fallback has a known
    // answer.
    EnvGuard docs("XDG_DOCUMENTS_DIR", dir.Path().string());
    EXPECT_EQ(GetLastOpenSaveFolder("Last OpenSave", "reports"), "");  // no main window yet
    struct Host : platform::UiHost {
        void PumpMessages() override {}
        bool HasMainWindow() const override { return true; }
    } host;
    // Declared after `host` and so destroyed before it, which keeps the host alive for as long as
    // it is installed.
    test::ScopedGlobal installed(&platform::SetUiHost, &host);
    EXPECT_EQ(GetLastOpenSaveFolder("Last OpenSave", "reports"), dir.Path());
    // With the main window in place the fallback still belongs to the one section name.
    EXPECT_EQ(GetLastOpenSaveFolder("Other", "reports"), "");
    // A stored entry wins over the Documents folder, and the path does not have to exist.
    ASSERT_TRUE(WriteProfileText("Last OpenSave", "reports", "/home/me/reports"));
    EXPECT_EQ(GetLastOpenSaveFolder("Last OpenSave", "reports"), "/home/me/reports");
    EXPECT_EQ(GetProfileText("Last OpenSave", "exports"), "");
    EXPECT_EQ(prompter_.Count(), 0u);
}

TEST_F(RegistryServicesTest, FoldersByKind) {
    test::TempDir dir;
    EnvGuard data("XDG_DATA_HOME", (dir / "data").string());
    EnvGuard state("XDG_STATE_HOME", (dir / "state").string());
    EnvGuard cache("XDG_CACHE_HOME", (dir / "cache").string());
    // Fixes the switch to off, so the data folder comes from the environment whatever the value
    // was before.
    test::ScopedGlobal commonData(&IgnoreCommonAppData, &SetIgnoreCommonAppData, false);
    EXPECT_EQ(GetAppDataDir(kDataFolder), dir / "data" / "Velmor Software" / "Quorvane 5.0");
    EXPECT_EQ(GetAppDataDir(kLocalDataFolder), dir / "state" / "Velmor Software" / "Quorvane 5.0");
    const auto temp = GetAppDataDir(kTempFolder);
    EXPECT_EQ(temp, dir / "cache" / "Velmor Software" / "Quorvane 5.0" / "Temp" / "");
    EXPECT_EQ(temp.string().back(), '/');
    struct stat st {};
    // stat succeeding shows that the lookup created the folder as well as naming it. The 0777 mask
    // leaves only the permission bits to compare.
    ASSERT_EQ(::stat(temp.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(GetAppDataDir(kDataFolder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(GetAppDataDir(99), "");
    EXPECT_EQ(GetExeFolder(), platform::ExecutablePath().parent_path() / "");
    EXPECT_EQ(prompter_.Count(), 0u);
}

TEST_F(RegistryServicesTest, InstallationValuesUnderTheCommonDataSwitch) {
    test::ScopedGlobal commonData(&IgnoreCommonAppData, &SetIgnoreCommonAppData, true);
    EXPECT_EQ(GetAppDataDir(kDataFolder), "");  // no "AppDataDir": warned and empty
    EXPECT_EQ(prompter_.Count(), 1u);
    EXPECT_NE(log_.Text().find("HKEY_LOCAL_MACHINE"), std::string::npos);
    // The blank in the path shows that the value is taken whole.
    const std::string folder = "/srv/quorvane data";
    // The size includes the terminator, as is usual for a text value; the reader cuts the text
    // there.
    ASSERT_EQ(registry_->SetValue(RegRoot::LocalMachine, kInstallationKey, "AppDataDir", platform::RegType::Text,
                                  folder.c_str(), static_cast<std::uint32_t>(folder.size() + 1)),
              regerr::kSuccess);
    EXPECT_EQ(GetAppDataDir(kDataFolder), folder);
    SetIgnoreCommonAppData(false);
}

TEST_F(RegistryServicesTest, InstallationFolderIsTheExecutablesWithoutAnyRegistryValue) {
    // Compared with the count afterwards, so the check is about this one lookup only.
    const std::size_t boxes = prompter_.Count();
    const std::filesystem::path folder = GetAppDataDir(kInstallFolder);
    EXPECT_EQ(folder, GetExeFolder());
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(prompter_.Count(), boxes) << "a box came up for the installation folder";
    EXPECT_EQ(log_.Text().find("GetStringFromRegistry"), std::string::npos) << log_.Text();
}

TEST(NumberFormatting, LocaleNumbers) {
    const NumberFormat english;
    NumberFormat german;
    german.decimal = L",";
    german.thousands = L".";
    NumberFormat accounting = english;
    // Brackets for negative numbers and no leading zero: "-0.25" loses its whole part and comes
    // out as "(.25)".
    accounting.negativeOrder = 0;
    accounting.leadingZero = false;
    // `format` is a reference, so the formats above must outlive the table. The rows cover a carry
    // that adds a digit ("999.995"), rounding away from zero on a negative ("-1234.5" to
    // "-1,235"), a minus dropped from a rounded zero, and texts handed back because they are not
    // plain numbers.
    struct Case {
        const char* text;
        int digits;
        const NumberFormat& format;
        const wchar_t* expected;
    } cases[] = {
        {"1234.5", -1, english, L"1,234.5"},
        {"1234", -1, english, L"1,234"},
        {"1234567.891", 2, english, L"1,234,567.89"},
        {"999.995", 2, english, L"1,000.00"},
        {"-1234.5", 0, english, L"-1,235"},
        {"-0.004", 2, english, L"0.00"},
        {"0.5", 1, english, L"0.5"},
        {"1234.5", -1, german, L"1.234,5"},
        {"-0.25", -1, accounting, L"(.25)"},
        {"", -1, english, L""},
        {"12a", -1, english, L"12a"},
        {"1e5", -1, english, L"1e5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.text, c.digits, c.format), c.expected) << c.text << " digits " << c.digits;
}

TEST(NumberFormatting, ShortVolumes) {
    const NumberFormat english;
    // 4999 and 5000 sit on either side of the switch to "k". 5050 gives "5k" because 5.05 as a
    // double lies slightly below that value, so it rounds to "5.0" and the ".0" is dropped.
    struct Case {
        const char* text;
        const wchar_t* expected;
    } cases[] = {
        {"4999", L"4,999"}, {"5000", L"5k"},  {"5050", L"5k"},   {"12345", L"12.3k"},
        {"12000", L"12k"},  {"-7000", L"-7k"}, {"4321.6", L"4,322"}, {"junk", L"0"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatShortVolume(c.text, english), c.expected) << c.text;
}

TEST(NumberFormatting, TheUsersLocaleComesFromTheEnvironment) {
    // LC_ALL outranks LC_NUMERIC and LANG, so this one variable settles the locale whatever else
    // is set.
    EnvGuard all("LC_ALL", "C");
    NumberFormat c = UserNumberFormat();
    EXPECT_EQ(c.decimal, L".");
    // The "C" locale has no thousands separator, so 1234.5 below stays ungrouped.
    EXPECT_EQ(c.grouping, 0);
    EXPECT_EQ(FormatLocaleNumber("1234.5"), L"1234.5");
    // Nested inside the first guard: it saves "C" and puts that back, after which the outer guard
    // restores the original value.
    EnvGuard german("LC_ALL", "de_DE.UTF-8");
    NumberFormat de = UserNumberFormat();
    // A locale that is not installed falls back to "C", which shows as a point where German has a
    // comma.
    if (de.decimal == L".") GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(FormatLocaleNumber("1234.5"), L"1.234,5");
    EXPECT_EQ(FormatShortVolume("12345"), L"12.3k");  // the short form keeps its "."
}

TEST(DateFormatting, UserDatesFollowTheUsersLocaleWhateverTheProcessLocale) {
    // The program runs in the "C" locale for what it stores.
    const std::locale before = std::locale::global(std::locale::classic());
    {
        EnvGuard all("LC_ALL", "C");
        // The "C" locale's short date is month/day/two-digit year.
        EXPECT_EQ(FormatUserDate(1999, 12, 30), L"12/30/99");
    }
    {
        EnvGuard german("LC_ALL", "de_DE.UTF-8");
        if (UserNumberFormat().decimal == L".") {
            // The skip returns from the test at once, so the process locale has to be put back
            // here and not only at the end.
            std::locale::global(before);
            GTEST_SKIP() << "de_DE.UTF-8 is not installed";
        }
        EXPECT_EQ(FormatUserDate(1999, 12, 30), L"30.12.1999");
        // Month 13 is turned away by the range check before any locale is loaded.
        EXPECT_EQ(FormatUserDate(1999, 13, 1), L"");
    }
    std::locale::global(before);
}

}  // namespace
}  // namespace orva::settings

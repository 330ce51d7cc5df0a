#include "app/StartupSequence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <thread>

#include "app/InstalledSample.h"
#include "app/ProcessLauncher.h"
#include "document/COrvaDoc.h"
#include "document/FakeBookChart.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "app/AutosaveSlots.h"
#include "testsupport/FakePrompter.h"
#include "testsupport/ScopedGlobal.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

namespace setting = settings::setting;
const std::string kStartupBook = "<QVN_PRO5_FILE>\r\n<FILE_CHECKSUM>22</FILE_CHECKSUM>\r\n";
constexpr std::int64_t kStartupNow = 1'800'000'000;

class StartupChecker : public UpdateChecker {
public:
    explicit StartupChecker(int bits, std::string* key = nullptr, bool silent = false)
        : bits_(bits), key_(key), silent_(silent) {}
    int CheckForUpdate(const std::string& key, const std::function<bool()>& cancelled) override {
        if (key_ != nullptr) *key_ = key;
        // A silent service: no answer until the check is given up.
        for (int i = 0; silent_ && i < 1000 && !cancelled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return silent_ ? updatebits::kFailed : bits_;
    }
    int OfferUpdate() override { return updatebits::kRestarts; }
    std::wstring LastError() const override { return L"error"; }
    int bits_;
    std::string* key_;
    bool silent_;
};

class StartupTest : public ::testing::Test {
protected:
    // The start-up may set the common-data switch; each test starts without it and leaves it as found.
    orva::test::ScopedGlobal commonData_{&settings::IgnoreCommonAppData, &settings::SetIgnoreCommonAppData, false};
    void SetUp() override {
        fs::create_directories(data() / "VSIDB");
        temp_.Write("data/VSIDB/1.sym", "symbol");
        temp_.Write("data/error.log", "the previous run's log");
        fs::create_directories(temp_ / "install");
        temp_.Write("install/QVN5.old", "previous");
        fs::create_directories(autosave());
        fs::create_directories(temp_ / "books");
        SetByte(setting::Last_Book, 0);
        std::int64_t recent = kStartupNow - 86400;  // no update check unless a test asks
        settings::SetProgVal(setting::LASTUPDATEDTIME, &recent, sizeof recent);
    }

    fs::path data() const { return temp_ / "data"; }
    fs::path autosave() const { return temp_ / "autosave"; }
    static void SetByte(int id, std::uint8_t v) { settings::SetProgVal(id, &v, 1); }

    StartupServices Services() {
        StartupServices s;
        s.installUserRegistry = [this] {
            ++registryInstalls_;
            return true;
        };
        s.dataFolder = [this] {
            ignoreFlagWhenAsked_ = settings::IgnoreCommonAppData();
            return dataFolder_;
        };
        s.installFolder = [this] { return temp_ / "install"; };
        s.trashFolder = [this] { return temp_ / "Trash" / "files"; };
        s.executablePath = [] { return fs::path("/opt/q/QVN5"); };
        s.autosaveFolder = [this] { return autosave(); };
        s.initSymbolDatabase = [this](const fs::path& folder) {
            initFolders_.push_back(folder);
            return initResult_;
        };
        s.loadSymbolDatabase = [this] {
            ++loads_;
            return true;
        };
        s.setSymbolDatabaseHedging = [this](bool on) { hedging_.push_back(on); };
        s.makeUpdateChecker = [this]() -> std::unique_ptr<UpdateChecker> {
            ++checks_;
            return std::make_unique<StartupChecker>(checkBits_, &askedKey_, silentService_);
        };
        s.updateCheckAnswered = [this] { ++answers_; };
        s.accountKey = [] { return std::string("KEY"); };
        s.now = [] { return kStartupNow; };
        s.startSplash = [this] { ++splashes_; };
        s.chooseRecoveryPath = [this](const fs::path&) { return recoveryTarget_; };
        return s;
    }

    platform::ScopedMemoryRegistry registry_;
    platform::ScopedLogCapture log_;
    orva::test::FakePrompter prompter_;
    orva::test::TempDir temp_;
    fs::path dataFolder_ = temp_ / "data";
    int initResult_ = 1;
    int checkBits_ = updatebits::kChecked;
    bool silentService_ = false;
    std::atomic<int> answers_{0};
    std::string askedKey_;
    std::optional<fs::path> recoveryTarget_;
    int registryInstalls_ = 0, loads_ = 0, checks_ = 0, splashes_ = 0;
    bool ignoreFlagWhenAsked_ = false;
    std::vector<fs::path> initFolders_;
    std::vector<bool> hedging_;
};

struct BookArgCase {
    const char* name;
    const char* relative;  // below the test folder
};
void PrintTo(const BookArgCase& c, std::ostream* os) { *os << c.name; }

class SwitchLikePaths : public StartupTest, public ::testing::WithParamInterface<BookArgCase> {};

TEST_P(SwitchLikePaths, OpenTheBookAndDeleteNothing) {
    const fs::path book = temp_ / GetParam().relative;
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({book.string()});
    EXPECT_EQ(r.action, StartupAction::OpenBook);
    EXPECT_EQ(r.source, BookSource::CommandLine);
    EXPECT_EQ(r.bookPath, book);
    EXPECT_TRUE(fs::exists(data() / "VSIDB" / "1.sym"));
    EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_EQ(initFolders_, std::vector<fs::path>{data()});
    EXPECT_EQ(startup.AutosaveSlot(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchLikePaths,
                         ::testing::Values(BookArgCase{"UninstallFolder", "x/Uninstall/book.qvn"},
                                           BookArgCase{"ClearcacheFolder", "x/clearcache/book.qvn"},
                                           BookArgCase{"ClearcachesafeName", "x/clearcachesafe"},
                                           BookArgCase{"IgnoreFolder", "/IGNORE_CSIDL_COMMON_APPDATA/b.qvn"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StartupTest, StartUpPreparesTheProcessInOrder) {
    SetByte(setting::IS_HEDGING_ENABLED, 1);
    std::int32_t hide = 2;
    settings::SetProgVal(setting::HIDE_FILLED_ORDERS, &hide, sizeof hide);
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({});
    EXPECT_EQ(r.action, StartupAction::NewBook);
    EXPECT_TRUE(r.showSplash);
    EXPECT_EQ(splashes_, 1);
    EXPECT_EQ(registryInstalls_, 1);
    EXPECT_EQ(loads_, 1);
    EXPECT_EQ(hedging_, std::vector<bool>{true});
    EXPECT_TRUE(r.hedgingEnabled);
    EXPECT_EQ(r.hideFilledOrders, 2);
    EXPECT_EQ(startup.HideFilledOrders(), 2);
    EXPECT_EQ(checks_, 0);
    EXPECT_EQ(startup.AutosaveFile(), autosave() / "Autosave1.sav");
    // The log now goes to "error.log" of the data folder, under this start's
    // header after the previous run's text.
    platform::Log("after start\n");
    EXPECT_FALSE(log_.Contains("after start"));
    const std::string logText = orva::test::ReadFileBytes(data() / "error.log");
    EXPECT_EQ(logText.rfind("the previous run's logQuorvane Error Log\n", 0), 0u) << logText;
    EXPECT_NE(logText.find("after start\n"), std::string::npos);

    startup.Shutdown();
    platform::Log("after shutdown\n");
    EXPECT_TRUE(log_.Contains("after shutdown"));
    EXPECT_FALSE(fs::exists(autosave() / "Autosave1.lock"));
    EXPECT_EQ(startup.AutosaveSlot(), 0);
}

TEST_F(StartupTest, MaintenanceRunsInsteadOfStartUp) {
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({"--clearcache", "-nologo"});
    EXPECT_EQ(r.action, StartupAction::Exit);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(data() / "VSIDB"));
    EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_TRUE(initFolders_.empty());
    EXPECT_EQ(splashes_, 0);
    EXPECT_EQ(startup.AutosaveSlot(), 0);
    EXPECT_TRUE(fs::is_empty(autosave()));
    const std::string logText = orva::test::ReadFileBytes(data() / "error.log");
    EXPECT_EQ(logText.rfind("the previous run's logQuorvane Error Log\n", 0), 0u) << logText;
    EXPECT_NE(logText.find("Uninstall or clear: /opt/q/QVN5 --clearcache -nologo\n"), std::string::npos) << logText;
}

TEST_F(StartupTest, MaintenanceSaysWhatItCleared) {
    temp_.Write("data/VSIDB/1.fut", "futures");
    StartupSequence startup(Services());
    EXPECT_EQ(startup.Run({"/clearcache"}).exitCode, 0);
    const std::string logText = orva::test::ReadFileBytes(data() / "error.log");
    EXPECT_NE(logText.find("Cleared: " + (data() / "VSIDB").string() + " (2 files, 13 bytes) deleted\n"),
              std::string::npos)
        << logText;
}

// Another running copy holds an autosave slot: its symbol database is not
// deleted under it, and the user is told why.
TEST_F(StartupTest, MaintenanceIsRefusedWhileAnotherCopyRuns) {
    for (const char* maintenance : {"/clearcache", "/clearcachesafe", "/Uninstall"}) {
        AutosaveSlotLock running;
        ASSERT_EQ(AutosaveSlotLock::TryAcquire(autosave(), 1, running), AutosaveSlotLock::Result::Acquired);
        StartupSequence startup(Services());
        const StartupResult r = startup.Run({maintenance});
        EXPECT_EQ(r.action, StartupAction::Exit) << maintenance;
        EXPECT_EQ(r.exitCode, 1) << maintenance;
        EXPECT_TRUE(fs::exists(data() / "VSIDB" / "1.sym")) << maintenance;
        EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old")) << maintenance;
        const auto asked = prompter_.Asked();
        ASSERT_FALSE(asked.empty()) << maintenance;
        EXPECT_EQ(asked.back().text, kMaintenanceRefusedText) << maintenance;
        const std::string logText = orva::test::ReadFileBytes(data() / "error.log");
        EXPECT_NE(logText.find("another copy of the program is running"), std::string::npos) << logText;
    }
}

TEST_F(StartupTest, UninstallUsesTheExecutablesNameForThePreviousOne) {
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({"/Uninstall"});
    EXPECT_EQ(r.action, StartupAction::Exit);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_FALSE(fs::exists(data() / "error.log"));
    EXPECT_FALSE(fs::exists(data() / "VSIDB"));
}

struct FolderCase {
    const char* name;
    const char* folder;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UnusableDataFolder : public StartupTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UnusableDataFolder, MaintenanceRefusesAndStartUpStops) {
    dataFolder_ = GetParam().folder;
    {
        StartupSequence startup(Services());
        const StartupResult r = startup.Run({"/clearcache", "/Uninstall"});
        EXPECT_EQ(r.action, StartupAction::Exit);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(fs::exists(data() / "VSIDB" / "1.sym"));
        EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old"));
        EXPECT_TRUE(log_.Contains("Refusing maintenance")) << log_.Text();
    }
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({});
    EXPECT_EQ(r.action, StartupAction::Exit);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(initFolders_.empty());
    ASSERT_EQ(prompter_.Count(), 1u);
    EXPECT_EQ(prompter_.Asked()[0].text, L"Sorry, I tried, but couldn't init the database, exiting");
    EXPECT_EQ(orva::test::ReadFileBytes(data() / "error.log"), "the previous run's log");
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableDataFolder,
                         ::testing::Values(FolderCase{"Empty", ""}, FolderCase{"Relative", "data"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(StartupTest, ADatabaseThatCannotStartEndsTheProgram) {
    for (int rc : {0, -1, -2}) {
        initResult_ = rc;
        StartupSequence startup(Services());
        const StartupResult r = startup.Run({});
        EXPECT_EQ(r.action, StartupAction::Exit) << rc;
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(startup.AutosaveSlot(), 0);
    }
    EXPECT_EQ(loads_, 0);
    ASSERT_EQ(prompter_.Count(), 3u);
    const auto box = prompter_.Asked()[0];
    EXPECT_EQ(box.caption, L"Database not found");
    EXPECT_EQ(box.type, platform::kMbOk | platform::kMbIconWarning);
}

TEST_F(StartupTest, TheDataFolderSwitchIsSetBeforeTheFolderIsAsked) {
    StartupSequence startup(Services());
    startup.Run({"/IGNORE_CSIDL_COMMON_APPDATA", "-nologo"});
    EXPECT_TRUE(ignoreFlagWhenAsked_);
    EXPECT_EQ(splashes_, 0);
}

// Waits (up to five seconds) until the weekly checks have answered `count` times.
bool AnsweredWithin(const std::atomic<int>& answers, int count) {
    for (int i = 0; i < 500 && answers < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return answers >= count;
}

TEST_F(StartupTest, TheWeeklyUpdateCheck) {
    std::int64_t sevenDays = kStartupNow - 7 * 86400;
    settings::SetProgVal(setting::LASTUPDATEDTIME, &sevenDays, sizeof sevenDays);
    {
        StartupSequence startup(Services());
        startup.Run({});
        EXPECT_EQ(checks_, 0);
        EXPECT_FALSE(startup.WeeklyUpdateCheckPending());
    }
    settings::DeleteProgSettings();  // never checked: the 1975 factory value
    {
        StartupSequence startup(Services());
        EXPECT_EQ(startup.Run({}).action, StartupAction::NewBook);
        EXPECT_EQ(checks_, 1);
        ASSERT_TRUE(AnsweredWithin(answers_, 1));
        EXPECT_EQ(startup.FinishWeeklyUpdateCheck(), updatebits::kChecked);
        EXPECT_FALSE(startup.WeeklyUpdateCheckPending());
        std::int64_t stored = 0;
        settings::GetProgVal(setting::LASTUPDATEDTIME, &stored, sizeof stored);
        EXPECT_EQ(stored, kStartupNow);
    }
    // Without an account key the update service is not asked, and nothing is shown.
    settings::DeleteProgSettings();
    {
        StartupServices s = Services();
        s.accountKey = [] { return std::string(); };
        StartupSequence startup(std::move(s));
        EXPECT_EQ(startup.Run({}).action, StartupAction::NewBook);
        EXPECT_EQ(checks_, 1) << "asked without a key";
        EXPECT_EQ(prompter_.Count(), 0u);
    }
    // An update installed once the check is judged restarts the program at the end.
    settings::DeleteProgSettings();
    checkBits_ = updatebits::kChecked | updatebits::kOffered;
    StartupSequence startup(Services());
    EXPECT_EQ(startup.Run({}).action, StartupAction::NewBook);
    ASSERT_TRUE(AnsweredWithin(answers_, 2));
    EXPECT_NE(startup.FinishWeeklyUpdateCheck() & updatebits::kRestarts, 0);
    EXPECT_TRUE(startup.RestartOnExit());
    startup.SetRestartOnExit(false);
}

// A service that does not answer holds up neither the start nor the quit:
// the check is asked beside the start and given up at the shut-down.
TEST_F(StartupTest, ASilentUpdateServiceHoldsNothingUp) {
    settings::DeleteProgSettings();
    silentService_ = true;
    StartupSequence startup(Services());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(startup.Run({}).action, StartupAction::NewBook);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "the start waited for the service";
    EXPECT_EQ(checks_, 1);
    EXPECT_TRUE(startup.WeeklyUpdateCheckPending());
    EXPECT_EQ(startup.FinishWeeklyUpdateCheck(), 0) << "judged without an answer";
    const auto quit = std::chrono::steady_clock::now();
    startup.Shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - quit, std::chrono::seconds(1)) << "the quit waited for the service";
    EXPECT_EQ(prompter_.Count(), 0u) << "a check given up said something";
}

// Every data download first asks for an update with the user's key, on a
// worker; it keeps the weekly check's time, and an installed update restarts
// the program.
TEST_F(StartupTest, TheUpdateCheckBeforeADownload) {
    std::int64_t lastWeek = kStartupNow - 3 * 86400;
    settings::SetProgVal(setting::LASTUPDATEDTIME, &lastWeek, sizeof lastWeek);
    checkBits_ = updatebits::kChecked;
    const auto checkBeforeDownload = [](StartupSequence& startup) {
        auto check = startup.StartUpdateCheckBeforeDownload();
        if (!check) return -1;
        for (int i = 0; i < 500 && !check->Answered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return startup.FinishUpdateCheckBeforeDownload(*check);
    };
    {
        StartupSequence startup(Services());
        EXPECT_EQ(checkBeforeDownload(startup), updatebits::kChecked);
        EXPECT_EQ(checks_, 1) << "asked even though the weekly check is not due";
        EXPECT_EQ(askedKey_, "KEY") << "the service is asked with the user's key";
        EXPECT_EQ(prompter_.Count(), 0u) << "a completed check says nothing";
        std::int64_t stored = 0;
        settings::GetProgVal(setting::LASTUPDATEDTIME, &stored, sizeof stored);
        EXPECT_EQ(stored, lastWeek) << "the weekly check's time stays";
        EXPECT_FALSE(startup.RestartOnExit());
    }
    checkBits_ = updatebits::kChecked | updatebits::kOffered;
    {
        StartupSequence startup(Services());
        EXPECT_NE(checkBeforeDownload(startup) & updatebits::kRestarts, 0) << "the update was installed";
        EXPECT_TRUE(startup.RestartOnExit());
        startup.SetRestartOnExit(false);
    }
    StartupServices none = Services();
    none.makeUpdateChecker = nullptr;
    StartupSequence withoutService(std::move(none));
    EXPECT_EQ(checkBeforeDownload(withoutService), -1) << "no update service: no check";
    // The first download of a new user: no key yet, so the service is not asked and says nothing.
    StartupServices keyless = Services();
    keyless.accountKey = [] { return std::string(); };
    const int asked = checks_;
    StartupSequence withoutKey(std::move(keyless));
    EXPECT_EQ(checkBeforeDownload(withoutKey), -1);
    EXPECT_EQ(checks_, asked) << "asked without a key";
    EXPECT_EQ(prompter_.Count(), 0u);
}

// A program that writes down the arguments it was started with.
TEST_F(StartupTest, TheRestartAfterAnUpdateKeepsTheSwitchesOfTheStart) {
    const fs::path program = temp_ / "QVN5";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.new\" && mv \"$0.args.new\" \"$0.args\"\n";
    fs::permissions(program, fs::perms::owner_all);
    settings::DeleteProgSettings();
    checkBits_ = updatebits::kChecked | updatebits::kOffered;  // an update installed at start-up
    StartupServices s = Services();
    s.executablePath = [program] { return program; };
    StartupSequence startup(std::move(s));
    EXPECT_EQ(startup.Run({"/IGNORE_CSIDL_COMMON_APPDATA", "-nologo"}).action, StartupAction::NewBook);
    ASSERT_TRUE(AnsweredWithin(answers_, 1));
    EXPECT_NE(startup.FinishWeeklyUpdateCheck() & updatebits::kRestarts, 0);
    startup.Shutdown();
    const fs::path written = temp_ / "QVN5.args";
    for (int i = 0; i < 1000 && !fs::exists(written); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(orva::test::ReadFileBytes(written), "/IGNORE_CSIDL_COMMON_APPDATA\n-nologo\n");
}

TEST_F(StartupTest, TheOrderDefaultsResetRunsOncePerProfile) {
    int resets = 0;
    for (int run = 0; run < 2; ++run) {
        StartupServices s = Services();
        s.resetOrderEntryDefaults = [&] { ++resets; };
        StartupSequence(std::move(s)).Run({});
    }
    EXPECT_EQ(resets, 1);
    // Without the service the flag is left for the run that has it.
    settings::DeleteProgSettings();
    StartupSequence(Services()).Run({});
    std::uint8_t done = 9;
    settings::GetProgVal(setting::RESET_ORDER_PREFS, &done, 1);
    EXPECT_EQ(done, 0);
}

struct LastBookCase {
    const char* name;
    bool remember;
    bool exists;
    bool onCommandLine;
    StartupAction action;
    BookSource source;
    bool reopenedFlag;
};
void PrintTo(const LastBookCase& c, std::ostream* os) { *os << c.name; }

class LastBook : public StartupTest, public ::testing::WithParamInterface<LastBookCase> {};

TEST_P(LastBook, IsReopenedWhenRememberedAndNothingElseAsks) {
    const LastBookCase& c = GetParam();
    SetByte(setting::Last_Book, c.remember);
    const fs::path last = temp_ / "books" / "last.qvn";
    if (c.exists) temp_.Write("books/last.qvn", kStartupBook);
    settings::SetProgValString(setting::Path_Last_Book, last.wstring());
    const fs::path given = temp_ / "books" / "given.qvn";
    StartupSequence startup(Services());
    const StartupResult r = startup.Run(c.onCommandLine ? std::vector<std::string>{given.string()}
                                                        : std::vector<std::string>{});
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.source, c.source);
    if (c.source == BookSource::LastBook) {
        EXPECT_EQ(r.bookPath, last);
    }
    if (c.source == BookSource::CommandLine) {
        EXPECT_EQ(r.bookPath, given);
    }
    EXPECT_EQ(startup.ReopenedLastBook(), c.reopenedFlag);
}

// name, remember, file exists, book on command line, action, source, reopened flag
INSTANTIATE_TEST_SUITE_P(
    Table, LastBook,
    ::testing::Values(
        LastBookCase{"Remembered", true, true, false, StartupAction::OpenBook, BookSource::LastBook, true},
        LastBookCase{"RememberedButGone", true, false, false, StartupAction::NewBook, BookSource::None, true},
        LastBookCase{"NotRemembered", false, true, false, StartupAction::NewBook, BookSource::None, false},
        LastBookCase{"CommandLineWins", true, true, true, StartupAction::OpenBook, BookSource::CommandLine, false}),
    [](const auto& test) { return std::string(test.param.name); });

class Recovery : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        SetByte(setting::Last_Book, 1);
        temp_.Write("books/last.qvn", kStartupBook);
        settings::SetProgValString(setting::Path_Last_Book, (temp_ / "books" / "last.qvn").wstring());
        temp_.Write("autosave/Autosave1.sav", "<QVN_PRO5_FILE>crashed book");
    }
};

TEST_F(Recovery, ARecoveredBookIsOpenedInsteadOfTheLastBook) {
    prompter_.Then(platform::kIdYes);
    recoveryTarget_ = temp_ / "books" / "rescued.qvn";
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({});
    EXPECT_EQ(r.action, StartupAction::OpenBook);
    EXPECT_EQ(r.source, BookSource::RecoveredAutosave);
    EXPECT_EQ(r.recoveredSlot, 1);
    EXPECT_EQ(r.bookPath, *recoveryTarget_);
    EXPECT_EQ(orva::test::ReadFileBytes(*recoveryTarget_), "<QVN_PRO5_FILE>crashed book");
    EXPECT_EQ(startup.AutosaveSlot(), 2);
    EXPECT_FALSE(fs::exists(autosave() / "Autosave1.sav"));
    EXPECT_FALSE(startup.ReopenedLastBook());
}

TEST_F(Recovery, ADeclinedRecoveryStillSkipsTheLastBookButKeepsTheCommandLine) {
    prompter_.Then(platform::kIdNo);
    StartupSequence startup(Services());
    EXPECT_EQ(startup.Run({}).action, StartupAction::NewBook);
    EXPECT_FALSE(startup.ReopenedLastBook());
    EXPECT_FALSE(fs::exists(autosave() / "Autosave1.sav"));

    temp_.Write("autosave/Autosave1.sav", "<QVN_PRO5_FILE>another crash");
    prompter_.Then(platform::kIdNo);
    StartupSequence second(Services());
    const StartupResult r = second.Run({"given.qvn"});
    EXPECT_EQ(r.action, StartupAction::OpenBook);
    EXPECT_EQ(r.source, BookSource::CommandLine);
    EXPECT_EQ(prompter_.Count(), 2u);
}

TEST_F(Recovery, AFailedCopyOpensNothingRecoveredAndKeepsTheFile) {
    prompter_.Then(platform::kIdYes);
    recoveryTarget_ = temp_ / "no such folder" / "rescued.qvn";
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({});
    EXPECT_EQ(r.action, StartupAction::NewBook);
    EXPECT_EQ(orva::test::ReadFileBytes(autosave() / "Autosave1.sav"), "<QVN_PRO5_FILE>crashed book");
    EXPECT_EQ(prompter_.Count(), 2u);
}

TEST_F(Recovery, ACancelledSaveAsOpensTheKeptAutosaveUntitledAndItsLockIsNoOtherInstance) {
    prompter_.Then(platform::kIdYes);
    recoveryTarget_ = std::nullopt;
    StartupSequence startup(Services());
    const StartupResult r = startup.Run({});
    EXPECT_EQ(r.action, StartupAction::OpenRecoveredUntitled);
    EXPECT_EQ(r.source, BookSource::RecoveredAutosave);
    EXPECT_EQ(r.bookPath, autosave() / "Autosave1.sav");
    EXPECT_EQ(orva::test::ReadFileBytes(autosave() / "Autosave1.sav"), "<QVN_PRO5_FILE>crashed book");
    EXPECT_EQ(startup.AutosaveSlot(), 2);
    // The instance holds slot 1 (the kept book) and slot 2 (its own): neither is another instance.
    EXPECT_FALSE(startup.IsAnotherInstanceRunning());
    // A second instance starting meanwhile neither offers nor claims slot 1.
    StartupSequence second(Services());
    EXPECT_EQ(second.Run({}).source, BookSource::LastBook);
    EXPECT_EQ(second.AutosaveSlot(), 3);
    EXPECT_TRUE(second.IsAnotherInstanceRunning());
    EXPECT_EQ(prompter_.Count(), 1u);
    startup.Shutdown();
    EXPECT_EQ(orva::test::ReadFileBytes(autosave() / "Autosave1.sav"), "<QVN_PRO5_FILE>crashed book");
}

TEST_F(StartupTest, TheBookDocumentGetsTheSlotAndTheSymbolDatabase) {
    orva::marketdata::VSymbolDatabase own;
    orva::marketdata::VSymbolDatabase* database = &own;
    StartupServices services = Services();
    services.symbolDatabase = [database] { return database; };
    StartupSequence startup(std::move(services));
    startup.Run({});
    orva::document::test::FakeChartFactory charts;
    orva::document::COrvaDoc doc(charts);
    startup.ConnectDocument(doc);
    EXPECT_EQ(doc.GetSymbolDatabase(), database);
    EXPECT_EQ(doc.GetAutosaveSlot(), startup.AutosaveSlot());
    EXPECT_EQ(doc.GetAutosaveFolder(), autosave());
    EXPECT_EQ(StartupServices::Defaults().symbolDatabase(), &orva::marketdata::TheSymbolDatabase());
}

// A start on a data folder without market data offers the sample installed
// with the program: accepted, it is copied into the data folder before the
// symbol database is read and its book opens, unless a book was named.
struct SampleOfferCase {
    const char* name;
    bool dataFolderEmpty;
    bool sampleInstalled;
    const char* bookArgument;  // below the test folder, or empty
    int answer;
    bool asked;
    bool copied;
    StartupAction action;
    BookSource source;
};
void PrintTo(const SampleOfferCase& c, std::ostream* os) { *os << c.name; }

class SampleOffer : public StartupTest, public ::testing::WithParamInterface<SampleOfferCase> {};

TEST_P(SampleOffer, CopiesTheInstalledSampleWhenAccepted) {
    const SampleOfferCase& c = GetParam();
    const fs::path sample = temp_ / "share" / "sample";
    if (c.sampleInstalled) {
        temp_.Write("share/sample/SampleBook.qvn", kStartupBook);
        fs::create_directories(sample / "VSIDB" / "SYM");
        temp_.Write("share/sample/VSIDB/active.dbi", "index");
        temp_.Write("share/sample/VSIDB/SYM/Corn.fut", "corn");
    }
    if (c.dataFolderEmpty) fs::remove_all(data() / "VSIDB");
    StartupServices services = Services();
    services.installedSampleFolder = [sample] { return sample; };
    bool copiedBeforeDatabase = false;
    services.initSymbolDatabase = [&copiedBeforeDatabase](const fs::path& folder) {
        copiedBeforeDatabase = fs::exists(folder / "VSIDB" / "active.dbi");
        return 1;
    };
    prompter_.Then(c.answer);
    StartupSequence startup(std::move(services));
    std::vector<std::string> arguments;
    if (*c.bookArgument != '\0') arguments.push_back((temp_ / c.bookArgument).string());
    const StartupResult r = startup.Run(arguments);

    ASSERT_EQ(prompter_.Count(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(prompter_.Asked()[0].caption, kSampleOfferCaption);
        EXPECT_NE(prompter_.Asked()[0].text.find(platform::Utf8ToWide(data().string())), std::wstring::npos)
            << "the question names the data folder the sample goes to";
    }
    EXPECT_EQ(copiedBeforeDatabase, c.copied);
    // The empty book's picture says where market data comes from only while there is none.
    EXPECT_EQ(startup.StartedWithoutMarketData(), c.dataFolderEmpty && !c.copied);
    EXPECT_EQ(orva::test::ReadFileBytes(data() / "VSIDB" / "SYM" / "Corn.fut"), c.copied ? "corn" : "");
    EXPECT_EQ(r.action, c.action);
    EXPECT_EQ(r.source, c.source);
    if (c.source == BookSource::InstalledSample) EXPECT_EQ(r.bookPath, data() / "SampleBook.qvn");
    if (c.sampleInstalled) EXPECT_EQ(orva::test::ReadFileBytes(sample / "VSIDB" / "SYM" / "Corn.fut"), "corn");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleOffer,
    ::testing::Values(
        SampleOfferCase{"AcceptedOnAnEmptyFolder", true, true, "", platform::kIdYes, true, true, StartupAction::OpenBook,
                        BookSource::InstalledSample},
        SampleOfferCase{"Declined", true, true, "", platform::kIdNo, true, false, StartupAction::NewBook, BookSource::None},
        SampleOfferCase{"AcceptedWithABookNamed", true, true, "books/own.qvn", platform::kIdYes, true, true,
                        StartupAction::OpenBook, BookSource::CommandLine},
        SampleOfferCase{"NotOfferedOnAFolderWithData", false, true, "", platform::kIdYes, false, false,
                        StartupAction::NewBook, BookSource::None},
        SampleOfferCase{"NotOfferedWithoutAnInstalledSample", true, false, "", platform::kIdYes, false, false,
                        StartupAction::NewBook, BookSource::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartupDefaults, TheSymbolDatabaseIsTheProcessWideOne) {
    platform::ScopedLogCapture log;
    orva::test::TempDir temp;
    const StartupServices s = StartupServices::Defaults();
    ASSERT_TRUE(s.initSymbolDatabase && s.loadSymbolDatabase && s.setSymbolDatabaseHedging);
    EXPECT_EQ(s.initSymbolDatabase(temp.Path()), 2);
    EXPECT_TRUE(fs::is_directory(temp / "VSIDB"));
    EXPECT_EQ(orva::marketdata::TheSymbolDatabase().GetRootPath().rfind((temp / "VSIDB").string(), 0), 0u);
    s.setSymbolDatabaseHedging(true);
    EXPECT_TRUE(orva::marketdata::TheSymbolDatabase().IsHedgingEnabled());
    s.setSymbolDatabaseHedging(false);
    EXPECT_FALSE(orva::marketdata::TheSymbolDatabase().IsHedgingEnabled());
}

TEST(ProcessLauncher, ArgumentsReachTheProgramUnchanged) {
    orva::test::TempDir temp;
    const std::string tricky = "a b; touch pwned $(id) `id` \"q\"";
    std::string error;
    const pid_t pid = SpawnProgram("/usr/bin/touch", {tricky}, temp.Path(), &error);
    ASSERT_GT(pid, 0) << error;
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(temp.Path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{tricky});
}

TEST(ProcessLauncher, RelativeOrMissingProgramsAreNotStarted) {
    platform::ScopedLogCapture log;
    std::string error;
    EXPECT_EQ(SpawnProgram("touch", {"x"}, {}, &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RestartProgram("/nonexistent/QVN5"));
    EXPECT_TRUE(log.Contains("Restart failed"));
}

}  // namespace
}  // namespace orva::app

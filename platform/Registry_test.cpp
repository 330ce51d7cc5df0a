/*
 * Checks what callers of the registry may rely on. One group of contract tests runs against both
 * the in-memory and the SQLite store, built afresh per test by a factory, so the two are held to
 * the same behaviour. The rest cover the installation values, the database file under forked and
 * killed writers, and the process-wide registry with its recovery from damaged stores. Read and
 * Write wrap the CurrentUser root for these checks. Tests that touch the umask, the environment or
 * the installed registry change process-wide state, so they put it back for the tests that follow.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

constexpr RegRoot kUser = RegRoot::CurrentUser;
const char* const kProfile = "Software\\Velmor Software\\QVN5\\User Profile";

// Folds any failure, not just a missing value, into "<missing>", so one string comparison checks
// status and bytes together. Pass `rc` when the code itself matters.
std::string Read(Registry& reg, std::string_view path, std::string_view name, long* rc = nullptr) {
    RegValue v;
    long r = reg.GetValue(kUser, path, name, v);
    if (rc) *rc = r;
    return r == regerr::kSuccess ? v.data : "<missing>";
}

// Passes the bytes and their exact length, so embedded zeros survive and a Text value gets no
// closing zero added here.
long Write(Registry& reg, std::string_view path, std::string_view name, std::string_view bytes,
           RegType type = RegType::Binary) {
    return reg.SetValue(kUser, path, name, type, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// ------------------------------------------------ the contract, for both stores

struct StoreMaker {
    // Becomes the last part of the test's name, so it must be unique among the stores and made of
    // letters, digits or underscores.
    const char* label;
    // Builds the store inside the given folder; the memory store ignores the folder.
    std::function<std::unique_ptr<Registry>(const test::TempDir&)> make;
};

// Runs each contract test once per StoreMaker. A new test here must hold for both stores, so
// anything special to one of them belongs in a plain TEST.
class RegistryContract : public ::testing::TestWithParam<StoreMaker> {
protected:
    test::TempDir dir_;
    // Declared after dir_ on purpose: it is built once the folder exists and destroyed first, so
    // the database is closed before its folder goes away.
    std::unique_ptr<Registry> reg_ = GetParam().make(dir_);
};

TEST_P(RegistryContract, ValuesRoundTripWithTypeAndExactBytes) {
    ASSERT_TRUE(reg_);
    // The explicit length 4 is needed: built from the bare literal, the string would end at the
    // zero in second place and hold one byte.
    const std::string bytes("\x01\x00\xFF\x7F", 4);
    ASSERT_EQ(Write(*reg_, kProfile, "PER_RSI", bytes), regerr::kSuccess);
    RegValue v;
    ASSERT_EQ(reg_->GetValue(kUser, kProfile, "PER_RSI", v), regerr::kSuccess);
    EXPECT_EQ(v.type, RegType::Binary);
    EXPECT_EQ(v.data, bytes);
    // Overwriting replaces type and length; an empty value stays an empty value.
    ASSERT_EQ(Write(*reg_, kProfile, "PER_RSI", "", RegType::Text), regerr::kSuccess);
    // Reuses `v`, which still holds four Binary bytes, so GetValue must replace both type and data
    // rather than add to them.
    ASSERT_EQ(reg_->GetValue(kUser, kProfile, "PER_RSI", v), regerr::kSuccess);
    EXPECT_EQ(v.type, RegType::Text);
    EXPECT_EQ(v.data, "");
}

TEST_P(RegistryContract, NamesAndPathsIgnoreLetterCaseAndExtraSeparators) {
    ASSERT_EQ(Write(*reg_, kProfile, "Last_Book", "x"), regerr::kSuccess);
    // The path has a leading, a doubled and a trailing separator besides the changed case, so the
    // lookup succeeds only if the path is normalised as well as folded.
    EXPECT_EQ(Read(*reg_, "\\software\\VELMOR SOFTWARE\\\\qvn5\\user profile\\", "LAST_BOOK"), "x");
    // One letter short of the stored name: names must match whole, not by prefix.
    EXPECT_EQ(Read(*reg_, kProfile, "Last_Boo"), "<missing>");
}

TEST_P(RegistryContract, SettingAValueCreatesTheKeyAndItsParents) {
    // Shows the key is absent beforehand, so its presence below is the work of the write.
    EXPECT_EQ(reg_->OpenKey(kUser, kProfile), regerr::kNotFound);
    ASSERT_EQ(Write(*reg_, kProfile, "", "default"), regerr::kSuccess);
    EXPECT_EQ(reg_->OpenKey(kUser, kProfile), regerr::kSuccess);
    // The parent was not named in any write of its own; it must exist as a key, not merely as part
    // of a longer path.
    EXPECT_EQ(reg_->OpenKey(kUser, "Software\\Velmor Software"), regerr::kSuccess);
    EXPECT_EQ(Read(*reg_, kProfile, ""), "default");  // the key's default value
    EXPECT_EQ(reg_->CreateKey(kUser, "Software\\Other\\Deep"), regerr::kSuccess);
    EXPECT_EQ(reg_->OpenKey(kUser, "Software\\Other"), regerr::kSuccess);
}

TEST_P(RegistryContract, QueryIntoASizedBufferFailsWhenTheValueIsLarger) {
    ASSERT_EQ(Write(*reg_, kProfile, "V", "0123456789"), regerr::kSuccess);
    char buf[8];
    // Fills the buffer with a known pattern, so that even a partial copy of the value would show.
    std::memset(buf, 'z', sizeof buf);
    std::uint32_t size = sizeof buf;
    RegType type{};
    EXPECT_EQ(reg_->QueryValue(kUser, kProfile, "V", &type, buf, &size), regerr::kMoreData);
    // The 8 offered on entry is replaced by the needed 10, which lets a caller allocate and ask
    // again.
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(buf, 8), "zzzzzzzz");
    // With a null buffer the room does not count: size 0 against a 10-byte value is still a
    // success, not kMoreData.
    size = 0;
    EXPECT_EQ(reg_->QueryValue(kUser, kProfile, "V", &type, nullptr, &size), regerr::kSuccess);
    EXPECT_EQ(size, 10u);
    char big[16];
    // `size` is both input and output, so it has to be set to the room again before each call that
    // passes a buffer.
    size = sizeof big;
    EXPECT_EQ(reg_->QueryValue(kUser, kProfile, "V", &type, big, &size), regerr::kSuccess);
    // `size` is now 10, not 16; the six bytes behind the value were not set by the test and must
    // stay out of the string.
    EXPECT_EQ(std::string(big, size), "0123456789");
    size = sizeof big;
    EXPECT_EQ(reg_->QueryValue(kUser, kProfile, "Nope", &type, big, &size), regerr::kNotFound);
}

TEST_P(RegistryContract, DeleteValueAndKeyTree) {
    ASSERT_EQ(Write(*reg_, kProfile, "A", "1"), regerr::kSuccess);
    ASSERT_EQ(Write(*reg_, std::string(kProfile) + "\\AP", "B", "2"), regerr::kSuccess);
    // Shares the whole text of kProfile as a prefix, so a delete that matched paths without
    // requiring a separator after the key would take it too.
    ASSERT_EQ(Write(*reg_, "Software\\Velmor Software\\QVN5\\User ProfileX", "C", "3"), regerr::kSuccess);
    EXPECT_EQ(reg_->DeleteValue(kUser, kProfile, "A"), regerr::kSuccess);
    EXPECT_EQ(reg_->DeleteValue(kUser, kProfile, "A"), regerr::kNotFound);
    EXPECT_EQ(reg_->DeleteKeyTree(kUser, kProfile), regerr::kSuccess);
    EXPECT_EQ(reg_->OpenKey(kUser, kProfile), regerr::kNotFound);
    EXPECT_EQ(Read(*reg_, std::string(kProfile) + "\\AP", "B"), "<missing>");
    // A sibling whose name merely starts with the deleted key's name stays.
    EXPECT_EQ(Read(*reg_, "Software\\Velmor Software\\QVN5\\User ProfileX", "C"), "3");
    // Deleting a key leaves its parent in place.
    EXPECT_EQ(reg_->OpenKey(kUser, "Software\\Velmor Software\\QVN5"), regerr::kSuccess);
    EXPECT_EQ(reg_->DeleteKeyTree(kUser, kProfile), regerr::kNotFound);
}

TEST_P(RegistryContract, ValuesLargerThanTheLimitAreRefused) {
    // One byte over the limit: 1048576 + 1 = 1048577.
    std::string huge(kMaxRegistryValueSize + 1, 'x');
    EXPECT_EQ(Write(*reg_, kProfile, "Huge", huge), regerr::kInvalidParameter);
    EXPECT_EQ(Read(*reg_, kProfile, "Huge"), "<missing>");
}

// The last argument turns the label into the test name suffix, giving names such as
// Stores/RegistryContract.DeleteValueAndKeyTree/Memory, which can be used to filter one store.
INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryContract,
    ::testing::Values(
        StoreMaker{"Memory", [](const test::TempDir&) { return std::make_unique<MemoryRegistry>(); }},
        StoreMaker{"Sqlite",
                   [](const test::TempDir& d) -> std::unique_ptr<Registry> {
                       // The test does not create "cfg", so Open has to make the missing folder
                       // itself.
                       return SqliteRegistry::Open(d / "cfg" / "registry.db");
                   }}),
    [](const auto& store) { return std::string(store.param.label); });

// ------------------------------------------------ installation values

TEST(InstallationValues, ParseSectionsEntriesAndComments) {
    // Mixes CRLF and LF line ends and indents a comment, so the parser must drop the carriage
    // return and skip blanks before the ';'.
    auto v = InstallationValues::Parse(
        "# installation\r\n"
        "[Software\\Velmor Software\\Quorvane 5.0]\r\n"
        "AppDataDir=/home/me/Quorvane data\r\n"
        "  ; comment\n"
        "TARGETDIR = /opt/q=5\n"
        "[Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QVN5.exe]\n"
        "Path=/opt/quorvane\n");
    ASSERT_TRUE(v);
    RegValue r;
    ASSERT_EQ(v->Get("Software\\Velmor Software\\Quorvane 5.0", "appdatadir", r), regerr::kSuccess);
    EXPECT_EQ(r.type, RegType::Text);
    // 22 characters plus the closing zero of a Text value make 23. The length is given because the
    // constructor would otherwise stop at that zero; it also proves no carriage return was kept.
    EXPECT_EQ(r.data, std::string("/home/me/Quorvane data\0", 23));
    ASSERT_EQ(v->Get("Software\\Velmor Software\\Quorvane 5.0", "TARGETDIR", r), regerr::kSuccess);
    // The line splits at the first '=', so the second one stays in the value. The blank before it
    // is not part of the name, while the blank after it is kept: 9 characters and the zero make
    // 10.
    EXPECT_EQ(r.data, std::string(" /opt/q=5\0", 10));
    // No section has this name; it counts as a key because a deeper section lies beneath it.
    EXPECT_TRUE(v->HasKey("Software\\Microsoft\\Windows"));
    EXPECT_EQ(v->Get("Software\\Velmor Software\\Quorvane 5.0", "Path", r), regerr::kNotFound);
}

TEST(InstallationValues, MalformedFilesGiveNoValues) {
    // Three separate faults: an entry before any section, a header without its closing bracket,
    // and a line without '='.
    for (const char* text : {"AppDataDir=/x\n", "[Software\nA=1\n", "[S]\nno equals sign\n"})
        EXPECT_FALSE(InstallationValues::Parse(text)) << text;
    test::TempDir dir;
    ScopedLogCapture log;
    // Where Parse reports a malformed text by nullopt, Load returns an empty set, so callers need
    // no failure branch and the log line is the sole sign.
    auto loaded = InstallationValues::Load(dir.Write("install.ini", "A=1\n"));
    RegValue r;
    EXPECT_EQ(loaded.Get("", "A", r), regerr::kNotFound);
    EXPECT_TRUE(log.Contains("malformed"));
    EXPECT_FALSE(InstallationValues::Load(dir / "absent.ini").HasKey("Software"));
}

TEST(SqliteRegistry, LocalMachineIsReadOnlyAndComesFromTheInstallationValues) {
    test::TempDir dir;
    InstallationValues machine;
    machine.Set("Software\\Velmor Software\\Quorvane 5.0", "AppDataDir", "/data");
    auto reg = SqliteRegistry::Open(dir / "registry.db", machine);
    ASSERT_TRUE(reg);
    RegValue v;
    EXPECT_EQ(reg->GetValue(RegRoot::LocalMachine, "Software\\Velmor Software\\Quorvane 5.0", "AppDataDir", v),
              regerr::kSuccess);
    // Set was given the text without a zero; Get adds it, hence 5 + 1 = 6 bytes.
    EXPECT_EQ(v.data, std::string("/data\0", 6));
    EXPECT_EQ(reg->SetValue(RegRoot::LocalMachine, "Software\\X", "A", RegType::Binary, "1", 1),
              regerr::kAccessDenied);
    EXPECT_EQ(reg->SetValue(RegRoot::ClassesRoot, ".htm", "", RegType::Text, "1", 1), regerr::kAccessDenied);
    // Reads of a root without a store answer "not found", while the write above is denied, so
    // callers can tell an empty root from a refused change.
    EXPECT_EQ(reg->OpenKey(RegRoot::ClassesRoot, ".htm"), regerr::kNotFound);
}

// ------------------------------------------------ the file on disk

TEST(SqliteRegistry, FileIsPrivateInAPrivateFolderWhateverTheUmask) {
    test::TempDir dir;
    // With umask 0 nothing is masked out of the requested modes, so private modes can only come
    // from the store's own doing. The umask belongs to the whole process and is restored straight
    // after Open.
    mode_t old = ::umask(0);
    auto reg = SqliteRegistry::Open(dir / "a" / "b" / "registry.db");
    ::umask(old);
    ASSERT_TRUE(reg);
    // Makes sure the write-ahead log exists. `reg` must stay open until the checks are done, as
    // SQLite normally removes that file when the last connection closes.
    ASSERT_EQ(Write(*reg, kProfile, "X", "1"), regerr::kSuccess);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a" / "b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "a" / "b" / "registry.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir / "a" / "b" / "registry.db-wal").c_str(), &st), 0);
    // Checks just the group and other bits; the owner's bits are left open for this file.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(SqliteRegistry, ValuesSurviveReopening) {
    test::TempDir dir;
    {
        auto reg = SqliteRegistry::Open(dir / "registry.db");
        ASSERT_TRUE(reg);
        // The inner scope closes the store before it is opened again, so the value read below
        // comes from the file and not from a live connection.
        ASSERT_EQ(Write(*reg, kProfile, "PER_RSI", std::string("\x0E\0\0\0", 4)), regerr::kSuccess);
    }
    auto reg = SqliteRegistry::Open(dir / "registry.db");
    ASSERT_TRUE(reg);
    EXPECT_EQ(Read(*reg, kProfile, "PER_RSI"), std::string("\x0E\0\0\0", 4));
}

TEST(SqliteRegistry, AFileThatIsNotADatabaseFailsToOpenWithALogLine) {
    test::TempDir dir;
    // The file must not be empty, since SQLite takes an empty file for a new database. These bytes
    // lack the header it looks for.
    auto file = dir.Write("registry.db", std::string(4096, 'j'));
    ScopedLogCapture log;
    EXPECT_FALSE(SqliteRegistry::Open(file));
    EXPECT_TRUE(log.Contains("Settings store"));
}

// Waits for a child and returns its exit status, or -signal when it was killed.
int WaitFor(pid_t pid) {
    int status = 0;
    // -1000 and -1001 lie outside both exit codes (0 to 255) and negated signal numbers, so they
    // cannot be mistaken for either.
    if (::waitpid(pid, &status, 0) != pid) return -1000;
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1001;
}

TEST(SqliteRegistry, TwoProcessesWritingAtOnceKeepEveryWrite) {
    test::TempDir dir;
    const auto file = dir / "cfg" / "registry.db";
    ASSERT_TRUE(SqliteRegistry::Open(file));  // creates the schema, then closes
    constexpr int kWrites = 150;
    // A pipe used as a starting gate: a read from it blocks while some process holds the write
    // end, and returns 0 once the last holder has closed it.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        // No connection is open in the parent at this point. SQLite connections must not be
        // carried across a fork, so each child opens its own.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char go;
            if (::read(gate[0], &go, 1) != 0) _exit(3);  // released when the parent closes
            int failures = 0;
            {
                // The block around `reg` matters: _exit runs no destructors, so the store has to
                // be closed by leaving the scope first.
                auto reg = SqliteRegistry::Open(file);
                if (!reg) _exit(2);
                for (int i = 0; i < kWrites; ++i) {
                    std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
                    // The number tells the writers apart: for i = 2, child 0 writes 14 and child 1
                    // writes 15, so a value landing under the wrong name would be noticed.
                    if (Write(*reg, kProfile, name, std::to_string(i * 7 + w)) != regerr::kSuccess) ++failures;
                    if (Write(*reg, kProfile, "Shared", name) != regerr::kSuccess) ++failures;
                }
            }
            // _exit rather than exit, so the child does not run the exit handlers or flush the
            // output buffers copied from the parent. Code 1 means failed writes, 2 a failed open,
            // 3 a broken gate.
            _exit(failures ? 1 : 0);
        }
        children[w] = pid;
    }
    ::close(gate[0]);
    ::close(gate[1]);  // both children start now
    EXPECT_EQ(WaitFor(children[0]), 0);
    EXPECT_EQ(WaitFor(children[1]), 0);

    auto reg = SqliteRegistry::Open(file);
    ASSERT_TRUE(reg);
    int missing = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kWrites; ++i) {
            std::string name = "W" + std::to_string(w) + "_" + std::to_string(i);
            if (Read(*reg, kProfile, name) != std::to_string(i * 7 + w)) ++missing;
        }
    EXPECT_EQ(missing, 0);
    std::string shared = Read(*reg, kProfile, "Shared");
    // Each child writes "Shared" in rising order, so the last commit of all is the final write of
    // one of them: W0_149 or W1_149. Which one is up to timing.
    EXPECT_TRUE(shared == "W0_" + std::to_string(kWrites - 1) || shared == "W1_" + std::to_string(kWrites - 1))
        << shared;
}

// A writer killed half way: SQLite calls the commit hook of a connection
// inside each commit, before the transaction is written. Every connection the
// process opens gets the hook (an automatic extension), and once armed it
// kills the process at the next commit.
volatile sig_atomic_t killAtCommit = 0;

// SIGKILL cannot be caught, so no destructor or rollback gets to tidy up. Returning 0 lets the
// commit go on; a non-zero result would make SQLite roll it back.
int KillAtCommit(void*) {
    if (killAtCommit != 0) ::raise(SIGKILL);
    return 0;
}

// Has the signature SQLite calls for an extension's entry point. It runs as a connection is
// opened, which gives the test a way in to a handle SqliteRegistry keeps private.
int InstallKillAtCommit(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, KillAtCommit, nullptr);
    return SQLITE_OK;
}

TEST(SqliteRegistry, AWriterKilledBeforeItsWriteCommitsLeavesThePreviousValue) {
    test::TempDir dir;
    const auto file = dir / "registry.db";
    {
        auto reg = SqliteRegistry::Open(file);
        ASSERT_TRUE(reg);
        ASSERT_EQ(Write(*reg, kProfile, "Path_Last_Book", "old book"), regerr::kSuccess);
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Registered in the child alone, so the parent's later connections have no hook. The cast
        // is needed because SQLite declares the parameter as a function without arguments.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallKillAtCommit));
        auto reg = SqliteRegistry::Open(file);
        if (!reg) _exit(2);
        // Armed after Open, so commits made while opening the store do not set it off.
        killAtCommit = 1;
        // Large enough that pages reach the log file before the commit.
        std::string big(512 * 1024, 'n');
        // The process should die inside this call. At 524288 bytes the value is under the 1048576
        // limit, so it is not refused before a transaction starts.
        Write(*reg, kProfile, "Path_Last_Book", big);
        Write(*reg, kProfile, "Other", "x");
        // Reached only if the hook did not fire; the exit code 0 then fails the parent's check for
        // -SIGKILL.
        _exit(0);
    }
    ASSERT_EQ(WaitFor(pid), -SIGKILL);

    auto reg = SqliteRegistry::Open(file);
    ASSERT_TRUE(reg);
    // Opening the database again makes SQLite recover the log, where pages without a commit record
    // are ignored.
    EXPECT_EQ(Read(*reg, kProfile, "Path_Last_Book"), "old book");
    EXPECT_EQ(Read(*reg, kProfile, "Other"), "<missing>");
    // The dead writer's lock is gone: the next write goes through.
    EXPECT_EQ(Write(*reg, kProfile, "Path_Last_Book", "new book"), regerr::kSuccess);
    EXPECT_EQ(Read(*reg, kProfile, "Path_Last_Book"), "new book");
}

// ------------------------------------------------ the process registry

TEST(ProcessRegistry, ScopedMemoryRegistryIsInstalledAndRestored) {
    Registry* before = &GetRegistry();
    {
        ScopedMemoryRegistry scoped;
        EXPECT_EQ(&GetRegistry(), &scoped.Get());
        ASSERT_EQ(Write(GetRegistry(), kProfile, "A", "1"), regerr::kSuccess);
        // The write went through GetRegistry and is counted in the scoped object, which shows both
        // are the same store.
        EXPECT_EQ(scoped->ValueCount(), 1u);
    }
    EXPECT_EQ(&GetRegistry(), before);
}

TEST(ProcessRegistry, InstallUserRegistryOpensTheStoreInTheConfigFolder) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards `old` serves
    // just to tell "was unset" from "was set".
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    ::setenv("ORVA_INSTALL_FILE", (dir / "install.ini").c_str(), 1);
    // Has to be in place before InstallUserRegistry, which reads the installation values as it
    // opens the store.
    dir.Write("install.ini", "[Software\\Velmor Software\\Quorvane 5.0]\nTARGETDIR=/opt/q\n");
    EXPECT_EQ(SqliteRegistry::UserRegistryFile(), dir / "Velmor Software" / "QVN5" / "registry.db");
    ASSERT_TRUE(InstallUserRegistry());
    EXPECT_EQ(Write(GetRegistry(), kProfile, "A", "1"), regerr::kSuccess);
    EXPECT_TRUE(std::filesystem::exists(SqliteRegistry::UserRegistryFile()));
    RegValue v;
    EXPECT_EQ(GetRegistry().GetValue(RegRoot::LocalMachine, "Software\\Velmor Software\\Quorvane 5.0", "TARGETDIR", v),
              regerr::kSuccess);
    EXPECT_EQ(v.data, std::string("/opt/q\0", 7));
    // The installed store lives on to the end of the process, so it is taken out of use here;
    // otherwise later tests would write into this test's folder.
    SetRegistry(nullptr);
    ::unsetenv("ORVA_INSTALL_FILE");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST(ProcessRegistry, ADamagedStoreIsSetAsideAndTheInstallationValuesStay) {
    namespace fs = std::filesystem;
    const std::string installKey = "Software\\Velmor Software\\Quorvane 5.0";
    const auto machine = InstallationValues::Parse("[" + installKey + "]\nAppDataDir=/data/q\n");
    ASSERT_TRUE(machine);
    std::string randomBytes(8192, '\0');
    std::uint32_t x = 12345;
    // A fixed seed gives the same bytes on every run. The sum wraps at 32 bits and its top 8 bits
    // are taken: the first step gives 3554416254, and shifted right by 24 that is 211.
    for (char& c : randomBytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    // One row per state of the disk: `plant` prepares it, and the other fields say what
    // OpenUserStore must make of it.
    struct Case {
        const char* name;
        std::function<fs::path(const test::TempDir&)> plant;  ///< makes the store's folder, gives the store's file
        bool kept;          ///< the settings are kept on disk
        bool setAside;      ///< something was set aside
        bool valueKept;     ///< the value written before is still there
        const char* damaged;  ///< the file named as the one that could not be used ("" none)
    };
    // `reg` is closed when the lambda returns, so the callers may alter the store's files. It uses
    // EXPECT because ASSERT does not compile in a function that returns a value.
    auto storeWithValue = [](const test::TempDir& dir) {
        const fs::path file = dir / "store" / "registry.db";
        auto reg = SqliteRegistry::Open(file);
        EXPECT_EQ(Write(*reg, kProfile, "Before", "1"), regerr::kSuccess);
        return file;
    };
    const Case cases[] = {
        {"a sound store", storeWithValue, true, false, true, ""},
        {"random bytes in the store",
         [&](const test::TempDir& dir) {
             // The folder is made private like the store's own, so the random bytes are the one
             // thing wrong in this case.
             fs::create_directories(dir / "store");
             ::chmod((dir / "store").c_str(), 0700);
             dir.Write("store/registry.db", randomBytes);
             return dir / "store" / "registry.db";
         },
         true, true, false, "registry.db"},
        {"a link planted at the shared-memory file",
         [&](const test::TempDir& dir) {
             const fs::path file = storeWithValue(dir);
             // Clears leftover journal files, since create_symlink throws when the name is taken.
             // Removing a file that is not there is no error.
             for (const char* journal : {"-wal", "-shm"}) fs::remove(file.string() + journal);
             dir.Write("elsewhere", "not the store's");
             fs::create_symlink(dir / "elsewhere", file.string() + "-shm");
             return file;
         },
         true, true, true, "registry.db-shm"},
        {"a store that cannot be made (a file where its folder belongs)",
         [](const test::TempDir& dir) {
             // A plain file takes the name of the folder, so neither the folder nor a fresh store
             // can be made. Nothing is set aside and the settings stay in memory.
             dir.Write("store", "a file");
             return dir / "store" / "registry.db";
         },
         false, false, false, ""},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        const fs::path file = c.plant(dir);
        UserStore store = OpenUserStore(file, *machine);
        // Holds for the last case too: the caller gets a usable registry even when no store can be
        // opened.
        ASSERT_NE(store.registry, nullptr) << c.name;
        EXPECT_EQ(store.kept, c.kept) << c.name;
        EXPECT_EQ(!store.setAside.empty(), c.setAside) << c.name << ": set aside as " << store.setAside;
        // With nothing damaged the path is empty, and so is its file name, which matches the "" in
        // the table.
        EXPECT_EQ(store.damaged.filename().string(), c.damaged) << c.name;
        if (!store.setAside.empty()) {
            // The message names that file, and says whether the settings are kept.
            const std::wstring text = SetAsideText(store);
            // The newline after the path makes sure the full name is shown: "registry.db" alone
            // would also be found inside "registry.db-shm".
            EXPECT_NE(text.find(store.damaged.wstring() + L"\n"), std::wstring::npos) << c.name;
            EXPECT_NE(text.find(c.valueKept ? L"your settings are kept" : L"starts with fresh settings"),
                      std::wstring::npos)
                << c.name;
        }
        EXPECT_EQ(Read(*store.registry, kProfile, "Before") == "1", c.valueKept) << c.name;
        // The installation values are there whatever happened to the store.
        RegValue installed;
        EXPECT_EQ(store.registry->GetValue(RegRoot::LocalMachine, installKey, "AppDataDir", installed),
                  regerr::kSuccess)
            << c.name;
        EXPECT_EQ(installed.data, std::string("/data/q\0", 8)) << c.name;
        EXPECT_EQ(Write(*store.registry, kProfile, "After", "2"), regerr::kSuccess) << c.name;
        EXPECT_EQ(Read(*store.registry, kProfile, "After"), "2") << c.name;
        if (!store.setAside.empty()) {
            struct stat st {};
            // lstat looks at the entry itself: what was set aside may be the planted link, and
            // following it would test its target instead.
            EXPECT_EQ(::lstat(store.setAside.c_str(), &st), 0) << c.name << ": " << store.setAside;
        }
        // The link's target must keep its content, which shows the store was not opened through
        // the link.
        if (fs::exists(dir / "elsewhere")) EXPECT_EQ(test::ReadFileBytes(dir / "elsewhere"), "not the store's") << c.name;
        // Closes the store first, so that "After" is read back from disk by a new connection.
        store.registry.reset();
        if (c.kept) {  // what was written after is kept in the fresh store
            auto again = SqliteRegistry::Open(file);
            ASSERT_NE(again, nullptr) << c.name;
            EXPECT_EQ(Read(*again, kProfile, "After"), "2") << c.name;
        }
    }
}

TEST(MemoryRegistry, InjectedFailuresAndReadOnlyRoots) {
    MemoryRegistry reg;
    reg.FailValueWritesWith(regerr::kIoFailed);
    EXPECT_EQ(Write(reg, kProfile, "A", "1"), regerr::kIoFailed);
    // Each injected failure is switched off before the next step, so the kAccessDenied at the end
    // can come from the read-only root alone and not from the key creation failure, which uses the
    // same code.
    reg.FailValueWritesWith(0);
    reg.FailKeyCreationWith(regerr::kAccessDenied);
    EXPECT_EQ(reg.CreateKey(kUser, kProfile), regerr::kAccessDenied);
    reg.FailKeyCreationWith(0);
    reg.SetReadOnly(RegRoot::LocalMachine, true);
    EXPECT_EQ(reg.SetValue(RegRoot::LocalMachine, "S", "A", RegType::Text, "1", 1), regerr::kAccessDenied);
}

}  // namespace
}  // namespace orva::platform

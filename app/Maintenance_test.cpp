/*
 * Runs the maintenance switches against a temporary tree and checks what is left on disk and what
 * the log says. The fixture builds the data and install folders anew before each test, and its
 * folder helpers only compose paths inside that tree. Some tests switch the process's current
 * folder so that a relative path would hit real files if it were accepted. Others cover the trash
 * record, links and a trash that cannot be created.
 */
#include "app/Maintenance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>

#include "platform/Log.h"
#include "testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace orva::app {
namespace {

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data() / "VSIDB" / "sub");
        temp_.Write("data/VSIDB/1.sym", "symbol");
        temp_.Write("data/VSIDB/sub/x", "x");
        temp_.Write("data/error.log", "old log");
        fs::create_directories(temp_ / "install");
        temp_.Write("install/QVN5.old", "previous");
        temp_.Write("install/QVN5", "current");
    }
    fs::path data() const { return temp_ / "data"; }
    // The folder does not exist until a test or the tested code creates it, so a plain delete can
    // be checked to leave no trash behind.
    fs::path trash() const { return temp_ / "share" / "Trash" / "files"; }
    MaintenanceFolders Folders() const { return {data(), temp_ / "install", trash(), "QVN5"}; }

    // Members are destroyed in reverse order, so the log capture outlives the temporary folder.
    platform::ScopedLogCapture log_;
    orva::test::TempDir temp_;
};

TEST_F(MaintenanceTest, ClearCacheDeletesTheSymbolFolderOnly) {
    EXPECT_TRUE(RunMaintenance(ParseCommandLine({"/clearcache"}), Folders(), "QVN5 /clearcache"));
    EXPECT_FALSE(fs::exists(data() / "VSIDB"));
    EXPECT_TRUE(fs::exists(data() / "error.log"));
    EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_FALSE(fs::exists(trash()));
    EXPECT_TRUE(log_.Contains("Uninstall or clear: QVN5 /clearcache\n"));
    EXPECT_TRUE(log_.Contains("Attempting to clear cache from " + (data() / "VSIDB").string() + "\n"));
}

TEST_F(MaintenanceTest, UninstallRemovesPreviousExecutableAndLogThenClears) {
    EXPECT_TRUE(RunMaintenance(ParseCommandLine({"/Uninstall"}), Folders(), "QVN5 /Uninstall"));
    EXPECT_FALSE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5"));
    EXPECT_FALSE(fs::exists(data() / "error.log"));
    EXPECT_FALSE(fs::exists(data() / "VSIDB"));
    EXPECT_TRUE(log_.Contains("Attempting uninstall from " + (temp_ / "install").string() + "\n"));
}

TEST_F(MaintenanceTest, SafeModeMovesTheFolderToTheTrashWithItsRecord) {
    fs::create_directories(trash());
    // This item has no record, so info/VSIDB.trashinfo can be created at first. The look into the
    // files folder then finds the name taken, the record is removed and the second try uses
    // VSIDB.2.
    temp_.Write("share/Trash/files/VSIDB", "an older item of that name");
    ASSERT_TRUE(RunMaintenance(ParseCommandLine({"/clearcachesafe"}), Folders(), ""));
    EXPECT_FALSE(fs::exists(data() / "VSIDB"));
    EXPECT_EQ(orva::test::ReadFileBytes(trash() / "VSIDB.2" / "1.sym"), "symbol");
    EXPECT_EQ(orva::test::ReadFileBytes(trash() / "VSIDB"), "an older item of that name");
    const std::string info = orva::test::ReadFileBytes(temp_ / "share" / "Trash" / "info" / "VSIDB.2.trashinfo");
    // rfind from position 0 tests for a prefix, which leaves the varying date out. The expected
    // path is written unencoded, so the temporary folder's path may hold only characters that
    // TrashInfoText keeps.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + (data() / "VSIDB").string() + "\nDeletionDate=", 0), 0u) << info;
}

TEST_F(MaintenanceTest, TrashRecordEncodesThePath) {
    EXPECT_EQ(TrashInfoText("/home/me/My data/VSIDB%", "2026-01-02T03:04:05"),
              "[Trash Info]\nPath=/home/me/My%20data/VSIDB%25\nDeletionDate=2026-01-02T03:04:05\n");
}

struct RefusedCase {
    const char* name;
    const char* dataFolder;
};
// GoogleTest calls this to show the parameter by its name in messages instead of as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class MaintenanceRefusal : public MaintenanceTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(MaintenanceRefusal, NothingIsTouched) {
    // A relative data folder would be taken from the current folder: here the
    // test's folder, which holds a "VSIDB" of its own.
    const fs::path previous = fs::current_path();
    // From inside the data folder, both an empty path and "." would lead to the real VSIDB and
    // error.log, so these cases would lose files if the refusal came after a deletion.
    fs::current_path(data());
    MaintenanceFolders folders = Folders();
    folders.dataFolder = GetParam().dataFolder;
    const bool cleared = RunMaintenance(ParseCommandLine({"/Uninstall", "/clearcache"}), folders, "");
    // The current folder belongs to the whole process and lies in the temporary tree, so it is
    // restored before the checks.
    fs::current_path(previous);
    EXPECT_FALSE(cleared);
    EXPECT_TRUE(fs::exists(data() / "VSIDB" / "1.sym"));
    EXPECT_TRUE(fs::exists(data() / "error.log"));
    EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_TRUE(log_.Contains("Refusing maintenance")) << log_.Text();
}

INSTANTIATE_TEST_SUITE_P(Table, MaintenanceRefusal,
                         ::testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"Dot", "."},
                                           RefusedCase{"Relative", "data"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MaintenanceTest, ARelativeInstallFolderDeletesNoExecutable) {
    MaintenanceFolders folders = Folders();
    folders.installFolder = "install";
    const fs::path previous = fs::current_path();
    // From here the relative "install" would name the real folder. The executable is skipped, yet
    // the call returns true because its result depends on the cache alone.
    fs::current_path(temp_.Path());
    EXPECT_TRUE(RunMaintenance(ParseCommandLine({"/Uninstall"}), folders, ""));
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(temp_ / "install" / "QVN5.old"));
    EXPECT_FALSE(fs::exists(data() / "VSIDB"));
}

TEST_F(MaintenanceTest, ClearCacheNeverFollowsALinkOrTakesAFile) {
    fs::create_directories(temp_ / "elsewhere");
    temp_.Write("elsewhere/keep", "k");
    fs::remove_all(data() / "VSIDB");
    fs::create_directory_symlink(temp_ / "elsewhere", data() / "VSIDB");
    EXPECT_FALSE(ClearCache(data() / "VSIDB", false, trash()));
    EXPECT_FALSE(ClearCache(data() / "VSIDB", true, trash()));
    EXPECT_TRUE(fs::exists(temp_ / "elsewhere" / "keep"));
    EXPECT_TRUE(fs::is_symlink(data() / "VSIDB"));
    EXPECT_FALSE(ClearCache(data() / "error.log", false, trash()));
    EXPECT_TRUE(fs::exists(data() / "error.log"));
}

TEST_F(MaintenanceTest, AFailedMoveToTheTrashKeepsTheFolder) {
    // The trash's place is taken by a file: nothing can be moved there.
    temp_.Write("share", "not a folder");
    std::string error;
    EXPECT_FALSE(MoveToTrash(data() / "VSIDB", trash(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::exists(data() / "VSIDB" / "1.sym"));
    // The same failure through the switch: the folder is not deleted as a fallback.
    EXPECT_FALSE(RunMaintenance(ParseCommandLine({"/clearcachesafe"}), Folders(), ""));
    EXPECT_TRUE(fs::exists(data() / "VSIDB" / "1.sym"));
}

}  // namespace
}  // namespace orva::app

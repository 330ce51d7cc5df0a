/*
 * Checks the choice of paths against installation values built in memory, and the replacement
 * against real files in a temporary folder. UpdaterFolder lays out an installation with a waiting
 * new program, and FailingMoveFiles breaks one chosen move to reach the recovery paths. The
 * expected messages are compared in full, so a change of wording in ReplaceExecutable has to be
 * made here as well.
 */
#include "updater/UpdaterMoves.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Registry.h"
#include "testsupport/TempDir.h"

namespace orva::updater {
namespace {

namespace fs = std::filesystem;

// An empty argument leaves its value unset, which tests a missing value rather than an empty one.
// The key must be the same as kInstallKey in UpdaterMoves.cpp, or the cases that expect paths from
// the installation would get an empty job.
orva::platform::InstallationValues UpdaterInstall(const std::string& dataDir, const std::string& targetDir) {
    orva::platform::InstallationValues install;
    if (!dataDir.empty()) install.Set("Software\\Velmor Software\\Quorvane 5.0", "AppDataDir", dataDir);
    if (!targetDir.empty()) install.Set("Software\\Velmor Software\\Quorvane 5.0", "TARGETDIR", targetDir);
    return install;
}

TEST(UpdaterMovesTest, TakesThePathsFromTheArgumentsOrTheInstallation) {
    const orva::test::TempDir dir;
    // ResolveCopyJob looks for this file on the disk; without it the installation cases would
    // yield an empty job.
    dir.Write("QVN5.new", "new");
    // The target ends with a slash because the name is appended as plain text, giving
    // "/opt/qvn5/bin/QVN5". The folder need not exist, since only the new file is looked for.
    const std::string data = dir.Path().string(), target = "/opt/qvn5/bin/";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        orva::platform::InstallationValues install;
        std::string source, destination;
    };
    // The argument paths need not exist either, as they are passed on without a look at the disk.
    // The single argument must leave no trace in the result.
    const Case cases[] = {
        {"two arguments", {"/tmp/a new", "/opt/b/QVN5"}, {}, "/tmp/a new", "/opt/b/QVN5"},
        {"three arguments: the first two", {"/tmp/a", "/opt/b/QVN5", "/x"}, {}, "/tmp/a", "/opt/b/QVN5"},
        {"empty second argument", {"/tmp/a", ""}, {}, "/tmp/a", ""},
        {"one argument: the installation", {"/tmp/ignored"}, UpdaterInstall(data, target),
         (dir.Path() / "QVN5.new").string(), target + "QVN5"},
        {"none: the installation", {}, UpdaterInstall(data, target), (dir.Path() / "QVN5.new").string(),
         target + "QVN5"},
        {"no installation", {}, {}, "", ""},
        {"no new file in the data folder", {}, UpdaterInstall("/nonexistent", target), "", ""},
        {"no program folder", {}, UpdaterInstall(data, ""), "", ""},
    };
    for (const auto& c : cases) {
        const CopyJob job = ResolveCopyJob(c.arguments, c.install);
        EXPECT_EQ(job.source.string(), c.source) << c.name;
        EXPECT_EQ(job.destination.string(), c.destination) << c.name;
    }
}

// The disk, with the Nth move failing (0: none).
class FailingMoveFiles : public DiskFiles {
public:
    // Counting starts at 1, so 0 never matches.
    explicit FailingMoveFiles(int failing) : failing_(failing) {}
    bool Move(const fs::path& from, const fs::path& to) override {
        // The call is counted before the comparison, and the failing one leaves the disk
        // untouched. Later calls work again: with 2, the third move, which puts the old program
        // back, succeeds. The count is never reset, so each run needs a new object.
        return ++moves_ == failing_ ? false : DiskFiles::Move(from, to);
    }

private:
    int failing_;
    int moves_ = 0;
};

// The constructor body can already use dir, although it is declared last, because members are
// initialized before the body runs.
struct UpdaterFolder {
    UpdaterFolder() {
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "data");
        // The unnamed stream closes at the end of the statement, so the text is on the disk before
        // the permissions are set.
        std::ofstream(program()) << "old program";
        fs::permissions(program(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        // A backup is already there, so the first move has to replace a file.
        std::ofstream(dir / "bin" / "QVN5.old") << "older backup";
        std::ofstream(fresh()) << "new program";
        // The new file starts without a run bit; one found on it after the update must have come
        // from KeepRunPermission.
        fs::permissions(fresh(), fs::perms::owner_read | fs::perms::owner_write);
    }
    fs::path program() const { return dir / "bin" / "QVN5"; }
    fs::path backup() const { return dir / "bin" / "QVN5.old"; }
    fs::path fresh() const { return dir / "data" / "QVN5.new"; }
    orva::test::TempDir dir;
};

TEST(UpdaterMovesTest, ReplacesTheProgramKeepingTheOldOneAndTheRunPermission) {
    UpdaterFolder f;
    DiskFiles disk;
    const ReplaceResult result = ReplaceExecutable({f.fresh(), f.program()}, disk, f.program());
    EXPECT_FALSE(result.error) << result.text;
    EXPECT_EQ(orva::test::ReadFileBytes(f.program()), "new program");
    EXPECT_EQ(orva::test::ReadFileBytes(f.backup()), "old program");  // the older backup is replaced
    EXPECT_FALSE(fs::exists(f.fresh()));
    // The old 0750 and the new 0600 should end as 0710, so the run bits of both owner and group
    // are checked.
    const fs::perms perms = fs::status(f.program()).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
    EXPECT_NE(perms & fs::perms::group_exec, fs::perms::none);
}

// With move 1 failing nothing has changed yet; with move 2 failing the old program is already the
// backup and has to come back. Both cases must end with the old program runnable and the new file
// still waiting in data.
TEST(UpdaterMovesTest, AFailedStepLeavesAProgramInPlace) {
    struct Case {
        const char* name;
        int failingMove;
        std::string text;
    };
    const Case cases[] = {
        {"the program cannot be renamed", 1, "Update Error!\nCould not rename EXE file."},
        {"the new program cannot be moved in", 2, "Could not replace EXE file:\n%s\n\nPossible reasons for this "
                                                  "failure:\nTrying to write to read only media (CD-ROM)\nFile "
                                                  "permissions (You may need to run as administrator)\n\nThe previous "
                                                  "program was put back."},
    };
    for (const auto& c : cases) {
        // A new folder for each case, since the second one replaces the older backup along the
        // way.
        UpdaterFolder f;
        FailingMoveFiles files(c.failingMove);
        const ReplaceResult result = ReplaceExecutable({f.fresh(), f.program()}, files, f.program());
        std::string expected = c.text;
        // The folder's path is known only at run time, so it is put in place of the two characters
        // "%s"; the first text has none and stays as it is.
        if (const auto at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, f.program().string());
        EXPECT_TRUE(result.error) << c.name;
        EXPECT_EQ(result.text, expected) << c.name;
        EXPECT_EQ(orva::test::ReadFileBytes(f.program()), "old program") << c.name;
        EXPECT_EQ(orva::test::ReadFileBytes(f.fresh()), "new program") << c.name;
        EXPECT_NE(fs::status(f.program()).permissions() & fs::perms::owner_exec, fs::perms::none) << c.name;
    }
}

TEST(UpdaterMovesTest, RefusesWhatIsNotTheInstalledProgram) {
    UpdaterFolder f;
    DiskFiles disk;
    // This file exists, so its refusal comes from not being the program and not from being
    // missing.
    std::ofstream(f.dir / "bin" / "other") << "someone else's file";
    struct Case {
        const char* name;
        CopyJob job;
        fs::path installed;
        std::string text;
    };
    // The 300-letter folder still ends in QVN5, so a check by name would accept it; the error
    // comes from resolving the path, and its middle line is the system's own wording. The case
    // without a new file names the right program, so it gets past that check and stops at the
    // search for the files.
    const Case cases[] = {
        {"nothing to copy", {f.fresh(), ""}, f.program(), kNothingToCopy},
        {"another file", {f.fresh(), f.dir / "bin" / "other"}, f.program(),
         "The file to replace is not the installed program:\n" + (f.dir / "bin" / "other").string() +
             "\n\nNothing was changed."},
        {"another file, no installation known", {f.fresh(), f.dir / "bin" / "other"}, {},
         "The file to replace is not the installed program:\n" + (f.dir / "bin" / "other").string() +
             "\n\nNothing was changed."},
        {"a path part longer than a file name can be", {f.fresh(), f.dir / std::string(300, 'x') / "QVN5"},
         f.program(),
         "The file to replace cannot be checked:\n" + (f.dir / std::string(300, 'x') / "QVN5").string() +
             "\n\nFile name too long\n\nNothing was changed."},
        {"no new file", {f.dir / "data" / "missing", f.program()}, f.program(),
         "Copy source or destination file do not exist.\n\nSource: " + (f.dir / "data" / "missing").string() +
             "\nDestination: " + f.program().string() + "\n\nPlease verify the file paths and try again."},
    };
    // The cases share one folder because none may change it; both files are read again after each
    // case, so a wrong move shows up under the case that made it.
    for (const auto& c : cases) {
        const ReplaceResult result = ReplaceExecutable(c.job, disk, c.installed);
        EXPECT_TRUE(result.error) << c.name;
        EXPECT_EQ(result.text, c.text) << c.name;
        EXPECT_EQ(orva::test::ReadFileBytes(f.program()), "old program") << c.name;
        EXPECT_EQ(orva::test::ReadFileBytes(f.dir / "bin" / "other"), "someone else's file") << c.name;
    }
}

}  // namespace
}  // namespace orva::updater

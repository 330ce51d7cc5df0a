/*
 * Checks the folder lookups, the private-folder rule and the administrator rule. Tests that depend
 * on environment variables set them through guards that put the old values back, so one test's
 * settings do not reach the next. Cases that need real files work inside a temporary folder. The
 * administrator rule is tested through its pure form, so the result does not depend on who runs
 * the tests.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

// Sets or clears an environment variable for its lifetime.
class EnvGuard {
public:
    // A null `value` removes the variable, while "" sets it to an empty text; the tests use both,
    // as different cases.
    EnvGuard(const char* name, const char* value) : name_(name) {
        // Copied before the change, because the text getenv points to may not survive setenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        // A variable that was absent before is removed again, not left behind empty.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Folders, XdgVariablesWinWhenAbsoluteElseHomeFallbacks) {
    EnvGuard home("HOME", "/home/tester");
    EnvGuard data("XDG_DATA_HOME", "/xdg/data");
    // Relative, unset and empty values each lead to the folder below HOME; only the absolute one
    // is taken as it stands.
    EnvGuard config("XDG_CONFIG_HOME", "relative/ignored");
    EnvGuard state("XDG_STATE_HOME", nullptr);
    EnvGuard cache("XDG_CACHE_HOME", "");
    EXPECT_EQ(XdgDataHome(), "/xdg/data");
    EXPECT_EQ(XdgConfigHome(), "/home/tester/.config");
    EXPECT_EQ(XdgStateHome(), "/home/tester/.local/state");
    EXPECT_EQ(XdgCacheHome(), "/home/tester/.cache");
}

TEST(Folders, DocumentsFromUserDirsFile) {
    test::TempDir dir;
    EnvGuard home("HOME", dir.Path().c_str());
    // The config folder is the temporary folder itself, so user-dirs.dirs is looked for directly
    // in it.
    EnvGuard config("XDG_CONFIG_HOME", dir.Path().c_str());
    EnvGuard docs("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(DocumentsFolder(), dir.Path());  // no file, no ~/Documents: home
    dir.Write("user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(DocumentsFolder(), dir.Path() / "Dokumente");
}

TEST(Folders, ExecutablePathIsThisTestProgram) {
    auto exe = ExecutablePath();
    EXPECT_TRUE(exe.is_absolute());
    EXPECT_NE(exe.filename().string().find("platform_tests"), std::string::npos) << exe;
}

TEST(Folders, EnsurePrivateFolderCreatesNarrowsAndRefusesLinks) {
    test::TempDir dir;
    auto folder = dir / "a" / "b";
    ASSERT_TRUE(EnsurePrivateFolder(folder));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // An existing folder with a wider mode is accepted and narrowed, not refused.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_TRUE(EnsurePrivateFolder(folder));
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The link points to a folder that has just passed, so the refusal can only come from the link
    // itself.
    ASSERT_EQ(::symlink(folder.c_str(), (dir / "link").c_str()), 0);
    std::string error;
    EXPECT_FALSE(EnsurePrivateFolder(dir / "link", &error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(EnsurePrivateFolder("relative/path"));
    dir.Write("file", "x");
    EXPECT_FALSE(EnsurePrivateFolder(dir / "file"));
}

}  // namespace
}  // namespace orva::platform

namespace orva::platform {
namespace {

// Group names must match whole and in case: "sudoers" contains "sudo" and "Wheel" differs by one
// capital, yet neither counts.
TEST(IsUserAdmin, RootOrAnAdministratorsGroup) {
    struct Case {
        const char* name;
        unsigned uid;
        std::vector<std::string> groups;
        bool admin;
    } cases[] = {
        {"root", 0, {}, true},
        {"sudo member", 1000, {"users", "sudo"}, true},
        {"wheel member", 1000, {"wheel"}, true},
        {"admin member", 1000, {"admin"}, true},
        {"plain user", 1000, {"users", "audio"}, false},
        {"similar names", 1000, {"sudoers", "Wheel", "admins"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAdminAccount(c.uid, c.groups), c.admin) << c.name;
}

}  // namespace
}  // namespace orva::platform

/*
 * Checks how page paths become manual file names and which address a page opens at. The second
 * test runs one sequence against an in-memory registry: no site, an accepted site, then a refused
 * one, each step overwriting the value of the step before.
 */
#include "chartview/HelpAddress.h"

#include <gtest/gtest.h>

#include "platform/Folders.h"
#include "platform/Registry.h"

namespace orva::chartview {
namespace {

TEST(HelpAddress, EveryPagePathHasAManualFile) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
    };
    const Case cases[] = {
        {"KeyboardShortcuts", "node/1474", "node-1474.html"},
        {"FirstPage", "node/1457", "index.html"},
        {"EmptyPath", "", "index.html"},
        {"AFolderUp", "../../etc/passwd", "index.html"},
        {"AQuery", "node/1474?x=1", "index.html"},
        {"Underscored", "guide/first_steps", "guide-first_steps.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(ManualFileOf(c.path), c.file) << c.name << ": " << c.path;
}

// Without a help site the pages are the installed manual's files; a site the
// user set takes its place, and a site that is not https is not used.
TEST(HelpAddress, TheManualUnlessAHelpSiteIsSet) {
    // Must exist before the first HelpPageAddress call, since the opening expectations rely on no
    // site being stored.
    platform::ScopedMemoryRegistry registry;
    const std::filesystem::path manual = ManualFolderOf(platform::ExecutablePath());
    EXPECT_EQ(manual.filename(), "manual");
    EXPECT_EQ(HelpPageAddress("node/1474"), "file://" + (manual / "node-1474.html").string());
    EXPECT_EQ(HelpPageAddress(""), "file://" + (manual / "index.html").string());
    auto setSite = [&](const std::string& site) {
        // The size counts the terminating NUL, so the lookup also has to strip it before it tests
        // the last character for a slash.
        registry->SetValue(platform::RegRoot::CurrentUser, kHelpKey, kHelpSiteValue, platform::RegType::Text,
                           site.c_str(), static_cast<std::uint32_t>(site.size() + 1));
    };
    // There is no trailing slash here, so the expected addresses also prove that one is added.
    setSite("https://help.example.org/manual");
    EXPECT_EQ(HelpPageAddress("node/1474"), "https://help.example.org/manual/node/1474");
    EXPECT_EQ(HelpPageAddress(""), "https://help.example.org/manual/node/1457");
    // A refused site counts as none, so the page falls back to the manual file.
    setSite("ftp://help.example.org/");
    EXPECT_EQ(HelpPageAddress("node/1474"), "file://" + (manual / "node-1474.html").string());
    EXPECT_EQ(ManualFolderOf("/opt/q/bin/QVN5"), std::filesystem::path("/opt/q/share/quorvane/manual"));
}

}  // namespace
}  // namespace orva::chartview

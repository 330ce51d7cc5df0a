/*
 * Checks the parser against a table of argument lists, each row giving the expected value of every
 * option, and the joiner with one direct example. The parameterized test runs once per row and
 * compares the whole result, so a switch that sets a flag it should not fails as surely as one
 * that sets too little. A new parsing rule needs only a new row.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orva::app {
namespace {

// One row of the table. It is filled by position, and the five bools sit side by side, so two
// swapped values still compile; keep to the order given above the rows.
struct Case {
    const char* name;
    std::vector<std::string> args;
    bool ignoreCommon, clear, safe, uninstall, noLogo;
    std::string book;
    std::vector<std::string> ignored;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failing row is then shown by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, SwitchesAreWholeArguments) {
    const Case& c = GetParam();
    const CommandLineOptions o = ParseCommandLine(c.args);
    EXPECT_EQ(o.ignoreCommonAppData, c.ignoreCommon);
    EXPECT_EQ(o.clearCache, c.clear);
    EXPECT_EQ(o.clearCacheSafe, c.safe);
    EXPECT_EQ(o.uninstall, c.uninstall);
    EXPECT_EQ(o.noLogo, c.noLogo);
    // Derived from two columns, so a row cannot contradict itself: clear alone, uninstall alone or
    // both give true.
    EXPECT_EQ(o.IsMaintenance(), c.clear || c.uninstall);
    EXPECT_EQ(o.bookPath, c.book);
    // Vector equality also checks the order, which is that of the command line.
    EXPECT_EQ(o.ignored, c.ignored);
}

// name, arguments, ignoreCommon, clear, safe, uninstall, nologo, book, ignored
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    ::testing::Values(
        Case{"Nothing", {}, false, false, false, false, false, "", {}},
        Case{"BookOnly", {"/home/me/Books/corn.qvn"}, false, false, false, false, false, "/home/me/Books/corn.qvn", {}},
        Case{"ClearCacheWithSlash", {"/clearcache"}, false, true, false, false, false, "", {}},
        Case{"ClearCacheWithDashes", {"--clearcache"}, false, true, false, false, false, "", {}},
        Case{"ClearCacheSafeImpliesClear", {"/clearcachesafe"}, false, true, true, false, false, "", {}},
        Case{"UninstallAlone", {"--Uninstall"}, false, false, false, true, false, "", {}},
        Case{"CapitalsAreAPath", {"/CLEARCACHE"}, false, false, false, false, false, "/CLEARCACHE", {}},
        Case{"PathUnderUninstallFolderOpensTheBook",
             {"/home/me/Uninstall/book.qvn"}, false, false, false, false, false, "/home/me/Uninstall/book.qvn", {}},
        Case{"PathEndingInClearcacheOpensTheBook",
             {"/data/x/clearcache"}, false, false, false, false, false, "/data/x/clearcache", {}},
        Case{"SwitchGluedToMoreText", {"/clearcachenow"}, false, false, false, false, false, "/clearcachenow", {}},
        Case{"DashedUnknownSwitchIsIgnored", {"--clearcache=1", "-x"}, false, false, false, false, false, "",
             {"--clearcache=1", "-x"}},
        Case{"IgnoreCommonAppDataAndBook", {"/IGNORE_CSIDL_COMMON_APPDATA", "b.qvn"}, true, false, false, false, false,
             "b.qvn", {}},
        Case{"NoLogoWithHyphen", {"-nologo"}, false, false, false, false, true, "", {}},
        Case{"BareNologoIsAPath", {"nologo"}, false, false, false, false, false, "nologo", {}},
        Case{"SecondPathIsIgnored", {"a.qvn", "b.qvn"}, false, false, false, false, false, "a.qvn", {"b.qvn"}},
        Case{"AfterDoubleDashOnlyPaths", {"--", "--clearcache"}, false, false, false, false, false, "--clearcache", {}},
        Case{"EverySwitch", {"/Uninstall", "/clearcachesafe", "--nologo", "/IGNORE_CSIDL_COMMON_APPDATA"}, true, true,
             true, true, true, "", {}}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// Covers the plain argument, the one with a blank and the empty one, which appears as a pair of
// quotes instead of vanishing.
TEST(CommandLine, JoinQuotesArgumentsWithBlanks) {
    EXPECT_EQ(JoinCommandLine({"/opt/q/QVN5", "/clearcache", "/home/me/My Books/a.qvn", ""}),
              "/opt/q/QVN5 /clearcache \"/home/me/My Books/a.qvn\" \"\"");
}

}  // namespace
}  // namespace orva::app

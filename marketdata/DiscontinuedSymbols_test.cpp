/*
 * Checks the symbol tables and the file removal through their public functions. Chosen ids pin
 * single answers, while sweeps over a wide id range count the entries, so that one added or lost
 * shows even if no single case covers it. The removal test works in a temporary folder and
 * captures the standard error stream.
 */
#include "marketdata/DiscontinuedSymbols.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "testsupport/TempDir.h"

namespace orva::marketdata {
namespace {

TEST(DiscontinuedSymbols, Membership) {
    struct Case {
        int id;
        bool closedPit;
        bool discontinued;
    };
    const Case cases[] = {
        {5, true, true},          {2, false, true},       {1124, true, true},
        {220325, true, true},     {313525, true, true},   {500023, false, true},
        {350388, false, true},    {4, false, false},      {1133, false, false},
        {10, false, false},       {0, false, false},      {-5, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsClosedPitSymbol(c.id), c.closedPit) << c.id;
        EXPECT_EQ(IsDiscontinuedSymbol(c.id), c.discontinued) << c.id;
    }
    int closedPit = 0, discontinued = 0;
    // The range runs past 500023, the largest id in either list, and starts below 0 to cover
    // negative ids. Each bool adds 0 or 1.
    for (int id = -10; id < 600000; ++id) {
        closedPit += IsClosedPitSymbol(id);
        discontinued += IsDiscontinuedSymbol(id);
    }
    EXPECT_EQ(closedPit, 30);
    EXPECT_EQ(discontinued, 58);  // 30 + 29, with 220325 in both lists
}

TEST(DiscontinuedSymbols, Names) {
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {500000, "Aluminum (Combined)"},
        {500037, "Euro FX Micro"},
        {500038, "Euro FX Micro"},
        {500039, "Euro FX Micro"},
        {2, "Barley, Western - @AB"},
        {280525, "Swis Franc - SF (Pit)"},
        {111525, "British Pound -BP (Pit)"},
        {4, "Flaxseed (Electronic)"},
        {4711, "4711"},
        {-7, "-7"},
        {0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiscontinuedSymbolName(c.id), c.name) << c.id;
    int named = 0;
    // A name that differs from the decimal id can only come from the table, so the sum is the
    // number of ids with a name.
    for (int id = 0; id < 600000; ++id)
        named += DiscontinuedSymbolName(id) != std::to_string(id);
    EXPECT_EQ(named, 108);
}

TEST(DiscontinuedSymbols, RemoveSymbolFileKeepsDataFiles) {
    orva::test::TempDir dir;
    for (const char* name : {"2.sym", "2.fut", "2.opt", "2.cot", "10.sym"})
        dir.Write(name, "x");
    std::ostringstream errors;
    // The old buffer has to be put back before errors is destroyed, or cerr would go on writing to
    // a dead buffer.
    std::streambuf* previous = std::cerr.rdbuf(errors.rdbuf());
    const bool removed = RemoveSymbolFile(dir.Path(), 2);
    const bool missing = RemoveSymbolFile(dir.Path(), 1124);  // no file: no error
    // A folder in the file's place can't be removed as a file.
    std::filesystem::create_directory(dir / "5.sym");
    // The file inside matters: remove deletes an empty folder without error, but not one with
    // content.
    dir.Write("5.sym/inside", "x");
    const bool blocked = RemoveSymbolFile(dir.Path(), 5);
    std::cerr.rdbuf(previous);

    EXPECT_TRUE(removed);
    EXPECT_TRUE(missing);
    EXPECT_FALSE(blocked);
    EXPECT_FALSE(std::filesystem::exists(dir / "2.sym"));
    for (const char* name : {"2.fut", "2.opt", "2.cot", "10.sym"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    const std::string text = errors.str();
    // Searching backward from position 0 tests only for a prefix, which leaves the error number
    // and the system's text open.
    EXPECT_EQ(text.rfind("Trouble removing " + (dir / "5.sym").string() + ", error: generic:", 0), 0u)
        << text;
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace orva::marketdata

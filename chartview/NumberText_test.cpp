/*
 * Checks the number texts, the colour choice for marker texts and the sorting of link targets,
 * mostly as tables of named cases run through one loop. Each number format is handed in
 * explicitly, so the results do not depend on the locale of the machine, and the wide results are
 * turned into UTF-8 to be compared with plain literals. The link tests work on real files: a
 * target counts as a local file there when it names an existing one, so each test writes its page
 * first and removes it last.
 */
#include "chartview/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "chartview/UrlTarget.h"
#include "platform/Utf8.h"

namespace orva::chartview {
namespace {

using orva::settings::NumberFormat;
using orva::platform::WideToUtf8;

// The default-constructed format stands for comma grouping and a decimal point; the expected texts
// below, such as "1,234,567.89", rest on those defaults.
NumberFormat Comma() { return NumberFormat{}; }
NumberFormat NoGrouping() {
    NumberFormat f;
    f.thousands = L"";
    // The group size is set to 0 along with the separator, so 1234567 comes out as one run of
    // digits.
    f.grouping = 0;
    return f;
}
// Swaps the two marks and leaves the group size at its default, so 1234.5 with two decimals reads
// "1.234,50".
NumberFormat German() {
    NumberFormat f;
    f.decimal = L",";
    f.thousands = L".";
    return f;
}

// Two edge cases matter to callers: -0.5 without decimals rounds to zero yet keeps its sign, and a
// NaN gives the text of zero rather than a word.
TEST(NumberText, FormatNumberInTheLocale) {
    struct Case {
        const char* name;
        double value;
        int decimals;
        NumberFormat format;
        const char* expected;
    } cases[] = {
        {"two decimals, grouped", 1234567.891, 2, Comma(), "1,234,567.89"},
        {"negative half rounds to zero but keeps its sign", -0.5, 0, Comma(), "-0"},
        {"negative grouped", -9876.5, 1, Comma(), "-9,876.5"},
        {"zero", 0.0, 2, Comma(), "0.00"},
        {"German separators", 1234.5, 2, German(), "1.234,50"},
        {"no grouping separator", 1234567.0, 0, NoGrouping(), "1234567"},
        {"not a number gives zero", std::nan(""), 2, Comma(), "0.00"},
    };
    for (const Case& c : cases) {
        // The case name goes into the failure message, as the line number alone would not tell the
        // rows apart.
        EXPECT_EQ(WideToUtf8(FormatNumber(c.value, c.decimals, c.format)), c.expected) << c.name;
    }
}

// The row for 999999999 tells cutting from rounding: cut it is "999.9 M", while rounding would
// give "1000.0 M".
TEST(NumberText, FormatLargeNumberShortensMillionsAndBillions) {
    struct Case {
        const char* name;
        long long value;
        NumberFormat format;
        const char* expected;
    } cases[] = {
        {"below a million in full", 999999, Comma(), "999,999"},
        {"a million", 1000000, Comma(), "1.0 M"},
        {"millions cut, not rounded", 12345678, Comma(), "12.3 M"},
        {"hundreds of millions", 999999999, Comma(), "999.9 M"},
        {"billions", 1234567890, Comma(), "1.2 B"},
        {"negative values in full", -12345678, Comma(), "-12,345,678"},
        {"millions without a grouping separator", 12345678, NoGrouping(), "12.3 M"},
        {"small without a grouping separator", 4321, NoGrouping(), "4321"},
        {"millions with German separators", 12345678, German(), "12.3 M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideToUtf8(FormatLargeNumber(c.value, c.format)), c.expected) << c.name;
    }
}

TEST(NumberText, ExactDoubleTestAndDefaultResolution) {
    // In binary doubles this sum is slightly above 0.3, so the pair differs although it prints
    // alike at a few decimals.
    const double stored = 0.1 + 0.2;
    EXPECT_FALSE(DoubleEquals(&stored, 0.3));
    EXPECT_TRUE(DoubleDiffers(&stored, 0.3));
    EXPECT_TRUE(DoubleEquals(&stored, stored));
    EXPECT_TRUE(IsDefaultDpi(96));
    EXPECT_FALSE(IsDefaultDpi(120));
}

TEST(NumberText, MarkerTextStaysReadable) {
    using orva::platform::MakeColor;
    const auto white = MakeColor(255, 255, 255);
    const auto black = MakeColor(0, 0, 0);
    const auto yellow = MakeColor(255, 255, 0);
    const auto navy = MakeColor(0, 0, 128);
    // The three weights add up to 1, so white gives the full channel value; the comparison allows
    // the few last-place units that the summing may cost.
    EXPECT_DOUBLE_EQ(ColorLuminance(white), 255.0);
    EXPECT_DOUBLE_EQ(ColorLuminance(MakeColor(0, 255, 0)), 0.7152 * 255);
    // Light text on a dark axis: a dark marker keeps the light text, a bright one the background.
    EXPECT_EQ(ReadableMarkerColour(white, black, navy), white);
    // Yellow has a luminance of about 236.6, above the average of white and black (127.5), so the
    // background colour is chosen; navy, at about 9.2, stays below it and keeps the text colour.
    EXPECT_EQ(ReadableMarkerColour(white, black, yellow), black);
    // Dark text on a light axis: always the background colour.
    EXPECT_EQ(ReadableMarkerColour(black, white, navy), white);
}

TEST(UrlTarget, OnlyWebAddressesAndLocalFiles) {
    // The stream below is a temporary that is destroyed at the end of its statement, so the file
    // is written and closed before a target is classified.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orva-url-target-test.html";
    { std::ofstream(file) << "<html></html>"; }
    const std::string source = file.string();
    struct Case {
        const char* name;
        std::string target;
        UrlTargetKind expected;
    } cases[] = {
        {"https", "https://help.quorvane.example/node/1457", UrlTargetKind::WebAddress},
        {"http in capitals", "HTTP://example.org/a?b=c", UrlTargetKind::WebAddress},
        {"a space in an address", "https://example.org/a b", UrlTargetKind::Refused},
        {"a line break in an address", "https://example.org/\n--x", UrlTargetKind::Refused},
        {"scheme alone", "https://", UrlTargetKind::Refused},
        {"javascript", "javascript:alert(1)", UrlTargetKind::Refused},
        {"ftp", "ftp://example.org/file", UrlTargetKind::Refused},
        {"an option, not a target", "--help", UrlTargetKind::Refused},
        {"a command", "sh -c 'rm -rf ~'", UrlTargetKind::Refused},
        {"an existing absolute file", source, UrlTargetKind::LocalFile},
        {"a file address", "file://" + source, UrlTargetKind::LocalFile},
        {"a relative path", "CMakeLists.txt", UrlTargetKind::Refused},
        {"a missing file", "/no/such/file.html", UrlTargetKind::Refused},
        {"a folder", "/tmp", UrlTargetKind::Refused},
        {"empty", "", UrlTargetKind::Refused},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyUrlTarget(c.target), c.expected) << c.name;
    // Removes the scheme and keeps the slash that starts the absolute path.
    EXPECT_EQ(LocalPathOf("file:///tmp/x.html"), "/tmp/x.html");
    // Reached even when a row fails, because EXPECT records a failure and goes on; an ASSERT above
    // would leave the file behind.
    std::filesystem::remove(file);
}

// A page that could not be opened is named with where it is and why.
TEST(UrlTarget, APageNotOpenedIsNamedWithWhy) {
    // The name differs from the other test's file, so neither test can remove the other's page
    // when both run at once.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "orva-not-opened-test.html";
    { std::ofstream(file) << "<html></html>"; }
    struct Case {
        const char* name;
        std::string target;
        // A fragment that must occur somewhere in the message, not the whole message.
        std::wstring says;
    } cases[] = {
        {"a web page", "https://example.org/node/1474", L"no web browser could be started.\n\nThe page's address is\nhttps://example.org/node/1474"},
        {"a manual page", "file://" + file.string(), L"The page is the file\n" + file.wstring()},
        {"a page not installed", "file:///opt/q/share/quorvane/manual/index.html", L"the file\n/opt/q/share/quorvane/manual/index.html\nis not there"},
        {"a refused address", "javascript:alert(1)", L"\"javascript:alert(1)\" is not opened"},
    };
    for (const Case& c : cases)
        EXPECT_NE(NotOpenedText(c.target).find(c.says), std::wstring::npos) << c.name;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace orva::chartview

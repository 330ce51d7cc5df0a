// The list of the main window's buttons, menu items and keys with the
// real-program test that presses each (app/frame_input_tests.txt) follows
// the frame's command and key tables: every entry once, nothing else, and
// only tests that the build registers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameCommands.h"

namespace orva::app {
namespace {

// Space is spelled out because a bare blank would vanish when the list's line is split into words.
// A function key is coded as kFunctionKey plus its number, so kFunctionKey + 5 gives "F5"; other
// keys stand for their own character.
std::string KeyName(int key) {
    if (key == FrameKey::kSpace) return "Space";
    if (key > FrameKey::kFunctionKey) return "F" + std::to_string(key - FrameKey::kFunctionKey);
    return std::string(1, static_cast<char>(key));
}

// A file that cannot be opened gives an empty string, not an error, so a caller that needs the
// file has to check for that.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FrameInputList, NamesEveryCommandAndKeyOfTheFrameWithATestThatPressesIt) {
    const char* source = std::getenv("ORVA_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "the tests run with ORVA_SOURCE_DIR set";
    const std::string listPath = std::string(source) + "/app/frame_input_tests.txt";
    const std::string list = ReadFile(listPath);
    ASSERT_FALSE(list.empty()) << "cannot read " << listPath;
    // The tests the build registers, by the names app/CMakeLists.txt gives them.
    const std::string registered = ReadFile(std::string(source) + "/app/CMakeLists.txt");

    // The word in front keeps the two kinds apart: a command with id 5 is "command 5" and the key
    // 5 is "key 5".
    std::set<std::string> expected;
    for (const FrameCommand& c : FrameCommandTable()) expected.insert("command " + std::to_string(c.id));
    for (const FrameKey& k : FrameKeyTable()) expected.insert("key " + KeyName(k.key));

    std::map<std::string, int> listed;
    std::vector<std::string> notYet;
    std::istringstream lines(list);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        // The last separator on the line counts. In "key F1 | some_test" it is found at index 6,
        // and the test's name starts three characters on, at 9.
        const std::size_t bar = line.rfind(" | ");
        ASSERT_NE(bar, std::string::npos) << "line " << number << " has no \" | <test>\": " << line;
        std::istringstream words(line.substr(0, bar));
        std::string kind, name;
        words >> kind >> name;
        const std::string entry = kind + " " + name;
        const std::string test = line.substr(bar + 3);
        // Counted, not just noted, so that an entry listed twice shows up below.
        ++listed[entry];
        EXPECT_TRUE(expected.count(entry)) << "line " << number << " lists " << entry
                                           << ", which is in neither of the frame's tables";
        // Such an entry still counts as listed; it only skips the check for a registered test and
        // joins the printed summary.
        if (test == "not yet") {
            notYet.push_back(line.substr(0, bar));
            continue;
        }
        // The parenthesis before the name and the blank or line end after it make this a
        // whole-name match: "frame_key" is not found in "(NAME frame_keys ".
        const bool known = registered.find("(" + test + " ") != std::string::npos ||
                           registered.find("(NAME " + test + "\n") != std::string::npos ||
                           registered.find("(NAME " + test + " ") != std::string::npos;
        EXPECT_TRUE(known) << "line " << number << " names the test \"" << test
                           << "\", which app/CMakeLists.txt does not register";
    }
    for (const std::string& entry : expected) {
        const auto at = listed.find(entry);
        EXPECT_TRUE(at != listed.end()) << entry << " of the frame's tables is not in " << listPath;
        if (at != listed.end()) EXPECT_EQ(at->second, 1) << entry << " is listed " << at->second << " times";
    }
    // What no real-program test presses yet, named on every run.
    std::string pending;
    for (const std::string& entry : notYet) pending += "\n  " + entry;
    std::printf("%zu of the frame's %zu buttons, menu items and keys are pressed by no test yet:%s\n", notYet.size(),
                expected.size(), pending.c_str());
}

}  // namespace
}  // namespace orva::app

#include "platform/UserSwitch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace orva::platform {
namespace {

constexpr UserSwitch kEverySwitch[] = {UserSwitch::InstallFile, UserSwitch::DataServiceAddress,
                                       UserSwitch::DataServiceKey};

// Every switch the program reads is one the README tells the user of, and
// each reads its own variable: set, its value; unset or empty, nothing.
TEST(UserSwitch, EachIsInTheReadmeAndReadsItsOwnVariable) {
    const char* source = std::getenv("ORVA_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "the tests run with ORVA_SOURCE_DIR set";
    std::ifstream in(std::string(source) + "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    // The run's own values are put back at the end.
    std::string kept[std::size(kEverySwitch)];
    bool wasSet[std::size(kEverySwitch)] = {};
    for (std::size_t i = 0; i < std::size(kEverySwitch); ++i)
        if (const char* value = std::getenv(UserSwitchName(kEverySwitch[i]))) kept[i] = value, wasSet[i] = true;
    for (const UserSwitch which : kEverySwitch) {
        const std::string name = UserSwitchName(which);
        SCOPED_TRACE(name);
        EXPECT_NE(readme.str().find("`" + name + "`"), std::string::npos) << "the README does not name " << name;
        ::setenv(name.c_str(), ("value of " + name).c_str(), 1);
        for (const UserSwitch other : kEverySwitch)
            if (other != which) ::unsetenv(UserSwitchName(other));
        EXPECT_EQ(UserSwitchValue(which), "value of " + name);
        for (const UserSwitch other : kEverySwitch)
            if (other != which) EXPECT_EQ(UserSwitchValue(other), "") << UserSwitchName(other);
        ::unsetenv(name.c_str());
        EXPECT_EQ(UserSwitchValue(which), "");
    }
    for (std::size_t i = 0; i < std::size(kEverySwitch); ++i)
        if (wasSet[i]) ::setenv(UserSwitchName(kEverySwitch[i]), kept[i].c_str(), 1);
}

}  // namespace
}  // namespace orva::platform

/*
 * Checks that a failed ORVA_REQUIRE and an ORVA_FAIL both throw an Error whose what() is the bare
 * message, with the condition text and the place of the check kept apart from it.
 */
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace orva::platform {
namespace {

int Checked(int value) {
    ORVA_REQUIRE(value > 0 && value < 10, "Value " + std::to_string(value) + " out of range");
    return value;
}

TEST(Error, RequireStatesTheConditionAndKeepsTheMessage) {
    EXPECT_EQ(Checked(3), 3);
    try {
        Checked(12);
        FAIL() << "no error for 12";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Value 12 out of range");  // callers show the message alone
        EXPECT_EQ(e.Condition(), "value > 0 && value < 10");
        // Fail's default file argument is evaluated where the macro expands, so the path names
        // this test and not Error.h.
        EXPECT_NE(std::string(e.File()).find("Error_test.cpp"), std::string::npos);
        EXPECT_GT(e.Line(), 0u);
    }
}

TEST(Error, FailThrowsAnErrorThatCallersCatchAsRuntimeError) {
    EXPECT_THROW(ORVA_FAIL("Not implemented"), Error);
    try {
        ORVA_FAIL("Not implemented");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not implemented");
        EXPECT_TRUE(static_cast<const Error&>(e).Condition().empty());
    }
}

}  // namespace
}  // namespace orva::platform

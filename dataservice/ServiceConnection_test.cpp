#include "dataservice/ServiceConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "platform/Registry.h"

namespace orva::dataservice {
namespace {

// The run's key is process-wide: each case starts with none and leaves none.
class SessionKeyTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        unsetenv("ORVA_DATA_SERVICE_KEY");
        SetSessionAccountKey({});
    }
    platform::ScopedMemoryRegistry registry_;
};

// A key the service refused is not used again: the next download asks for
// it, also when the environment gave it for the run.
TEST_F(SessionKeyTest, ARefusedKeyIsAskedForAgain) {
    SetSessionAccountKey("mistyped");
    ForgetSessionAccountKey();
    EXPECT_EQ(SessionAccountKey(), "") << "the mistyped key is reused";
    SetSessionAccountKey("typed again");
    EXPECT_EQ(SessionAccountKey(), "typed again");

    SetSessionAccountKey({});
    setenv("ORVA_DATA_SERVICE_KEY", "from the environment", 1);
    // (ForgetSessionAccountKey above also let the environment's key go for the run.)
    EXPECT_EQ(SessionAccountKey(), "");
    SetSessionAccountKey("typed");
    EXPECT_EQ(SessionAccountKey(), "typed") << "the key typed after a refusal goes first";
}

struct SettingsCase {
    const char* name;
    const char* address;
    KeyKeeping keeping;
    bool stored;
};
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name << " \"" << c.address << "\""; }

class DataServiceSettings : public SessionKeyTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(DataServiceSettings, StoresWhatMayBeAskedOnly) {
    const SettingsCase& c = GetParam();
    ASSERT_EQ(ApplyDataServiceSettings("https://before.example/", KeyKeeping::ForTheRun), "");
    SetSessionAccountKey("K1");
    const std::string error = ApplyDataServiceSettings(c.address, c.keeping);
    EXPECT_EQ(error.empty(), c.stored) << error;
    EXPECT_EQ(StoredDataServiceAddress(), c.stored ? c.address : "https://before.example/");
    EXPECT_EQ(AccountKeyKeeping(), c.stored ? c.keeping : KeyKeeping::ForTheRun);
    // A key that is no longer to be kept goes at once.
    EXPECT_EQ(SessionAccountKey(), c.stored && c.keeping == KeyKeeping::NotKept ? "" : "K1");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataServiceSettings,
    ::testing::Values(SettingsCase{"Https", "https://data.example/qvn/", KeyKeeping::ForTheRun, true},
                      SettingsCase{"ThisComputer", "http://127.0.0.1:8642/", KeyKeeping::NotKept, true},
                      SettingsCase{"NoneAskedAtTheNextDownload", "", KeyKeeping::ForTheRun, true},
                      SettingsCase{"PlainHttpElsewhere", "http://data.example/", KeyKeeping::NotKept, false},
                      SettingsCase{"AFile", "file:///etc/passwd", KeyKeeping::ForTheRun, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orva::dataservice

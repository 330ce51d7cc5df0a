/*
 * Checks how the age of the last update check is counted, what judging an answer's bits leaves
 * behind, and how a check on a worker thread behaves when it is given up. Two tables drive the
 * first two parts, each row running as a test of its own. FakeChecker hands back the bits its row
 * chose, while SilentChecker waits for cancellation in place of a service that stays silent. The
 * fixture's registry and prompter let a test read back the stored time and the boxes shown.
 */
#include "app/UpdateCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <thread>

#include "dataservice/ServiceConnection.h"
#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "testsupport/FakePrompter.h"

namespace orva::app {
namespace {

using namespace updatebits;
constexpr std::int64_t kDay = 86400;
// A fixed present, so that the expected day counts do not move with the clock.
constexpr std::int64_t kNow = 1'800'000'000;

struct DueCase {
    const char* name;
    std::int64_t last;
    std::int64_t days;
    bool due;
};
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class UpdateDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(UpdateDue, MoreThanSevenWholeDays) {
    EXPECT_EQ(WholeDaysSince(GetParam().last, kNow), GetParam().days);
    EXPECT_EQ(IsUpdateCheckDue(GetParam().last, kNow), GetParam().due);
}

// Exactly seven days is not yet due, and 8 * 86400 - 1 = 691199 seconds still divides to 7. A last
// check 86405 seconds ahead gives -1, where rounding down would give -2. The extreme values are
// clamped to 2^62 in size before the subtraction, since kNow - INT64_MIN would overflow. The names
// become part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateDue,
    ::testing::Values(DueCase{"NeverChecked1975", 157770061, (kNow - 157770061) / kDay, true},
                      DueCase{"ExactlySevenDays", kNow - 7 * kDay, 7, false},
                      DueCase{"OneSecondShortOfEightDays", kNow - 8 * kDay + 1, 7, false},
                      DueCase{"EightDays", kNow - 8 * kDay, 8, true},
                      DueCase{"InTheFutureTruncatesTowardZero", kNow + kDay + 5, -1, false},
                      DueCase{"FarFutureValueDoesNotOverflow", INT64_MAX, -(((std::int64_t{1} << 62) - kNow) / kDay), false},
                      DueCase{"FarPastValueDoesNotOverflow", INT64_MIN, ((std::int64_t{1} << 62) + kNow) / kDay, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Records the key it was asked with and counts the offers, so a test can tell whether
// FinishUpdateCheck went on to OfferUpdate.
class FakeChecker : public UpdateChecker {
public:
    FakeChecker(int check, int offer) : check_(check), offer_(offer) {}
    int CheckForUpdate(const std::string& key, const std::function<bool()>&) override {
        key_ = key;
        return check_;
    }
    int OfferUpdate() override {
        ++offers_;
        return offer_;
    }
    std::wstring LastError() const override { return L"service said no"; }
    int check_, offer_, offers_ = 0;
    std::string key_;
};

struct BitsCase {
    const char* name;
    const char* key;
    int check, offer;
    int bits;
    bool offered, stored, reported;
    const char* runKey = nullptr;  ///< the run's key when the answer is judged (null: `key`)
    const char* keptKey = nullptr;  ///< the run's key afterwards (null: unchanged)
};
void PrintTo(const BitsCase& c, std::ostream* os) { *os << c.name; }

class UpdateBits : public ::testing::TestWithParam<BitsCase> {
protected:
    // GoogleTest builds a new fixture for each test, so each row has its own registry and
    // prompter.
    platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
};

TEST_P(UpdateBits, JudgesTheAnswer) {
    const BitsCase& c = GetParam();
    FakeChecker checker(c.check, c.offer);
    const std::string runKey = c.runKey != nullptr ? c.runKey : c.key;
    // A run key of K2 with a check made for K1 is a key typed while the check was under way: the
    // refusal of K1 must leave K2 in place.
    orva::dataservice::SetSessionAccountKey(runKey);
    // In OfferFailed the offer adds kFailed to kChecked | kOffered, which adds kReportError and
    // shows the box. The time is stored all the same, because `weekly` defaults to true and the
    // key is not empty.
    EXPECT_EQ(FinishUpdateCheck(checker, checker.CheckForUpdate(c.key, {}), c.key, kNow), c.bits);
    EXPECT_EQ(checker.key_, c.key);
    EXPECT_EQ(orva::dataservice::SessionAccountKey(), c.keptKey != nullptr ? c.keptKey : runKey)
        << "the run's key was " << runKey << ", the check asked with " << c.key;
    // Comes before the ASSERT below, whose early return would otherwise leave this row's key set
    // for the next test.
    orva::dataservice::ForgetSessionAccountKey();
    EXPECT_EQ(checker.offers_, c.offered ? 1 : 0);
    std::int64_t stored = 0;
    settings::GetProgVal(settings::setting::LASTUPDATEDTIME, &stored, sizeof stored);
    EXPECT_EQ(stored == kNow, c.stored);
    // Asserted rather than expected, because the lines below index the first box.
    ASSERT_EQ(prompter_.Count(), c.reported ? 1u : 0u);
    if (c.reported) {
        EXPECT_EQ(prompter_.Asked()[0].caption, L"Error Checking For Update!");
        EXPECT_EQ(prompter_.Asked()[0].text, L"service said no");
    }
}

// name, key, check bits, offer bits, result, offered, time stored, error shown, the run's key, kept key
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateBits,
    ::testing::Values(BitsCase{"UpToDate", "K1", kChecked, 0, kChecked, false, true, false},
                      BitsCase{"OfferedAndInstalled", "K1", kChecked | kOffered, kRestarts,
                               kChecked | kOffered | kRestarts, true, true, false},
                      BitsCase{"OfferFailed", "K1", kChecked | kOffered, kFailed,
                               kChecked | kOffered | kFailed | kReportError, true, true, true},
                      BitsCase{"RefusedStillCountsAsDone", "K1", kChecked | kRefused, 0,
                               kChecked | kRefused | kReportError, false, true, true},
                      // A key the service does not know is not used again: the next download asks for it.
                      BitsCase{"KeyRefusedIsForgotten", "K1", kChecked | kRefused | kKeyRefused, 0,
                               kChecked | kRefused | kKeyRefused | kReportError, false, true, true, nullptr, ""},
                      BitsCase{"KeyTypedSinceIsKept", "K1", kChecked | kRefused | kKeyRefused, 0,
                               kChecked | kRefused | kKeyRefused | kReportError, false, true, true, "K2", "K2"},
                      // A failed check is made again a week later, not at every start.
                      BitsCase{"NoAnswerCountsAsMade", "K1", kFailed, 0, kFailed | kReportError, false, true, true},
                      BitsCase{"NoKeyButAnswered", "", kChecked, 0, kChecked, false, false, false},
                      BitsCase{"NoKeyAndFailed", "", kChecked | kFailed, 0, kChecked | kFailed | kReportError, false,
                               false, true}),
    [](const auto& test) { return std::string(test.param.name); });

// A checker whose service does not answer until the check is cancelled.
class SilentChecker : public UpdateChecker {
public:
    int CheckForUpdate(const std::string&, const std::function<bool()>& cancelled) override {
        thread_ = std::this_thread::get_id();
        // Ends by itself after 1000 rounds of at least 10 ms, about ten seconds, so a cancel that
        // never arrives does not keep the worker for good.
        for (int i = 0; i < 1000 && !cancelled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return kFailed;
    }
    int OfferUpdate() override { return 0; }
    std::wstring LastError() const override { return L"Cancelled."; }
    // Atomic because the worker writes it and the test's thread reads it.
    std::atomic<std::thread::id> thread_{};
};

// The check is asked on a worker, so the window's thread goes on while the
// service is silent; given up, it neither counts as made nor says anything.
TEST_F(UpdateBits, ASilentServiceHoldsNothingUp) {
    auto owned = std::make_unique<SilentChecker>();
    SilentChecker& checker = *owned;
    std::atomic<bool> answered{false};
    // `answered` is declared before `check` and so outlives it, which keeps the worker's callback
    // from writing to a dead variable.
    BackgroundUpdateCheck check(std::move(owned), "K1", [&answered] { answered = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(check.Answered());
    EXPECT_NE(checker.thread_.load(), std::this_thread::get_id()) << "asked on the window's thread";
    EXPECT_EQ(check.Finish(kNow, true), 0) << "judged before an answer";
    const auto before = std::chrono::steady_clock::now();
    check.Cancel();
    while (!check.Answered() && std::chrono::steady_clock::now() - before < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "Cancel waited for the service";
    EXPECT_TRUE(answered);
    // The task is now done but also cancelled, so Finish returns 0 before FinishUpdateCheck can
    // store a time or show LastError.
    EXPECT_EQ(check.Finish(kNow, true), 0);
    std::int64_t stored = 0;
    settings::GetProgVal(settings::setting::LASTUPDATEDTIME, &stored, sizeof stored);
    EXPECT_NE(stored, kNow) << "a check given up counted as made";
    EXPECT_EQ(prompter_.Count(), 0u);
}

}  // namespace
}  // namespace orva::app

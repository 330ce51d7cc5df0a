// The daily new-data check: the 21:00 schedule in the data service's zone
// from an injected clock and zone, the one-minute check after start, no
// second check while one runs, the retry until a book is open, and the offer
// that is asked once even when a second answer arrives meanwhile.
#include "app/NewDataCheck.h"

#include <gtest/gtest.h>

#include <map>

#include "app/AppTesting.h"
#include "document/COrvaDoc.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "testsupport/FakePrompter.h"

namespace orva::app {
namespace {

using orva::marketdata::DateTime;
constexpr long long kHour = 3600000;

// Each delay runs to 21:00 Denver on the computer's date. Berlin at 01:00 on the 17th shows the
// date rule: that moment is 05:00 Berlin on the 18th, 28 hours away, though the 21:00 Denver of
// the day before is just four hours ahead. In July the 13 hours hold only with daylight saving
// time; a fixed winter offset would give 14.
TEST(NewDataCheck, NextCheckAt21InTheServicesZone) {
    struct Case {
        const char* name;
        DateTime local;
        const wchar_t* zone;
        long long delayMs;
    };
    const Case cases[] = {
        {"Denver at 20:30: tomorrow, not in half an hour", DateTime(2026, 12, 17, 20, 30), L"America/Denver",
         24 * kHour + kHour / 2},
        {"Denver at 19:00: in two hours", DateTime(2026, 12, 17, 19, 0), L"America/Denver", 2 * kHour},
        {"Denver at 20:00: exactly an hour ahead moves a day", DateTime(2026, 12, 17, 20, 0), L"America/Denver",
         25 * kHour},
        {"Denver just after 21:00", DateTime(2026, 12, 17, 21, 0, 30), L"America/Denver", 24 * kHour - 30000},
        {"Denver in summer time", DateTime(2026, 7, 1, 8, 0), L"America/Denver", 13 * kHour},
        {"Chicago at 21:00 is Denver at 20:00: a day and an hour", DateTime(2026, 12, 17, 21, 0), L"America/Chicago",
         25 * kHour},
        {"Berlin past midnight: 21:00 Denver of the computer's date, more than a day ahead",
         DateTime(2026, 12, 17, 1, 0), L"Europe/Berlin", 28 * kHour},
        {"Berlin in the afternoon", DateTime(2026, 12, 17, 15, 0), L"Europe/Berlin", 14 * kHour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyCheckDelayMs(c.local, c.zone), c.delayMs) << c.name;
}

// Keeps the latest delay for each timer id, so arming again replaces the earlier one and a killed
// timer has no entry. Nothing fires by itself: the tests call OnTimer.
class FakeTimers : public CheckTimers {
public:
    void Arm(int id, long long ms) override { armed[id] = ms; }
    void Kill(int id) override { armed.erase(id); }
    std::map<int, long long> armed;
};

// Stays busy after Start until a test clears the flag, which plays the part of a check that has
// ended.
class FakeProbe : public NewDataProbe {
public:
    bool Busy() const override { return busy; }
    void Start() override {
        ++starts;
        busy = true;
    }
    bool busy = false;
    int starts = 0;
};

class NewDataOfferTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the offer, which holds
    // references to the timers and the probe, comes after them and goes first.
    orva::platform::ScopedMemoryRegistry registry_;
    orva::test::FakePrompter prompter_;
    test::GeneratedBarsFactory factory_{10};
    orva::document::COrvaDoc doc_{factory_};
    FakeTimers timers_;
    FakeProbe probe_;
    // The clock stands still at 20:30 in Denver, half an hour before the check, so each scheduled
    // delay is 24.5 hours.
    NewDataOffer offer_{timers_, &probe_, [] { return DateTime(2026, 12, 17, 20, 30); },
                        [] { return std::wstring(L"America/Denver"); }};
};

TEST_F(NewDataOfferTest, TimersAndTheirChecks) {
    offer_.Start();
    EXPECT_EQ(timers_.armed[NewDataOffer::kDailyTimer], 1000);
    EXPECT_EQ(timers_.armed[NewDataOffer::kStartupTimer], 60000);

    offer_.OnTimer(NewDataOffer::kDailyTimer, nullptr);
    EXPECT_EQ(timers_.armed[NewDataOffer::kDailyTimer], 1000) << "no book: tried again in a second";
    EXPECT_EQ(probe_.starts, 0);

    offer_.OnTimer(NewDataOffer::kDailyTimer, &doc_);
    EXPECT_EQ(timers_.armed[NewDataOffer::kDailyTimer], 24 * kHour + kHour / 2);
    EXPECT_EQ(probe_.starts, 1);

    offer_.OnTimer(NewDataOffer::kStartupTimer, &doc_);
    EXPECT_EQ(probe_.starts, 1) << "a firing while the check is busy skips it";
    // Looked up with count, since operator[] would itself insert the missing id.
    EXPECT_EQ(timers_.armed.count(NewDataOffer::kStartupTimer), 0u) << "the one-minute timer fires once";
    EXPECT_EQ(timers_.armed[NewDataOffer::kDailyTimer], 24 * kHour + kHour / 2) << "still re-armed";

    // With the probe idle again, the download alone can hold back the next check.
    probe_.busy = false;
    doc_.SetDownloading(true);
    offer_.OnTimer(NewDataOffer::kDailyTimer, &doc_);
    EXPECT_EQ(probe_.starts, 1) << "no check during a download";
    doc_.SetDownloading(false);
    offer_.OnTimer(NewDataOffer::kDailyTimer, &doc_);
    EXPECT_EQ(probe_.starts, 2);
}

TEST_F(NewDataOfferTest, TheOneMinuteCheckRunsNoSecondCheckAfterAnOffer) {
    offer_.Start();
    offer_.OnTimer(NewDataOffer::kDailyTimer, &doc_);
    // Cleared so that the earlier offer, and not a running check, is what stops the one-minute
    // firing below.
    probe_.busy = false;
    prompter_.Then(platform::kIdCancel);
    int downloads = 0;
    offer_.OnNewData(true, [&] { ++downloads; });
    EXPECT_EQ(downloads, 0) << "Cancel downloads nothing";
    EXPECT_TRUE(offer_.Offered());
    offer_.OnTimer(NewDataOffer::kStartupTimer, &doc_);
    // The one start is the daily firing's; a cancelled question counts as an offer too.
    EXPECT_EQ(probe_.starts, 1);
}

TEST_F(NewDataOfferTest, OkDownloadsAndASecondAnswerMeanwhileIsNotAsked) {
    // The question box runs while a second answer with new data arrives.
    class NestedPrompter : public platform::Prompter {
    public:
        // Takes the place of the current prompter and keeps it, so that the destructor can put it
        // back when the test ends.
        explicit NestedPrompter(NewDataOffer& offer) : offer_(offer), previous_(platform::SetPrompter(this)) {}
        ~NestedPrompter() override { platform::SetPrompter(previous_); }
        int Ask(const platform::PromptRequest& request) override {
            ++asked;
            caption = request.caption;
            // Answers again from inside the open question, on the first one only: if the nested
            // answer were asked as well, the test would end with a count of two instead of
            // recursing without end.
            if (asked == 1) offer_.OnNewData(true, [this] { ++nestedDownloads; });
            return platform::kIdOk;
        }
        // Counted like a question, so a posted message would also show up in the count.
        void Post(const platform::PromptRequest& request) override { Ask(request); }
        int asked = 0;
        int nestedDownloads = 0;
        std::wstring caption;

    private:
        NewDataOffer& offer_;
        platform::Prompter* previous_;
    } prompter(offer_);
    int downloads = 0;
    offer_.OnNewData(false, [&] { ++downloads; });
    EXPECT_EQ(prompter.asked, 0) << "no new data: nothing asked";
    // The outer call asks, the nested answer returns unasked, and OK then runs the outer download
    // alone.
    offer_.OnNewData(true, [&] { ++downloads; });
    EXPECT_EQ(prompter.asked, 1) << "the second answer is not asked while the first question is open";
    EXPECT_EQ(prompter.caption, L"New Data Available for Download");
    EXPECT_EQ(downloads, 1) << "OK downloads";
    EXPECT_EQ(prompter.nestedDownloads, 0);
}

}  // namespace
}  // namespace orva::app

#pragma once
// The daily check for new data on the data service and the offer to
// download it. Timer 2302 runs the check at 21:00 in the data service's
// "Mountain Standard Time" zone every day (re-armed at each firing), timer
// 2303 once a minute after start unless an offer was already made. A check
// runs in the background and answers later; a firing while a check is still
// busy skips it, and a second answer while the question is on screen is not asked.
#include <functional>
#include <string>

#include "marketdata/DateTime.h"

namespace orva::document {
class COrvaDoc;
}  // namespace orva::document

namespace orva::app {

/// Milliseconds from the local time `localNow` (in the zone `localZone`)
/// to the next check: 21:00 of the computer's date in the data service's
/// zone, a day later when that is not more than an hour ahead; a delay still
/// below an hour becomes 24 hours.
long long DailyCheckDelayMs(const orva::marketdata::DateTime& localNow, const std::wstring& localZone);

/// The frame's timers the check uses.
class CheckTimers {
public:
    virtual ~CheckTimers() = default;
    virtual void Arm(int timerId, long long milliseconds) = 0;
    virtual void Kill(int timerId) = 0;
};

/// The check itself: it asks the data service in the background and answers
/// through NewDataOffer::OnNewData.
class NewDataProbe {
public:
    virtual ~NewDataProbe() = default;
    /// A check is running.
    virtual bool Busy() const = 0;
    virtual void Start() = 0;
};

class NewDataOffer {
public:
    static constexpr int kDailyTimer = 2302;
    static constexpr int kStartupTimer = 2303;
    static constexpr int kStartupDelayMs = 60000;
    static constexpr int kFirstDailyMs = 1000;

    /// `clock` gives the local time and `zone` the computer's zone name
    /// (both injected, so the schedule can be tested at any moment).
    NewDataOffer(CheckTimers& timers, NewDataProbe* probe, std::function<orva::marketdata::DateTime()> clock,
                 std::function<std::wstring()> zone);

    /// Arms the two timers at frame creation.
    void Start();
    /// A timer fired; `doc` the open book (null: none).
    void OnTimer(int timerId, orva::document::COrvaDoc* doc);
    /// The check answered: `hasNewData` when the service has newer data.
    /// Asks the user and runs `download` on OK.
    void OnNewData(bool hasNewData, const std::function<void()>& download);

    bool Offered() const { return offered_; }
    long long LastDelayMs() const { return lastDelay_; }

private:
    void Schedule(orva::document::COrvaDoc* doc);

    CheckTimers& timers_;
    NewDataProbe* probe_;
    std::function<orva::marketdata::DateTime()> clock_;
    std::function<std::wstring()> zone_;
    bool offered_ = false;
    bool questionOpen_ = false;
    long long lastDelay_ = 0;
};

}  // namespace orva::app

/*
 * Checks for new data after the start and then daily around 21:00 in the service's time zone, and
 * offers a download when there is some. Timer ticks come in through OnTimer, and Schedule re-arms
 * the daily timer and starts the probe. OnNewData takes the answer and asks the user.
 */
#include "app/NewDataCheck.h"

#include <cmath>

#include "document/COrvaDoc.h"
#include "marketdata/TimeZoneRegistry.h"
#include "platform/Prompt.h"

namespace orva::app {

namespace {
constexpr const wchar_t* kServiceZone = L"Mountain Standard Time";
constexpr long long kHourMs = 3600000;
constexpr long long kDayMs = 24 * kHourMs;
}  // namespace

long long DailyCheckDelayMs(const orva::marketdata::DateTime& localNow, const std::wstring& localZone) {
    using orva::marketdata::DateTime;
    using orva::marketdata::TimeZoneRegistry;
    const DateTime now = TimeZoneRegistry::LocalToUtc(localNow, localZone);
    const DateTime nine(localNow.GetYear(), localNow.GetMonth(), localNow.GetDay(), 21, 0, 0);
    DateTime target = TimeZoneRegistry::LocalToUtc(nine, kServiceZone);
    // A target an hour away or less moves on by a day. With the local clock also in the service's
    // zone, 19:00 gives 2 hours (7200000 ms), but 20:30 gives 24.5 hours (88200000 ms).
    if (target <= now.AddMinutes(60)) target = target.AddMinutes(24 * 60);
    const double seconds = static_cast<double>(target.Milliseconds() - now.Milliseconds()) / 1000.0;
    long long delay = std::llround(seconds) * 1000;
    if (delay < kHourMs) delay = kDayMs;
    return delay;
}

NewDataOffer::NewDataOffer(CheckTimers& timers, NewDataProbe* probe, std::function<orva::marketdata::DateTime()> clock,
                           std::function<std::wstring()> zone)
    : timers_(timers), probe_(probe), clock_(std::move(clock)), zone_(std::move(zone)) {}

void NewDataOffer::Start() {
    timers_.Arm(kStartupTimer, kStartupDelayMs);
    timers_.Arm(kDailyTimer, kFirstDailyMs);
}

void NewDataOffer::OnTimer(int timerId, orva::document::COrvaDoc* doc) {
    if (timerId == kDailyTimer) {
        Schedule(doc);
    } else if (timerId == kStartupTimer) {
        if (!offered_) Schedule(doc);
        timers_.Kill(kStartupTimer);
    }
}

void NewDataOffer::Schedule(orva::document::COrvaDoc* doc) {
    if (doc == nullptr) {
        // Tried again every second until a book is open.
        lastDelay_ = kFirstDailyMs;
        timers_.Arm(kDailyTimer, lastDelay_);
        return;
    }
    lastDelay_ = DailyCheckDelayMs(clock_(), zone_());
    // Armed before the checks below, so that a skipped probe does not end the daily cycle.
    timers_.Arm(kDailyTimer, lastDelay_);
    // No check during a download, and never two at once.
    if (doc->IsDownloading() || probe_ == nullptr || probe_->Busy()) return;
    probe_->Start();
    doc->UpdateAllViews(orva::document::hint::kNewDataCheck);
}

void NewDataOffer::OnNewData(bool hasNewData, const std::function<void()>& download) {
    if (!hasNewData || questionOpen_) return;
    // A further result that comes in while the box is open or the download call runs is dropped.
    questionOpen_ = true;
    const int answer = platform::ShowMessageBox(
        L"There is new data available for your selected commodities.\n\nPress OK to perform a data download.",
        L"New Data Available for Download", platform::kMbOkCancel, platform::PromptOwner::MainWindow);
    if (answer == platform::kIdOk && download) download();
    questionOpen_ = false;
    // Set for either answer, so that a later startup tick does not check again.
    offered_ = true;
}

}  // namespace orva::app

#include "app/UpdateCheck.h"

#include "dataservice/ServiceConnection.h"
#include "platform/Prompt.h"
#include "settings/ProgSettings.h"

namespace orva::app {

using namespace updatebits;

std::int64_t WholeDaysSince(std::int64_t lastSeconds, std::int64_t nowSeconds) {
    // Both values come from storage or the clock; keep the difference in range.
    constexpr std::int64_t kLimit = std::int64_t{1} << 62;
    if (lastSeconds > kLimit) lastSeconds = kLimit;
    if (lastSeconds < -kLimit) lastSeconds = -kLimit;
    if (nowSeconds > kLimit) nowSeconds = kLimit;
    if (nowSeconds < -kLimit) nowSeconds = -kLimit;
    return (nowSeconds - lastSeconds) / 86400;
}

bool IsUpdateCheckDue(std::int64_t lastSeconds, std::int64_t nowSeconds) {
    return WholeDaysSince(lastSeconds, nowSeconds) > 7;
}

int FinishUpdateCheck(UpdateChecker& checker, int bits, const std::string& accountKey, std::int64_t nowSeconds,
                      bool weekly) {
    const auto failing = [&] { return (bits & (kFailed | kRefused)) != 0; };
    if (bits & kOffered) {
        bits |= checker.OfferUpdate();
        if (failing()) bits |= kReportError;
    }
    if (failing() || !(bits & kChecked)) bits |= kReportError;
    // A key the service does not know is not asked with again: the next
    // download asks the user for it, as after a refusal of the symbol list.
    if (bits & kKeyRefused) orva::dataservice::ForgetRefusedAccountKey(accountKey);
    // A check that failed counts as made all the same: asked again at every
    // start, a service that does not answer would hold up every start.
    if (weekly && !accountKey.empty()) {
        const std::int64_t now = nowSeconds;
        settings::SetProgVal(settings::setting::LASTUPDATEDTIME, &now, sizeof now);
    }
    if (bits & kReportError) platform::ShowMessageBox(checker.LastError(), kUpdateErrorCaption, platform::kMbOk);
    return bits;
}

BackgroundUpdateCheck::BackgroundUpdateCheck(std::unique_ptr<UpdateChecker> checker, std::string accountKey,
                                             std::function<void()> answered)
    : checker_(std::move(checker)), key_(std::move(accountKey)) {
    task_ = std::make_unique<platform::BackgroundTask>(
        [this](const std::function<bool()>& cancelled) { bits_ = checker_->CheckForUpdate(key_, cancelled); },
        std::move(answered));
}

BackgroundUpdateCheck::~BackgroundUpdateCheck() { task_.reset(); }

int BackgroundUpdateCheck::Finish(std::int64_t nowSeconds, bool weekly) {
    if (!task_->Done() || task_->Cancelled()) return 0;
    return FinishUpdateCheck(*checker_, bits_, key_, nowSeconds, weekly);
}

}  // namespace orva::app

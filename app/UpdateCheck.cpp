#include "app/UpdateCheck.h"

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

int CheckForUpdates(UpdateChecker& checker, const std::string& accountKey, std::int64_t nowSeconds, bool weekly) {
    int bits = checker.CheckForUpdate(accountKey);
    const auto failing = [&] { return (bits & (kFailed | kRefused)) != 0; };
    if (bits & kOffered) {
        bits |= checker.OfferUpdate();
        if (failing()) bits |= kReportError;
    }
    if (!weekly || accountKey.empty() || !(bits & kChecked)) {
        if (!((bits & kChecked) && !failing())) bits |= kReportError;
    } else {
        if (failing()) bits |= kReportError;
        const std::int64_t now = nowSeconds;
        settings::SetProgVal(settings::setting::LASTUPDATEDTIME, &now, sizeof now);
    }
    if (bits & kReportError) platform::ShowMessageBox(checker.LastError(), kUpdateErrorCaption, platform::kMbOk);
    return bits;
}

}  // namespace orva::app

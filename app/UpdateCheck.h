#pragma once
// The weekly program update check: when it is due and how the answer of the
// update service is judged. The service client itself lives in the data
// service layer; start-up reaches it through UpdateChecker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dataservice/SoftwareUpdater.h"
#include "platform/BackgroundTask.h"

namespace orva::app {

/// Result bits of an update check (the update service client's).
namespace updatebits = orva::dataservice::updatebits;

/// Whole days from `lastSeconds` to `nowSeconds` (seconds since 1970 UTC),
/// truncated toward zero; negative when the last check lies in the future.
std::int64_t WholeDaysSince(std::int64_t lastSeconds, std::int64_t nowSeconds);

/// True when more than 7 whole days have passed since the last completed check.
bool IsUpdateCheckDue(std::int64_t lastSeconds, std::int64_t nowSeconds);

/// The update service client as start-up uses it.
class UpdateChecker {
public:
    virtual ~UpdateChecker() = default;
    /// Asks the service (on a worker thread); answers result bits. The
    /// request stops soon after `cancelled` says true (the answer is then kFailed).
    virtual int CheckForUpdate(const std::string& accountKey, const std::function<bool()>& cancelled) = 0;
    /// Offers and installs the offered update; answers more result bits.
    virtual int OfferUpdate() = 0;
    /// The text of the last failure.
    virtual std::wstring LastError() const = 0;
};

/// Caption of the box that reports a failed check.
inline constexpr const wchar_t* kUpdateErrorCaption = L"Error Checking For Update!";

/// Judges a check's answer `bits` on the window's thread: offers an offered
/// update, reports a failed check in a message box and returns the result
/// bits. The weekly check asked with a key stores the time it was made
/// (setting LASTUPDATEDTIME, `nowSeconds`) whatever its answer, so that a
/// service that fails is asked again a week later and not at every start;
/// the check that starts a data download (`weekly` false) keeps the weekly
/// check's time.
int FinishUpdateCheck(UpdateChecker& checker, int bits, const std::string& accountKey, std::int64_t nowSeconds,
                      bool weekly = true);

/// One update check asked on a worker thread, so that a service that does
/// not answer never holds the window: `answered` runs on the worker once the
/// service answered (or the check was cancelled); then Finish() judges the
/// answer on the window's thread. Destroying the check cancels it.
class BackgroundUpdateCheck {
public:
    BackgroundUpdateCheck(std::unique_ptr<UpdateChecker> checker, std::string accountKey,
                          std::function<void()> answered = {});
    ~BackgroundUpdateCheck();
    bool Answered() const { return task_->Done(); }
    void Cancel() { task_->Cancel(); }
    bool Cancelled() const { return task_->Cancelled(); }
    /// Once Answered() and not cancelled: FinishUpdateCheck of the answer; 0 otherwise.
    int Finish(std::int64_t nowSeconds, bool weekly);

private:
    std::unique_ptr<UpdateChecker> checker_;
    std::string key_;
    int bits_ = 0;
    std::unique_ptr<platform::BackgroundTask> task_;  ///< last: it ends before the rest goes
};

}  // namespace orva::app

#pragma once
// The weekly program update check: when it is due and how the answer of the
// update service is judged. The service client itself lives in the data
// service layer; start-up reaches it through UpdateChecker.
#include <cstdint>
#include <memory>
#include <string>

#include "dataservice/SoftwareUpdater.h"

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
    /// Asks the service; answers result bits.
    virtual int CheckForUpdate(const std::string& accountKey) = 0;
    /// Offers and installs the offered update; answers more result bits.
    virtual int OfferUpdate() = 0;
    /// The text of the last failure.
    virtual std::wstring LastError() const = 0;
};

/// Caption of the box that reports a failed check.
inline constexpr const wchar_t* kUpdateErrorCaption = L"Error Checking For Update!";

/// Runs one check with the user's account key: offers an offered update,
/// stores the time of a completed check (setting LASTUPDATEDTIME,
/// `nowSeconds`) when it is the weekly check and a key was given, reports a
/// failed check in a message box, and returns the result bits. The check
/// that starts a data download (`weekly` false) keeps the weekly check's time.
int CheckForUpdates(UpdateChecker& checker, const std::string& accountKey, std::int64_t nowSeconds,
                    bool weekly = true);

}  // namespace orva::app

#pragma once
// The program update check: it asks the update service whether a newer
// program is offered (docs/data-service.md), and downloads an offered
// program into the data folder, keeping it only when its SHA-256 checksum is
// the one the service gave. Installing it is the updater program's work.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dataservice/ServiceConnection.h"

namespace orva::dataservice {

/// Result bits of an update check.
namespace updatebits {
constexpr int kFailed = 1;        ///< the service could not be asked or answered badly
constexpr int kChecked = 2;       ///< the service answered: the check counts as done
constexpr int kOffered = 4;       ///< a newer version is offered
constexpr int kRefused = 16;      ///< the service refused the request
constexpr int kRestarts = 32;     ///< the update was installed and the program restarts
constexpr int kReportError = 64;  ///< the check failed and the user was told
constexpr int kKeyRefused = 128;  ///< the service did not know the account key (with kRefused)
}  // namespace updatebits

/// What the update service offers.
struct UpdateOffer {
    std::string version;  ///< "5.0.2"
    std::string url;      ///< where the new program is (https, or http on this computer)
    std::string sha256;   ///< its checksum, 64 lower-case hex digits
    std::string notes;    ///< what is new, for the user
};

/// Reads the update service's XML reply: <QVN5UPDATE> holding <STATUS> ("OK"
/// or "REFUSED") and, with an offer, <VERSION>, <URL>, <SHA256> and <NOTES>.
/// Throws an Error naming what is wrong; a refusal throws its reason.
UpdateOffer ParseUpdateReply(const std::string& xml);

/// True when the dotted version `offered` is above `current` ("5.0.10" > "5.0.9").
bool IsNewerVersion(std::string_view offered, std::string_view current);

/// The program's file-version list: per file its name, " v", its version and CR LF.
std::string CollectFileVersions(const std::vector<std::pair<std::string, std::string>>& files);

/// The SHA-256 checksum of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

class SoftwareUpdater {
public:
    SoftwareUpdater(ServiceConnection& service, std::string programVersion, std::string installNumber = {});

    /// Asks the service; answers result bits (kChecked, kOffered, kFailed,
    /// kRefused). `cancel` returning false stops the request (kFailed).
    int CheckForUpdate(const std::string& accountKey, const orva::platform::HttpProgress& cancel = {});
    const UpdateOffer& Offer() const { return offer_; }

    /// Downloads the offered program to `target` ("QVN5.new" in the data
    /// folder) and checks it; false (with LastError) when it could not be had or
    /// its checksum differs, and then no file is left at `target`.
    bool DownloadOffer(const std::filesystem::path& target, const orva::platform::HttpProgress& progress = {});

    const std::string& LastError() const { return lastError_; }
    /// The last download was stopped by its progress (the user's Cancel), not by a fault.
    bool DownloadCancelled() const { return downloadCancelled_; }

private:
    ServiceConnection& service_;
    std::string version_;
    std::string installNumber_;
    UpdateOffer offer_;
    std::string lastError_;
    bool downloadCancelled_ = false;
};

}  // namespace orva::dataservice

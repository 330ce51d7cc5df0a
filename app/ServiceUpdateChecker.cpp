/*
 * Asks an update service for a newer program and, when the user agrees, downloads it, runs the
 * updater program on it and reports that a restart follows. The check and the offer share one
 * updater object, so the offer shown is the one that object holds after a check. Both steps return
 * update bits, with 0 from the offer when the user turns it down. A failure leaves its text in one
 * shared error string, which LastError converts for display.
 */
#include "app/ServiceUpdateChecker.h"

#include <sys/wait.h>

#include "app/ProcessLauncher.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/Utf8.h"

namespace orva::app {

// The service must not be null, since updater_ is built on *service_. This relies on service_
// being declared before updater_ in the class: members are built in that order and destroyed in
// reverse.
ServiceUpdateChecker::ServiceUpdateChecker(std::unique_ptr<orva::dataservice::ServiceConnection> service,
                                           std::string version, std::filesystem::path programFile,
                                           std::filesystem::path dataFolder)
    : service_(std::move(service)), updater_(*service_, std::move(version)), programFile_(std::move(programFile)),
      dataFolder_(std::move(dataFolder)) {}

std::unique_ptr<ServiceUpdateChecker> ServiceUpdateChecker::ForSetService(std::string version, std::filesystem::path programFile,
                                                                   std::filesystem::path dataFolder) {
    const std::string address = orva::dataservice::DataServiceAddress();
    // An address that is not allowed counts as no service at all: the caller gets null before a
    // connection object is made.
    if (!platform::IsAllowedServiceAddress(address)) return nullptr;
    return std::make_unique<ServiceUpdateChecker>(std::make_unique<orva::dataservice::HttpServiceConnection>(address),
                                                  std::move(version), std::move(programFile), std::move(dataFolder));
}

int ServiceUpdateChecker::CheckForUpdate(const std::string& accountKey, const std::function<bool()>& cancelled) {
    // The progress callback returns true to go on, so the answer of `cancelled` is inverted; an
    // empty function lets the check run to its end.
    const int bits = updater_.CheckForUpdate(
        accountKey, [&cancelled](std::uint64_t, std::uint64_t) { return !(cancelled && cancelled()); });
    error_ = updater_.LastError();
    return bits;
}

int ServiceUpdateChecker::OfferUpdate() {
    const auto& offer = updater_.Offer();
    std::string text = "Version " + offer.version + " of the program is available.";
    if (!offer.notes.empty()) text += "\n\n" + offer.notes;
    text += "\n\nDownload and install it now? The program starts again when it is done.";
    if (platform::ShowMessageBox(platform::Utf8ToWide(text), L"Program Update",
                                 platform::kMbOkCancel | platform::kMbIconQuestion) != platform::kIdOk)
        return 0;
    const std::filesystem::path download = dataFolder_ / "QVN5.new";
    {
        // The window is optional, so Wait is what guarantees that the download has ended before
        // the report is read. The block ends the job before the updater gets the file.
        orva::dataservice::DownloadJob job(updater_, download);
        if (downloadWindow_) downloadWindow_(job);
        job.Wait();
        // The user's Cancel of the download is no failure of the check.
        if (job.Report().cancelled) return 0;
        if (!job.Report().problems.empty()) {
            error_ = job.Report().problems.front();
            return updatebits::kFailed;
        }
    }
    // The updater puts the new program in place; the program waits for it and starts again.
    const std::filesystem::path updater = programFile_.parent_path() / "QVN5Updater";
    // A negative pid means that nothing was started; the launcher was given error_ to hold the
    // reason.
    const pid_t pid = SpawnProgram(updater, {download.string(), programFile_.string()}, programFile_.parent_path(), &error_);
    if (pid < 0) return updatebits::kFailed;
    int status = 0;
    waitpid(pid, &status, 0);
    return updatebits::kRestarts;
}

std::wstring ServiceUpdateChecker::LastError() const { return platform::Utf8ToWide(error_); }

}  // namespace orva::app

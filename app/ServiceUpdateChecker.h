#pragma once
// The update check over the update service (dataservice/SoftwareUpdater.h):
// an offered program is downloaded into the data folder when the user agrees
// (on a thread of its own, beside the window that shows it), checked, and
// handed to the updater program, which puts it in place; the program then
// starts again.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/UpdateCheck.h"
#include "dataservice/DownloadJob.h"
#include "dataservice/ServiceConnection.h"
#include "dataservice/SoftwareUpdater.h"
#include "platform/HttpClient.h"

namespace orva::app {

class ServiceUpdateChecker : public UpdateChecker {
public:
    /// `programFile` is the running program's file (the updater is beside it);
    /// `dataFolder` receives the download.
    ServiceUpdateChecker(std::unique_ptr<orva::dataservice::ServiceConnection> service, std::string version,
                         std::filesystem::path programFile, std::filesystem::path dataFolder);

    /// A checker when a data service is set, else null (no check is made).
    static std::unique_ptr<ServiceUpdateChecker> ForSetService(std::string version, std::filesystem::path programFile,
                                                               std::filesystem::path dataFolder);

    /// Shows the new program's download while it runs: its progress, and a
    /// Cancel that stops it; returns once the download has ended.
    using DownloadWindow = std::function<void(orva::dataservice::DownloadJob& download)>;
    void SetDownloadWindow(DownloadWindow window) { downloadWindow_ = std::move(window); }

    int CheckForUpdate(const std::string& accountKey, const std::function<bool()>& cancelled) override;
    int OfferUpdate() override;
    std::wstring LastError() const override;

private:
    std::unique_ptr<orva::dataservice::ServiceConnection> service_;
    orva::dataservice::SoftwareUpdater updater_;
    std::filesystem::path programFile_;
    std::filesystem::path dataFolder_;
    DownloadWindow downloadWindow_;
    std::string error_;
};

}  // namespace orva::app

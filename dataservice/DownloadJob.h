#pragma once
// A download running beside the window that shows it: the data service
// client (or the update service client, for an offered program) works on
// its own thread while the window reads how far it got, may cancel it, and
// takes its report when it has ended. Only one thread touches the symbol
// database or the update client meanwhile: the window keeps its hands off
// them until Done().
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "dataservice/SoftwareUpdater.h"
#include "dataservice/VelmorDataServerComm.h"

namespace orva::dataservice {

class DownloadJob {
public:
    /// What the job does with the client: the symbol list only, the whole
    /// download, the history of the given symbols, or the data-size list.
    enum class Kind { SymbolList, Download, History, SizeList };

    /// Starts at once. `comm` must outlive the job; `ids` are the symbols of a History job.
    DownloadJob(VelmorDataServerComm& comm, Kind kind, std::set<std::int32_t> ids = {});
    /// The program `updater` offers, downloaded to `target` and checked
    /// (SoftwareUpdater::DownloadOffer): the report has the user's Cancel, or
    /// the reason nothing was kept as its problem. `updater` must outlive the job.
    DownloadJob(SoftwareUpdater& updater, std::filesystem::path target);
    ~DownloadJob();  ///< cancels and waits
    DownloadJob(const DownloadJob&) = delete;
    DownloadJob& operator=(const DownloadJob&) = delete;

    /// The latest step the client reported.
    DownloadStep Step() const;
    /// Asks the client to stop at its next chance (between and during requests).
    void Cancel() { cancel_ = true; }
    bool Done() const { return done_; }
    /// Waits for the end of the job without cancelling it.
    void Wait();
    /// The report; valid once Done().
    const DownloadReport& Report() const { return report_; }

private:
    mutable std::mutex mutex_;
    DownloadStep step_;
    DownloadReport report_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace orva::dataservice

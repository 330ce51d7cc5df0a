#include "dataservice/DownloadJob.h"

namespace orva::dataservice {

DownloadJob::DownloadJob(VelmorDataServerComm& comm, Kind kind, std::set<std::int32_t> ids) {
    thread_ = std::thread([this, &comm, kind, ids = std::move(ids)] {
        const DownloadProgress progress = [this](const DownloadStep& step) {
            {
                std::lock_guard lock(mutex_);
                step_ = step;
            }
            return !cancel_.load();
        };
        DownloadReport report;
        if (kind == Kind::SymbolList) {
            if (progress({"Checking the symbol list", 0, 1}))
                comm.RequestSymbolSpecs(report, [this](std::uint64_t, std::uint64_t) { return !cancel_.load(); });
            else
                report.cancelled = true;
        } else if (kind == Kind::SizeList) {
            std::string message;
            if (!progress({"Downloading the list of data sizes", 0, 1}))
                report.cancelled = true;
            else if (!comm.DownloadHistoryIndex(message, [this](std::uint64_t, std::uint64_t) { return !cancel_.load(); })) {
                if (cancel_.load())
                    report.cancelled = true;
                else
                    report.problems.push_back(message);
            }
        } else if (kind == Kind::History) {
            report = comm.DownloadSymbols(ids, progress);
        } else {
            report = comm.Download(progress);
        }
        report_ = std::move(report);
        done_ = true;
    });
}

DownloadJob::~DownloadJob() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

DownloadStep DownloadJob::Step() const {
    std::lock_guard lock(mutex_);
    return step_;
}

}  // namespace orva::dataservice

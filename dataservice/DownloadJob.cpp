/*
 * Runs one download on its own thread and lets the window follow it. The worker publishes each
 * step under a mutex, and its progress callbacks return false once the cancel flag is set, which
 * is how a cancel reaches the client. The report is built locally and stored just before the done
 * flag.
 */
#include "dataservice/DownloadJob.h"

#include <cstdio>

namespace orva::dataservice {

namespace {

// How much of the new program has come: bytes, or megabytes once it is large.
std::string ProgramDownloadText(std::uint64_t received, std::uint64_t total) {
    // A total of 1 MB or more is shown in megabytes, as in "1.5 of 3.0 MB" for 1572864 of 3145728
    // bytes. A total of 0 means the size is unknown, and only the received bytes are shown.
    char text[96];
    if (total >= (1u << 20))
        std::snprintf(text, sizeof text, "Downloading the new program: %.1f of %.1f MB",
                      static_cast<double>(received) / (1 << 20), static_cast<double>(total) / (1 << 20));
    else if (total > 0)
        std::snprintf(text, sizeof text, "Downloading the new program: %llu of %llu bytes",
                      static_cast<unsigned long long>(received), static_cast<unsigned long long>(total));
    else
        std::snprintf(text, sizeof text, "Downloading the new program: %llu bytes",
                      static_cast<unsigned long long>(received));
    return text;
}

}  // namespace

DownloadJob::DownloadJob(VelmorDataServerComm& comm, Kind kind, std::set<std::int32_t> ids) {
    thread_ = std::thread([this, &comm, kind, ids = std::move(ids)] {
        const DownloadProgress progress = [this](const DownloadStep& step) {
            {
                // The lock covers only the copy, so Step() on the window's thread never waits for
                // a request.
                std::lock_guard lock(mutex_);
                step_ = step;
            }
            return !cancel_.load();
        };
        DownloadReport report;
        if (kind == Kind::SymbolList) {
            // A cancel that came before the first request is caught here, and no request is sent.
            if (progress({"Checking the symbol list", 0, 1}))
                comm.RequestSymbolSpecs(report, [this](std::uint64_t, std::uint64_t) { return !cancel_.load(); });
            else
                report.cancelled = true;
        } else if (kind == Kind::SizeList) {
            std::string message;
            if (!progress({"Downloading the list of data sizes", 0, 1}))
                report.cancelled = true;
            else if (!comm.DownloadHistoryIndex(message, [this](std::uint64_t, std::uint64_t) { return !cancel_.load(); })) {
                // A failed transfer after a cancel is reported as cancelled, not as a problem.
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
        // The report must be stored before done_ is set: Report() takes no lock, and a reader that
        // has seen Done() relies on the report being complete.
        report_ = std::move(report);
        done_ = true;
    });
}

DownloadJob::DownloadJob(SoftwareUpdater& updater, std::filesystem::path target) {
    // No lock is needed yet, because the thread starts on the next line.
    step_ = {"Downloading the new program...", 0, 0};
    thread_ = std::thread([this, &updater, target = std::move(target)] {
        const bool kept = updater.DownloadOffer(target, [this](std::uint64_t received, std::uint64_t total) {
            {
                std::lock_guard lock(mutex_);
                step_ = {ProgramDownloadText(received, total), static_cast<std::size_t>(received),
                         static_cast<std::size_t>(total)};
            }
            return !cancel_.load();
        });
        DownloadReport report;
        // Cancellation is asked first, so stopping the download does not also list an error.
        if (updater.DownloadCancelled()) report.cancelled = true;
        else if (!kept) report.problems.push_back(updater.LastError());
        report_ = std::move(report);
        done_ = true;
    });
}

// The joinable test allows repeated calls, and lets the destructor follow a Wait.
void DownloadJob::Wait() {
    if (thread_.joinable()) thread_.join();
}

DownloadJob::~DownloadJob() {
    // The flag is set before the join, so the wait lasts only until the client next asks whether
    // to go on.
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

DownloadStep DownloadJob::Step() const {
    std::lock_guard lock(mutex_);
    return step_;
}

}  // namespace orva::dataservice

#pragma once
// The data service client: it brings the service's symbols, records and
// interest rates into the symbol database (docs/data-service.md). For each
// symbol it first reads and checks every reply, then hands the records to the
// symbol's data layer in the layer's order (futures, options, the ".sym"
// file, COT rows); a symbol whose reply fails a check is left as it was and
// its problem is reported. The symbol files are written atomically.
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dataservice/ServiceConnection.h"

namespace orva::marketdata {
class VSymbolDatabase;
}  // namespace orva::marketdata

namespace orva::dataservice {

/// Where a download stands: a text for the user and symbols done of all.
struct DownloadStep {
    std::string text;
    std::size_t done = 0;
    std::size_t total = 0;
};
/// Returning false cancels the download (between and during requests).
using DownloadProgress = std::function<bool(const DownloadStep&)>;

struct DownloadReport {
    int symbolsCreated = 0;
    int symbolsRevised = 0;
    int symbolsDownloaded = 0;
    std::size_t futuresRecords = 0;
    std::size_t optionQuotes = 0;
    std::size_t cotRows = 0;
    std::size_t rates = 0;
    std::vector<std::string> problems;  ///< one sentence per step that failed
    bool cancelled = false;
    bool keyRefused = false;  ///< the service did not accept the account key
    bool Ok() const { return problems.empty() && !cancelled; }
};

class VelmorDataServerComm {
public:
    /// Every request carries the user's account key and installation number.
    VelmorDataServerComm(orva::marketdata::VSymbolDatabase& database, ServiceConnection& service,
                         std::string accountKey, std::string installNumber = {});

    /// Asks the service's symbol list; registers the symbols the database
    /// lacks (writing their ".sym" files) and brings up to date those whose
    /// terms revision is older than the service's, with one request
    /// for their terms. False (with a problem) when a reply failed, or
    /// cancelled when `cancel` stopped a request.
    bool RequestSymbolSpecs(DownloadReport& report, const orva::platform::HttpProgress& cancel = {});

    /// The contract terms, then the newer records of every chosen symbol
    /// (options of those chosen for options), then the interest rates.
    DownloadReport Download(const DownloadProgress& progress = {});

    /// The records of the given symbols (all of a symbol's history when it
    /// holds none yet), whether chosen or not, then the interest-rate file whole.
    DownloadReport DownloadSymbols(const std::set<std::int32_t>& ids, const DownloadProgress& progress = {});

    /// Replaces "vdb.siz" with the service's data-size list; on failure the
    /// old file stays and `message` says why ("Cancelled." when `cancel` stopped it).
    bool DownloadHistoryIndex(std::string& message, const orva::platform::HttpProgress& cancel = {});

    /// Downloads the service's interest-rate file "vdb.ird" whole and reads it
    /// (replacing the rates held); on failure the old file stays ("Cancelled."
    /// when `cancel` stopped it).
    bool DownloadHistoryFiles(std::string& message, const orva::platform::HttpProgress& cancel = {});

    /// Asks whether the service holds newer futures or options records for
    /// the chosen symbols. False (with `message`) when the service could not say.
    bool CheckForNewData(bool& hasNewData, std::string& message);

private:
    bool DownloadSymbol(int id, DownloadReport& report, const orva::platform::HttpProgress& cancel);
    /// The records of `ids`, then the interest rates when `withRates`.
    DownloadReport Run(const std::set<std::int32_t>* ids, bool withRates, const DownloadProgress& progress);
    void DownloadRates(DownloadReport& report, const orva::platform::HttpProgress& cancel);
    /// The form fields every request carries, followed by `more`.
    std::string Form(const std::string& more = {}) const;

    orva::marketdata::VSymbolDatabase& database_;
    ServiceConnection& service_;
    std::string accountKey_;
    std::string installNumber_;
};

/// The chosen symbols' newest futures and options time stamps as their files
/// hold them, as the new-data check sends them: "id:futures:options" separated by commas.
std::string NewDataSince(orva::marketdata::VSymbolDatabase& database);

/// Asks the service whether it holds records newer than `since`; `form` is
/// the fields every request carries. False (with `message`) when it could
/// not say; `cancel` returning false gives the request up.
bool AskForNewData(ServiceConnection& service, const std::string& form, const std::string& since, bool& hasNewData,
                   std::string& message, const orva::platform::HttpProgress& cancel = {});

/// The sentence shown for a failed request: the server's short text reply,
/// its status, or the network's error.
std::string ReplyProblem(const std::string& what, const orva::platform::HttpReply& reply);

}  // namespace orva::dataservice

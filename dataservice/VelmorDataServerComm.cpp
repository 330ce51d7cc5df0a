/*
 * Brings the symbol database up to date from the data service. Download and DownloadSymbols both
 * go through Run, which first updates the symbols' contract terms, then fetches the records symbol
 * by symbol, and last the interest rates. A DownloadReport passes through these steps and collects
 * counts, problems and the cancelled flag: a cancel ends the run, while one symbol's problem lets
 * the next be tried. Replies are parsed in full before the data they concern are changed. The
 * functions at the end ask whether newer data exist, without downloading them.
 */
#include "dataservice/VelmorDataServerComm.h"

#include <memory>

#include "dataservice/ServiceReplies.h"
#include "marketdata/DiscontinuedSymbols.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"

namespace orva::dataservice {

namespace {

using orva::marketdata::VSymbolFutures;

std::string SymbolLabel(const orva::marketdata::VSymbol& symbol) {
    return symbol.GetName() + " (" + std::to_string(symbol.GetId()) + ")";
}

// The form fields of a request for the records of `id` newer than `time`.
std::string RecordsFields(int id, long long time) {
    return "symbol_id=" + std::to_string(id) + "&time=" + std::to_string(time);
}

// The service's new values for a symbol it revised, in the order the symbol's
// setters take them.
void ReviseSymbol(orva::marketdata::VSymbolDatabase& database, VSymbolFutures& symbol,
                  const orva::marketdata::SymbolTerms& t) {
    symbol.SetContractSize(t.contractSize);
    symbol.SetUnits(t.units);
    symbol.SetExchange(t.exchange);
    symbol.SetGroup(t.group);
    // RequestSymbolSpecs compares this number with the service's list, so storing it stops the
    // same terms from being requested again next time.
    symbol.SetSpecRevision(t.specRevision);
    symbol.SetMaintenanceMargin(t.maintenanceMargin);
    symbol.SetInitialMargin(t.initialMargin);
    symbol.SetMarketCloseSeconds(t.marketClose);
    symbol.SetMarketOpenSeconds(t.marketOpen);
    symbol.SetTickSize(t.tickSize);
    symbol.SetName(t.name);
    symbol.SetOptionsMinMove(t.optionsMinMove);
    symbol.SetOptionsStrikeInterval(t.optionsStrikeInterval);
    symbol.SetTicUnits(t.ticUnits);
    symbol.SetPointValue(t.pointValue);
    symbol.SetStrikesAboveBelow(t.strikesAboveBelow);
    // The database is told of the new code while the symbol still has the old one, because the
    // call needs both.
    if (symbol.GetCode() != t.code) {
        database.RenameSymbol(symbol.GetId(), symbol.GetCode(), t.code);
        symbol.SetCode(t.code);
    }
    symbol.SetExtraText(t.extraText);
    symbol.SetFamilyNumber(t.familyNumber);
    // Comes after the last setter, so that the file is written from the revised values.
    symbol.WriteSymbolFile();
}

}  // namespace

// Makes the message for a request that failed. An error from the connection itself is given as it
// stands; otherwise the message names the HTTP status and may quote the start of the body.
std::string ReplyProblem(const std::string& what, const orva::platform::HttpReply& reply) {
    if (!reply.error.empty()) return what + ": " + reply.error;
    std::string text = reply.body.substr(0, 200);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // The body is quoted when it is one line without markup: a 503 with "closed\n" ends in "the
    // service answered 503 (closed)", while an HTML page leaves just the number.
    const bool shortText = !text.empty() && text.find_first_of("\n<") == std::string::npos && IsShownText(text);
    return what + ": the service answered " + std::to_string(reply.status) + (shortText ? " (" + text + ")" : "");
}

// The database and the connection are held by reference and must outlive this object.
VelmorDataServerComm::VelmorDataServerComm(orva::marketdata::VSymbolDatabase& database, ServiceConnection& service,
                                           std::string accountKey, std::string installNumber)
    : database_(database), service_(service), accountKey_(std::move(accountKey)), installNumber_(std::move(installNumber)) {}

// Works in two requests: the list of symbols with their revisions, then the terms of those that
// are new or out of date. False means that a request was cancelled or its reply could not be used,
// and Run then stops. A symbol that cannot be added is reported as a problem but does not change
// the result.
bool VelmorDataServerComm::RequestSymbolSpecs(DownloadReport& report, const orva::platform::HttpProgress& cancel) {
    const auto listReply = service_.Post("qvn5/symlist-5.0.cgi", Form(), cancel);
    // Tested before Ok(), so that the user's Cancel is not listed as a problem.
    if (listReply.cancelled) {
        report.cancelled = true;
        return false;
    }
    if (!listReply.Ok()) {
        report.problems.push_back(ReplyProblem("The symbol list could not be downloaded", listReply));
        return false;
    }
    // A refused key comes as the body of a successful reply, so the Ok() test above does not catch
    // it.
    if (IsKeyRefusal(listReply.body)) {
        report.keyRefused = true;
        report.problems.push_back(kKeyRefusedText);
        return false;
    }
    std::string wanted;
    try {
        for (const SymbolListRow& row : ParseSymbolListReply(listReply.body)) {
            const auto* symbol = database_.FindSymbol(row.id);
            // Skips what is already current: a symbol held at revision 3 is left out when the list
            // says 3 and requested when it says 4. One the database does not hold is requested
            // too.
            if (symbol && symbol->GetSpecRevision() >= row.revision) continue;
            if (!wanted.empty()) wanted += ',';
            wanted += std::to_string(row.id);
        }
    } catch (const orva::platform::Error& e) {
        report.problems.push_back(std::string("The symbol list was not used: ") + e.what());
        return false;
    }
    // With nothing to request, the second post is skipped and the step counts as done.
    if (wanted.empty()) return true;
    const auto reply =
        service_.Post("qvn5/specs-5.0.cgi", Form("symbol=" + orva::platform::UrlEncode(wanted)), cancel);
    if (reply.cancelled) {
        report.cancelled = true;
        return false;
    }
    if (!reply.Ok()) {
        report.problems.push_back(ReplyProblem("The symbols' contract terms could not be downloaded", reply));
        return false;
    }
    // Filled by the parser as a whole, so a reply with a fault in it changes no symbol.
    std::vector<orva::marketdata::SymbolTerms> symbols;
    try {
        symbols = ParseSpecReply(reply.body);
    } catch (const orva::platform::Error& e) {
        report.problems.push_back(std::string("The symbols' contract terms were not used: ") + e.what());
        return false;
    }
    for (const auto& terms : symbols) {
        if (!database_.HasSymbol(terms.id)) {
            // A symbol created from a download takes its code as its alternative code.
            orva::marketdata::SymbolTerms created = terms;
            created.altCode = created.code;
            if (database_.AddSymbol(std::make_shared<VSymbolFutures>(&database_, created), true))
                ++report.symbolsCreated;
            else
                report.problems.push_back("The symbol " + terms.name + " (" + std::to_string(terms.id) +
                                          ") could not be added to the database.");
            continue;
        }
        // The cast gives null for a symbol of another kind, which is then left as it is.
        auto* symbol = dynamic_cast<VSymbolFutures*>(database_.FindSymbol(terms.id));
        // Compares again with the revision that came with the terms, so older terms cannot replace
        // newer ones.
        if (symbol && symbol->GetSpecRevision() < terms.specRevision) {
            ReviseSymbol(database_, *symbol, terms);
            ++report.symbolsRevised;
        }
    }
    return true;
}

// Fetches the futures, option and COT records of one symbol and adds them to its files. True also
// covers a symbol that is skipped: one not in the database, not a futures symbol, or discontinued.
// False means cancelled or failed, with the reason in the report.
bool VelmorDataServerComm::DownloadSymbol(int id, DownloadReport& report, const orva::platform::HttpProgress& cancel) {
    auto* symbol = dynamic_cast<VSymbolFutures*>(database_.FindSymbol(id));
    if (!symbol || orva::marketdata::IsDiscontinuedSymbol(id)) return true;
    // Options are fetched for symbols in the selected set, except closed-pit ones.
    const bool withOptions = database_.GetSelectedSet().count(id) != 0 && !orva::marketdata::IsClosedPitSymbol(id);
    const std::string label = SymbolLabel(*symbol);
    // The request asks for the records newer than those the files hold.
    symbol->ReadNewestTimes();

    // Every reply is read and checked before the symbol's files are touched.
    std::vector<FuturesReplyRow> futures;
    // Stays empty when options are not wanted, and so adds 0 to the count of quotes at the end.
    std::vector<OptionReplyRow> options;
    std::vector<CotReplyRow> cot;
    // The steps common to the three requests: post, check, parse, and store into `rows`. The
    // parser and the row type are passed in because they differ by kind. False tells the caller to
    // give the symbol up at once.
    const auto fetch = [&](const char* kind, const char* path, const std::string& fields, auto parse, auto& rows) {
        const auto reply = service_.Post(path, Form(fields), cancel);
        if (reply.cancelled) {
            report.cancelled = true;
            return false;
        }
        if (!reply.Ok()) {
            report.problems.push_back(ReplyProblem(label + ": the " + kind + " records could not be downloaded", reply));
            return false;
        }
        try {
            rows = parse(reply.body);
        } catch (const orva::platform::Error& e) {
            report.problems.push_back(label + ": the " + kind + " reply was not used (" + e.what() +
                                      "); the symbol's data are unchanged.");
            return false;
        }
        return true;
    };
    // A failure in any of the three requests returns before the first file is written, so futures
    // are not stored without the options and COT records that belong with them.
    if (!fetch("futures", "qvn5/fido-5.0.cgi", RecordsFields(id, symbol->GetNewestFuturesTime()), ParseFuturesReply,
               futures))
        return false;
    // Options are asked for under the symbol's options id, for the symbol.
    if (withOptions && !fetch("options", "qvn5/options-5.0.cgi",
                              RecordsFields(symbol->GetRelatedSymbolId(), symbol->GetNewestOptionsTime()) +
                                  "&symbol=" + std::to_string(id),
                              ParseOptionsReply, options))
        return false;
    if (!fetch("cot", "qvn5/cot-5.0.cgi", RecordsFields(id, symbol->GetNewestCotTime()), ParseCotReply, cot))
        return false;

    // The writers log their own failures; an empty data set writes nothing and says false.
    symbol->LoadFuturesData();
    // The reply holds just the records newer than the stored ones, so these are added to the
    // loaded data before the file is written.
    for (const auto& r : futures)
        symbol->AddFuturesContract(r.code, r.stamp, r.date, r.open, r.high, r.low, r.close, r.volume, r.openInterest);
    symbol->WriteFuturesFile();
    if (withOptions) {
        symbol->LoadOptionsData();
        for (const auto& q : options)
            symbol->AddOptionsContract(q.code, q.stamp, q.strike, q.type, q.date, q.premium, true);
        symbol->WriteOptionsFile();
    }
    symbol->WriteSymbolFile();
    for (const auto& row : cot) symbol->AddCotRecord(row.stamp, row.values);
    symbol->WriteCotFile();
    // Unloaded before the next symbol's turn, so that a long run does not pile up the records of
    // every symbol in memory.
    symbol->UnloadOptionsData();
    symbol->UnloadFuturesData();
    // Counted at the very end, so a symbol that failed on the way adds nothing to the totals.
    report.futuresRecords += futures.size();
    report.optionQuotes += options.size();
    report.cotRows += cot.size();
    ++report.symbolsDownloaded;
    return true;
}

// Asks for the rates after the newest one held and adds them to the database. The outcome goes
// into the report alone, as there is no return value.
void VelmorDataServerComm::DownloadRates(DownloadReport& report, const orva::platform::HttpProgress& cancel) {
    const auto reply =
        service_.Post("qvn5/irate-5.0.cgi", Form("time=" + std::to_string(database_.GetNewestRateTime())), cancel);
    if (reply.cancelled) {
        report.cancelled = true;
        return;
    }
    if (!reply.Ok()) {
        report.problems.push_back(ReplyProblem("The interest rates could not be downloaded", reply));
        return;
    }
    std::vector<RateReplyRow> rates;
    try {
        rates = ParseRatesReply(reply.body);
    } catch (const orva::platform::Error& e) {
        report.problems.push_back(std::string("The interest rates were not used: ") + e.what());
        return;
    }
    // Reached after the whole reply was parsed, so a faulty one leaves the held rates as they
    // were.
    for (const auto& r : rates) database_.AddInterestRate(r.stamp, r.date, r.rate);
    if (!database_.SaveInterestRates()) report.problems.push_back("The interest rates could not be written.");
    report.rates += rates.size();
}

DownloadReport VelmorDataServerComm::Download(const DownloadProgress& progress) {
    // The null set stands for the database's active set, and true selects the request for new
    // rates alone.
    return Run(nullptr, true, progress);
}

DownloadReport VelmorDataServerComm::DownloadSymbols(const std::set<std::int32_t>& ids, const DownloadProgress& progress) {
    // Takes the caller's symbols, and the interest rates as a whole file.
    return Run(&ids, false, progress);
}

DownloadReport VelmorDataServerComm::Run(const std::set<std::int32_t>* ids, bool withRates,
                                         const DownloadProgress& progress) {
    DownloadReport report;
    // Shared by the two lambdas below: `tell` changes its text, and `cancel` shows the same step
    // again while a request is running.
    DownloadStep step;
    // Announces a step and remembers a refusal from the progress function in the report. False
    // means stop; without a progress function the run goes on.
    const auto tell = [&](std::string text) {
        step.text = std::move(text);
        if (progress && !progress(step)) report.cancelled = true;
        return !report.cancelled;
    };
    // Called during transfers, so the caller can cancel in the middle of a request. The byte
    // counts are ignored, and the step is passed on unchanged.
    const orva::platform::HttpProgress cancel = [&](std::uint64_t, std::uint64_t) {
        return !progress || progress(step);
    };
    if (!tell("Checking the symbol list") || !RequestSymbolSpecs(report, cancel)) return report;
    // Read after the terms were updated, which may have added symbols. It is a copy, so later
    // changes to the database's set do not disturb the loop.
    const std::set<std::int32_t> chosen = ids ? *ids : database_.GetActiveSet();
    // One more than the symbols, for the interest rates: three symbols make a total of 4.
    step.total = chosen.size() + 1;
    database_.ReleaseAllData();
    for (const int id : chosen) {
        // An id the database does not know is shown by its number, and DownloadSymbol then skips
        // it.
        const auto* symbol = database_.FindSymbol(id);
        if (!tell("Downloading " + (symbol ? symbol->GetName() : std::to_string(id)))) return report;
        // The result is not needed here, since problems are already in the report and the next
        // symbol is to be tried in any case; a cancel is caught on the next line.
        DownloadSymbol(id, report, cancel);
        if (report.cancelled) return report;
        ++step.done;
    }
    if (!tell("Downloading the interest rates")) return report;
    if (withRates) {
        DownloadRates(report, cancel);
    } else {
        // A history download takes the interest-rate file whole.
        std::string message;
        // A failure here comes back as a message without saying whether it was a cancel, so the
        // progress function is asked once more. It therefore has to keep answering false after the
        // user's Cancel, or the cancel is listed as a problem.
        const bool ok = DownloadHistoryFiles(message, cancel);
        if (!ok && !cancel(0, 0)) report.cancelled = true;
        else if (!ok) report.problems.push_back(message);
    }
    // Problems do not prevent the last step: a run with failed symbols still reaches the full
    // count and "Done".
    if (!report.cancelled) {
        ++step.done;
        tell("Done");
    }
    return report;
}

// Fetches the list of data sizes and writes it as vdb.siz in the database's root folder. On false,
// `message` says why; on success it is left untouched.
bool VelmorDataServerComm::DownloadHistoryIndex(std::string& message, const orva::platform::HttpProgress& cancel) {
    const auto reply = service_.Post("qvn5/data/index.cgi", "", cancel);  // an empty form
    if (reply.cancelled) {
        message = "Cancelled.";
        return false;
    }
    if (!reply.Ok()) {
        message = ReplyProblem("The list of data sizes could not be downloaded", reply);
        return false;
    }
    std::string text;
    try {
        // Throws on a reply it cannot use, before the file is written, so the old list stays in
        // place.
        text = HistoryIndexText(reply.body);
    } catch (const orva::platform::Error& e) {
        message = std::string("The list of data sizes was not used: ") + e.what();
        return false;
    }
    std::string error;
    if (!orva::platform::WriteFileAtomically(std::filesystem::path(database_.GetRootPath()) / "vdb.siz", text, &error)) {
        message = "vdb.siz could not be written: " + error;
        return false;
    }
    return true;
}

// Replaces the interest-rate file with the service's copy and loads it. A reply of the wrong form
// is turned away before the write, which leaves the present file as it is.
bool VelmorDataServerComm::DownloadHistoryFiles(std::string& message, const orva::platform::HttpProgress& cancel) {
    const auto reply = service_.Get("qvn5/data/vdb.ird", cancel);
    if (reply.cancelled) {
        message = "Cancelled.";
        return false;
    }
    if (!reply.Ok()) {
        message = ReplyProblem("The interest rates could not be downloaded", reply);
        return false;
    }
    const std::filesystem::path path = std::filesystem::path(database_.GetRootPath()) / "vdb.ird";
    // The length is given so that 28 characters are taken, and the zero byte is added separately,
    // which makes 29.
    static const std::string kSignature = std::string("\x92VSI\r\nQVN5InterestRateData\x1a\n", 28) + '\0';
    // The smallest body accepted is 29 + 4 = 33 bytes, and what follows must come in whole groups
    // of 8: 33, 41 and 49 pass, 45 does not. The size test comes first because the unsigned
    // subtraction would wrap on a shorter body.
    if (reply.body.size() < kSignature.size() + 4 || reply.body.compare(0, kSignature.size(), kSignature) != 0 ||
        (reply.body.size() - kSignature.size() - 4) % 8 != 0) {
        message = "The interest rates were not used: the file is not an interest-rate file.";
        return false;
    }
    std::string error;
    if (!orva::platform::WriteFileAtomically(path, reply.body, &error)) {
        message = "vdb.ird could not be written: " + error;
        return false;
    }
    // Loaded again after the write, so that the database works with the rates of the new file.
    database_.LoadInterestRates(true);
    return true;
}

// Lists the active futures symbols as id:futures time:options time, joined by commas. Symbol 7
// with newest times 100 and 90 gives "7:100:90"; with no such symbol the text is empty.
std::string NewDataSince(orva::marketdata::VSymbolDatabase& database) {
    std::string since;
    for (const int id : database.GetActiveSet()) {
        auto* symbol = dynamic_cast<VSymbolFutures*>(database.FindSymbol(id));
        if (!symbol) continue;
        // Brings the newest times up to date from the symbol's files before they are put in the
        // text.
        symbol->ReadNewestTimes();
        if (!since.empty()) since += ',';
        since += std::to_string(id) + ':' + std::to_string(symbol->GetNewestFuturesTime()) + ':' +
                 std::to_string(symbol->GetNewestOptionsTime());
    }
    return since;
}

// Needs just the finished form and the `since` text, not the database. `hasNewData` is set on
// success alone; on false it keeps its old value and `message` gives the reason, which here
// includes a cancelled request.
bool AskForNewData(ServiceConnection& service, const std::string& form, const std::string& since, bool& hasNewData,
                   std::string& message, const orva::platform::HttpProgress& cancel) {
    const auto reply =
        service.Post("qvn5/newdata-5.0.cgi", form + "&since=" + orva::platform::UrlEncode(since), cancel);
    if (!reply.Ok()) {
        message = ReplyProblem("The data service could not be asked for new data", reply);
        return false;
    }
    try {
        hasNewData = ParseNewDataReply(reply.body);
    } catch (const orva::platform::Error& e) {
        message = e.what();
        return false;
    }
    return true;
}

bool VelmorDataServerComm::CheckForNewData(bool& hasNewData, std::string& message) {
    return AskForNewData(service_, Form(), NewDataSince(database_), hasNewData, message);
}

std::string VelmorDataServerComm::Form(const std::string& more) const {
    return ServiceForm(accountKey_, installNumber_, more);
}

}  // namespace orva::dataservice

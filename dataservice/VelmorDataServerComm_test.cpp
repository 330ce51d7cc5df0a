/*
 * Runs the download client, its background job, the new-data checker and the commodity choice
 * against scripted connections instead of the network, with a real symbol database in a temporary
 * folder. A test scripts replies by request text, starts a download, then checks the report, the
 * database, the files on disk and often the exact list of requests. Order matters: the symbols
 * must be created by a first download before they can be chosen, and what that download stored
 * decides the "time=" values of the next requests. The scripted service has no lock, so the
 * threaded tests change its replies and hook only while no job or check is using it, and hold
 * worker threads at known points with promises.
 */
#include "dataservice/VelmorDataServerComm.h"

#include <gtest/gtest.h>

#include <map>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "dataservice/CommodityChoice.h"
#include "dataservice/DownloadJob.h"
#include "dataservice/NewDataChecker.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/TempDir.h"

namespace orva::dataservice {
namespace {

namespace fs = std::filesystem;

// Answers each request path with a reply set by the test and records the paths asked.
class ScriptedService : public ServiceConnection {
public:
    // The key is the whole request text: the bare path for a Get, and path, "?" and form for a
    // Post. A Post with an empty form therefore still ends in "?", as in "qvn5/data/index.cgi?".
    std::map<std::string, orva::platform::HttpReply> replies;
    // Requests in the order they came, including those that were cancelled or had no scripted
    // reply. Tests clear it after their setup downloads so that they compare only the requests of
    // the step under test.
    std::vector<std::string> asked;
    std::function<void()> beforeEachReply;  ///< e.g. holds the client back until the test is ready

    // A second answer for the same path replaces the first, which is how a test changes the
    // service's state between two downloads.
    void Answer(const std::string& path, std::string body, long status = 200) {
        orva::platform::HttpReply r;
        r.status = status;
        r.body = std::move(body);
        replies[path] = r;
    }
    orva::platform::HttpReply Get(const std::string& path, const orva::platform::HttpProgress& progress) override {
        return Reply(path, progress);
    }
    orva::platform::HttpReply Post(const std::string& path, const std::string& form,
                                   const orva::platform::HttpProgress& progress) override {
        return Reply(path + "?" + form, progress);
    }

private:
    // Like the HTTP client, the request asks its progress while it waits for the reply.
    orva::platform::HttpReply Reply(const std::string& path, const orva::platform::HttpProgress& progress) {
        // The hook runs before the progress is asked, so a test can hold the request here, cancel,
        // and then release it knowing that the request will see the cancel.
        if (beforeEachReply) beforeEachReply();
        asked.push_back(path);
        // A cancel wins over a scripted reply. An empty progress function means the caller cannot
        // cancel, and calling it would throw, hence the first test.
        if (progress && !progress(0, 0)) {
            orva::platform::HttpReply cancelled;
            cancelled.cancelled = true;
            cancelled.error = "Cancelled.";
            return cancelled;
        }
        const auto it = replies.find(path);
        if (it != replies.end()) return it->second;
        // A request nobody scripted gets a 404 rather than an empty success, so a wrong "time="
        // value or a badly encoded form shows up as a failed request.
        orva::platform::HttpReply missing;
        missing.status = 404;
        missing.body = "Not found\n";
        return missing;
    }
};

// A request as the scripted service sees it: the path, "?" and the form.
std::string Req(const std::string& path, const std::string& more = {}) {
    // The key "K 1" holds a space so that the encoding is tested too: it must arrive as "K%201".
    // The order of the fields counts, since the whole text is the lookup key.
    return path + "?keyNumber=K%201&installNumber=7" + (more.empty() ? "" : "&" + more);
}

// A count, then one line per symbol with its id and the revision of its terms. A revision above
// the one held is what makes the client ask for the terms again.
const char* const kTwoSymbolList = "2\n1134,1\n1135,1\n";
// The replies are split at commas, so a comma inside a name is sent as "%2C": "Wheat%2C CBOT" must
// become "Wheat, CBOT" in the database. The 1 just before each id is the terms revision and
// matches the symbol list above.
const char* const kTwoSymbols =
    "KEY GOOD!\n2\n"
    "@C,Corn (Electronic),CBOT,GRAINS,5000,Bushels,50,cents/bu,0.25,1650,1500,1,1134,,,30600,48000,10,0.125,6,,,,11\n"
    "@W,Wheat%2C CBOT,CBOT,GRAINS,5000,Bushels,50,cents/bu,0.25,2200,2000,1,1135,,,30600,48000,10,0.125,6,,,,12\n";

// Takes a snapshot of each file's bytes by name, so that two moments can be compared. It does not
// go into subfolders, and it reads each entry as a file.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = orva::test::ReadFileBytes(entry.path());
    return files;
}

class DataServerCommTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a database that did not open.
        ASSERT_GT(db.Init(dir.Path()), 0);
        db.Load();
        service.Answer(Req("qvn5/symlist-5.0.cgi"), kTwoSymbolList);
        // Both new symbols are asked for in a single terms request, their ids joined by an encoded
        // comma. Records and rates are left unscripted until a test supplies them.
        service.Answer(Req("qvn5/specs-5.0.cgi", "symbol=1134%2C1135"), kTwoSymbols);
    }
    // Every request here has "time=0" because nothing is held yet. In total it gives three futures
    // records (two for 1134, one for 1135), one COT row and one rate, the counts the first test
    // expects.
    void AnswerFirstDay() {
        service.Answer(Req("qvn5/fido-5.0.cgi", "symbol_id=1134&time=0"),
                       "2\n2012H,20120103,20120103,650.25,655.5,648,654.75,1000,2000\n"
                       "2012K,20120103,20120103,655,660,653,659.5,500,900\n");
        service.Answer(Req("qvn5/cot-5.0.cgi", "symbol_id=1134&time=0"),
                       "1\n20120103,20120103,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n");
        service.Answer(Req("qvn5/fido-5.0.cgi", "symbol_id=1135&time=0"),
                       "1\n2012H,20120103,20120103,750,751,749,750.5,10,20\n");
        service.Answer(Req("qvn5/cot-5.0.cgi", "symbol_id=1135&time=0"), "0\n");
        service.Answer(Req("qvn5/irate-5.0.cgi", "time=0"), "1\n1,20120103,0.0015\n");
    }
    // After the first day: nothing newer unless a test says so.
    void AnswerNothingNewer() {
        service.Answer(Req("qvn5/fido-5.0.cgi", "symbol_id=1134&time=20120103"), "0\n");
        service.Answer(Req("qvn5/cot-5.0.cgi", "symbol_id=1134&time=20120103"), "0\n");
        service.Answer(Req("qvn5/fido-5.0.cgi", "symbol_id=1135&time=20120103"), "0\n");
        // Still "time=0": the first day brought no COT row for 1135, so there is no newest time to
        // ask from.
        service.Answer(Req("qvn5/cot-5.0.cgi", "symbol_id=1135&time=0"), "0\n");
        // The rates are asked from the first field of the rate record held, which is 1, and not
        // from its date 20120103.
        service.Answer(Req("qvn5/irate-5.0.cgi", "time=1"), "0\n");
    }
    fs::path Vsidb() const { return dir.Path() / "VSIDB"; }

    orva::test::TempDir dir;
    orva::marketdata::VSymbolDatabase db;
    ScriptedService service;
    // Holds references to the database and the service, so it must be declared after them: members
    // are built in this order and destroyed in reverse.
    VelmorDataServerComm comm{db, service, "K 1", "7"};
};

TEST_F(DataServerCommTest, CreatesTheServicesSymbolsThenMergesTheChosenOnesRecords) {
    DownloadReport first = comm.Download();
    EXPECT_EQ(first.symbolsCreated, 2);
    EXPECT_EQ(first.symbolsDownloaded, 0);  // nothing chosen yet
    EXPECT_TRUE(fs::exists(Vsidb() / "1134.sym"));
    EXPECT_EQ(db.FindSymbol(1135)->GetName(), "Wheat, CBOT");

    // Only symbols in the active set have their records downloaded, and the ids exist only since
    // the first download created them.
    db.SetActiveSet({1134, 1135});
    AnswerFirstDay();
    const DownloadReport second = comm.Download();
    // Ok() is also false for a cancelled download, which may have no problem to show, so the list
    // is tested before its first entry is read.
    EXPECT_TRUE(second.Ok()) << (second.problems.empty() ? "" : second.problems[0]);
    EXPECT_EQ(second.symbolsCreated, 0);
    EXPECT_EQ(second.symbolsDownloaded, 2);
    EXPECT_EQ(second.futuresRecords, 3u);
    EXPECT_EQ(second.cotRows, 1u);
    EXPECT_EQ(second.rates, 1u);
    auto* corn = dynamic_cast<orva::marketdata::VSymbolFutures*>(db.FindSymbol(1134));
    EXPECT_EQ(corn->GetNewestFuturesTime(), 20120103);
    EXPECT_EQ(corn->GetNewestCotTime(), 20120103);
    EXPECT_EQ(db.GetNewestRateTime(), 1u);

    // The next download asks for what is newer than the records held.
    service.asked.clear();
    AnswerNothingNewer();
    // Must follow AnswerNothingNewer, which scripts the same request with "0"; the later answer is
    // the one that counts.
    service.Answer(Req("qvn5/fido-5.0.cgi", "symbol_id=1134&time=20120103"),
                   "1\n2012H,20120104,20120104,654,656,652,655,1100,2100\n");
    const DownloadReport third = comm.Download();
    EXPECT_TRUE(third.Ok()) << (third.problems.empty() ? "" : third.problems[0]);
    EXPECT_EQ(third.futuresRecords, 1u);
    EXPECT_EQ(corn->GetNewestFuturesTime(), 20120104);
    // The symbols are known at their revisions: no contract terms are asked for.
    const std::vector<std::string> expected = {Req("qvn5/symlist-5.0.cgi"),
                                               Req("qvn5/fido-5.0.cgi", "symbol_id=1134&time=20120103"),
                                               Req("qvn5/cot-5.0.cgi", "symbol_id=1134&time=20120103"),
                                               Req("qvn5/fido-5.0.cgi", "symbol_id=1135&time=20120103"),
                                               Req("qvn5/cot-5.0.cgi", "symbol_id=1135&time=0"),
                                               Req("qvn5/irate-5.0.cgi", "time=1")};
    EXPECT_EQ(service.asked, expected);
}

TEST_F(DataServerCommTest, HistoryOfGivenSymbolsWhetherChosenOrNot) {
    comm.Download();
    AnswerFirstDay();
    service.asked.clear();
    // The interest-rate file comes whole: its head, the newest time, one day's rate.
    std::string rates = std::string("\x92VSI\r\nQVN5InterestRateData\x1a\n", 28) + '\0';
    rates += std::string("\x05\0\0\0", 4) + std::string("\x10\x2c\0\0", 4) + std::string("\0\0\xc0\x3f", 4);
    // No "?" in the key: the rate file is fetched with a Get and without the account fields,
    // unlike the other requests of this download.
    service.Answer("qvn5/data/vdb.ird", rates);
    const DownloadReport report = comm.DownloadSymbols({1135});
    EXPECT_TRUE(report.Ok()) << (report.problems.empty() ? "" : report.problems[0]);
    EXPECT_EQ(report.symbolsDownloaded, 1);
    EXPECT_EQ(report.futuresRecords, 1u);
    // 1134 has scripted records as well but must not be asked for: the ids passed in decide, not
    // what is available or chosen.
    const std::vector<std::string> expected = {Req("qvn5/symlist-5.0.cgi"),
                                               Req("qvn5/fido-5.0.cgi", "symbol_id=1135&time=0"),
                                               Req("qvn5/cot-5.0.cgi", "symbol_id=1135&time=0"), "qvn5/data/vdb.ird"};
    EXPECT_EQ(service.asked, expected);
    EXPECT_EQ(orva::test::ReadFileBytes(Vsidb() / "vdb.ird"), rates);
    EXPECT_EQ(db.GetNewestRateTime(), 5u);
    EXPECT_TRUE(db.GetActiveSet().empty()) << "the choice is the caller's to change";
}

TEST_F(DataServerCommTest, AMalformedReplyLeavesThatSymbolsFilesAsTheyWere) {
    comm.Download();
    db.SetActiveSet({1134, 1135});
    AnswerFirstDay();
    ASSERT_TRUE(comm.Download().Ok());
    const auto before = FolderBytes(Vsidb());

    struct Case {
        const char* name;
        const char* futures;
        const char* cot;
        const char* problem;
    };
    // Each case has a good part before the bad one: whole futures records before a COT reply cut
    // off in its second row, then a good first record before a malformed second. A client that
    // stored data as it read them would change the files and fail here.
    const Case cases[] = {
        {"COT reply cut off after good futures", "1\n2012H,20120104,20120104,654,656,652,655,1100,2100\n",
         "2\n20120110,20120110,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n20120117,2012",
         "Corn (Electronic) (1134): the cot reply was not used (the reply was cut off (its last line has no line "
         "end)); the symbol's data are unchanged."},
        {"futures record malformed", "2\n2012H,20120104,20120104,654,656,652,655,1100,2100\n2012H,x\n", "0\n",
         "Corn (Electronic) (1134): the futures reply was not used (record 2: has 2 fields, not 9); the symbol's "
         "data are unchanged."},
    };
    for (const auto& c : cases) {
        AnswerNothingNewer();
        // The time stays 20120103 in both cases, because a refused reply must not move the
        // symbol's newest time. Had the first case stored its 20120104 record, the second would
        // ask from that day and miss this answer.
        service.Answer(Req("qvn5/fido-5.0.cgi", "symbol_id=1134&time=20120103"), c.futures);
        service.Answer(Req("qvn5/cot-5.0.cgi", "symbol_id=1134&time=20120103"), c.cot);
        const DownloadReport report = comm.Download();
        ASSERT_EQ(report.problems.size(), 1u) << c.name;
        EXPECT_EQ(report.problems[0], c.problem) << c.name;
        // 1135 gets "0" records and still counts as downloaded: an empty reply is a success, not a
        // problem.
        EXPECT_EQ(report.symbolsDownloaded, 1) << c.name << ": the other symbol goes on";
        const auto after = FolderBytes(Vsidb());
        for (const char* file : {"1134.fut", "1134.cot", "1134.sym"})
            EXPECT_TRUE(after.at(file) == before.at(file)) << c.name << ": " << file << " changed";
    }
}

TEST_F(DataServerCommTest, RevisedContractTermsReachTheSymbolAndItsFile) {
    comm.Download();
    // Only 1134 goes up to revision 2, so the terms request must name that id alone. Its new terms
    // also change the code from "@C" to "@CN", which shows that a symbol is matched by its id and
    // not by its code.
    service.Answer(Req("qvn5/symlist-5.0.cgi"), "2\n1134,2\n1135,1\n");
    service.Answer(Req("qvn5/specs-5.0.cgi", "symbol=1134"),
                   "KEY GOOD!\n1\n"
                   "@CN,Corn (Electronic),CBOT,GRAINS,5000,Bushels,50,cents/bu,0.25,1800,1600,2,1134,,,30600,48000,"
                   "10,0.125,6,,,,11\n");
    DownloadReport report;
    ASSERT_TRUE(comm.RequestSymbolSpecs(report));
    EXPECT_EQ(report.symbolsRevised, 1);
    EXPECT_EQ(db.FindSymbol(1134)->GetInitialMargin(), 1800.0f);
    EXPECT_EQ(db.GetIdBySymbol("@CN"), 1134);

    // A second database on the same folder sees only what was written to disk, so this proves that
    // the new terms reached the file and not just the object in memory.
    orva::marketdata::VSymbolDatabase reread;
    ASSERT_GT(reread.Init(dir.Path()), 0);
    reread.Load();
    EXPECT_EQ(reread.FindSymbol(1134)->GetCode(), "@CN");
    EXPECT_EQ(reread.FindSymbol(1134)->GetSpecRevision(), 2);

    // The same revision again asks for no terms.
    service.asked.clear();
    DownloadReport again;
    ASSERT_TRUE(comm.RequestSymbolSpecs(again));
    EXPECT_EQ(again.symbolsRevised, 0);
    EXPECT_EQ(service.asked, std::vector<std::string>{Req("qvn5/symlist-5.0.cgi")});
}

TEST_F(DataServerCommTest, RefusedKeyAndFailedRequestsSaySo) {
    // The refusal comes with status 200, so it has to be recognised from the text of the reply.
    service.Answer(Req("qvn5/symlist-5.0.cgi"), "KEY BAD!\n");
    DownloadReport report = comm.Download();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], "The data service did not accept the account key.");
    EXPECT_TRUE(report.keyRefused) << "a refused key is told apart, so that the user is asked for it again";
    service.Answer(Req("qvn5/symlist-5.0.cgi"), "Service closed for maintenance\n", 503);
    report = comm.Download();
    EXPECT_FALSE(report.keyRefused);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0],
              "The symbol list could not be downloaded: the service answered 503 (Service closed for maintenance)");
}

TEST_F(DataServerCommTest, HistoryIndexReplacesTheSizeListOnlyOnSuccess) {
    service.Answer("qvn5/data/index.cgi?", "1134.fut|100\r\n1134.cot|20\r\njunk\r\n1134.opt|300\r\n");
    std::string message;
    ASSERT_TRUE(comm.DownloadHistoryIndex(message)) << message;
    // The list is rewritten, not copied: the "junk" line is dropped and the line ends become a
    // plain newline.
    EXPECT_EQ(orva::test::ReadFileBytes(Vsidb() / "vdb.siz"), "1134.fut|100\n1134.cot|20\n1134.opt|300\n");
    const auto sizes = db.LoadSizes();
    ASSERT_EQ(sizes.count(1134), 1u);
    // Futures and COT sizes are added together and options kept apart: 100 + 20 = 120, and 300.
    EXPECT_EQ(sizes.at(1134), std::make_pair(120, 300));

    const std::pair<std::string, std::string> failures[] = {
        {"down\n", "The list of data sizes could not be downloaded: the service answered 500 (down)"},
        {"<html><body>Please log in</body></html>\n", "The list of data sizes was not used: the reply lists no data sizes"},
    };
    for (const auto& [body, expected] : failures) {
        // The page starting with "<" is sent with status 200, so a successful request whose body
        // holds no sizes must be refused as well. After either failure the earlier list must still
        // be on disk.
        service.Answer("qvn5/data/index.cgi?", body, body.starts_with("<") ? 200 : 500);
        EXPECT_FALSE(comm.DownloadHistoryIndex(message)) << body;
        EXPECT_EQ(message, expected);
        EXPECT_EQ(orva::test::ReadFileBytes(Vsidb() / "vdb.siz"), "1134.fut|100\n1134.cot|20\n1134.opt|300\n") << body;
    }
}

TEST_F(DataServerCommTest, CancelStopsBetweenSymbols) {
    comm.Download();
    db.SetActiveSet({1134, 1135});
    AnswerFirstDay();
    std::vector<std::string> texts;
    const DownloadReport report = comm.Download([&](const DownloadStep& step) {
        texts.push_back(step.text);
        // The list check and the first symbol report 0 done, so they go on; the step for Wheat
        // reports 1 and is refused. That leaves one symbol downloaded and no futures file for
        // 1135.
        return step.done < 1;  // cancel once the first symbol is done
    });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.symbolsDownloaded, 1);
    EXPECT_EQ(texts.front(), "Checking the symbol list");
    EXPECT_EQ(texts.back(), "Downloading Wheat, CBOT");
    EXPECT_FALSE(fs::exists(Vsidb() / "1135.fut"));
}

TEST_F(DataServerCommTest, CommodityChoiceEstimatesAndStoresTheChoice) {
    {
        // Before any download the database holds no symbol: the chooser says why its list is empty.
        const CommodityChoice empty(db);
        ASSERT_TRUE(empty.Rows().empty());
        EXPECT_NE(empty.IntroText().find("No commodities to choose from"), std::string::npos) << empty.IntroText();
        EXPECT_NE(empty.IntroText().find("File > Download Data"), std::string::npos) << empty.IntroText();
    }
    comm.Download();
    // 1134 has an ".opt" entry and 1135 has none, in line with the rows below, where only the
    // first offers options.
    service.Answer("qvn5/data/index.cgi?", "1134.fut|3000000\n1134.cot|145728\n1134.opt|1048576\n1135.fut|10240\n");
    std::string message;
    ASSERT_TRUE(comm.DownloadHistoryIndex(message)) << message;
    CommodityChoice choice(db);
    ASSERT_EQ(choice.Rows().size(), 2u);
    EXPECT_EQ(choice.IntroText(), "Choose the commodities to download, and those whose options too.");
    EXPECT_EQ(choice.Rows()[0].code, "@C");
    EXPECT_TRUE(choice.Rows()[0].offersOptions);
    EXPECT_FALSE(choice.Rows()[1].offersOptions);
    EXPECT_FALSE(choice.HasDownloadEstimate());
    EXPECT_EQ(choice.EstimateText(), "Estimated download: unknown");

    choice.SetOptions(0, true);  // options bring their futures
    EXPECT_TRUE(choice.Rows()[0].futures);
    // The sum is 4194304 bytes, exactly 4 x 1048576, hence "4.0 MB" below. In the same way the
    // 10240 bytes of 1135 are shown as "10 KB".
    EXPECT_EQ(choice.EstimatedBytes(), 3000000 + 145728 + 1048576);
    EXPECT_EQ(choice.EstimateText(), "Estimated download: 4.0 MB");
    choice.SetFutures(0, false);  // and leave with them
    EXPECT_FALSE(choice.Rows()[0].options);
    choice.SetFutures(1, true);
    EXPECT_EQ(choice.EstimateText(), "Estimated download: 10 KB");

    choice.ChooseAll(true);
    EXPECT_TRUE(choice.Rows()[0].options);
    EXPECT_FALSE(choice.Rows()[1].options) << "no options where the service offers none";
    ASSERT_TRUE(choice.Apply());
    EXPECT_EQ(db.GetActiveSet(), (std::set<std::int32_t>{1134, 1135}));
    EXPECT_EQ(db.GetSelectedSet().count(1134), 1u);
    // The first line holds the chosen symbols and the second those chosen with options. Each list
    // has a comma before and after every id.
    EXPECT_EQ(orva::test::ReadFileBytes(Vsidb() / "active.dbi"), ",1134,1135,\r\n,1134,\r\n");
}

TEST_F(DataServerCommTest, DownloadJobRunsBesideTheCallerAndCanBeCancelled) {
    comm.Download();
    db.SetActiveSet({1134, 1135});
    AnswerFirstDay();
    {
        DownloadJob job(comm, DownloadJob::Kind::Download);
        // Waits at most about ten seconds (2000 x 5 ms), so a job that never ends fails the
        // assertion below instead of hanging the test run.
        for (int i = 0; i < 2000 && !job.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(job.Done());
        EXPECT_TRUE(job.Report().Ok());
        EXPECT_EQ(job.Report().symbolsDownloaded, 2);
        EXPECT_EQ(job.Step().text, "Done");
    }
    // Cancelled while its first request is under way: it stops before the next symbol.
    std::promise<void> cancelledNow;
    std::shared_future<void> held = cancelledNow.get_future().share();
    // Set before the job exists, so that its first request is sure to be held. The future is
    // captured by value, so the hook keeps its own share of the state.
    service.beforeEachReply = [held] { held.wait(); };
    DownloadJob cancelled(comm, DownloadJob::Kind::Download);
    cancelled.Cancel();
    // Released only after Cancel, so the request finds the cancel when it asks its progress,
    // however the threads are scheduled.
    cancelledNow.set_value();
    for (int i = 0; i < 2000 && !cancelled.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(cancelled.Done());
    EXPECT_TRUE(cancelled.Report().cancelled);
    EXPECT_EQ(cancelled.Report().symbolsDownloaded, 0);

    // The data-size list is a job of its own; its failure is reported, not only logged.
    service.beforeEachReply = nullptr;
    service.Answer("qvn5/data/index.cgi?", "down\n", 500);
    {
        DownloadJob sizes(comm, DownloadJob::Kind::SizeList);
        for (int i = 0; i < 2000 && !sizes.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(sizes.Done());
        EXPECT_EQ(sizes.Report().problems,
                  std::vector<std::string>{"The list of data sizes could not be downloaded: the service answered 500 (down)"});
    }

    // Cancelled while the symbol list is asked: its request stops and says so.
    std::promise<void> asking, listCancelled;
    held = listCancelled.get_future().share();
    service.beforeEachReply = [&asking, held] {
        // A promise can be set only once, and a second set_value throws. This hook therefore suits
        // a job that stops after its first request, as the cancelled list job must.
        asking.set_value();
        held.wait();
    };
    DownloadJob list(comm, DownloadJob::Kind::SymbolList);
    // Unlike the cancel above, this waits until the worker is inside the request, so what is
    // tested is a request stopped midway and not a job that never began one.
    asking.get_future().wait();  // the request is under way
    list.Cancel();
    listCancelled.set_value();
    for (int i = 0; i < 2000 && !list.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(list.Done());
    EXPECT_TRUE(list.Report().cancelled);
    // A cancel is reported by its flag alone; it must not also appear as a failure.
    EXPECT_TRUE(list.Report().problems.empty()) << list.Report().problems[0];
}

// A connection that hands the test's scripted service to the checker's thread.
class ServiceFromTest : public ServiceConnection {
public:
    // The checker takes ownership of the connection its factory makes, while the scripted service
    // belongs to the fixture. This wrapper only refers to it and can be destroyed freely.
    explicit ServiceFromTest(ScriptedService& to) : to_(to) {}
    orva::platform::HttpReply Get(const std::string& path, const orva::platform::HttpProgress& p) override {
        return to_.Get(path, p);
    }
    orva::platform::HttpReply Post(const std::string& path, const std::string& form,
                                   const orva::platform::HttpProgress& p) override {
        return to_.Post(path, form, p);
    }

private:
    ScriptedService& to_;
};

TEST_F(DataServerCommTest, NewDataCheckAsksOnceAtATimeAndAnswers) {
    comm.Download();
    db.SetActiveSet({1134, 1135});
    AnswerFirstDay();
    ASSERT_TRUE(comm.Download().Ok());
    const std::string since = NewDataSince(db);
    // Each entry is id, newest futures time and newest options time. The last is 0 because no
    // options were downloaded.
    EXPECT_EQ(since, "1134:20120103:0,1135:20120103:0");

    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    std::promise<bool> answered;
    NewDataChecker checker([this] { return std::make_unique<ServiceFromTest>(service); },
                           [&answered](bool hasNewData) { answered.set_value(hasNewData); });
    service.beforeEachReply = [held] { held.wait(); };
    // The colons and commas of the "since" text arrive encoded as "%3A" and "%2C".
    service.Answer(Req("qvn5/newdata-5.0.cgi", "since=1134%3A20120103%3A0%2C1135%3A20120103%3A0"), "1\n");
    ASSERT_TRUE(checker.Start(ServiceForm("K 1", "7"), since));
    EXPECT_TRUE(checker.Busy());
    // The first check is still held by the hook, so the checker is certainly busy here and the
    // refusal does not depend on timing.
    EXPECT_FALSE(checker.Start(ServiceForm("K 1", "7"), since)) << "never two checks at once";
    release.set_value();
    EXPECT_TRUE(answered.get_future().get());

    // A service that cannot say answers "no new data".
    for (int i = 0; i < 2000 && checker.Busy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    service.beforeEachReply = nullptr;
    service.Answer(Req("qvn5/newdata-5.0.cgi", "since=1134%3A20120103%3A0%2C1135%3A20120103%3A0"), "down\n", 503);
    std::promise<bool> failed;
    // A new checker is needed because the first one's callback sets a promise that has already
    // been used.
    NewDataChecker third([this] { return std::make_unique<ServiceFromTest>(service); },
                         [&failed](bool hasNewData) { failed.set_value(hasNewData); });
    ASSERT_TRUE(third.Start(ServiceForm("K 1", "7"), since));
    EXPECT_FALSE(failed.get_future().get());
}

// A service that never answers: its request waits, asking its progress as
// the HTTP client does, until the progress gives it up (or ten seconds pass).
class SilentService : public ServiceConnection {
public:
    orva::platform::HttpReply Get(const std::string&, const orva::platform::HttpProgress& progress) override {
        return Wait(progress);
    }
    orva::platform::HttpReply Post(const std::string&, const std::string&,
                                   const orva::platform::HttpProgress& progress) override {
        return Wait(progress);
    }

private:
    static orva::platform::HttpReply Wait(const orva::platform::HttpProgress& progress) {
        orva::platform::HttpReply reply;
        // 1000 waits of 10 ms make the ten seconds. The limit lets a checker that fails to give up
        // end the test with a failure rather than block it for good.
        for (int i = 0; i < 1000; ++i) {
            if (progress && !progress(0, 0)) {
                reply.cancelled = true;
                reply.error = "Cancelled.";
                return reply;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        reply.error = "Timeout was reached";
        return reply;
    }
};

// The program quits while its new-data check waits for a service that does
// not answer: the check is given up at once, and it answers nothing.
TEST(NewDataCheckerTest, QuittingGivesUpACheckThatWaits) {
    // Atomic because the callback may run on the checker's thread while the test reads it. It is
    // declared before the checker and so outlives it.
    std::atomic<bool> answered{false};
    auto checker = std::make_unique<NewDataChecker>([] { return std::make_unique<SilentService>(); },
                                                    [&answered](bool) { answered = true; });
    ASSERT_TRUE(checker->Start(ServiceForm("K 1", "7"), "1134:0:0"));
    // Gives the checker's thread time to enter the waiting request, so that the quit meets a check
    // under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = std::chrono::steady_clock::now();
    // Destroying the checker stands for the program's quit. One second is far below the service's
    // ten, so passing means that the wait was cut short and not that it ran out.
    checker.reset();
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_LT(waited, std::chrono::seconds(1)) << "the quit waited for the service";
    EXPECT_FALSE(answered) << "a check given up answered";
}

}  // namespace
}  // namespace orva::dataservice

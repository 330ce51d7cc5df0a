// The sample data served by the local data service (scripts/data-service.py)
// and downloaded through the program's data service client over HTTP.
#include <gtest/gtest.h>

#include <map>

#include "dataservice/ServiceConnection.h"
#include "dataservice/VelmorDataServerComm.h"
#include "marketdata/VSymbolDatabase.h"
#include "marketdata/VSymbolFutures.h"
#include "testsupport/LocalDataService.h"
#include "testsupport/TempDir.h"

namespace orva::sampledata {
namespace {

namespace fs = std::filesystem;

// Expected side of the comparisons. The downloads go into temporary folders, so this one is read
// and not written by the code here.
const fs::path kServedFolder = fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB";

// Corn with its options, wheat, and a market whose options are asked for
// under another id: every kind of file and request.
const std::set<std::int32_t> kChosen = {1134, 1135, 292426};

// The symbol files of the chosen symbols and the interest rates of a folder, by name.
std::map<std::string, std::string> DownloadedFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        // The extension is tested first because std::stoi throws on a stem that is no number, such
        // as the "vdb" of "vdb.ird". A name like "1134.sym.bak" has the extension ".bak" and stays
        // out of the comparison.
        const bool chosen = (ext == ".sym" || ext == ".fut" || ext == ".opt" || ext == ".cot") &&
                            kChosen.count(std::stoi(entry.path().stem().string())) != 0;
        if (chosen || entry.path().filename() == "vdb.ird")
            files[entry.path().filename().string()] = orva::test::ReadFileBytes(entry.path());
    }
    return files;
}

// The price styles of a ".sym" file (at 99 and 119) are the user's choice of
// how prices are shown, not the service's: a downloaded symbol starts decimal
// (0) and the sample sets some markets fractional.
constexpr std::size_t kPriceStyleAt = 99, kOptionsPriceStyleAt = 119;

// Takes both contents by value because the downloaded copy is patched before the comparison: the
// two price style fields are overwritten with the served ones, so every other byte still has to
// match. A ".sym" shorter than 123 bytes (119 + 4) on either side is compared unpatched, as are
// the other kinds of file.
bool SameFile(const std::string& name, std::string downloaded, std::string served) {
    if (fs::path(name).extension() == ".sym" && downloaded.size() >= kOptionsPriceStyleAt + 4 &&
        served.size() >= kOptionsPriceStyleAt + 4) {
        for (const std::size_t at : {kPriceStyleAt, kOptionsPriceStyleAt}) {
            // Must run before the replace below, which would hide a style that is not zero.
            EXPECT_EQ(downloaded.substr(at, 4), std::string(4, '\0')) << name << ": a downloaded symbol starts decimal";
            downloaded.replace(at, 4, served.substr(at, 4));
        }
    }
    return downloaded == served;
}

// Builds the text expected in "vdb.siz": one "name|size" line for each data file of the whole
// served folder, not just for the chosen symbols.
std::string ServedSizeList() {
    std::string list;
    // A directory is walked in no particular order, so the set puts the lines in text order:
    // "1134.cot", "1134.fut", "1134.opt", then "1135.cot".
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(kServedFolder)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".fut" || ext == ".opt" || ext == ".cot") names.insert(entry.path().filename().string());
    }
    for (const auto& name : names) list += name + "|" + std::to_string(fs::file_size(kServedFolder / name)) + "\n";
    return list;
}

// Passes every request on to the service and keeps the records requests' forms.
class RecordingConnection : public dataservice::ServiceConnection {
public:
    explicit RecordingConnection(const std::string& address) : http_(address) {}
    orva::platform::HttpReply Get(const std::string& path, const orva::platform::HttpProgress& progress) override {
        return http_.Get(path, progress);
    }
    orva::platform::HttpReply Post(const std::string& path, const std::string& form,
                                   const orva::platform::HttpProgress& progress) override {
        // Keeps the path after its first slash and the form from "symbol_id=" on, so fields sent
        // before it do not matter to the comparison. A path "x/fido-5.0.cgi" gives
        // "fido-5.0.cgi?symbol_id=1134&time=...". A path without a slash is kept whole, since npos
        // + 1 is 0. A recorded form must contain "symbol_id=", because substr throws when find
        // returns npos.
        if (path.find("fido") != std::string::npos || path.find("options") != std::string::npos ||
            path.find("cot") != std::string::npos)
            asked.push_back(path.substr(path.find('/') + 1) + "?" + form.substr(form.find("symbol_id=")));
        return http_.Post(path, form, progress);
    }
    // In the order of the calls, and noted before the request is sent, so a request that fails is
    // listed too.
    std::vector<std::string> asked;

private:
    dataservice::HttpServiceConnection http_;
};

// One run of the program on a folder, which may be empty or hold the files of an earlier run.
// Calling Chosen again on the same object continues with the database in memory; a new object on
// the same folder starts from the files alone.
struct SampleDownloader {
    explicit SampleDownloader(const fs::path& folder) {
        EXPECT_GT(db.Init(folder), 0);
        db.Load();
    }
    // Registers every symbol the service offers and downloads the chosen ones,
    // with the options of those that have them.
    dataservice::DownloadReport Chosen(const std::string& address) {
        RecordingConnection service(address);
        return Chosen(service);
    }
    dataservice::DownloadReport Chosen(dataservice::ServiceConnection& service) {
        dataservice::VelmorDataServerComm comm(db, service, "sample key");
        // Kept apart from the returned report, so the record counts the tests check come from
        // Download alone.
        dataservice::DownloadReport specs;
        EXPECT_TRUE(comm.RequestSymbolSpecs(specs));
        // Comes after the symbol list request, which is what makes the ids known to a database
        // that started empty.
        db.SetActiveSet(kChosen);
        std::set<std::int32_t> withOptions;
        // Which symbols have options is read from the served ".opt" files, so the tests follow the
        // sample data without a second list of ids.
        for (const auto& entry : fs::directory_iterator(kServedFolder))
            if (entry.path().extension() == ".opt" && kChosen.count(std::stoi(entry.path().stem().string())))
                withOptions.insert(std::stoi(entry.path().stem().string()));
        db.GetSelectedSet() = withOptions;
        return comm.Download();
    }
    orva::marketdata::VSymbolDatabase db;
};

TEST(SampleDownloadTest, AnEmptyDatabaseGetsTheServedFilesByteForByte) {
    const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR);
    ASSERT_FALSE(service.Address().empty()) << "the local data service did not start";
    const orva::test::TempDir dir;
    SampleDownloader downloader(dir.Path());
    const auto report = downloader.Chosen(service.Address());
    ASSERT_TRUE(report.Ok()) << report.problems.front();

    // The connection used inside Chosen ended with that call, so the size list is fetched through
    // a new one on the same database.
    dataservice::HttpServiceConnection connection(service.Address());
    dataservice::VelmorDataServerComm comm(downloader.db, connection, "sample key");
    std::string message;
    ASSERT_TRUE(comm.DownloadHistoryIndex(message)) << message;
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "VSIDB" / "vdb.siz"), ServedSizeList());

    const auto served = DownloadedFiles(kServedFolder);
    const auto downloaded = DownloadedFiles(dir / "VSIDB");
    for (const auto& [name, bytes] : served) {
        // Stops the test before the at() below, which would throw for a missing name.
        ASSERT_EQ(downloaded.count(name), 1u) << name << " was not downloaded";
        EXPECT_TRUE(SameFile(name, downloaded.at(name), bytes)) << name << " differs: " << downloaded.at(name).size() << " bytes, served "
                                                  << bytes.size();
    }
    // The loop above cannot see surplus files; this one catches a downloaded file that the service
    // does not have.
    for (const auto& [name, bytes] : downloaded) EXPECT_EQ(served.count(name), 1u) << name << " is not served";
    // Every symbol the service offers is registered, chosen or not.
    for (const auto& entry : fs::directory_iterator(kServedFolder))
        if (entry.path().extension() == ".sym")
            EXPECT_TRUE(fs::exists(dir / "VSIDB" / entry.path().filename())) << entry.path().filename();
}

TEST(SampleDownloadTest, ALaterDownloadAddsOnlyTheNewerRecords) {
    const orva::test::TempDir dir;
    SampleDownloader downloader(dir.Path());
    // Declared outside the block so the first counts outlive the first service and can be compared
    // with the second download's.
    dataservice::DownloadReport early;
    {
        // This service ends its data at 30 November 2025, which leaves the later days for the full
        // service started after the block.
        const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR, {"--until", "20251130"});
        early = downloader.Chosen(service.Address());
        ASSERT_TRUE(early.Ok()) << early.problems.front();
    }
    const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR);
    const auto late = downloader.Chosen(service.Address());
    ASSERT_TRUE(late.Ok()) << late.problems.front();
    EXPECT_GT(late.futuresRecords, 0u);
    // Multiplying avoids the rounding of a division: with 100000 early records, at most 4999 late
    // ones pass.
    EXPECT_LT(late.futuresRecords * 20, early.futuresRecords) << "a month's records, not the history again";
    EXPECT_LT(late.optionQuotes * 20, early.optionQuotes);

    const auto served = DownloadedFiles(kServedFolder);
    const auto downloaded = DownloadedFiles(dir / "VSIDB");
    for (const auto& [name, bytes] : served)
        EXPECT_TRUE(downloaded.count(name) && SameFile(name, downloaded.at(name), bytes)) << name << " differs after the second download";
}

// The newest time stamp a symbol file's head holds.
std::int32_t NewestTimeIn(const fs::path& file, std::size_t at) {
    const std::string bytes = orva::test::ReadFileBytes(file);
    // A file too short to hold the stamp gives 0, which the check for "&time=0" in the test below
    // turns into a failure.
    if (bytes.size() < at + 4) return 0;
    std::int32_t value = 0;
    // Reads four bytes with the lowest first, starting from the highest: 10 27 00 00 in hex gives
    // 0, 0, 39, then 39 * 256 + 16 = 10000. The cast keeps bytes from 0x80 up from counting as
    // negative where char is signed.
    for (int i = 3; i >= 0; --i) value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Each run starts from the folder: the database of a new run knows only what
// the files hold.
TEST(SampleDownloadTest, ANewRunAsksForTheRecordsNewerThanItsFilesAndAddsNoneTwice) {
    const orva::test::TempDir dir;
    const fs::path vsidb = dir / "VSIDB";
    {
        const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR, {"--until", "20251130"});
        // Destroyed at the end of the block, so nothing but the files carries over to the next
        // run.
        SampleDownloader firstRun(dir.Path());
        const auto early = firstRun.Chosen(service.Address());
        ASSERT_TRUE(early.Ok()) << early.problems.front();
    }
    // What the second run must ask: the newest time stamp each file holds.
    const auto newerThanTheFiles = [&](const orva::marketdata::VSymbolDatabase& db) {
        std::vector<std::string> asked;
        // The set yields ascending ids, and for each id the futures, options and COT requests
        // follow in that order. The result is compared as a whole vector, so a change in the
        // download's order fails the test as well.
        for (const int id : kChosen) {
            const std::string name = std::to_string(id);
            asked.push_back("fido-5.0.cgi?symbol_id=" + name +
                            "&time=" + std::to_string(NewestTimeIn(vsidb / (name + ".fut"), 24)));
            if (fs::exists(kServedFolder / (name + ".opt"))) {
                // The options request names two ids: "symbol_id" is the related symbol's and
                // "symbol" is the market's own. The related id comes from the database, which must
                // therefore have loaded this symbol already.
                const auto* symbol = dynamic_cast<const orva::marketdata::VSymbolFutures*>(db.FindSymbol(id));
                asked.push_back("options-5.0.cgi?symbol_id=" + std::to_string(symbol->GetRelatedSymbolId()) +
                                "&time=" + std::to_string(NewestTimeIn(vsidb / (name + ".opt"), 24)) +
                                "&symbol=" + name);
            }
            asked.push_back("cot-5.0.cgi?symbol_id=" + name +
                            "&time=" + std::to_string(NewestTimeIn(vsidb / (name + ".cot"), 20)));
        }
        for (const auto& request : asked) EXPECT_EQ(request.find("&time=0"), std::string::npos) << request;
        return asked;
    };

    const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR);
    for (const char* run : {"second run", "third run (nothing newer)"}) {
        SampleDownloader nextRun(dir.Path());
        // Must be read before the download, which moves the time stamps in the files forward.
        const auto expected = newerThanTheFiles(nextRun.db);
        RecordingConnection connection(service.Address());
        const auto report = nextRun.Chosen(connection);
        ASSERT_TRUE(report.Ok()) << run << ": " << report.problems.front();
        // The requests and counts are checked for the second run alone. The third is held to the
        // file comparison below, which would show a record added twice.
        if (run[0] == 's') {
            EXPECT_EQ(connection.asked, expected) << run;
            EXPECT_GT(report.futuresRecords, 0u) << run;
            EXPECT_LT(report.futuresRecords, 2000u) << run << ": a month's records, not the history again";
        }
        const auto served = DownloadedFiles(kServedFolder);
        const auto downloaded = DownloadedFiles(vsidb);
        for (const auto& [name, bytes] : served)
            EXPECT_TRUE(downloaded.count(name) && SameFile(name, downloaded.at(name), bytes))
                << run << ": " << name << " differs from the service's";
        std::string message;
        dataservice::VelmorDataServerComm comm(nextRun.db, connection, "sample key");
        ASSERT_TRUE(comm.DownloadHistoryIndex(message)) << message;
        EXPECT_EQ(orva::test::ReadFileBytes(vsidb / "vdb.siz"), ServedSizeList()) << run;
    }
    // A new run on the identical folder: the service holds nothing newer.
    SampleDownloader lastRun(dir.Path());
    dataservice::HttpServiceConnection connection(service.Address());
    dataservice::VelmorDataServerComm comm(lastRun.db, connection, "sample key");
    // The runs above downloaded records for these symbols, so the same set is made active for the
    // check.
    lastRun.db.SetActiveSet(kChosen);
    // Starts as true so that a call that succeeds without setting it fails the test.
    bool hasNewData = true;
    std::string message;
    ASSERT_TRUE(comm.CheckForNewData(hasNewData, message)) << message;
    EXPECT_FALSE(hasNewData) << "since=" << dataservice::NewDataSince(lastRun.db);
}

TEST(SampleDownloadTest, AReplyAboveTheLimitIsRefusedAndChangesNothing) {
    const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR);
    const orva::test::TempDir dir;
    orva::marketdata::VSymbolDatabase db;
    ASSERT_GT(db.Init(dir.Path()), 0);
    db.Load();
    orva::platform::HttpLimits limits;
    limits.maxReplyBytes = 4096;  // the symbol list fits, a contract history does not
    dataservice::HttpServiceConnection connection(service.Address(), limits);
    dataservice::VelmorDataServerComm comm(db, connection, "sample key");
    dataservice::DownloadReport specs;
    ASSERT_TRUE(comm.RequestSymbolSpecs(specs));
    // With a single active symbol, the first problem reported is about corn.
    db.SetActiveSet({1134});
    // Taken after the symbol list request, which may write files of its own; the comparison at the
    // end then covers the refused download alone.
    const auto before = DownloadedFiles(dir / "VSIDB");
    const auto report = comm.Download();
    ASSERT_FALSE(report.problems.empty());
    EXPECT_EQ(report.problems[0],
              "Corn (Electronic) (1134): the futures records could not be downloaded: The reply is larger than 4096 "
              "bytes.");
    // Compared inside EXPECT_TRUE so that a failure does not print the contents of both folders.
    EXPECT_TRUE(DownloadedFiles(dir / "VSIDB") == before);
}

}  // namespace
}  // namespace orva::sampledata

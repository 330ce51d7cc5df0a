// The sample data served by the local data service (scripts/data-service.py)
// and downloaded through the program's data service client over HTTP.
#include <gtest/gtest.h>

#include <map>

#include "dataservice/ServiceConnection.h"
#include "dataservice/VelmorDataServerComm.h"
#include "marketdata/VSymbolDatabase.h"
#include "testsupport/LocalDataService.h"
#include "testsupport/TempDir.h"

namespace orva::sampledata {
namespace {

namespace fs = std::filesystem;

const fs::path kServedFolder = fs::path(ORVA_SAMPLE_DATA_DIR) / "VSIDB";

// Corn with its options, wheat, and a market whose options are asked for
// under another id: every kind of file and request.
const std::set<std::int32_t> kChosen = {1134, 1135, 292426};

// The symbol files of the chosen symbols and the interest rates of a folder, by name.
std::map<std::string, std::string> DownloadedFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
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

bool SameFile(const std::string& name, std::string downloaded, std::string served) {
    if (fs::path(name).extension() == ".sym" && downloaded.size() >= kOptionsPriceStyleAt + 4 &&
        served.size() >= kOptionsPriceStyleAt + 4) {
        for (const std::size_t at : {kPriceStyleAt, kOptionsPriceStyleAt}) {
            EXPECT_EQ(downloaded.substr(at, 4), std::string(4, '\0')) << name << ": a downloaded symbol starts decimal";
            downloaded.replace(at, 4, served.substr(at, 4));
        }
    }
    return downloaded == served;
}

std::string ServedSizeList() {
    std::string list;
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(kServedFolder)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".fut" || ext == ".opt" || ext == ".cot") names.insert(entry.path().filename().string());
    }
    for (const auto& name : names) list += name + "|" + std::to_string(fs::file_size(kServedFolder / name)) + "\n";
    return list;
}

struct SampleDownloader {
    explicit SampleDownloader(const fs::path& folder) {
        EXPECT_GT(db.Init(folder), 0);
        db.Load();
    }
    // Registers every symbol the service offers and downloads the chosen ones,
    // with the options of those that have them.
    dataservice::DownloadReport Chosen(const std::string& address) {
        dataservice::HttpServiceConnection service(address);
        dataservice::VelmorDataServerComm comm(db, service, "sample key");
        dataservice::DownloadReport specs;
        EXPECT_TRUE(comm.RequestSymbolSpecs(specs));
        db.SetActiveSet(kChosen);
        std::set<std::int32_t> withOptions;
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

    dataservice::HttpServiceConnection connection(service.Address());
    dataservice::VelmorDataServerComm comm(downloader.db, connection, "sample key");
    std::string message;
    ASSERT_TRUE(comm.DownloadHistoryIndex(message)) << message;
    EXPECT_EQ(orva::test::ReadFileBytes(dir / "VSIDB" / "vdb.siz"), ServedSizeList());

    const auto served = DownloadedFiles(kServedFolder);
    const auto downloaded = DownloadedFiles(dir / "VSIDB");
    for (const auto& [name, bytes] : served) {
        ASSERT_EQ(downloaded.count(name), 1u) << name << " was not downloaded";
        EXPECT_TRUE(SameFile(name, downloaded.at(name), bytes)) << name << " differs: " << downloaded.at(name).size() << " bytes, served "
                                                  << bytes.size();
    }
    for (const auto& [name, bytes] : downloaded) EXPECT_EQ(served.count(name), 1u) << name << " is not served";
    // Every symbol the service offers is registered, chosen or not.
    for (const auto& entry : fs::directory_iterator(kServedFolder))
        if (entry.path().extension() == ".sym")
            EXPECT_TRUE(fs::exists(dir / "VSIDB" / entry.path().filename())) << entry.path().filename();
}

TEST(SampleDownloadTest, ALaterDownloadAddsOnlyTheNewerRecords) {
    const orva::test::TempDir dir;
    SampleDownloader downloader(dir.Path());
    dataservice::DownloadReport early;
    {
        const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR, {"--until", "20251130"});
        early = downloader.Chosen(service.Address());
        ASSERT_TRUE(early.Ok()) << early.problems.front();
    }
    const orva::test::LocalDataService service(ORVA_SAMPLE_DATA_DIR);
    const auto late = downloader.Chosen(service.Address());
    ASSERT_TRUE(late.Ok()) << late.problems.front();
    EXPECT_GT(late.futuresRecords, 0u);
    EXPECT_LT(late.futuresRecords * 20, early.futuresRecords) << "a month's records, not the history again";
    EXPECT_LT(late.optionQuotes * 20, early.optionQuotes);

    const auto served = DownloadedFiles(kServedFolder);
    const auto downloaded = DownloadedFiles(dir / "VSIDB");
    for (const auto& [name, bytes] : served)
        EXPECT_TRUE(downloaded.count(name) && SameFile(name, downloaded.at(name), bytes)) << name << " differs after the second download";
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
    db.SetActiveSet({1134});
    const auto before = DownloadedFiles(dir / "VSIDB");
    const auto report = comm.Download();
    ASSERT_FALSE(report.problems.empty());
    EXPECT_EQ(report.problems[0],
              "Corn (Electronic) (1134): the futures records could not be downloaded: The reply is larger than 4096 "
              "bytes.");
    EXPECT_TRUE(DownloadedFiles(dir / "VSIDB") == before);
}

}  // namespace
}  // namespace orva::sampledata

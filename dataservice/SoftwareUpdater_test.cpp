/*
 * Checks the update flow from the service's reply to the program file on disk. Posts are answered
 * by a scripted connection, so a test can choose the reply and inspect the form that was sent.
 * DownloadOffer makes its own HttpClient and goes past that connection, so the download tests run
 * a local server over a temporary directory and put its address in the offer. The last test drives
 * the same download through DownloadJob to check progress and cancelling while it runs.
 */
#include "dataservice/SoftwareUpdater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <thread>

#include "dataservice/DownloadJob.h"

#include "testsupport/ErrorOf.h"
#include "testsupport/LocalDataService.h"
#include "testsupport/TempDir.h"

namespace orva::dataservice {
namespace {

// Answers every post to the update service with one reply.
class UpdateServiceReply : public ServiceConnection {
public:
    orva::platform::HttpReply reply;
    // The form of the latest post, kept so that a test can check which fields were sent.
    std::string lastForm;
    orva::platform::HttpReply Get(const std::string&, const orva::platform::HttpProgress&) override { return reply; }
    orva::platform::HttpReply Post(const std::string&, const std::string& form,
                                   const orva::platform::HttpProgress&) override {
        lastForm = form;
        return reply;
    }
};

// Wraps the given elements in the outer element ParseUpdateReply looks for; without it the reply
// is rejected before its status is read.
std::string UpdateReplyXml(const std::string& inner) { return "<?xml version=\"1.0\"?>\n<QVN5UPDATE>" + inner + "</QVN5UPDATE>\n"; }

// Well formed, so ParseUpdateReply accepts it, but not the digest of the programs served below.
// The download tests use it as the wrong checksum.
const std::string kChecksumOfNew = "0d4d7dfd4ec3c9d8d7e3d17bd8d9a9fe4e2d9d3bc8c54a2d5a7c1e5d5f1a9b33";

TEST(SoftwareUpdaterTest, ResultBitsForEachAnswer) {
    // One reply with the HTTP status it comes with, and the exact result bits and LastError text
    // expected from it.
    struct Case {
        const char* name;
        long status;
        std::string body;
        int bits;
        std::string error;
    };
    // 5.0.10 against the running 5.0.9 needs a comparison by number: as text, "10" sorts before
    // "9". The escaped ampersand in the notes shows that values are unescaped.
    const std::string offer = "<STATUS>OK</STATUS><VERSION>5.0.10</VERSION><URL>https://updates.example/QVN5</URL>"
                              "<SHA256>" + kChecksumOfNew + "</SHA256><NOTES>Faster charts &amp; more</NOTES>";
    // A refusal counts as a finished check and carries kChecked, while a malformed reply or an
    // HTTP error gives kFailed alone. In the last case the body "closed\n" loses its line end and
    // appears in brackets after the status number.
    const Case cases[] = {
        {"a newer version", 200, UpdateReplyXml(offer), updatebits::kChecked | updatebits::kOffered, ""},
        {"nothing offered", 200, UpdateReplyXml("<STATUS>OK</STATUS>"), updatebits::kChecked, ""},
        {"the same version", 200,
         UpdateReplyXml("<STATUS>OK</STATUS><VERSION>5.0.9</VERSION><URL>https://u.example/Q</URL><SHA256>" +
                        kChecksumOfNew + "</SHA256>"),
         updatebits::kChecked, ""},
        {"refused", 200, UpdateReplyXml("<STATUS>REFUSED</STATUS><NOTES>Your key has expired.</NOTES>"),
         updatebits::kChecked | updatebits::kRefused, "The update service refused the request: Your key has expired."},
        {"a key the service does not know", 200, "KEY BAD!\n",
         updatebits::kChecked | updatebits::kRefused | updatebits::kKeyRefused,
         "The data service did not accept the account key."},
        {"unknown status", 200, UpdateReplyXml("<STATUS>MAYBE</STATUS>"), updatebits::kFailed,
         "the update reply's status \"MAYBE\" is unknown"},
        {"not an update reply", 200, "<html>busy</html>", updatebits::kFailed, "the update reply is not an update reply"},
        {"an http address elsewhere", 200,
         UpdateReplyXml("<STATUS>OK</STATUS><VERSION>5.1</VERSION><URL>http://evil.example/QVN5</URL><SHA256>" +
                        kChecksumOfNew + "</SHA256>"),
         updatebits::kFailed, "the offered program's address is not allowed: only https, or http on this computer"},
        {"no checksum", 200,
         UpdateReplyXml("<STATUS>OK</STATUS><VERSION>5.1</VERSION><URL>https://u.example/Q</URL><SHA256>abc</SHA256>"),
         updatebits::kFailed, "the offered program's checksum is not a SHA-256 checksum"},
        {"service down", 503, "closed\n", updatebits::kFailed,
         "The update service could not be asked: the service answered 503 (closed)"},
    };
    // A new connection and updater for each case, so no offer or error text carries over from the
    // one before.
    for (const auto& c : cases) {
        UpdateServiceReply service;
        service.reply.status = c.status;
        service.reply.body = c.body;
        SoftwareUpdater updater(service, "5.0.9", "77");
        EXPECT_EQ(updater.CheckForUpdate("K"), c.bits) << c.name;
        EXPECT_EQ(updater.LastError(), c.error) << c.name;
        // Holds for the failing cases too, because the form is sent before any reply is judged. It
        // also fixes the order of the fields: key, install number, version.
        EXPECT_NE(service.lastForm.find("keyNumber=K&installNumber=77&version=5.0.9"), std::string::npos) << c.name;
        // The offer's fields are filled in just for the case that expects kOffered; in the others
        // Offer() is empty.
        if (c.bits & updatebits::kOffered) {
            EXPECT_EQ(updater.Offer().version, "5.0.10");
            EXPECT_EQ(updater.Offer().notes, "Faster charts & more");
        }
    }
}

TEST(SoftwareUpdaterTest, VersionsAndChecksums) {
    // Offered version, current version, and whether the offer is newer. "5..1" shows why the
    // format is tested first: its parts would read as 5, 0, 1 and beat 5.0, yet the empty part
    // makes it no version at all.
    const std::tuple<const char*, const char*, bool> versions[] = {
        {"5.0.10", "5.0.9", true}, {"5.0.9", "5.0.9", false}, {"5.0.9.1", "5.0.9", true},
        {"5.0", "5.0.0", false},   {"4.9", "5.0", false},     {"5..1", "5.0", false},
        {"", "5.0", false},        {"5.x", "5.0", false},
    };
    for (const auto& [offered, current, newer] : versions)
        EXPECT_EQ(IsNewerVersion(offered, current), newer) << offered << " over " << current;
    // The standard's test vectors.
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The files keep the order they were given in, and the last line ends in CR LF like the first.
    EXPECT_EQ(CollectFileVersions({{"QVN5", "5.0.9"}, {"QVN5Updater", "1.0.1.2"}}),
              "QVN5 v5.0.9\r\nQVN5Updater v1.0.1.2\r\n");
}

TEST(SoftwareUpdaterTest, KeepsTheDownloadOnlyWithTheOfferedChecksum) {
    const orva::test::TempDir served;
    served.Write("QVN5", "the new program");
    const orva::test::LocalDataService web(served.Path());
    ASSERT_FALSE(web.Address().empty());
    const orva::test::TempDir data;
    // The second round offers the well-formed wrong checksum, so the check still succeeds and the
    // mismatch shows up after the download.
    for (const bool right : {true, false}) {
        UpdateServiceReply service;
        service.reply.status = 200;
        // The local server's address has to pass the same address rule as a real offer, or the
        // check below would fail before any download.
        service.reply.body = UpdateReplyXml("<STATUS>OK</STATUS><VERSION>5.1</VERSION><URL>" + web.Address() +
                                            "files/QVN5</URL><SHA256>" +
                                            (right ? Sha256Hex("the new program") : kChecksumOfNew) + "</SHA256>");
        SoftwareUpdater updater(service, "5.0.9");
        // An ASSERT, because without an offer DownloadOffer returns at once and the rest would
        // test nothing.
        ASSERT_EQ(updater.CheckForUpdate("K"), updatebits::kChecked | updatebits::kOffered);
        const bool kept = updater.DownloadOffer(data / "QVN5.new");
        EXPECT_EQ(kept, right) << updater.LastError();
        if (right) {
            EXPECT_EQ(orva::test::ReadFileBytes(data / "QVN5.new"), "the new program");
            // The program is written with mode 0755; without the owner's execute bit it could not
            // be started.
            EXPECT_NE(std::filesystem::status(data / "QVN5.new").permissions() & std::filesystem::perms::owner_exec,
                      std::filesystem::perms::none);
            // Removed so that the cancelled download below starts with no file, and finding one
            // afterwards would mean it was written there.
            std::filesystem::remove(data / "QVN5.new");
        } else {
            EXPECT_EQ(updater.LastError(),
                      "The downloaded program is not the one the update service offered (its checksum differs); it "
                      "was not kept.");
            EXPECT_FALSE(std::filesystem::exists(data / "QVN5.new"));
        }
        // A checksum mismatch is a fault and must not be reported as the user's Cancel.
        EXPECT_FALSE(updater.DownloadCancelled());
        // The user's Cancel stops the download, keeps nothing and says it was cancelled.
        EXPECT_FALSE(updater.DownloadOffer(data / "QVN5.new", [](std::uint64_t, std::uint64_t) { return false; }));
        EXPECT_TRUE(updater.DownloadCancelled()) << updater.LastError();
        EXPECT_FALSE(std::filesystem::exists(data / "QVN5.new"));
    }
}

// The offered program downloads as a job beside the window: the window reads
// how much has come while it arrives a byte a second, and the user's Cancel
// ends it at once with nothing kept; a whole download keeps the program only
// with the checksum offered, and says why not otherwise.
TEST(SoftwareUpdaterTest, TheProgramDownloadsBesideTheWindow) {
    // At a byte a second these 62 characters take about a minute, well past the 15 seconds the
    // loop below may wait, so the job is still running when Cancel comes.
    const std::string program = "the new program, sent a byte a second to the window that waits";
    const orva::test::TempDir served;
    served.Write("QVN5", program);
    const orva::test::TempDir data;
    // Returns the connection by value; callers store it in a local variable because
    // SoftwareUpdater keeps a reference to it.
    const auto offerOf = [&](const std::string& address, const std::string& checksum) {
        UpdateServiceReply service;
        service.reply.status = 200;
        service.reply.body = UpdateReplyXml("<STATUS>OK</STATUS><VERSION>5.1</VERSION><URL>" + address +
                                            "files/QVN5</URL><SHA256>" + checksum + "</SHA256>");
        return service;
    };
    {
        // The pattern slows the paths under /files/, where the program is served. The surrounding
        // block ends this server before the one at normal speed is started.
        const orva::test::LocalDataService slow(served.Path(), {"--slow", "^/files/"});
        ASSERT_FALSE(slow.Address().empty());
        UpdateServiceReply service = offerOf(slow.Address(), Sha256Hex(program));
        SoftwareUpdater updater(service, "5.0.9");
        ASSERT_EQ(updater.CheckForUpdate("K"), updatebits::kChecked | updatebits::kOffered);
        // Declared after the updater and the server, so it is destroyed before either of them.
        DownloadJob job(updater, data / "QVN5.new");
        const auto started = std::chrono::steady_clock::now();
        // Waits for two bytes to arrive; the 15-second limit turns a stalled download into a
        // failed check instead of a hanging test.
        while (job.Step().done < 2 && std::chrono::steady_clock::now() - started < std::chrono::seconds(15))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // One snapshot serves the checks that follow, so its count, total and text are not read at
        // different moments.
        const DownloadStep step = job.Step();
        EXPECT_GE(step.done, 2u) << step.text;
        EXPECT_GT(step.total, step.done) << step.text;
        EXPECT_TRUE(std::regex_match(step.text, std::regex("Downloading the new program: [0-9]+ of [0-9]+ bytes")))
            << step.text;
        EXPECT_FALSE(job.Done()) << "the download did not run beside the caller";
        // Timed from just before the call. The loop allows five seconds so that a slow Cancel is
        // measured, and the limit of one second is then what fails it.
        const auto cancelled = std::chrono::steady_clock::now();
        job.Cancel();
        while (!job.Done() && std::chrono::steady_clock::now() - cancelled < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(1)) << "Cancel waited";
        job.Wait();
        EXPECT_TRUE(job.Report().cancelled);
        // Cancelling is reported by its flag and adds no problem. The message after << is
        // evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(job.Report().problems.empty()) << job.Report().problems.front();
        EXPECT_FALSE(std::filesystem::exists(data / "QVN5.new"));
    }
    const orva::test::LocalDataService web(served.Path());
    ASSERT_FALSE(web.Address().empty());
    struct Case {
        const char* name;
        std::string checksum;
        std::string problem;
    };
    const Case cases[] = {
        {"the offered checksum", Sha256Hex(program), ""},
        {"another checksum", kChecksumOfNew,
         "The downloaded program is not the one the update service offered (its checksum differs); it was not kept."},
    };
    // The same offer path at normal speed, once with the true digest and once with the wrong one;
    // the expected problem text also decides whether a file should exist.
    for (const Case& c : cases) {
        UpdateServiceReply service = offerOf(web.Address(), c.checksum);
        SoftwareUpdater updater(service, "5.0.9");
        ASSERT_EQ(updater.CheckForUpdate("K"), updatebits::kChecked | updatebits::kOffered) << c.name;
        DownloadJob job(updater, data / "QVN5.new");
        job.Wait();
        EXPECT_FALSE(job.Report().cancelled) << c.name;
        const std::string problem = job.Report().problems.empty() ? "" : job.Report().problems.front();
        EXPECT_EQ(problem, c.problem) << c.name;
        EXPECT_EQ(std::filesystem::exists(data / "QVN5.new"), c.problem.empty()) << c.name;
        if (c.problem.empty()) EXPECT_EQ(orva::test::ReadFileBytes(data / "QVN5.new"), program) << c.name;
        // Clears the target for the next case; removing a file that is not there is no error.
        std::filesystem::remove(data / "QVN5.new");
    }
}

}  // namespace
}  // namespace orva::dataservice

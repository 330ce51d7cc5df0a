#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "testsupport/LocalDataService.h"
#include "testsupport/TempDir.h"

namespace orva::platform {
namespace {

TEST(HttpClientTest, AsksOnlyHttpsOrThisComputer) {
    const std::pair<const char*, bool> cases[] = {
        {"https://data.example/qvn5/", true},
        {"HTTPS://data.example", true},
        {"http://127.0.0.1:8642/", true},
        {"http://127.1.2.3/", true},
        {"http://localhost:8642/qvn5", true},
        {"http://[::1]:8642/", true},
        {"http://data.example/", false},
        {"http://127.0.0.1.data.example/", false},
        {"http://localhost.data.example/", false},
        {"http://user@data.example@127.0.0.1/", true},  // the host is what follows the last '@'
        {"http://127.0.0.1@data.example/", false},
        {"ftp://data.example/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(IsAllowedServiceAddress(url), allowed) << url;
}

TEST(HttpClientTest, RefusesAnAddressItMayNotAskWithoutAsking) {
    const HttpReply reply = HttpClient().Get("http://data.example/qvn5/data/index.cgi");
    EXPECT_FALSE(reply.Ok());
    EXPECT_EQ(reply.status, 0);
    EXPECT_EQ(reply.error,
              "The address \"http://data.example/qvn5/data/index.cgi\" is not allowed: only https, or http on this "
              "computer.");
}

// A service that moved sends its requests on with a 307. The form carries the
// account key: it goes to the address it was posted to only, never on to
// another one, even of this computer.
TEST(HttpClientTest, AFormIsNeverSentOnToAnotherAddress) {
    const orva::test::TempDir dir;
    const orva::test::LocalDataService target(dir.Path());
    ASSERT_FALSE(target.Address().empty());
    std::string elsewhere = target.Address();  // the same service under another host name
    elsewhere.replace(elsewhere.find("127.0.0.1"), 9, "localhost");
    const orva::test::LocalDataService moved(dir.Path(), {"--redirect-to", elsewhere});
    ASSERT_FALSE(moved.Address().empty());

    const HttpReply posted = HttpClient().Post(moved.Address() + "qvn5/symlist-5.0.cgi", "keyNumber=K1");
    EXPECT_FALSE(posted.Ok());
    EXPECT_EQ(posted.status, 307);
    EXPECT_EQ(posted.error, "The service sent the request on to \"" + elsewhere +
                                "qvn5/symlist-5.0.cgi\"; it was not followed: the account key goes to the "
                                "service's own address only.");
    EXPECT_TRUE(posted.body.empty());

    // Without a form the same redirect is followed: it carries no key.
    const HttpReply got = HttpClient().Get(moved.Address() + "qvn5/data/none");
    EXPECT_TRUE(got.error.empty()) << got.error;
    EXPECT_EQ(got.status, 404);
}

// A Cancel given while the service says nothing at all, or sends its reply a
// byte a second, ends the request at once, not at the network's next stir.
TEST(HttpClientTest, ACancelNeverWaitsForASilentService) {
    const orva::test::TempDir dir;
    const orva::test::LocalDataService hanging(dir.Path(), {"--silent", "symlist", "--slow", "index"});
    ASSERT_FALSE(hanging.Address().empty());
    for (const char* path : {"qvn5/symlist-5.0.cgi", "qvn5/data/index.cgi"}) {
        std::atomic<bool> cancel{false};
        std::chrono::steady_clock::time_point cancelled;
        std::thread user([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            cancelled = std::chrono::steady_clock::now();
            cancel = true;
        });
        const HttpReply reply = HttpClient().Post(hanging.Address() + path, "keyNumber=K1",
                                                  [&cancel](std::uint64_t, std::uint64_t) { return !cancel; });
        const auto ended = std::chrono::steady_clock::now();
        user.join();
        EXPECT_TRUE(reply.cancelled) << path;
        EXPECT_LT(ended - cancelled, std::chrono::milliseconds(400)) << path << ": the Cancel waited for the service";
    }
}

TEST(HttpClientTest, EncodesFormValues) {
    EXPECT_EQ(UrlEncode("K 1&x=2/\xc3\xa9~._-"), "K%201%26x%3D2%2F%C3%A9~._-");
    EXPECT_EQ(UrlEncode(""), "");
}

}  // namespace
}  // namespace orva::platform

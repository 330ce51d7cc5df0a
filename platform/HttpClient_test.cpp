#include "platform/HttpClient.h"

#include <gtest/gtest.h>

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

TEST(HttpClientTest, EncodesFormValues) {
    EXPECT_EQ(UrlEncode("K 1&x=2/\xc3\xa9~._-"), "K%201%26x%3D2%2F%C3%A9~._-");
    EXPECT_EQ(UrlEncode(""), "");
}

}  // namespace
}  // namespace orva::platform

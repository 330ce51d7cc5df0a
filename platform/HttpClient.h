#pragma once
// The program's one way onto the network: HTTP requests through libcurl with
// verified TLS, timeouts, a short redirect chain (a form is never sent on to
// another address) and a cap on every reply's size. Only https addresses are
// asked, except on the local machine (a data service for tests and for users
// who serve their own data). Replies may come
// gzip-compressed; libcurl inflates them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orva::platform {

/// Bounds every request keeps.
struct HttpLimits {
    long connectSeconds = 20;             ///< to reach the server
    long stallSeconds = 60;               ///< the reply stops arriving for this long: give up
    long totalSeconds = 1800;             ///< one request at the most
    long maxRedirects = 3;
    std::uint64_t maxReplyBytes = 256ull << 20;  ///< a longer reply is refused
};

/// A request's outcome. `error` is empty when the server answered (whatever
/// its status); it says what went wrong otherwise.
struct HttpReply {
    long status = 0;
    std::string body;
    std::string error;
    bool cancelled = false;
    /// The server answered with 200.
    bool Ok() const { return error.empty() && status == 200; }
};

/// Progress of a reply: bytes received so far and the announced total (0 when
/// unknown). Returning false cancels the request.
using HttpProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

/// True for an https address, and for an http address of the local machine
/// (localhost, 127.0.0.0/8, [::1]).
bool IsAllowedServiceAddress(std::string_view url);

class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {});

    HttpReply Get(const std::string& url, const HttpProgress& progress = {}) const;
    /// Posts `form` as "application/x-www-form-urlencoded".
    HttpReply Post(const std::string& url, const std::string& form, const HttpProgress& progress = {}) const;

    const HttpLimits& Limits() const { return limits_; }

private:
    HttpReply Perform(const std::string& url, const std::string* form, const HttpProgress& progress) const;
    /// One request, no redirect followed; `redirect` receives where a redirect points.
    HttpReply PerformOnce(const std::string& url, const std::string* form, const HttpProgress& progress,
                          std::string& redirect) const;

    HttpLimits limits_;
};

/// Percent-encodes `text` for a query string or a form value.
std::string UrlEncode(std::string_view text);

}  // namespace orva::platform

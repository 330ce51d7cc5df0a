/*
 * Runs GET and form POST requests through libcurl, one hop at a time. Get and Post both enter
 * Perform, which loops over PerformOnce and decides itself whether a redirect may be followed.
 * PerformOnce sets up a fresh handle and passes it to RunTransfer, which drives it and keeps
 * asking the progress function. A Transfer record ties the curl callbacks to that one request:
 * they note why they stopped it, and PerformOnce turns the note into the reply's error.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace orva::platform {

namespace {

// Changes A to Z only, whatever the locale; other bytes pass through unchanged.
std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The host part of "scheme://[user@]host[:port]/...".
std::string UrlHost(std::string_view rest) {
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // An IPv6 host contains colons itself, so it is taken up to its bracket: "[::1]:8642" gives
    // "[::1]". Without a closing bracket the host is empty, which IsAllowedServiceAddress refuses.
    if (rest.starts_with("[")) {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? std::string() : LowerAscii(rest.substr(0, close + 1));
    }
    return LowerAscii(rest.substr(0, rest.find(':')));
}

// Expects the lowercased host from UrlHost. A name that merely begins like a loopback address
// fails on its first letter: "127.0.0.1.data.example" stops at the 'd'.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

// "scheme://host[:port]" of an address, lowercased, without its user part.
std::string UrlOrigin(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    return LowerAscii(url.substr(0, schemeEnd + 3)) + LowerAscii(authority);
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// libcurl's global set-up has to precede its other use; call_once keeps that true when several
// threads create clients at once.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the callbacks share with PerformOnce. The pointers are borrowed for one request. The flags
// are needed because curl's own code says only that a callback stopped the transfer, not why.
struct Transfer {
    const HttpLimits* limits = nullptr;
    const HttpProgress* progress = nullptr;
    std::string body;
    bool tooLarge = false;
    bool cancelled = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Counts the bytes after inflation, so a small compressed reply cannot grow past the cap. With
    // a cap of 100, 90 bytes held and 20 arriving, the new piece is dropped and the transfer ends.
    if (t.body.size() + n > t.limits->maxReplyBytes) {
        t.tooLarge = true;
        return 0;  // stops the transfer
    }
    t.body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    // An announced length over the cap ends the request before the body is collected.
    if (total > 0 && static_cast<std::uint64_t>(total) > t.limits->maxReplyBytes) {
        t.tooLarge = true;
        return 1;
    }
    if (t.progress && *t.progress &&
        !(*t.progress)(static_cast<std::uint64_t>(received), static_cast<std::uint64_t>(total > 0 ? total : 0))) {
        t.cancelled = true;
        return 1;
    }
    return 0;
}

// Runs the transfer, asking its progress at least every tenth of a second
// even while nothing arrives: a Cancel, or a program that quits, never waits
// for a server that has gone silent (left to itself the library asks about
// once a second then).
CURLcode RunTransfer(CURL* c, Transfer& t) {
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    // Without a multi handle the request still runs; a cancel is then noticed through OnProgress
    // alone.
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return curl_easy_perform(c);
    CURLM* m = multi.get();
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            // Keeps a failed drive from being returned as CURLE_OK.
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (running == 0) break;
        curl_off_t received = 0, total = 0;
        curl_easy_getinfo(c, CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        // OnProgress asks the same function from inside curl_multi_perform, so it may be called
        // twice in a pass with the same numbers.
        if (t.progress && *t.progress &&
            !(*t.progress)(static_cast<std::uint64_t>(received), static_cast<std::uint64_t>(total > 0 ? total : 0))) {
            t.cancelled = true;
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early when the connection has something to do; 100 ms is the longest wait
        // between two questions.
        curl_multi_poll(m, nullptr, 0, 100, nullptr);
    }
    // The transfer's own result arrives as a message. It is not read after a cancel, so when
    // OnProgress noted the cancel the result can still be CURLE_OK; PerformOnce therefore has to
    // test the flag before the code.
    if (!t.cancelled) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) result = msg->data.result;
    }
    // Detached before the multi handle is cleaned up on return; the caller still reads the status
    // and the redirect from `c`.
    curl_multi_remove_handle(m, c);
    return result;
}

}  // namespace

bool IsAllowedServiceAddress(std::string_view url) {
    const std::string lower = LowerAscii(url.substr(0, 8));
    if (lower.starts_with("https://")) return !UrlHost(url.substr(8)).empty();
    if (lower.starts_with("http://")) return IsLoopbackHost(UrlHost(url.substr(7)));
    return false;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, not characters, and unsigned so that the shift stays within 0 to 15: the two
    // bytes of an e with acute accent, C3 A9, become "%C3%A9". A space becomes "%20", not '+'.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) { GlobalInit(); }

HttpReply HttpClient::Get(const std::string& url, const HttpProgress& progress) const {
    return Perform(url, nullptr, progress);
}

HttpReply HttpClient::Post(const std::string& url, const std::string& form, const HttpProgress& progress) const {
    return Perform(url, &form, progress);
}

HttpReply HttpClient::Perform(const std::string& url, const std::string* form, const HttpProgress& progress) const {
    // Redirects are followed here, one by one, each checked before it is asked:
    // a form (it carries the account key) goes only to the address it was
    // posted to, and nothing leaves the kind of address first asked.
    std::string current = url;
    // `body` is what the next hop sends and may be dropped on the way. `form` stays set, so a
    // request that began as a post keeps the stricter same-origin rule on every hop.
    const std::string* body = form;
    for (long hop = 0;; ++hop) {
        std::string next;
        HttpReply reply = PerformOnce(current, body, progress, next);
        // A redirect status that names no target is handed back as an ordinary reply.
        if (!reply.error.empty() || !IsRedirectStatus(reply.status) || next.empty()) return reply;
        HttpReply refused;
        refused.status = reply.status;
        // With maxRedirects 3, hops 0 to 2 may be followed and a redirect from hop 3 is refused,
        // so at most four requests are made.
        if (hop >= limits_.maxRedirects) {
            refused.error = "The service sent the request on more than " + std::to_string(limits_.maxRedirects) +
                            " times; it was not followed further.";
            return refused;
        }
        const bool sameOrigin = UrlOrigin(next) == UrlOrigin(current);
        // An https address must not lead to http, not even on this computer, nor the other way
        // round.
        const bool sameScheme = LowerAscii(next.substr(0, next.find(':'))) == LowerAscii(current.substr(0, current.find(':')));
        if (!IsAllowedServiceAddress(next) || !sameScheme || (form && !sameOrigin)) {
            refused.error = "The service sent the request on to \"" + next + "\"; it was not followed: " +
                            (form ? std::string("the account key goes to the service's own address only.")
                                  : std::string("only https, or http on this computer, of the same kind."));
            return refused;
        }
        // 301, 302 and 303 are asked again without the form, as a browser does.
        if (reply.status != 307 && reply.status != 308) body = nullptr;
        current = next;
    }
}

HttpReply HttpClient::PerformOnce(const std::string& url, const std::string* form, const HttpProgress& progress,
                                  std::string& redirect) const {
    HttpReply reply;
    // Covers the first address, which Perform does not check; the status stays 0 because nothing
    // was asked.
    if (!IsAllowedServiceAddress(url)) {
        reply.error = "The address \"" + url + "\" is not allowed: only https, or http on this computer.";
        return reply;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        reply.error = "The network library could not start a request.";
        return reply;
    }
    const bool local = LowerAscii(url.substr(0, 7)) == "http://";
    const char* protocols = local ? "http" : "https";
    Transfer t;
    t.limits = &limits_;
    t.progress = &progress;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    // curl must not follow redirects itself, or Perform's checks would be skipped.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits_.totalSeconds);
    // Less than one byte a second for stallSeconds ends the request.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits_.stallSeconds);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxReplyBytes));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "gzip");
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "QVN5");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Without this curl never calls OnProgress.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (form) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl keeps the pointer and does not copy the text, so `form` must stay unchanged until
        // the transfer ends.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, form->c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
    }
    const CURLcode code = RunTransfer(c, t);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    // The flags come before the general code, since a stop by a callback also shows up as a curl
    // error and would hide the real reason.
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "The reply is larger than " + std::to_string(limits_.maxReplyBytes) + " bytes.";
    } else if (t.cancelled) {
        reply.cancelled = true;
        reply.error = "Cancelled.";
    } else if (code != CURLE_OK) {
        reply.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
    } else {
        reply.body = std::move(t.body);
        char* location = nullptr;
        // curl gives the target as a full address, even for a relative Location. The text belongs
        // to the handle, so it is copied before the handle goes.
        if (curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) redirect = location;
    }
    return reply;
}

}  // namespace orva::platform

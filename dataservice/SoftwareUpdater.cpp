/*
 * Turns the update service's XML reply into a decision and, on request, into a program file.
 * CheckForUpdate posts the running version, passes the reply through ParseUpdateReply and keeps
 * the result in offer_ when IsNewerVersion puts it above the running one. DownloadOffer works from
 * that stored offer, so it has to follow a check that answered kOffered. Parsing faults travel as
 * thrown Errors up to CheckForUpdate, which turns them into result bits and lastError_.
 */
#include "dataservice/SoftwareUpdater.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "dataservice/ServiceReplies.h"
#include "dataservice/VelmorDataServerComm.h"
#include "platform/AtomicFile.h"
#include "platform/Error.h"
#include "platform/HttpClient.h"
#include "settings/TaggedText.h"

namespace orva::dataservice {

namespace {

// Searches from the start of the text, so the order of the reply's elements does not matter. A
// missing element throws when required and otherwise gives empty text; a found one has its escapes
// undone.
std::string UpdateTag(const std::string& xml, const char* tag, bool required) {
    int cursor = 0;
    const std::string value = orva::settings::ExtractTagValue(xml, tag, cursor);
    ORVA_REQUIRE(!required || value != orva::settings::kTagError,
                 std::string("the update reply has no ") + tag + " element");
    return value == orva::settings::kTagError ? std::string() : orva::settings::UnescapeText(value);
}

bool IsDottedVersion(std::string_view text) {
    if (text.empty() || text.size() > 32 || text.front() == '.' || text.back() == '.') return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
           text.find("..") == std::string_view::npos;
}

// Splits at the dots and reads the parts as numbers: "5.0.10" gives 5, 0, 10. A part from_chars
// cannot read, or one too large for long long, stays 0.
std::vector<long long> VersionParts(std::string_view text) {
    std::vector<long long> parts;
    while (!text.empty()) {
        const auto dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        long long n = 0;
        std::from_chars(part.data(), part.data() + part.size(), n);
        parts.push_back(n);
        // npos + 1 wraps to 0, so without this exit the text would stay whole and the loop would
        // not end.
        if (dot == std::string_view::npos) break;
        text = text.substr(dot + 1);
    }
    return parts;
}

}  // namespace

UpdateOffer ParseUpdateReply(const std::string& xml) {
    ORVA_REQUIRE(xml.size() <= 65536, "the update reply is too long");
    int cursor = 0;
    const std::string body = orva::settings::ExtractTagValue(xml, "<QVN5UPDATE>", cursor);
    ORVA_REQUIRE(body != orva::settings::kTagError, "the update reply is not an update reply");
    const std::string status = UpdateTag(body, "<STATUS>", true);
    // CheckForUpdate recognises a refusal by the opening words of this message, so the two texts
    // must change together.
    if (status == "REFUSED") ORVA_FAIL("The update service refused the request: " + UpdateTag(body, "<NOTES>", false));
    ORVA_REQUIRE(status == "OK", "the update reply's status \"" + status.substr(0, 40) + "\" is unknown");
    UpdateOffer offer;
    offer.version = UpdateTag(body, "<VERSION>", false);
    // Has to come before the address and checksum are required, since a reply without an offer may
    // leave them out.
    if (offer.version.empty()) return offer;  // nothing offered
    ORVA_REQUIRE(IsDottedVersion(offer.version), "the offered version \"" + offer.version.substr(0, 40) + "\" is not a version");
    offer.url = UpdateTag(body, "<URL>", true);
    ORVA_REQUIRE(orva::platform::IsAllowedServiceAddress(offer.url),
                 "the offered program's address is not allowed: only https, or http on this computer");
    offer.sha256 = UpdateTag(body, "<SHA256>", true);
    // DownloadOffer compares this text with the lower-case output of Sha256Hex, so a checksum sent
    // in upper case must be lowered to match.
    std::transform(offer.sha256.begin(), offer.sha256.end(), offer.sha256.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
    ORVA_REQUIRE(offer.sha256.size() == 64 && offer.sha256.find_first_not_of("0123456789abcdef") == std::string::npos,
                 "the offered program's checksum is not a SHA-256 checksum");
    offer.notes = UpdateTag(body, "<NOTES>", false);
    return offer;
}

bool IsNewerVersion(std::string_view offered, std::string_view current) {
    if (!IsDottedVersion(offered)) return false;
    std::vector<long long> a = VersionParts(offered), b = VersionParts(current);
    const std::size_t n = std::max(a.size(), b.size());
    // Zeros fill the shorter list, which makes 5.0 equal to 5.0.0; unpadded, the longer list would
    // compare as greater.
    a.resize(n), b.resize(n);
    return a > b;
}

std::string CollectFileVersions(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string text;
    for (const auto& [name, version] : files) text += name + " v" + version + "\r\n";
    return text;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The conditions run left to right, so a null context ends the chain before it is used. The
    // unique_ptr frees the context when this throws, too.
    ORVA_REQUIRE(ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1 &&
                     EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) == 1 &&
                     EVP_DigestFinal_ex(ctx.get(), digest, &length) == 1,
                 "the checksum could not be computed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xBA gives 11 and 10, written "ba".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

// The connection is kept by reference and must outlive the updater.
SoftwareUpdater::SoftwareUpdater(ServiceConnection& service, std::string programVersion, std::string installNumber)
    : service_(service), version_(std::move(programVersion)), installNumber_(std::move(installNumber)) {}

int SoftwareUpdater::CheckForUpdate(const std::string& accountKey, const orva::platform::HttpProgress& cancel) {
    using namespace updatebits;
    // The earlier offer is dropped before asking, so after a failed check DownloadOffer has
    // nothing to fetch.
    offer_ = {};
    lastError_.clear();
    const auto reply = service_.Post(
        "qvn5/updates-5.0.1.cgi",
        ServiceForm(accountKey, installNumber_,
                    "version=" + orva::platform::UrlEncode(version_) + "&system=Linux&files=" +
                        orva::platform::UrlEncode(CollectFileVersions({{"QVN5", version_}}))),
        cancel);
    if (!reply.Ok()) {
        lastError_ = ReplyProblem("The update service could not be asked", reply);
        return kFailed;
    }
    // The service's answer to a key it does not know: the check is done, and refused.
    if (IsKeyRefusal(reply.body)) {
        lastError_ = kKeyRefusedText;
        return kChecked | kRefused | kKeyRefused;
    }
    try {
        offer_ = ParseUpdateReply(reply.body);
    } catch (const orva::platform::Error& e) {
        lastError_ = e.what();
        return std::string_view(e.what()).starts_with("The update service refused") ? (kChecked | kRefused)
                                                                                    : kFailed;
    }
    if (offer_.version.empty() || !IsNewerVersion(offer_.version, version_)) {
        // Clears an equal or older version, which DownloadOffer would otherwise still fetch.
        offer_ = {};
        return kChecked;
    }
    return kChecked | kOffered;
}

bool SoftwareUpdater::DownloadOffer(const std::filesystem::path& target, const orva::platform::HttpProgress& progress) {
    lastError_.clear();
    downloadCancelled_ = false;
    if (offer_.url.empty()) {
        lastError_ = "No update is offered.";
        return false;
    }
    orva::platform::HttpLimits limits;
    // 512 << 20 is 536,870,912 bytes, or 512 MiB. The whole program is held in memory until its
    // checksum has been compared.
    limits.maxReplyBytes = 512ull << 20;
    const auto reply = orva::platform::HttpClient(limits).Get(offer_.url, progress);
    // Taken over before the Ok test, because a cancelled download leaves through that failure
    // return.
    downloadCancelled_ = reply.cancelled;
    if (!reply.Ok()) {
        lastError_ = ReplyProblem("The new program could not be downloaded", reply);
        return false;
    }
    // Compared before the write, so bytes with another checksum do not reach `target`.
    if (Sha256Hex(reply.body) != offer_.sha256) {
        lastError_ = "The downloaded program is not the one the update service offered (its checksum differs); "
                     "it was not kept.";
        return false;
    }
    std::string error;
    // Octal 0755 makes the file executable, with write permission for its owner alone.
    if (!orva::platform::WriteFileAtomically(target, reply.body, &error, 0755)) {
        lastError_ = "The new program could not be written to " + target.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace orva::dataservice

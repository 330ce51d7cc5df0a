#include "dataservice/ServiceConnection.h"

#include <cstdlib>
#include <mutex>

#include "platform/Registry.h"

namespace orva::dataservice {

namespace {

std::mutex& SessionKeyMutex() {
    static std::mutex mutex;
    return mutex;
}
std::string& SessionKey() {
    static std::string key;
    return key;
}

}  // namespace

std::string SessionAccountKey() {
    if (const char* key = std::getenv("ORVA_DATA_SERVICE_KEY"); key && *key) return key;
    std::lock_guard lock(SessionKeyMutex());
    return SessionKey();
}

void SetSessionAccountKey(std::string key) {
    std::lock_guard lock(SessionKeyMutex());
    SessionKey() = std::move(key);
}

std::string DataServiceAddress() {
    if (const char* address = std::getenv("ORVA_DATA_SERVICE_ADDRESS"); address && *address) return address;
    orva::platform::RegValue value;
    if (orva::platform::GetRegistry().GetValue(orva::platform::RegRoot::CurrentUser, kDataServiceKey,
                                               kDataServiceAddressValue, value) != 0 ||
        value.type != orva::platform::RegType::Text)
        return {};
    std::string text = value.data;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

bool SetDataServiceAddress(const std::string& address) {
    return orva::platform::GetRegistry().SetValue(orva::platform::RegRoot::CurrentUser, kDataServiceKey,
                                                  kDataServiceAddressValue, orva::platform::RegType::Text,
                                                  address.c_str(), static_cast<std::uint32_t>(address.size() + 1)) == 0;
}

std::string ServiceForm(const std::string& accountKey, const std::string& installNumber, const std::string& more) {
    std::string form = "keyNumber=" + orva::platform::UrlEncode(accountKey) +
                       "&installNumber=" + orva::platform::UrlEncode(installNumber);
    if (!more.empty()) form += "&" + more;
    return form;
}

HttpServiceConnection::HttpServiceConnection(std::string baseAddress, orva::platform::HttpLimits limits)
    : base_(std::move(baseAddress)), client_(limits) {
    if (base_.empty() || base_.back() != '/') base_ += '/';
}

orva::platform::HttpReply HttpServiceConnection::Get(const std::string& path,
                                                     const orva::platform::HttpProgress& progress) {
    return client_.Get(base_ + path, progress);
}

orva::platform::HttpReply HttpServiceConnection::Post(const std::string& path, const std::string& form,
                                                      const orva::platform::HttpProgress& progress) {
    return client_.Post(base_ + path, form, progress);
}

}  // namespace orva::dataservice
